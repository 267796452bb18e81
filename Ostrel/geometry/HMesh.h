#pragma once

#include "Ostrel/geometry/MeshVertices.h"
#include "Quarrix/Source/gl/StockInstanceData.h"

#include <glm/mat4x4.hpp>

#include <atomic>
#include <optional>

namespace Ostrel
{

/// The half-edge mesh that cleans, refines and simplifies an extracted stock surface. Lengths are in grid cells.
///
/// Elements refer to each other by index. Removed ones stay in their arrays, marked dead, until Compact. Corner k of a
/// triangle is the head of its k-th half-edge. Borders and non-manifold edges are tolerated: operations leave their
/// surroundings alone. One thread works on a mesh at a time; only `cancel` may be written by another.
class HMesh
{
public:
    static constexpr int32_t kNone = -1;

    enum class TriangleState : int32_t
    {
        Flat = 0,       ///< in a flat region
        TurnedOver = 1, ///< by the vertex moves of refinement
        FullySplit = 2,
        Other = 4
    };

    enum class EdgeState : int32_t
    {
        InFlatRegion = 0,
        Split = 1, ///< bridges flat regions without being part of one
        Flat = 3,  ///< its two faces are nearly coplanar
        Other = 4
    };

    enum class VertexState : uint32_t
    {
        Flat = 0,
        OnCrease = 1,
        OnCorner = 2,
        Other = 4
    };

    enum class Validation : int32_t
    {
        Passed,
        NoPositions,
        NoTriangles,
        NoHalfEdges,
        ColourCountMismatch,
        BadHalfEdge,
        BadVertex,
        BadTwin, ///< also every mesh with a border
        BadTwinTriangle
    };

    struct Triangle
    {
        bool alive = true;
        std::array<int32_t, 3> halfEdges{kNone, kNone, kNone};
        TriangleState state = TriangleState::Other;
    };

    struct HalfEdge
    {
        bool alive = true;
        int32_t vertex = kNone; ///< its head
        int32_t triangle = kNone;
        int32_t prev = kNone;
        int32_t next = kNone;
        int32_t twin = kNone; ///< kNone on a border
        EdgeState state = EdgeState::Other;
    };

    /// The arguments of a stock's Mesh.
    struct RenderData
    {
        IndexedMesh mesh;
        std::vector<Qrx::StockInstanceData> instances;
        std::vector<ScalarVertex> vertices;
    };

    /// The stock's colours, by colour index.
    using Palette = std::span<const glm::vec4, 8>;

    /// Builds the mesh from three corners for each triangle. Corners with equal ids are one vertex, whose position and
    /// colour are its first corner's; the ids are renumbered in place. A tolerance other than 0 decimates first.
    void Build(std::span<const glm::vec3> cornerPositions, std::vector<uint32_t>& cornerIds,
               std::span<const uint8_t> cornerColours, double tolerance);

    /// Replaces all topology by that of the index list, over the present positions. Every vertex becomes alive.
    void SetTriangles(std::span<const uint32_t> indices);

    /// Removes dead elements, keeping the order of the others. Changes nothing when cancelled.
    void Compact();

    /// Decimates the surface within colour boundaries and rebuilds the structure.
    void Simplify(double tolerance);

    /// Collapses triangles with an edge up to 0.1 * length, or a height up to 0.05 * length.
    void RemoveSlivers(float length);

    /// Flips edges where that lowers bending and the largest angles together.
    void ImproveTriangles();

    /// Flips edges where that lowers bending.
    void FlipEdgesForNormals();

    /// Flips edges of nearly flat quads where that lowers the largest angle.
    void FlipEdgesForAngles();

    /// Rebuilds sharp creases and corners: splits the edges that bridge flat regions and moves each new vertex, by at
    /// most 2 * length, to where the regions' planes meet. With `markOnly` it only sets the states.
    void Refine(float length, bool markOnly);

    /// The first structural fault, if any.
    Validation Validate() const;
    static const char* ValidationMessage(Validation code);

    /// All positions, transformed, and all triangles. The box is left empty.
    IndexedMesh ToIndexedMesh(const glm::mat4& transform = glm::mat4(1.0f)) const;

