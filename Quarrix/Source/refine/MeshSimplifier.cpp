/*
 * Simplifies a surface by collapsing edges and triangles on the GPU, in a single threshold pass or
 * in iterations that weigh normals and colours. Marking kernels find what surrounds a vertex
 * through lists of corners built for the current indices. A collapse notes which vertex replaces
 * which and what falls away; compaction then applies this to the buffers and renumbers them. After
 * it, the corner lists and keep bits made earlier no longer fit the surface, so each iteration
 * builds new ones.
 */
#include "Quarrix/Source/refine/MeshSimplifier.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/refine/TriangleAttributes.h"

#include <algorithm>

namespace Qrx
{
namespace
{

constexpr int kIterations = 6;

/// Each round marks the best of the vertices still in the contest; after three, hardly any are left.
constexpr int kMarkingRounds = 3;

constexpr uint32_t kVertexWords = sizeof(QRX_API::StockModel::Vertex) / sizeof(uint32_t);
constexpr uint32_t kRecordWords = sizeof(QRX_API::StockModel::VertexData) / sizeof(uint32_t);
constexpr uint32_t kTriangleWords = 3;

/// The corners at each vertex of the surface as it is now; see Corners.glsl.
class CornerLists
{
public:
    // `m_first` starts as `kNone`, the mark of a vertex without corners; `m_next` has one entry
    // for each corner, hence the size of the index buffer. The lists hold only as long as the
    // indices stay unchanged.
    explicit CornerLists(const StockSurface& surface)
        : m_surface(surface), m_first(BytesOf(surface.VertexCount()), kNone), m_next(surface.indices.Capacity())
    {
        Kernel("SimplifyLinkCorners.comp").Dispatch(surface.TriangleCount());
    }

    /// The kernel with the indices, the lists and the counts in place.
    ComputeKernel Kernel(std::string_view file) const { return Prepare(ComputeKernel(file)); }

    // The lists sit at bindings 8 and 9, which leaves 1 to 7 for the buffers of the individual
    // kernels.
    ComputeKernel Prepare(const ComputeKernel& kernel) const
    {
        return kernel.Bind(m_surface.indices)
            .BindFrom(kBinding, m_first, m_next)
            .Set("nTriangles", m_surface.TriangleCount())
            .Set("nVertices", m_surface.VertexCount());
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    static constexpr GLuint kBinding = 8;

    const StockSurface& m_surface;
    SSBO m_first;
    SSBO m_next;
};

/// What is removed from a surface until it is compacted.
class Removal
{
public:
    // Everything starts out kept. The bit fields have the size of the surface at this moment, so
    // an object serves until one Compact.
    explicit Removal(StockSurface& surface)
        : m_surface(surface), m_keptTriangles(MakeBitField(surface.TriangleCount(), true)),
          m_keptVertices(MakeBitField(surface.VertexCount(), true))
    {
    }

    void CollapseTriangles(const SSBO& marks)
    {
        Collapse(ComputeKernel("SimplifyCollapseTriangles.comp"), marks);
        // The next collapse starts its map afresh, so this one has to reach the indices at once.
        // CollapseEdges leaves that to Compact, because DirtyTriangles still needs the map and the
        // old indices.
        Kernels::MapValues(m_surface.indices, m_vertexMap);
    }

    void CollapseEdges(const SSBO& marks, bool toMidpoint)
    {
        Collapse(ComputeKernel("SimplifyCollapseEdges.comp").Set("Midpoint", toMidpoint), marks);
    }

    /// The triangles that the last collapse is about to change.
    SSBO DirtyTriangles() const
    {
        // To be called before Compact, which rewrites both the map and the indices that the kernel
        // reads here.
        SSBO dirty = MakeBitField(m_surface.TriangleCount(), false);
        RunOverTriangles(ComputeKernel("SimplifyMarkDirtyTriangles.comp").Bind(m_surface.indices, m_vertexMap, dirty));
        return dirty;
    }

