/*
 * Places the part in the world, seeds a distance field build on the stock grid and steps it on
 * until it is complete. The finished cells then serve to write distances into a vertex buffer.
 */
#include "Ostrel/stock/field/PartField.h"

#include "Ostrel/geometry/GPUModel.h"
#include "Ostrel/stock/EngineAdapters.h"
#include "Quarrix/Source/compare/PartDeviation.h"

namespace Ostrel
{
namespace
{

constexpr std::uint32_t kDistanceOffset = 3;

} // namespace

void PartField::Begin(const FieldGrid& grid, const GPUModel& part, const glm::mat4& worldFromPart)
{
    // The old build refers to the mesh that is replaced below, so it has to go first.
    m_build.reset();
    m_grid = grid;
    m_part.emplace(Qrx::PlacedMesh(MakeMeshView(part), worldFromPart));
    m_cellGrid = {grid.creationGridFromWorld, grid.cellSize, grid.pointCounts};
    if (m_part->TriangleCount() > 0) // Without triangles there is nothing to find, and the field stays empty.
        m_build.emplace(*m_part, m_cellGrid, m_cells);
}

bool PartField::Propagate()
{
    return !m_build || m_build->Step();
}

void PartField::WriteSignedDistances(std::uint32_t vertexBuffer, std::uint32_t vertexCount,
                                     std::uint32_t vertexStride) const
{
    if (!m_part)
        return;
    // The engine takes the stride in floats: 32 bytes become 8.
    Qrx::WriteSignedDistances(vertexBuffer, vertexCount, vertexStride / std::uint32_t{sizeof(float)}, 0,
                              kDistanceOffset, 1.0f / m_grid.cellSize, *m_part, m_cellGrid, m_cells);
}

} // namespace Ostrel
