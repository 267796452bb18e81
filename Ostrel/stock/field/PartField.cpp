#include "Ostrel/stock/field/PartField.h"

#include "Ostrel/geometry/GPUModel.h"
#include "Ostrel/stock/field/FieldKernels.h"

namespace Ostrel
{
namespace
{

constexpr std::uint32_t kNoTriangle = 0x7FFFFFFF; // As the bits of a float it is also above every distance.
constexpr int kRoundsPerCall = 4;
constexpr GLuint kCounterBinding = 0; // The only one that every driver has.
constexpr GLuint kVertexBinding = 1;
constexpr std::uint32_t kDistanceOffset = 3;

} // namespace

void PartField::Begin(const FieldGrid& grid, const GPUModel& part, const glm::mat4& worldFromPart)
{
    m_grid = grid;
    m_gridFromPart = grid.creationGridFromWorld * worldFromPart;
    m_part.Upload(part);
    m_part.PlanChunks(m_gridFromPart, grid.pointCounts);
    m_neighbours.SetData(part.neighbours);
    if (part.neighbours.size() != part.indices.size())
        m_neighbours.SetCapacity(m_part.Indices().Capacity(), GPUModel::kNoNeighbour);

    // The buffer of the front first serves for the distances of the seeds.
    m_nearestTriangles.SetCapacity(grid.PointBytes(), kNoTriangle);
    m_waveFront.SetCapacity(grid.PointBytes(), kNoTriangle);
    m_part.RunOverChunks(ProgramCache::GetComputeProgram("TriangleDistsDF.comp"), &m_waveFront, &m_nearestTriangles);

    m_frontCounter.SetNumberOfCounters(1);
    m_frontCounter.SetCount(0, 0);
    m_frontCounter.BindShaderLayout(kCounterBinding);
    m_frontBegin = 0;
    RunKernel(ProgramCache::GetComputeProgram("InitialWaveFront.comp")
                  .Set("Resolution", grid.pointCounts)
                  .Set("TrianglesCount", m_part.TriangleCount()),
              grid.PointCount(), {&m_nearestTriangles, &m_waveFront});
    m_queuedBits.SetCapacity(4 * (grid.PointCount() / 32 + 1));
}

bool PartField::Propagate()
{
    const ShaderProgram kernel = ProgramCache::GetComputeProgram("PropagateWaveFront.comp")
                                     .Set("Resolution", m_grid.pointCounts)
                                     .Set("Transformation", m_gridFromPart)
                                     .Set("WaveFrontBufferSize", m_waveFront.Count())
                                     .Set("TrianglesCount", m_part.TriangleCount());
    std::uint32_t frontEnd = m_frontCounter.GetCount(0);
    for (int round = 0; round < kRoundsPerCall && frontEnd != m_frontBegin; ++round)
    {
        m_queuedBits.Clear(0u);
        m_frontCounter.BindShaderLayout(kCounterBinding);
        RunKernel(kernel.Set("WaveFrontBegin", m_frontBegin).Set("WaveFrontEnd", frontEnd), frontEnd - m_frontBegin,
                  {&m_nearestTriangles, &m_waveFront, &m_part.Vertices(), &m_part.Indices(), &m_queuedBits});
        m_frontBegin = frontEnd;
        frontEnd = m_frontCounter.GetCount(0);
    }
    if (frontEnd != m_frontBegin)
        return false;

    m_waveFront.Reset();
    m_queuedBits.Reset();
    return true;
}

void PartField::WriteSignedDistances(std::uint32_t vertexBuffer, std::uint32_t vertexCount,
                                     std::uint32_t vertexStride) const
{
    if (m_part.TriangleCount() == 0)
        return;

    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, kVertexBinding, vertexBuffer);
    RunKernel(ProgramCache::GetComputeProgram("VertexColorsFromDF.comp")
                  .Set("TrianglesCount", m_part.TriangleCount())
                  .Set("VertexCount", vertexCount)
                  .Set("AttributesPerVertex", vertexStride / std::uint32_t{sizeof(float)})
                  .Set("PositionOffset", 0u)
                  .Set("SignedDistanceOffset", kDistanceOffset)
                  .Set("DistanceFieldResolution", m_grid.pointCounts)
                  .Set("WorldToDistanceField", m_grid.creationGridFromWorld)
                  .Set("TriangleTransformation", m_gridFromPart),
              vertexCount, {&m_nearestTriangles, nullptr, &m_part.Vertices(), &m_part.Indices(), &m_neighbours});
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
}

} // namespace Ostrel
