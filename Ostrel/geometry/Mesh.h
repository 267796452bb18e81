#pragma once

#include "Ostrel/geometry/CameraUniforms.h"
#include "Ostrel/geometry/MeshVertices.h"
#include "Ostrel/host/ProgramCache.h"
#include "Quarrix/Source/gl/StockInstanceData.h"

#include <memory>

namespace Qrx
{
class VertexBuffer;
}

namespace Ostrel
{

/// A drawable triangle mesh with the lines of its sharp edges.
///
/// It may be built on any thread. Upload and Draw belong to the render thread, and so does the destruction of a mesh
/// that was uploaded. Owners read and set the display fields directly.
class Mesh
{
public:
    /// The storage binding at which the stock shaders find the per-triangle records.
    static constexpr uint32_t kInstanceBinding = 2;

    Mesh();

    /// A plain triangle list, three vertices each. `uploadNow` needs the render thread.
    Mesh(std::vector<DisplayVertex> vertices, bool uploadNow);

    /// A stock: a vertex for each position of `mesh`, and a record for each of its triangles.
    Mesh(std::vector<ScalarVertex> vertices, std::vector<Qrx::StockInstanceData> triangleRecords, IndexedMesh mesh,
         bool withSharpEdges);
    Mesh(std::vector<ScalarIdVertex> vertices, std::vector<Qrx::StockInstanceData> triangleRecords, IndexedMesh mesh,
         bool withSharpEdges);

    /// Flat-shaded.
    explicit Mesh(IndexedMesh mesh);
    explicit Mesh(const TriangleSoup& soup);

    Mesh(Mesh&&) noexcept;
    Mesh& operator=(Mesh&&) noexcept;
    ~Mesh();

    /// Creates the GL objects on the first call and frees the vertex lists; `indexedMesh` and `instances` stay.
    void Upload();

    /// Draws the triangles of an uploaded mesh with `program`, then its sharp edges with a program of its own, which
    /// stays in use. Sets "model" and the cutting plane and, unless `cameraSet`, "camPos" and the camera's matrices.
    /// Colours are the caller's to set.
    void Draw(const ShaderProgram& program, const CameraUniforms& camera, bool cameraSet) const;

    /// Replaces `out` by the triangles at transform * p + offset, with the flag bytes of their records. A mesh without
    /// such records, or with bad indices, leaves it empty and adds to the error list.
    void GetSimTriangles(std::vector<SimTriangle>& out, const glm::vec3& offset, const glm::mat4& transform) const;

    /// Keeps the mesh that this one replaces until the next Upload, so that its GL objects die on the render thread.
    void Retire(std::unique_ptr<Mesh> replaced);

    /// The uploaded vertices, for kernels that write to them; null before Upload and for an empty mesh.
    Qrx::VertexBuffer* GetVertexBuffer() const;

    // At most one of the four vertex lists is filled.
    std::vector<DisplayVertex> displayVertices;
    std::vector<PackedNormalVertex> packedNormalVertices;
    std::vector<ScalarVertex> scalarVertices;
    std::vector<ScalarIdVertex> scalarIdVertices;
    std::vector<Qrx::StockInstanceData> instances; ///< one for each triangle of `indexedMesh`; stocks only
    std::vector<uint32_t> indices;                 ///< draw indices of the first two layouts; may be empty
    std::vector<glm::vec3> sharpEdgeLines;         ///< two points for each line
    IndexedMesh indexedMesh;                       ///< welded, for bounds, hashing and export

    glm::mat4 model{1.0f};
    bool selected = false;    ///< drawn in the theme's selection colour
    bool highlighted = false; ///< drawn in the theme's highlight colour
    bool hasOwnColour = false;
    glm::vec3 ownColour{1.0f};
    bool cuttingPlaneEnabled = false;
    glm::vec3 cuttingPlaneDirection{0.0f};
    glm::vec3 cuttingPlaneOrigin{0.0f};
    float transformScale = 0.0f; ///< the cell size of the field that a stock mesh came from

    // Set by Upload.
    bool uploaded = false;
    bool usesDisplayVertices = false; ///< renderers choose their program by it
    bool idVertices = false;          ///< the vertices are ScalarIdVertex
    size_t indexCount = 0;
    size_t vertexCount = 0;
    size_t sharpEdgeVertexCount = 0;

private:
    struct GpuObjects;

    template <class Vertex>
    void UploadTriangles(const std::vector<Vertex>& vertices, std::span<const uint32_t> drawIndices);
    template <class Vertex>
    void UploadStock(const std::vector<Vertex>& vertices);
    void DrawSharpEdges(const CameraUniforms& camera) const;
    void SetPlacement(const ShaderProgram& program) const;

    std::unique_ptr<GpuObjects> m_gpu;
    std::unique_ptr<Mesh> m_retired;
};

} // namespace Ostrel
