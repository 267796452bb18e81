/*
 * Runs the stages that turn a coarse surface into the finished model: enhancement, refinement,
 * simplification and colouring, which work on the same StockSurface one after the other. The
 * tolerance that refinement arrives at becomes the unit length of the simplification. Cancellation
 * is asked for before each refinement round and once after them; from the simplification on, the
 * work runs to its end.
 */
#include "Quarrix/Source/refine/ComputeStockModel.h"

#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/enhance/EnhanceVerticesFromToolsweep.h"
#include "Quarrix/Source/refine/MeshRefiner.h"
#include "Quarrix/Source/refine/MeshSimplifier.h"
#include "Quarrix/Source/refine/TriangleAttributes.h"

#include <algorithm>

namespace Qrx
{
namespace
{
using QRX_API::StockModel::Arrays;

constexpr float kToleranceFactorPerRound = 0.71f;
/// A smaller surface may grow as fast as it likes.
constexpr uint32_t kFreelyGrowingVertices = 2'000'000;
constexpr int kSimplifiedPercent = 90;

/// The first enhancement counts as two rounds.
void ReportRoundsDone(const StockModelOptions& options, int64_t done)
{
    // With five rounds and no attribute tolerance, the first report is 2 * 80 / 7 = 22 percent and
    // the last 7 * 80 / 7 = 80. Clamping the rounds at zero keeps the divisor at 2 or more.
    const int64_t share = options.attributeTolerance > 0.0f ? 70 : 80;
    options.progress(static_cast<int>((done + 2) * share / (int64_t{std::max(options.rounds, 0)} + 2)));
}

/// Returns the tolerance that a further round would have.
float Refine(const EnhanceVerticesFromToolsweep& pipeline, StockSurface& surface, const StockModelOptions& options)
{
    const ScopedGpuTimer timer("Refine");
    const int64_t initialVertices = surface.VertexCount();
    MeshRefiner refiner(surface, pipeline);
    float tolerance = options.tolerance;
    for (int32_t round = 0; round < options.rounds && options.keepGoing(); ++round)
    {
        // The allowance grows with the initial count: from 1.5 million vertices it is 2 million in
        // round 0, 3 million in round 1 and 4.5 million in round 2.
        const bool growsTooFast =
            surface.VertexCount() > std::max<int64_t>((round + 1) * initialVertices, kFreelyGrowingVertices);
        if (growsTooFast || !refiner.RunRound(tolerance, round == options.rounds - 1))
            break;
        // Two rounds about halve the tolerance, as 0.71 * 0.71 = 0.504. A round that is refused
        // leaves it alone, so the returned value belongs to the first round not run.
        tolerance *= kToleranceFactorPerRound;
        ReportRoundsDone(options, round + 1);
    }
    return tolerance;
}

void Simplify(const EnhanceVerticesFromToolsweep& pipeline, StockSurface& surface, float unitLength,
              bool useStockCompare)
{
    const ScopedGpuTimer timer("Simplify");
    // The callback refers to the surface itself, so each call sees it as the last compaction left
    // it.
    const auto updateRecords = [&](SSBO& records, const SSBO& dirty)
    { UpdateSmoothTriangleRecords(pipeline, surface, records, dirty); };
    MeshSimplifier::SimplifyNormalFlow(surface, updateRecords, pipeline.Colors(), unitLength, useStockCompare);
}

// Called before the simplification, so it shows the refined vertices.
void AddVertexNormalDebugLines(const StockSurface& surface, std::vector<DebugLine>& lines)
{
    constexpr float kHalfLength = 0.02f;
    SSBO normalBuffer;
    Kernels::DecompressNormals(surface.records, normalBuffer, 10, 1.0f / 511.5f, -1.0f);
    const auto normals = normalBuffer.GetData<glm::vec4>();
    const auto positions = surface.vertices.GetData<glm::vec4>();
    for (size_t i = 0; i < positions.size(); ++i)
        lines.push_back({positions[i] - kHalfLength * normals[i], glm::vec3(0.0f),
                         positions[i] + kHalfLength * normals[i], DebugColorTable[0]});
}

Arrays ColorAndReadBack(const EnhanceVerticesFromToolsweep& pipeline, const StockSurface& surface,
                        float attributeTolerance)
{
    const ScopedGpuTimer timer("Attributes");
    Arrays model = ReadBackStockSurface(surface);
    SSBO instances;
    ComputeFaceNormals(surface, instances);
    if (attributeTolerance > 0.0f)
    {
        UpdateTriangleAttributes(pipeline, surface, instances, attributeTolerance);
        surface.records.GetData(model.vertexData);
    }
    else
    {
        RecolorTriangles(pipeline, surface, instances);
    }
    instances.GetData(model.instanceData);
    return model;
}
} // namespace

std::optional<Arrays> ComputeStockModel(EnhanceVerticesFromToolsweep& pipeline, StockSurface& surface,
                                        const StockModelOptions& options)
{
    const BufferRecycling recycling; // The stages allocate and free hundreds of temporary buffers.
    ScopedGpuTimer enhanceTimer("Enhance");
    pipeline.SetTolerance(options.tolerance);
    pipeline.StartModel();
    surface.records.SetCapacity(BytesOf<QRX_API::StockModel::VertexData>(surface.VertexCount()));
    pipeline.Enhance(surface.vertices, surface.records, surface.VertexCount());
    // Stopped by hand, or this timer would run on through the later stages.
    enhanceTimer.Stop();
    ReportRoundsDone(options, 0);

    const float unitLength = Refine(pipeline, surface, options);
    if (options.debugLines)
        AddVertexNormalDebugLines(surface, *options.debugLines);
    // Refine also returns normally when it was told to stop, so the question is put again here. By
    // now the surface has already been changed.
    if (!options.keepGoing())
        return std::nullopt;
    Simplify(pipeline, surface, unitLength, options.compare);
    options.progress(kSimplifiedPercent);

    Arrays model = ColorAndReadBack(pipeline, surface, options.attributeTolerance);
    options.progress(100);
    return model;
}

Arrays ReadBackStockSurface(const StockSurface& surface)
{
    Arrays model;
    surface.vertices.GetData(model.vertices);
    surface.indices.GetData(model.indices);
    model.instanceData.resize(surface.TriangleCount());
    return model;
}
} // namespace Qrx
