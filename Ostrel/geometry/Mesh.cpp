/*
 * Carries a triangle mesh from its vertex lists in memory to GL buffers and draws it with its
 * sharp edges. The constructors prepare the lists, Upload moves them to the GPU once and frees
 * them, and Draw then works from the buffers and the counts kept beside them; before the upload it
 * draws nothing. The indexed mesh and the instance records stay in memory, because GetSimTriangles
 * reads them.
 */
#include "Ostrel/geometry/Mesh.h"

#include "Ostrel/geometry/SharpEdges.h"
#include "Ostrel/geometry/SimTriangles.h"
#include "Ostrel/geometry/VertexAttributes.h"
#include "Ostrel/host/ErrorList.h"
#include "Quarrix/Source/gl/ElementBuffer.h"
#include "Quarrix/Source/gl/SSBO.h"

#include <numeric>
#include <optional>

namespace Ostrel
{

namespace
{

/// Hosts know a fault of GetSimTriangles by this number, which the error list gives as its line.
constexpr uint32_t kSimTrianglesErrorCode = 708;

/// The draw buffer in which the stock keeps its deviations while it is compared.
constexpr GLuint kValueDrawBuffer = 1;

TriangleSoup PositionsOf(const std::vector<DisplayVertex>& vertices)
{
    TriangleSoup soup;
    soup.reserve(vertices.size());
    for (const DisplayVertex& vertex : vertices)
        soup.push_back(vertex.position);
    return soup;
}

// Assigning fresh lists gives their memory back, whereas clear() would keep the capacity.
template <class... Lists>
void Release(Lists&... lists)
{
    ((lists = Lists()), ...);
}

// Returns the first fault, or null. The cheap size checks run before the scan over all indices.
// Surplus records are accepted: 12 records serve 10 triangles, but 9 do not.
const char16_t* FindExportFault(const IndexedMesh& mesh, size_t recordCount)
{
    if (mesh.positions.empty())
        return u"Index list has no positions";
    if (mesh.indices.size() % 3 != 0)
        return u"Index list size is not a multiple of 3 (incomplete triangles)";
    if (recordCount < mesh.TriangleCount())
        return u"Insufficient instance data for number of triangles";
    if (!mesh.HasValidIndices())
        return u"Index list contains index out of bounds for positions array";
    return nullptr;
}

} // namespace

// The optionals stay empty until the upload needs them; Draw recognises a stock by its instances
// being there.
struct Mesh::GpuObjects
{
    std::optional<Qrx::VertexArray> triangles;
    std::optional<Qrx::ElementBuffer> elements;
    std::optional<Qrx::SSBO> instances;
    std::optional<Qrx::VertexArray> sharpEdges;
    ShaderProgram sharpEdgeProgram;
};

// These are defaulted here, below GpuObjects, because a unique_ptr can only delete a complete
// type.
Mesh::Mesh() = default;
Mesh::Mesh(Mesh&&) noexcept = default;
Mesh& Mesh::operator=(Mesh&&) noexcept = default;
Mesh::~Mesh() = default;

// The soup is read from the displayVertices member, since the parameter has already been moved
// from. That member must therefore be declared before indexedMesh.
Mesh::Mesh(std::vector<DisplayVertex> vertices, bool uploadNow)
    : displayVertices(std::move(vertices)), indexedMesh(PositionsOf(displayVertices))
{
    sharpEdgeLines = ComputeSharpEdges(indexedMesh);
    usesDisplayVertices = !displayVertices.empty();
    if (uploadNow)
        Upload();
}

// Upload draws these vertices through the mesh's own indices, so each index must name an entry of
// vertices as well as a position.
Mesh::Mesh(std::vector<ScalarVertex> vertices, std::vector<Qrx::StockInstanceData> triangleRecords, IndexedMesh mesh,
           bool withSharpEdges)
    : scalarVertices(std::move(vertices)), instances(std::move(triangleRecords)), indexedMesh(std::move(mesh))
{
    if (withSharpEdges)
        sharpEdgeLines = ComputeSharpEdges(indexedMesh);
}

// Passes on an empty ScalarVertex list, so that Upload falls through to the vertices with ids.
Mesh::Mesh(std::vector<ScalarIdVertex> vertices, std::vector<Qrx::StockInstanceData> triangleRecords, IndexedMesh mesh,
           bool withSharpEdges)
    : Mesh(std::vector<ScalarVertex>(), std::move(triangleRecords), std::move(mesh), withSharpEdges)
{
    scalarIdVertices = std::move(vertices);
    idVertices = !scalarIdVertices.empty();
}

// Gives each triangle three vertices of its own that share its face normal, so corners are not
// shared: 4 triangles over 4 positions become 12 vertices, numbered 0 to 11. The mesh's indices
// must be valid, as Corners does not check them.
Mesh::Mesh(IndexedMesh mesh) : indexedMesh(std::move(mesh))
{
    packedNormalVertices.reserve(indexedMesh.indices.size());
    for (size_t triangle = 0; triangle < indexedMesh.TriangleCount(); ++triangle)
    {
        const auto [a, b, c] = indexedMesh.Corners(triangle);
        const uint32_t normal = PackFaceNormal(a, b, c);
        packedNormalVertices.insert(packedNormalVertices.end(), {{a, normal}, {b, normal}, {c, normal}});
    }
    indices.resize(packedNormalVertices.size());
    std::iota(indices.begin(), indices.end(), 0u);
    sharpEdgeLines = ComputeSharpEdges(indexedMesh);
}

Mesh::Mesh(const TriangleSoup& soup) : Mesh(IndexedMesh(soup)) {}

void Mesh::Upload()
{
    // A second run would find the lists already released and replace the buffers with nothing.
    if (uploaded)
        return;

    // Ends the life of the mesh that Retire kept, before this one makes its own GPU objects.
    m_retired.reset();
    m_gpu = std::make_unique<GpuObjects>();
    if (!displayVertices.empty())
        UploadTriangles(displayVertices, indices);
    else if (!packedNormalVertices.empty())
        UploadTriangles(packedNormalVertices, indices);
    else if (!scalarVertices.empty())
        UploadStock(scalarVertices);
    else if (!scalarIdVertices.empty())
        UploadStock(scalarIdVertices);

    // The count has to be saved, as the list itself is released below.
    sharpEdgeVertexCount = sharpEdgeLines.size();
    if (sharpEdgeVertexCount != 0)
    {
        SetVertices(m_gpu->sharpEdges.emplace(), sharpEdgeLines);
        m_gpu->sharpEdgeProgram = ProgramCache::GetGraphicsProgram("sharpEdge.vert", "sharpEdge.frag");
    }

    // This frees the mesh's own draw indices, not those inside indexedMesh.
    Release(displayVertices, packedNormalVertices, scalarVertices, scalarIdVertices, indices, sharpEdgeLines);
    uploaded = true;
}

template <class Vertex>
void Mesh::UploadTriangles(const std::vector<Vertex>& vertices, std::span<const uint32_t> drawIndices)
{
    Qrx::VertexArray& array = m_gpu->triangles.emplace();
    SetVertices(array, vertices);
    // GL records the element buffer in the vertex array bound at the time. Making it while the
    // array is bound lets Draw bind the array alone.
    array.Bind();
    m_gpu->elements.emplace(drawIndices);
    array.Unbind();

    vertexCount = vertices.size();
    indexCount = drawIndices.size();
    usesDisplayVertices = std::is_same_v<Vertex, DisplayVertex>;
    idVertices = std::is_same_v<Vertex, ScalarIdVertex>;
}

template <class Vertex>
void Mesh::UploadStock(const std::vector<Vertex>& vertices)
{
    // Without indices the vertices would be drawn as a triangle list, which a stock's are not.
    if (indexedMesh.indices.empty())
        return;
    UploadTriangles(vertices, indexedMesh.indices);
    m_gpu->instances.emplace().SetData(instances);
}

// With cameraSet the caller has already given the program its camera. The camera argument is
// needed even then, because the sharp edges use a program of their own and take the matrix from
// it.
void Mesh::Draw(const ShaderProgram& program, const CameraUniforms& camera, bool cameraSet) const
{
    if (!m_gpu || !program.Use())
        return;

    if (!cameraSet)
    {
        program.Set("camPos", camera.camPos);
        if (program.HasUniform("camMatrix"))
            program.Set("camMatrix", camera.camMatrix);
        else
            program.Set("view", camera.view).Set("projection", camera.projection);
    }
    SetPlacement(program);

    if (m_gpu->instances)
        m_gpu->instances->BindShaderLayout(kInstanceBinding);
    // Meshes made from display vertices have no indices, and their vertices are drawn in threes as
    // they come.
    if (indexCount != 0)
    {
        m_gpu->triangles->Bind();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
        m_gpu->triangles->Unbind();
    }
    else if (vertexCount != 0)
        DrawVertices(*m_gpu->triangles, GL_TRIANGLES, vertexCount);

    DrawSharpEdges(camera);
}

// Relies on Draw having checked m_gpu.
void Mesh::DrawSharpEdges(const CameraUniforms& camera) const
{
    const ShaderProgram& program = m_gpu->sharpEdgeProgram;
    if (sharpEdgeVertexCount == 0 || !program.Use())
        return;
    program.Set("camMatrix", camera.camMatrix);
    SetPlacement(program);

    // The lines must disturb neither the stencil marks of a section nor the values behind the picture.
    const bool stencil = glIsEnabled(GL_STENCIL_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMaski(kValueDrawBuffer, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawVertices(*m_gpu->sharpEdges, GL_LINES, sharpEdgeVertexCount);
    // The mask is opened fully rather than put back as found, unlike the stencil test, which is
    // only switched on again if it was on before.
    glColorMaski(kValueDrawBuffer, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (stencil)
        glEnable(GL_STENCIL_TEST);
}

// Shared by surface and lines, so both are moved and cut alike. The program must be in use.
void Mesh::SetPlacement(const ShaderProgram& program) const
{
    program.Set("model", model);
    SetCuttingPlaneUniforms(program, cuttingPlaneEnabled, cuttingPlaneDirection, cuttingPlaneOrigin);
}

// The list is cleared first, so after a fault it is empty. The check also makes the unchecked
// access to corners and records below valid.
void Mesh::GetSimTriangles(std::vector<SimTriangle>& out, const glm::vec3& offset, const glm::mat4& transform) const
{
    out.clear();
    if (const char16_t* fault = FindExportFault(indexedMesh, instances.size()))
        return AddError("Mesh", kSimTrianglesErrorCode, "Mesh::GetSimTriangles", fault);

    out.reserve(indexedMesh.TriangleCount());
    for (size_t triangle = 0; triangle < indexedMesh.TriangleCount(); ++triangle)
        out.push_back(
            MakeSimTriangle(indexedMesh.Corners(triangle), instances[triangle].FlagByte(), offset, transform));
}

// Called before this mesh's upload, it keeps the replaced one alive until then. If A is uploaded,
// B replaces it and C replaces B before B was uploaded, C takes over A and B is dropped. A null
// argument lets go of whatever was kept.
void Mesh::Retire(std::unique_ptr<Mesh> replaced)
{
    // One that never reached the GPU can go at once, but may still be keeping its own predecessor.
    m_retired = replaced && !replaced->uploaded ? std::move(replaced->m_retired) : std::move(replaced);
}

// Null before the upload and for a mesh without triangles. The buffer still belongs to this mesh.
Qrx::VertexBuffer* Mesh::GetVertexBuffer() const
{
    return m_gpu && m_gpu->triangles ? m_gpu->triangles->GetVertexBuffer() : nullptr;
}

} // namespace Ostrel
