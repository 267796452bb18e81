/*
 * Keeps one model's vertices and indices on the GPU and splits the visit of its triangles into
 * chunks of grid lines. Planning counts the chunks of each triangle and sums them up; every later
 * run reuses that plan, so a model must be uploaded and planned before kernels run over it.
 */
#include "Ostrel/stock/field/ModelBuffers.h"

#include "Ostrel/geometry/GPUModel.h"
#include "Ostrel/stock/field/FieldKernels.h"

#include <utility>

namespace Ostrel
{
namespace
{

constexpr std::uint32_t kLinesPerChunk = 64;
constexpr std::uint32_t kExpand = 1; // Cells around a triangle's box.

} // namespace

void ModelBuffers::Upload(const GPUModel& model)
{
    if (std::exchange(m_modelId, model.id) == model.id)
        return;
    m_vertices.SetData(model.vertices);
    m_indices.SetData(model.indices);
}

void ModelBuffers::PlanChunks(const glm::mat4& gridFromModel, glm::uvec3 pointCounts)
{
    m_gridFromModel = gridFromModel;
    m_pointCounts = pointCounts;

    const Qrx::SSBO counts(sizeof(std::uint32_t) * TriangleCount());
    RunKernel(ProgramCache::GetComputeProgram("GetRaysPerTriangle.comp")
                  .Set("TrianglesCount", TriangleCount())
                  .Set("WorldToAxisAlignedDF", gridFromModel)
                  .Set("AxisAlignedDFResolution", pointCounts)
                  .Set("ChunkSize", kLinesPerChunk)
                  .Set("Expand", kExpand),
              TriangleCount(), {nullptr, &counts, &m_vertices, &m_indices});
    // Counts of 2, 0 and 3 become 2, 2 and 5, so 5 chunks are run. A model without triangles gets
    // 0 chunks, and running over them dispatches nothing.
    m_chunkCount = RunPrefixSum(counts, m_chunkPrefix, TriangleCount());
}

void ModelBuffers::RunOverChunks(const ShaderProgram& kernel, const Qrx::SSBO* third, const Qrx::SSBO* fourth) const
{
    kernel.Set("TrianglesCount", TriangleCount())
        .Set("Transformation", m_gridFromModel)
        .Set("Resolution", m_pointCounts)
        .Set("InvocationChunkSize", kLinesPerChunk)
        .Set("InvocationChunkEnd", m_chunkCount)
        .Set("Expand", kExpand);
    RunKernel(kernel, m_chunkCount, {&m_chunkPrefix, &m_vertices, &m_indices, third, fourth});
}

} // namespace Ostrel