    /// Applies the last collapse and drops all that was removed, also from the records and bits of the triangles.
    void Compact(SSBO* triangleRecords = nullptr, SSBO* triangleBits = nullptr)
    {
        SSBO prefix;
        PrefixSum::RunPopCount(m_keptVertices, prefix);
        // Turns the targets in the map into their numbers after the removal: if vertex 1 of four
        // was merged into 3, the map 0, 3, 2, 3 becomes 0, 2, 1, 2.
        Kernels::MapBitFieldPrefixSum(m_vertexMap, m_keptVertices, prefix);
        Kernels::FilterBitFieldInPlace(m_keptVertices, prefix, m_surface.vertices, kVertexWords);
        Kernels::FilterBitFieldInPlace(m_keptVertices, prefix, m_surface.records, kRecordWords);
        Kernels::MapValues(m_surface.indices, m_vertexMap);

        // Only now that the indices are mapped do the corners of a collapsed triangle coincide.
        RunOverTriangles(
            ComputeKernel("SimplifyDeleteDegenerateTriangles.comp").Bind(m_surface.indices, m_keptTriangles));
        PrefixSum::RunPopCount(m_keptTriangles, prefix);
        if (triangleBits)
            Kernels::FilterBitFieldBitField(m_keptTriangles, prefix, *triangleBits, m_surface.TriangleCount());
        if (triangleRecords)
            Kernels::FilterBitFieldInPlace(m_keptTriangles, prefix, *triangleRecords, kRecordWords);
        // The indices go last, since the triangle count comes from them and the filters above
        // still need the old one.
        Kernels::FilterBitFieldInPlace(m_keptTriangles, prefix, m_surface.indices, kTriangleWords);
    }

private:
    void Collapse(ComputeKernel kernel, const SSBO& marks)
    {
        // Starts with each vertex standing for itself: 0, 1, 2 and so on.
        Kernels::MakeCountingBuffer(m_vertexMap, m_surface.VertexCount());
        RunOverTriangles(
            kernel.Bind(m_surface.indices, m_surface.vertices, marks, m_vertexMap, m_keptTriangles, m_keptVertices));
    }

    void RunOverTriangles(const ComputeKernel& kernel) const
    {
        kernel.Set("nTriangles", m_surface.TriangleCount()).Dispatch(m_surface.TriangleCount());
    }

    StockSurface& m_surface;
    SSBO m_vertexMap; ///< For each vertex the one that stands in its place.
    SSBO m_keptTriangles;
    SSBO m_keptVertices;
};

SSBO MarkSmallerThan(const StockSurface& surface, std::string_view file, float tolerance)
{
    SSBO marks(BytesOf(surface.VertexCount()), 0u);
    const CornerLists corners(surface);
    corners.Kernel(file)
        .BindFrom(1, surface.vertices, marks)
        .Set("CollapseThreshold", tolerance)
        .Dispatch(surface.TriangleCount());
    return marks;
}

/// The lengths of one iteration of the normal-flow pass. They grow, so that the cheapest collapses come first.
struct FlowLengths
{
    // For a unit of 1, the collapse threshold runs 1/16, 1/8, 3/16, 1/4 and then stays at its cap.
    // The narrow-triangle length also reaches its cap, 1/16, in the fourth iteration, while the
    // score step gets to 6/512 in the sixth, short of 1/32.
    FlowLengths(int iteration, float unit)
    {
        const float grown = static_cast<float>(iteration + 1) * unit;
        narrowTriangle = std::min(grown / 64, unit / 16);
        scoreStep = std::min(grown / 512, unit / 32);
        collapseThreshold = std::min(grown / 16, unit / 4);
    }

    float narrowTriangle;
    float scoreStep;
    float collapseThreshold;
};

/// Chooses the edges that one iteration of the normal-flow pass collapses.
class NormalFlow
{
public:
    NormalFlow(const StockSurface& surface, const SSBO& triangleRecords, const ElementColors& colors,
               bool useStockCompare)
        : m_surface(surface), m_triangleRecords(triangleRecords), m_colors(colors), m_useStockCompare(useStockCompare)
    {
    }

