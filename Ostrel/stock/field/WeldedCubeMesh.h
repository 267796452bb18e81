#pragma once

#include "Quarrix/Source/gl/SSBO.h"
#include "Quarrix/Source/gl/VertexArray.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace Ostrel
{

class CubeExtractor;

/// The marching-cubes triangles of an extraction's cube records as one indexed mesh on the GPU: welded where cubes
/// share a grid edge, with each triangle's face normal beside it. Built once for each extraction, so that a stock that
/// stands still is drawn as plainly as any mesh. Render thread only.
///
/// The cubes are taken in strips of `kStripWidth` slabs of x, row by row along y in a strip, and across the strip in
/// x and up in z within a row; vertex slots follow the same order. A vertex is named again a few cubes after it was
/// first named, where the cells' own order would name most vertices again only a whole slab later, so that a renderer
/// shades most vertices once from the few it keeps.
class WeldedCubeMesh
{
public:
    /// A crossing of the surface with a grid edge. GLSL twin: CubeMeshVertex.glsl.
    struct Vertex
    {
        glm::vec3 position;  ///< In grid coordinates.
        std::uint32_t color; ///< The colour index of the edge's inside end.
    };

    /// Each record owns a vertex slot for the edge along each axis at its corner 0; slots of edges that the surface
    /// does not cross are named by no triangle. After the slots of the records comes one vertex for each triangle, its
    /// last corner: a copy of the welded vertex that also carries the triangle's face normal, which reaches the
    /// fragment shader as a flat output. (Renderers that make the primitive's number up themselves take every
    /// triangle apart to do it.)
    static constexpr std::uint32_t kSlotsPerCube = 3;

    /// Slabs of x in a strip: wide enough that few vertices lie on the border of two strips, narrow enough that a row
    /// across a strip names its vertices again while the renderer still keeps them.
    static constexpr std::uint32_t kStripWidth = 8;

    /// Builds the mesh of the records that `cubes` holds now, of a grid of `cellCounts`. A mesh that needs a storage
    /// block larger than `blockLimit` bytes (by default the largest a shader of this device addresses) is not built:
    /// its kernels would lose what lies beyond, and the stock would be drawn with holes. That is reported once.
    void Build(const CubeExtractor& cubes, glm::uvec3 cellCounts, std::size_t blockLimit = 0);

    /// The largest storage block, in bytes, that the mesh of `cubeCount` records and `triangleCount` triangles needs.
    static std::uint64_t LargestBlock(std::uint64_t cubeCount, std::uint64_t triangleCount);
    void Release();

    std::uint32_t TriangleCount() const { return m_triangleCount; }

    /// Draws the triangles with the program in use, which takes the face normal of each from its last vertex.
    void Draw() const;

    const Qrx::SSBO& Vertices() const { return m_vertices; }
    const Qrx::SSBO& Indices() const { return m_indices; }
    /// In grid coordinates, a vec3 for each vertex; those of the triangles' own vertices are their face normals.
    const Qrx::SSBO& FaceNormals() const { return m_faceNormals; }

private:
    void LinkVertexArray();

    Qrx::SSBO m_triangleTable;
    Qrx::SSBO m_rowStarts; ///< The first record of each row of cells along z.
    Qrx::SSBO m_triangleCounts;
    Qrx::SSBO m_places; ///< Of each record in the mesh's order.
    Qrx::SSBO m_trianglesUpTo;
    Qrx::SSBO m_vertices;
    Qrx::SSBO m_indices;
    Qrx::SSBO m_faceNormals;
    Qrx::VertexArray m_vertexArray;
    std::uint32_t m_triangleCount = 0;
    bool m_tooLarge = false; ///< The last mesh needed more than a storage block; it was reported.
};

} // namespace Ostrel
