/*
 * Turns the cube records of a stock surface into an indexed triangle mesh that stays on the GPU.
 * The records are indexed by row and their triangles counted; the prefix sum of the counts gives
 * the total, by which the mesh buffers are sized before the welding kernels fill them. Vertices
 * come in two ranges: a fixed number of slots for each cube, then one vertex of its own for each
 * triangle. A surface without cubes, or with a buffer beyond the block limit, releases everything
 * and draws nothing.
 */
#include "Ostrel/stock/field/WeldedCubeMesh.h"

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/stock/field/CubeExtractor.h"
#include "Ostrel/stock/field/CubeRecord.h"
#include "Ostrel/stock/field/FieldKernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/gl/Context.h"
#include "Quarrix/Source/math/MarchingCubesTable.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

constexpr std::size_t kIndexBytes = sizeof(std::uint32_t);
constexpr std::size_t kFaceNormalBytes = sizeof(glm::vec3);

/// Grows a buffer, or shrinks it when it holds more than twice the need, so that sizes that go up and down from one
/// cut to the next do not reallocate every time. Contents are not kept.
void Reserve(Qrx::SSBO& buffer, std::size_t bytes)
{
    // At a capacity of 100 bytes, a need of 60 keeps the buffer, 120 grows it and 40 shrinks it,
    // as 2 * 40 is below 100.
    if (bytes > buffer.Capacity() || 2 * bytes < buffer.Capacity())
        buffer.SetCapacity(bytes);
}

} // namespace

std::uint64_t WeldedCubeMesh::LargestBlock(std::uint64_t cubeCount, std::uint64_t triangleCount)
{
    // Two cubes with 4 triangles need 2 * kSlotsPerCube + 4 vertices and 3 * 4 * 4 = 48 bytes of
    // indices. The sums are in 64 bits, so that sizes beyond the limit can still be compared with
    // it.
    const std::uint64_t vertexCount = kSlotsPerCube * cubeCount + triangleCount;
    return std::max({sizeof(Vertex) * vertexCount, kFaceNormalBytes * vertexCount, 3 * kIndexBytes * triangleCount,
                     sizeof(std::uint32_t) * cubeCount});
}

void WeldedCubeMesh::Build(const CubeExtractor& cubes, glm::uvec3 cellCounts, std::size_t blockLimit)
{
    const std::uint32_t cubeCount = cubes.HasRecords() ? cubes.WordCount() / kWordsPerCube : 0;
    m_triangleCount = 0;
    if (cubeCount == 0)
        return Release();

    // The table is the same for every surface, so it is loaded once and is not among the buffers
    // that Release empties.
    if (m_triangleTable.Capacity() == 0)
        m_triangleTable.SetData(Qrx::TriangleTable());
    const Qrx::SSBO& records = cubes.Records();

    const std::uint32_t rowCount = cellCounts.x * cellCounts.y;
    // There is one entry more than there are rows along z: 10 by 20 cells give 201.
    Reserve(m_rowStarts, sizeof(std::uint32_t) * (rowCount + 1));
    RunKernel(
        ProgramCache::GetComputeProgram("cubeRowStarts.comp").Set("CellCounts", cellCounts).Set("CubeCount", cubeCount),
        rowCount + 1, {&records, &m_rowStarts});

    Reserve(m_triangleCounts, sizeof(std::uint32_t) * cubeCount);
    Reserve(m_places, sizeof(std::uint32_t) * cubeCount);
    RunKernel(ProgramCache::GetComputeProgram("cubeTriangleCounts.comp")
                  .Set("CellCounts", cellCounts)
                  .Set("CubeCount", cubeCount)
                  .Set("StripWidth", kStripWidth),
              cubeCount, {&records, &m_triangleTable, &m_rowStarts, &m_triangleCounts, &m_places});
    Reserve(m_trianglesUpTo, sizeof(std::uint32_t) * cubeCount);
    Qrx::PrefixSum::Run(m_triangleCounts, m_trianglesUpTo, cubeCount);
    // The last sum is the total: counts of 2, 1 and 3 add up to 2, 3 and 6. The host must know it
    // here, because the sizes below depend on it.
    m_triangleCount = m_trianglesUpTo.GetElement(cubeCount - 1);

    const std::uint32_t firstOwnVertex = kSlotsPerCube * cubeCount;
    // A limit of 0 stands for the device's own. The check comes before the mesh buffers are
    // reserved, so nothing too large is allocated.
    const bool fits =
        LargestBlock(cubeCount, m_triangleCount) <= (blockLimit > 0 ? blockLimit : Qrx::MaxStorageBlockSize());
    // Reported only when the surface goes from fitting to not fitting, so that a stock that stays
    // too large does not add an error with every build.
    if (!fits && !m_tooLarge)
        AddError("The surface of the stock has more cells than the graphics device can address; it is not shown");
    m_tooLarge = !fits;
    if (!fits)
        return Release();

    Reserve(m_vertices, sizeof(Vertex) * (firstOwnVertex + m_triangleCount));
    Reserve(m_indices, 3 * kIndexBytes * m_triangleCount);
    Reserve(m_faceNormals, kFaceNormalBytes * (firstOwnVertex + m_triangleCount));
    RunKernel(ProgramCache::GetComputeProgram("weldCubeTriangles.comp")
                  .Set("CellCounts", cellCounts)
                  .Set("CubeCount", cubeCount),
              cubeCount,
              {&records, &m_triangleTable, &m_places, &m_trianglesUpTo, &m_vertices, &m_indices, &m_faceNormals});
    // Follows the welding, whose vertices and indices it takes up. The vertex of triangle t lies
    // at `firstOwnVertex` + t, for which the buffers above have room.
    RunKernel(ProgramCache::GetComputeProgram("cubeLastCorners.comp")
                  .Set("TriangleCount", m_triangleCount)
                  .Set("FirstOwnVertex", firstOwnVertex),
              m_triangleCount, {&m_vertices, &m_indices});

    // A buffer that was allocated anew has a new name, which the vertex array must learn.
    LinkVertexArray();
}

void WeldedCubeMesh::LinkVertexArray()
{
    m_vertexArray.Bind();
    m_vertexArray.LinkAttribute(m_vertices, 0, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
    // Linked as an integer, so that the shader gets the colour index itself and not a float made
    // from it.
    m_vertexArray.LinkAttributeI(m_vertices, 1, 1, GL_UNSIGNED_INT, sizeof(Vertex), offsetof(Vertex, color));
    m_vertexArray.LinkAttribute(m_faceNormals, 2, 3, GL_FLOAT, kFaceNormalBytes, 0);
    // The index buffer binding is part of the vertex array's state. It is therefore set while the
    // array is bound, and cleared only after the array is unbound; otherwise the array would lose
    // its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices.Name());
    m_vertexArray.Unbind();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void WeldedCubeMesh::Release()
{
    // Buffers that were merely deleted would live on in the vertex array.
    m_triangleCount = 0;
    for (Qrx::SSBO* buffer :
         {&m_rowStarts, &m_triangleCounts, &m_places, &m_trianglesUpTo, &m_vertices, &m_indices, &m_faceNormals})
        buffer->SetCapacity(0);
    m_vertexArray.Bind();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_vertexArray.Unbind();
}

void WeldedCubeMesh::Draw() const
{
    // The count is also 0 after Release, when the vertex array has no index buffer to draw from.
    if (m_triangleCount == 0)
        return;
    m_vertexArray.Bind();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * m_triangleCount), GL_UNSIGNED_INT, nullptr);
    m_vertexArray.Unbind();
}

} // namespace Ostrel
