// The two forms in which an HMesh leaves: render data for a Mesh, and triangles for the host.

#include "Ostrel/geometry/FaceNormal.h"
#include "Ostrel/geometry/HMesh.h"
#include "Ostrel/geometry/SharpEdges.h"
#include "Ostrel/geometry/SimTriangles.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/host/Text.h"
#include "Quarrix/Source/math/PackedNormal.h"

#include <algorithm>

namespace Ostrel
{

namespace
{

/// Hosts know a fault of GetSimTriangles by this number, which the error list gives as its line.
constexpr uint32_t kSimTrianglesErrorCode = 1838;

/// Set in the normal word of every record made here.
constexpr uint32_t kHalfEdgeMeshFlag = 1u << 31;

/// The alpha byte of a surface that a tool has made, which is any with a colour index other than 0.
constexpr uint32_t kMachinedAlpha = 127u << 24;

constexpr uint8_t kNoColour = 255;

std::vector<bool> FindSharpVertices(const HMesh& mesh)
{
    std::vector<glm::vec3> normals(mesh.triangles.size());
#pragma omp parallel for schedule(static)
    for (size_t t = 0; t < normals.size(); ++t)
    {
        const auto [a, b, c] = mesh.Corners(mesh.triangles[t]);
        normals[t] = PreciseFaceNormal(a, b, c);
    }

    std::vector<bool> sharp(mesh.positions.size());
    for (int32_t h = 0; h < std::ssize(mesh.halfEdges); ++h)
    {
        const HMesh::HalfEdge& edge = mesh.halfEdges[h];
        if (edge.twin != HMesh::kNone && IsSharpEdge(normals[edge.triangle], normals[mesh.TriangleAcross(h)]))
            sharp[mesh.Head(h)] = sharp[mesh.Tail(h)] = true;
    }
    return sharp;
}

/// Decides the triangles' colours from those of their vertices. A vertex on a crease belongs to two surfaces, so it has
/// a say only where all corners are on one.
class TriangleColours
{
public:
    explicit TriangleColours(const HMesh& mesh)
        : m_mesh(mesh), m_sharp(FindSharpVertices(mesh)), m_display(mesh.positions.size(), kNoColour)
    {
        for (const HMesh::Triangle& triangle : mesh.triangles)
        {
            const std::array corners = mesh.CornerIds(triangle);
            if (m_sharp[corners[0]] || m_sharp[corners[1]] || m_sharp[corners[2]])
                continue;

            // A vertex shows its own colour once some triangle has that colour; a lone speck never does.
            for (const int32_t vertex : corners)
            {
                if (m_display[vertex] != mesh.colours[vertex])
                    m_display[vertex] = Lowest(corners);
            }
        }
    }

    uint8_t Of(const HMesh::Triangle& triangle) const
    {
        const std::array corners = m_mesh.CornerIds(triangle);
        uint8_t colour = kNoColour;
        for (const int32_t vertex : corners)
        {
            if (!m_sharp[vertex])
                colour = std::min(colour, m_display[vertex] != kNoColour ? m_display[vertex] : m_mesh.colours[vertex]);
        }
        return colour != kNoColour ? colour : Lowest(corners);
    }

private:
    uint8_t Lowest(const std::array<int32_t, 3>& corners) const
    {
        return std::min({m_mesh.colours[corners[0]], m_mesh.colours[corners[1]], m_mesh.colours[corners[2]]});
    }

    const HMesh& m_mesh;
    std::vector<bool> m_sharp;
    std::vector<uint8_t> m_display;
};

glm::vec3 DebugColour(HMesh::TriangleState state)
{
    switch (state)
    {
    case HMesh::TriangleState::Flat: return {1.0f, 0.0f, 0.0f};
    case HMesh::TriangleState::TurnedOver: return {0.0f, 0.0f, 1.0f};
    case HMesh::TriangleState::FullySplit: return {0.0f, 1.0f, 0.0f};
    case HMesh::TriangleState::Other: break;
    }
    return glm::vec3(0.5f);
}

} // namespace

HMesh::RenderData HMesh::GetRenderData(bool debugColours, Palette palette, const glm::mat4& transform) const
{
    RenderData data;
    data.mesh = ToIndexedMesh(transform);
    data.vertices.reserve(positions.size());
    for (const glm::vec3& position : data.mesh.positions)
        data.vertices.push_back({position, 0.0f});

    const TriangleColours triangleColours(*this);
    data.instances.resize(triangles.size());
#pragma omp parallel for schedule(static)
    for (size_t t = 0; t < triangles.size(); ++t)
    {
        const auto [a, b, c] = Corners(triangles[t]);
        const glm::vec3 normal = glm::mat3(transform) * glm::cross(b - a, c - a);
        const uint8_t index = triangleColours.Of(triangles[t]);
        const glm::vec3 colour =
            debugColours ? DebugColour(triangles[t].state) : glm::vec3(palette[index % palette.size()]);
        data.instances[t] = {.normal = Qrx::PackNormal(normal / glm::length(normal)) | kHalfEdgeMeshFlag,
                             .colour = Qrx::PackColour(colour) | (index != 0 ? kMachinedAlpha : 0)};
    }
    return data;
}

void HMesh::GetSimTriangles(std::vector<SimTriangle>& out, const glm::vec3& offset, const glm::mat4& transform) const
{
    out.clear();
    if (const Validation code = Validate(); code != Validation::Passed)
        return AddError("HMesh", kSimTrianglesErrorCode, "HMesh::GetSimTriangles",
                        MultiByteToWide(ValidationMessage(code)));

    const TriangleColours triangleColours(*this);
    out.resize(triangles.size());
#pragma omp parallel for schedule(static)
    for (size_t t = 0; t < triangles.size(); ++t)
        out[t] = MakeSimTriangle(Corners(triangles[t]), triangleColours.Of(triangles[t]), offset, transform);
}

} // namespace Ostrel
