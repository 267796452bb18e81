#include "Quarrix/Source/compare/LucidraCompare.h"

#include "Quarrix/Source/compare/LucidraPasses.h"
#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/enhance/EnhanceVerticesFromToolsweep.h"
#include "Quarrix/Source/gl/Context.h"
#include "Quarrix/Source/refine/TriangleAttributes.h"

#include <bit>
#include <stdexcept>

namespace Qrx
{
namespace
{
using Kernels::MappingDirection;
using namespace Lucidra;

/// Layers that one comparison peels at most.
constexpr int kMostPeelLayers = 101;
/// In cells: how far the enhancement may move a probe, and how far a layer must lie behind the one before it.
constexpr float kProbeTolerance = 0.5f;
constexpr float kFirstLayerStep = 2.0f;
constexpr float kLayerStep = 1.0f;
/// Above this many probes (a full 1920 x 1080 image), the sweeps are first found for every second column and row, and
/// every probe tries only those found around it.
constexpr uint32_t kMostDirectProbes = 1920 * 1080;
constexpr uint32_t kCoarseModulus = 2;
/// In cells: how far a probe whose surface turned away from the camera is moved into the material to try again.
constexpr float kBackFacingStep = 0.25f;

/// The pixels that show the stock, and a probe point for each.
struct Probes
{
    SSBO pixels;  ///< Their indices, ascending.
    SSBO points;  ///< 16 bytes each: the position in model coordinates, and the deviation once it is computed.
    SSBO records; ///< `QRX_API::StockModel::VertexData` of the surface each lies on.
    uint32_t count = 0;
};

uint32_t PixelCount(const LucidraViewRecord& view)
{
    return view.camera.width * view.camera.height;
}

Probes FilterValidPixels(const SSBO& positions, uint32_t width, uint32_t modulus)
{
    const uint32_t pixelCount = positions.Count<glm::vec4>();
    const auto kernel = [&](std::string_view file)
    { return ComputeKernel(file).Set("width", width).Set("bufferLen", pixelCount).Set("modulus", modulus); };

    SSBO prefix(BytesOf(pixelCount));
    kernel("FlagValidVertices.comp").Bind(positions, prefix).Dispatch(pixelCount);
    Probes probes;
    probes.count = PrefixSum::RunAndTotal(prefix);
    if (probes.count == 0)
        return probes;
    probes.pixels.SetCapacity(BytesOf(probes.count));
    probes.points.SetCapacity(BytesOf<glm::vec4>(probes.count));
    kernel("FilterCompactValidVertices.comp")
        .Bind(positions, prefix, probes.pixels, probes.points)
        .Dispatch(pixelCount);
    return probes;
}

/// The sweeps on which the surface point of each probe may lie, from the coarse probes around it: a record of four
/// elements for each probe.
SSBO AssignProbeCandidates(EnhanceVerticesFromToolsweep& enhancement, const SSBO& positions, const Probes& probes,
                           const LucidraViewRecord& view)
{
    Probes coarse = FilterValidPixels(positions, view.camera.width, kCoarseModulus);
    enhancement.Enhance(coarse.points, coarse.records, coarse.count);
    const SSBO perPixel = BuildCandidateRecords(coarse.pixels, coarse.records, coarse.count, view, kCoarseModulus);
    SSBO perProbe(BytesOf<glm::uvec4>(probes.count));
    Kernels::SortUsingMapping(perPixel, perProbe, sizeof(glm::uvec4), probes.pixels, probes.count,
                              MappingDirection::Gather);
    return perProbe;
}

/// Moves the probes onto the true surface. A probe that lands on a surface turned away from the camera has been drawn
/// to the wrong side of an edge; it tries again from a little deeper along its line of sight.
void ProjectProbePoints(EnhanceVerticesFromToolsweep& enhancement, Probes& probes, const LucidraViewRecord& view,
                        float cellSize, const SSBO* candidates)
{
    SSBO fromPixels;
    fromPixels.SetData(probes.points);
    if (candidates)
    {
        SSBO elements;
        probes.records.SetCapacity(BytesOf<QRX_API::StockModel::VertexData>(probes.count));
        enhancement.EnhanceWithSweepLists(*candidates, probes.points, probes.records, elements, probes.count);
    }
    else
        enhancement.Enhance(probes.points, probes.records, probes.count);

    const SSBO backFacing = FilterBackFacingPoints(probes.points, probes.records, probes.count, view);
    const uint32_t count = backFacing.Count();
    if (count == 0)
        return;
    SSBO moved(BytesOf<glm::vec4>(count));
    Kernels::SortUsingMapping(fromPixels, moved, sizeof(glm::vec4), backFacing, count, MappingDirection::Gather);
    MarchAlongRay(moved, moved, count, view, kBackFacingStep * cellSize);
    SSBO movedRecords;
    enhancement.Enhance(moved, movedRecords, count);
    Kernels::SortUsingMapping(moved, probes.points, sizeof(glm::vec4), backFacing, count, MappingDirection::WriteBack);
    Kernels::SortUsingMapping(movedRecords, probes.records, sizeof(QRX_API::StockModel::VertexData), backFacing, count,
                              MappingDirection::WriteBack);
}

Probes ProbeVisiblePixels(EnhanceVerticesFromToolsweep& enhancement, const SSBO& positions,
                          const LucidraViewRecord& view, float cellSize)
{
    Probes probes = FilterValidPixels(positions, view.camera.width, 1);
    if (probes.count == 0)
        return probes;
    enhancement.SetTolerance(kProbeTolerance * cellSize);
    if (probes.count <= kMostDirectProbes)
        ProjectProbePoints(enhancement, probes, view, cellSize, nullptr);
    else
    {
        const SSBO candidates = AssignProbeCandidates(enhancement, positions, probes, view);
        ProjectProbePoints(enhancement, probes, view, cellSize, &candidates);
    }
    return probes;
}

QRX_API::LucidraMaps WriteLucidraMaps(EnhanceVerticesFromToolsweep& enhancement, const LucidraJob& job,
                                      SSBO& depthImage, const SSBO& positions)
{
    const ScopedGpuTimer timer("Lucidra maps");
    const LucidraViewRecord& view = job.view;
    const uint32_t pixelCount = PixelCount(view);
    Probes probes = ProbeVisiblePixels(enhancement, positions, view, job.cellSize);

    QRX_API::LucidraMaps maps{.width = view.camera.width, .height = view.camera.height};
    if (job.compare.active && job.deviation)
    {
        if (probes.count != 0)
            job.deviation(probes.points, probes.count);
        maps.compare = WriteCompareTextureMap(probes.pixels, probes.points, probes.count, pixelCount).GetData<float>();
    }
    WorldToDepth(depthImage, probes.pixels, probes.points, probes.count, view);
    const TextureMaps textures = WriteTextureMaps(probes.pixels, probes.records, depthImage,
                                                  GpuElementColors(enhancement.Colors()), probes.count, pixelCount);
    maps.normal = textures.normals.GetData();
    maps.distance = textures.distances.GetData<float>();
    maps.color = textures.colors.GetData();
    return maps;
}

/// The classes that a pixel may show. Which class each surface is in comes from its probe, not from the mesh.
void KeepShownClasses(const SSBO& layer, const Probes& probes, const SSBO& values, SSBO& nextLayer, SSBO& accepted,
                      const QRX_API::CompareSettings& compare)
{
    ComputeKernel("FilterDepthFromCompareRange.comp")
        .Bind(layer, probes.pixels, values, nextLayer, accepted)
        .Set("indexCount", probes.count)
        .Set("compareRange", uint32_t{compare.showInside})
        .Set("compareLess", uint32_t{compare.showBelow})
        .Set("compareGreater", uint32_t{compare.showAbove})
        .Set("compareTolerance", compare.tolerance)
        .Set("compareOffset", compare.offset)
        .Dispatch(probes.count);
}

/// The depth of the first surface of a shown class at every pixel, peeling away those of hidden classes; 1.0 where
/// there is none.
SSBO PeelByCompareClasses(EnhanceVerticesFromToolsweep& enhancement, const LucidraJob& job,
                          const SurfaceDrawing& surface)
{
    const ScopedGpuTimer timer("Lucidra peeling");
    const LucidraViewRecord& view = job.view;
    const size_t bytes = BytesOf<float>(PixelCount(view));
    constexpr uint32_t kNothing = std::bit_cast<uint32_t>(1.0f);

    SSBO accepted(bytes, kNothing);
    SSBO layer = RenderPeelLayer(surface, view, nullptr, kFirstLayerStep * job.cellSize);
    for (int round = 0; round < kMostPeelLayers; ++round)
    {
        const SSBO positions = RenderPixelPositions(surface, view, layer);
        Probes probes = ProbeVisiblePixels(enhancement, positions, view, job.cellSize);
        if (probes.count == 0)
            break;
        job.deviation(probes.points, probes.count);
        const SSBO values = WriteCompareTextureMap(probes.pixels, probes.points, probes.count, PixelCount(view));
        SSBO nextLayer(bytes, kNothing);
        KeepShownClasses(layer, probes, values, nextLayer, accepted, job.compare);
        layer = RenderPeelLayer(surface, view, &nextLayer, kLayerStep * job.cellSize);
    }
    return accepted;
}

bool NeedsPeeling(const LucidraJob& job)
{
    const QRX_API::CompareSettings& compare = job.compare;
    return compare.active && job.deviation && !(compare.showBelow && compare.showInside && compare.showAbove);
}
} // namespace

bool CanCompareImage(uint32_t width, uint32_t height)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    const uint64_t pixels = uint64_t{width} * height;
    return width != 0 && height != 0 && width <= uint32_t(largest) && height <= uint32_t(largest) &&
           BytesOf<glm::vec4>(pixels) <= MaxStorageBlockSize();
}

QRX_API::LucidraMaps LucidraCompare(EnhanceVerticesFromToolsweep& enhancement, const LucidraJob& job)
{
    if (!CanCompareImage(job.view.camera.width, job.view.camera.height))
        throw std::length_error("The Lucidra image is empty or larger than the graphics driver can hold");

    const SurfaceDrawing surface(job.model);
    SSBO depthImage =
        NeedsPeeling(job) ? PeelByCompareClasses(enhancement, job, surface) : RenderNearestDepth(surface, job.view);
    const SSBO positions = RenderPixelPositions(surface, job.view, depthImage);
    return WriteLucidraMaps(enhancement, job, depthImage, positions);
}
} // namespace Qrx