    SSBO MarkEdges(const FlowLengths& lengths) const
    {
        const uint32_t vertexCount = m_surface.VertexCount();
        const CornerLists corners(m_surface);
        const SSBO meanNormals = MeanNormals(corners, lengths.narrowTriangle);

        const SSBO edges(BytesOf(vertexCount));
        const SSBO scores(BytesOf(vertexCount));
        StarKernel(corners, "SimplifyNFlowVertexEdge.comp", edges, meanNormals)
            .BindFrom(kVertexRecordsBinding, m_surface.records, scores)
            .Set("CollapseThreshold", lengths.collapseThreshold)
            .Set("UnitLen", lengths.scoreStep)
            .Set("UseStockCompare", m_useStockCompare)
            .Dispatch(vertexCount);

        SSBO marks(BytesOf(vertexCount), 0u);
        const auto contest = [&](std::string_view file)
        { corners.Kernel(file).BindFrom(1, edges, scores, marks).Dispatch(vertexCount); };
        for (int round = 0; round < kMarkingRounds; ++round)
        {
            // Before the first round there are no marks yet that could rule out a score.
            if (round > 0)
                contest("SimplifyVertexEdgeCollapseScoresInvalidate.comp");
            contest("SimplifyNFlowMarkEdges.comp");
        }
        return marks;
    }

private:
    static constexpr GLuint kVertexRecordsBinding = 5;

    SSBO MeanNormals(const CornerLists& corners, float narrowTriangle) const
    {
        // Filled by a pass over the triangles and then combined for each vertex, so the order of
        // the two kernels matters.
        SSBO flow(BytesOf<glm::vec4>(m_surface.VertexCount()), 0u);
        corners.Kernel("NFlowContribution.comp")
            .BindFrom(1, m_surface.vertices, m_triangleRecords, flow)
            .Set("UnitLen", narrowTriangle)
            .Dispatch(m_surface.TriangleCount());
        corners.Kernel("NFlowCombine.comp").Bind(flow).Dispatch(m_surface.VertexCount());
        return flow;
    }

    /// A kernel that includes Star.glsl.
    ComputeKernel StarKernel(const CornerLists& corners, std::string_view file, const SSBO& edges,
                             const SSBO& other) const
    {
        return corners.Prepare(m_colors.Kernel(file)).BindFrom(1, m_surface.vertices, m_triangleRecords, edges, other);
    }

    // References, so that one object sees the surface and records as each iteration leaves them.
    const StockSurface& m_surface;
    const SSBO& m_triangleRecords;
    GpuElementColors m_colors;
    bool m_useStockCompare;
};

/// True when there is nothing to simplify. Triangles without vertices are dropped.
bool DropIfEmpty(StockSurface& surface)
{
    if (surface.VertexCount() == 0)
        surface.indices.SetCapacity(0);
    return surface.IsEmpty();
}

} // namespace

void MeshSimplifier::SimplifyThreshold(StockSurface& surface, float tolerance)
{
    if (DropIfEmpty(surface))
        return;

    Removal removal(surface);
    removal.CollapseTriangles(MarkSmallerThan(surface, "SimplifyMarkTriangles.comp", tolerance));
    // The marks are made after the triangle collapse, so they are based on the indices it rewrote.
    removal.CollapseEdges(MarkSmallerThan(surface, "SimplifyMarkEdges.comp", tolerance), true);
    removal.Compact();
}

void MeshSimplifier::SimplifyNormalFlow(StockSurface& surface, const UpdateTriangleRecords& updateRecords,
                                        const ElementColors& colors, float unitLength, bool useStockCompare)
{
    if (DropIfEmpty(surface))
        return;

    SSBO triangleRecords(BytesOf<QRX_API::StockModel::VertexData>(surface.TriangleCount()));
    // Nothing has been computed yet, so the first update takes every triangle; later ones take
    // those that the last collapse touched.
    SSBO dirty = MakeBitField(surface.TriangleCount(), true);
    const NormalFlow flow(surface, triangleRecords, colors, useStockCompare);
    for (int iteration = 0; iteration < kIterations; ++iteration)
    {
        updateRecords(triangleRecords, dirty);

        Removal removal(surface);
        removal.CollapseEdges(flow.MarkEdges({iteration, unitLength}), false);
        if (iteration + 1 < kIterations)
        {
            dirty = removal.DirtyTriangles();
            removal.Compact(&triangleRecords, &dirty);
        }
        else
        {
            // No further iteration will read the triangle records or the dirty bits, so they need
            // not be compacted.
            removal.Compact();
        }
    }
}

} // namespace Qrx
