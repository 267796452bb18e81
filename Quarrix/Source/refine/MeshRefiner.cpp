/*
 * Refines a surface on the GPU in rounds of two phases. The first collects the triangle sides that
 * may need a split, enhances the middles of those not tried before and elects edges and triangles;
 * it only reads the surface, so a round can be given up there. The second places the new vertices,
 * rewrites the triangles and appends the vertices. The edge ids tie the phases together. Vertices
 * are only appended, so rejected edges, stored as pairs of indices, keep their meaning from round
 * to round.
 */
#include "Quarrix/Source/refine/MeshRefiner.h"

#include "Quarrix/Source/compute/EdgeIds.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/enhance/EnhanceVerticesFromToolsweep.h"
#include "Quarrix/Source/gl/Context.h"

namespace Qrx
{
namespace
{
using QRX_API::StockModel::Vertex;
using QRX_API::StockModel::VertexData;

constexpr uint64_t kMaxVertices = 250'000'000;
constexpr uint32_t kMaxTriangles = 250'000'000;
constexpr uint32_t kMaxNewCandidates = 50'000'000;
constexpr uint32_t kMaxNewVertices = 35'000'000;
// Keeps the hash table at most a third full: 1000 rejected edges get 3000 slots.
constexpr uint32_t kSlotsPerRejectedEdge = 3;

float LeastSplitError(float tolerance)
{
    return tolerance / 20.0f;
}

template <class T>
bool FitsStorageBlock(uint64_t count)
{
    return BytesOf<T>(count) <= MaxStorageBlockSize();
}
} // namespace

MeshRefiner::MeshRefiner(StockSurface& surface, const EnhanceVerticesFromToolsweep& pipeline)
    : m_surface(surface), m_pipeline(pipeline)
{
}

bool MeshRefiner::RunRound(float tolerance, bool isLast)
{
    // Held in 64 bits, so that the products and sums in the checks on them cannot overflow. Once
    // these pass, three sides for each of at most 250 million triangles make 750 million, which
    // fits the 32-bit counts used further on.
    const uint64_t vertices = m_surface.VertexCount();
    const uint64_t triangles = m_surface.TriangleCount();
    if (vertices > kMaxVertices || triangles > kMaxTriangles || !FitsStorageBlock<glm::uvec2>(3 * triangles))
        return false;

    const uint32_t newCandidates = FindSplitCandidates(tolerance);
    if (vertices + newCandidates > kMaxVertices || newCandidates > kMaxNewCandidates ||
        !m_pipeline.CanEnhance(m_candidates.Count()))
        return false;
    // Only the new candidates, which lead the buffers, need this; the rejected ones behind them
    // brought their records along from an earlier round.
    m_pipeline.Enhance(m_candidates.centers, m_candidates.records, newCandidates);

    Split split = ElectEdges(tolerance, !isLast);
    // With nothing to split the round still counts as done, and the caller may go on with a finer
    // tolerance.
    if (split.NewVertices() == 0 || split.NewVertices() > kMaxNewVertices)
        return true;
    // The stages that follow may enhance the centres of all triangles.
    if (!m_pipeline.CanEnhance(split.AllShots()) || !m_pipeline.CanEnhance(triangles + split.addedTriangles))
        return false;

    const EdgeSet created = PlaceNewVertices(split, tolerance);
    // Both kernels that remake triangles are given the vertex count from before the round, so they
    // have to run before the vertices are appended.
    RemakeTriangles(split, created.centers);
    AppendVertices(created, split.NewVertices());
    return true;
}

/// Returns how many of the candidates are new; their centres are yet to be enhanced.
uint32_t MeshRefiner::FindSplitCandidates(float tolerance)
{
    const uint32_t triangles = m_surface.TriangleCount();
    SSBO keys(BytesOf<glm::uvec2>(3 * triangles));
    ComputeKernel("EdgeSplitCandidates.comp")
        .Bind(m_surface.indices, m_surface.records, m_surface.vertices, keys)
        .Set("nTriangles", triangles)
        .Set("minSplitprojectionerrorToAllowSplit", LeastSplitError(tolerance))
        .Dispatch(3 * triangles);

    // Without room for their table, the rejected edges are simply found and projected again.
    if (!FitsStorageBlock<glm::uvec3>(uint64_t{kSlotsPerRejectedEdge} * m_rejected.Count()))
        m_rejected = {};
    // Has to come before the numbering, or the rejected edges would be counted as new and enhanced
    // again.
    const SSBO rejectedIndices = TakeOutRejectedEdges(keys);
    const uint32_t newCandidates = ComputeEdgeIds(keys, m_edgeIds);

    const uint32_t candidates = newCandidates + m_rejected.Count();
    m_candidates.edges.SetCapacity(BytesOf<glm::uvec2>(candidates));
    m_candidates.centers.SetCapacity(BytesOf<Vertex>(candidates));
    m_candidates.records.SetCapacity(BytesOf<VertexData>(candidates));
    ComputeKernel("EdgeCenterPoints.comp")
        .Bind(m_surface.indices, m_surface.vertices, m_edgeIds, m_candidates.centers, m_candidates.edges)
        .Set("nTriangles", triangles)
        .Dispatch(3 * triangles);
    AppendRejectedEdges(rejectedIndices, newCandidates);
    return newCandidates;
}

/// Invalidates the keys of the sides that are rejected edges and returns, for each side, which one it is.
SSBO MeshRefiner::TakeOutRejectedEdges(SSBO& keys) const
{
    const uint32_t rejected = m_rejected.Count();
    if (rejected == 0)
        return {};

    const uint32_t slots = kSlotsPerRejectedEdge * rejected;
    const SSBO table(BytesOf<glm::uvec3>(slots), kEmptyEdgeSlot);
    ComputeKernel("EdgeToIndexHash.comp")
        .Bind(m_rejected.edges, table)
        .Set("nElements", rejected)
        .Set("hashtableSize", slots)
        .Dispatch(rejected);

    const uint32_t sides = keys.Count<glm::uvec2>();
    SSBO rejectedIndices(BytesOf(sides));
    ComputeKernel("EdgeIndicesFromHash.comp")
        .Bind(keys, table, rejectedIndices)
        .Set("nEdges", sides)
        .Set("hashtableSize", slots)
        .Dispatch(sides);
    ComputeKernel("EdgeSplitCandidatesInvalidateRejected.comp")
        .Bind(keys, rejectedIndices)
        .Set("nRejectedEdgeIndices", sides)
        .Dispatch(sides);
    return rejectedIndices;
}

void MeshRefiner::AppendRejectedEdges(const SSBO& rejectedIndices, uint32_t newCandidates)
{
    // The source goes to the very end of the target. This counts on buffers that are exactly full:
    // with 100 new and 30 rejected edges, the edge lists take 1040 and 240 bytes, so copying
    // starts at byte 800, behind the 100 new ones.
    const auto append = [](SSBO& target, const SSBO& source)
    { target.SetDataWithoutResize(source, target.Capacity() - source.Capacity(), source.Capacity()); };
    append(m_candidates.edges, m_rejected.edges);
    append(m_candidates.centers, m_rejected.centers);
    append(m_candidates.records, m_rejected.records);

    // Gives the sides of rejected edges an id again, now counted from the end of the new ones:
    // with 100 new ones, rejected edge 4 becomes candidate 104.
    ComputeKernel("EdgeSplitCandidatesAppendRejected.comp")
        .Bind(m_edgeIds, rejectedIndices)
        .Set("nRejectedEdgeIndices", rejectedIndices.Count())
        .Set("indexOffset", newCandidates)
        .Dispatch(rejectedIndices.Count());
    // These edges are candidates now; the election puts back those that stay whole, unless the
    // round is the last.
    m_rejected = {};
}

MeshRefiner::Split MeshRefiner::ElectEdges(float tolerance, bool keepRejected)
{
    const uint32_t candidates = m_candidates.Count();
    if (candidates == 0)
        return {};

    SSBO elected(BytesOf(candidates));
    ComputeKernel("EdgeSplitElect.comp")
        .BindFrom(1, m_surface.records, m_surface.vertices, m_candidates.edges, m_candidates.centers,
                  m_candidates.records, elected)
        .Set("nEdges", candidates)
        .Set("minSplitprojectionerrorToAllowSplit", LeastSplitError(tolerance))
        .Dispatch(candidates);

    const uint32_t triangles = m_surface.TriangleCount();
    Split split;
    SSBO centerVertexPrefix(BytesOf(triangles));
    split.addedPrefix.SetCapacity(BytesOf(triangles));
    ComputeKernel("MarkSplitTriangles.comp")
        .Bind(m_surface.indices, m_surface.vertices, m_surface.records, m_candidates.records, m_edgeIds, elected,
              centerVertexPrefix, split.addedPrefix)
        .Set("nTriangles", triangles)
        .Set("minSplitprojectionerrorToAllowSplit", LeastSplitError(tolerance))
        .Dispatch(triangles);
    // RunAndTotal turns the counts into running sums in place and returns the total: counts of 0,
    // 2, 0, 3 become 0, 2, 2, 5 and give 5.
    split.triangleVertices = PrefixSum::RunAndTotal(centerVertexPrefix);
    split.addedTriangles = PrefixSum::RunAndTotal(split.addedPrefix);
    split.triangleOfVertex.SetCapacity(BytesOf(split.triangleVertices));
    Kernels::CountingPrefixSumToIndices(centerVertexPrefix, split.triangleOfVertex);

    // Has to run while `elected` still holds flags: inverting 1, 0, 1 gives 0, 1, 0, which selects
    // the middle candidate. After the prefix sum below that would no longer work.
    if (keepRejected)
    {
        SSBO rejectedPrefix;
        Kernels::InvertCountingBuffer(elected, rejectedPrefix);
        m_rejected = CompactCandidates(rejectedPrefix, PrefixSum::RunAndTotal(rejectedPrefix));
    }
    split.edgeVertices = PrefixSum::RunAndTotal(elected);
    split.electedPrefix.Swap(elected);
    return split;
}

/// The flagged candidates, in a set with room for `centerCount` centres. The prefix sum of the flags becomes the
/// mapping from each candidate to its place there, or to `kNoEdge`.
MeshRefiner::EdgeSet MeshRefiner::CompactCandidates(SSBO& flagPrefix, uint32_t centerCount) const
{
    // The last running sum is the number of flagged candidates. The centres may get more room than
    // that, which PlaceNewVertices uses for the other shots.
    EdgeSet kept{SSBO(BytesOf<glm::uvec2>(flagPrefix.GetLastElement())), SSBO(BytesOf<Vertex>(centerCount)),
                 SSBO(BytesOf<VertexData>(centerCount))};
    // The kernel reads the sums while it writes the mapping, so it needs a second buffer; the swap
    // hands the mapping back to the caller.
    SSBO mapping(flagPrefix.Capacity());
    ComputeKernel("EdgeSplitElectCompact.comp")
        .Bind(m_candidates.edges, m_candidates.centers, m_candidates.records, kept.edges, kept.centers, kept.records,
              flagPrefix, mapping)
        .Set("nEdges", m_candidates.Count())
        .Dispatch(m_candidates.Count());
    flagPrefix.Swap(mapping);
    return kept;
}

/// The new vertices lead the centres and records of the result; see NewVertexLayout.glsl for the shots at them.
MeshRefiner::EdgeSet MeshRefiner::PlaceNewVertices(Split& split, float tolerance)
{
    // With 10 elected edges and 4 triangles there are 14 new vertices and 10 + 2 * 4 + 10 = 28
    // shots.
    EdgeSet created = CompactCandidates(split.electedPrefix, split.AllShots());
    // From here on the ids lead to new vertices. MarkSplitTriangles needed them as candidates, so
    // this cannot move ahead of the election.
    Kernels::MapValues(m_edgeIds, split.electedPrefix);

    const auto kernel = [&](std::string_view file)
    {
        return ComputeKernel(file)
            .Set("nNewEdgeVertices", split.edgeVertices)
            .Set("nNewTriangleVertices", split.triangleVertices)
            .Set("maxError", tolerance);
    };
    kernel("SplitTriangles.comp")
        .Bind(m_surface.indices, m_surface.vertices, m_surface.records)
        .BindFrom(6, split.triangleOfVertex, created.centers)
        .Dispatch(split.triangleVertices);
    kernel("SplitEdgesWithDissimilarVertexNormals.comp")
        .Bind(created.edges, m_surface.vertices, m_surface.records, created.centers, created.records)
        .Dispatch(split.edgeVertices);

    // In the example above 18 of the 28 shots are enhanced here; the other 10, one for each edge,
    // are only measured below.
    m_pipeline.Enhance(created.centers, created.records, split.ShotsToEnhance(), {.reportDistances = true});
    SSBO landedRecords;
    const SSBO landed = MeasureLandedShots(created, split.AllShots(), landedRecords);
    // The choice ends up in the leading NewVertices() places, which are the ones that
    // AppendVertices copies.
    kernel("SelectBestProjectionFrom2Shot.comp")
        .Bind(created.centers, created.records, landed, landedRecords)
        .Set("onSurface", LeastSplitError(tolerance))
        .Dispatch(split.NewVertices());
    return created;
}

/// A copy of the shots, enhanced again from where the enhancement put them, so that the fourth component of each says
/// how far off the surface the first move left it, and `records` holds their records. A shot in the air is moved out of
/// the sweep that holds it deepest; where sweeps overlap, as in the ridges that a notched tool leaves between its poses
/// when it turns, or beside the end of an arc, that may put it inside another.
SSBO MeshRefiner::MeasureLandedShots(const EdgeSet& created, uint32_t shots, SSBO& records) const
{
    SSBO landed;
    landed.SetData(created.centers, 0, BytesOf<Vertex>(shots));
    m_pipeline.Enhance(landed, records, shots, {.reportDistances = true});
    return landed;
}

void MeshRefiner::RemakeTriangles(const Split& split, const SSBO& newVertices)
{
    // Read before the index buffer grows, since the kernels below need the old count.
    const uint32_t triangles = m_surface.TriangleCount();
    m_surface.indices.ExpandCapacityKeepData(BytesOf<glm::uvec3>(triangles + split.addedTriangles));

    ComputeKernel("RemakeCenterSplitTriangles.comp")
        .Bind(m_surface.indices, m_edgeIds, split.triangleOfVertex, split.addedPrefix)
        .Set("nNewTriangleVertices", split.triangleVertices)
        .Set("nTriangles", triangles)
        .Set("nVertices", m_surface.VertexCount())
        .Set("nNewEdgeVertices", split.edgeVertices)
        .Dispatch(split.triangleVertices);
    ComputeKernel("RemakeEdgeSplitTriangles.comp")
        .Bind(m_surface.indices, m_surface.vertices)
        .BindFrom(3, m_edgeIds, split.addedPrefix, newVertices)
        .Set("nTriangles", triangles)
        .Set("nVertices", m_surface.VertexCount())
        .Dispatch(triangles);
}

void MeshRefiner::AppendVertices(const EdgeSet& created, uint32_t count)
{
    // The end is noted before the buffer grows. The byte count is passed in because the source has
    // room for more shots than there are new vertices.
    const auto append = [](SSBO& target, const SSBO& source, size_t bytes)
    {
        const size_t end = target.Capacity();
        target.ExpandCapacityKeepData(end + bytes);
        target.SetDataWithoutResize(source, end, bytes);
    };
    append(m_surface.vertices, created.centers, BytesOf<Vertex>(count));
    append(m_surface.records, created.records, BytesOf<VertexData>(count));
}
} // namespace Qrx