    /// Triangles take their colour from the palette or, with `debugColours`, from their refinement state.
    RenderData GetRenderData(bool debugColours, Palette palette, const glm::mat4& transform) const;

    /// Replaces `out` by the triangles at transform * p + offset with their colour indices. A mesh that fails Validate
    /// leaves it empty and adds to the error list.
    void GetSimTriangles(std::vector<SimTriangle>& out, const glm::vec3& offset, const glm::mat4& transform) const;

    /// Whether flipping the edge of half-edge `h` keeps the surface a manifold.
    bool CanFlip(int32_t h) const;

    /// CanFlip, and the quad around the edge is within one unit of being planar.
    bool CanFlipPlanar(int32_t h) const;

    /// Replaces the edge by the other diagonal of its quad. Requires CanFlip.
    void FlipEdge(int32_t h);

    /// Merges the tail of `h` into its head, at `target` or else at their midpoint; does nothing when the surface would
    /// not stay a manifold. `marks` is scratch, one for each vertex, all false before and after.
    void CollapseEdge(int32_t h, std::vector<bool>& marks, const std::optional<glm::vec3>& target = std::nullopt);

    /// What a flip would add to the bending around the edge; negative when it is an improvement.
    float NormalFlipCost(int32_t h) const;

    /// Negative when a flip makes the quad's largest angle smaller; FLT_MAX when it would fold the quad.
    float AngleFlipCost(int32_t h) const;

    /// Unit normal; not finite for a degenerate triangle.
    glm::vec3 FaceNormal(const Triangle& triangle) const;

    /// The angle at `vertex` in radians.
    float CornerAngle(const Triangle& triangle, int32_t vertex) const;

    static float LargestAngleCosine(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2);

    int32_t Head(int32_t h) const { return halfEdges[h].vertex; }
    int32_t Tail(int32_t h) const { return Head(halfEdges[h].prev); }

    /// Requires a twin.
    int32_t TriangleAcross(int32_t h) const { return halfEdges[halfEdges[h].twin].triangle; }

    std::array<int32_t, 3> CornerIds(const Triangle& triangle) const
    {
        return {Head(triangle.halfEdges[0]), Head(triangle.halfEdges[1]), Head(triangle.halfEdges[2])};
    }

    std::array<glm::vec3, 3> Corners(const Triangle& triangle) const
    {
        const auto [a, b, c] = CornerIds(triangle);
        return {positions[a], positions[b], positions[c]};
    }

    /// Whether `h` has a twin that runs the other way and has `h` as its own twin.
    bool IsInterior(int32_t h) const
    {
        const int32_t twin = halfEdges[h].twin;
        return twin != kNone && halfEdges[twin].twin == h && Head(twin) == Tail(h);
    }

    /// Calls `visit` with each half-edge that leaves `vertex`, going round it. True when they make one closed fan of
    /// all its triangles; otherwise the walk stops at the first border or fault.
    template <class Visit>
    bool WalkRing(int32_t vertex, Visit&& visit) const
    {
        const int32_t first = vertexHalfEdge[vertex];
        if (first == kNone)
            return false;

        int32_t h = first;
        for (int32_t step = 1; step <= valence[vertex]; ++step)
        {
            visit(h);
            if (!IsInterior(h))
                return false;
            h = halfEdges[halfEdges[h].twin].next;
            if (h == first)
                return step == valence[vertex];
        }
        return false;
    }

    /// Set from any thread to make long operations stop early, which may leave dead elements. Never cleared here.
    std::atomic<bool> cancel = false;

    /// There are half as many edges as half-edges.
    bool closed = false;

    // One entry for each vertex.
    std::vector<int32_t> vertexHalfEdge; ///< a half-edge that leaves it
    std::vector<glm::vec3> positions;
    std::vector<uint8_t> colours;         ///< index into the palette
    std::vector<VertexState> vertexState; ///< sized by Refine only
    std::vector<bool> vertexAlive;
    std::vector<int32_t> valence; ///< triangles around it

    std::vector<Triangle> triangles;
    std::vector<HalfEdge> halfEdges;
};

} // namespace Ostrel
