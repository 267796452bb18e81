// Feature-preserving refinement. An extracted surface cuts every crease off with a strip of triangles. The strip's
// edges are split, and the new vertices move to where the planes of the flat regions on either side meet.

#include "Ostrel/geometry/FaceNormal.h"
#include "Ostrel/geometry/HMesh.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Ostrel
{

namespace
{

using EdgeState = HMesh::EdgeState;
using TriangleState = HMesh::TriangleState;
using VertexState = HMesh::VertexState;

/// Faces whose normals are closer than this many radians lie in one flat region.
constexpr float kFlatAngle = 0.12f;

/// A face whose normal has a smaller cosine to those met before at a vertex belongs to a second plane.
constexpr double kSamePlaneCosine = 0.85;

/// Planes whose normals have a smaller squared cross product are too close to parallel to meet in a crease.
constexpr float kMinSquaredCreaseSine = 0.15f;

/// Three unit normals with a smaller determinant fix no point.
constexpr double kMinDeterminant = 1e-9;

/// A triangle whose normal has a smaller cosine to its former self was turned over.
constexpr float kTurnedOverCosine = -0.15f;
constexpr int kCollapseRounds = 2;

/// The marking is bound by memory, so more threads would only take cores from the rest of the system.
int MarkingThreadCount()
{
    const int available = omp_get_max_threads();
    return available < 6 ? 1 : available < 12 ? 2 : 3;
}

std::vector<glm::vec3> FaceNormals(const HMesh& mesh, int threads)
{
    std::vector<glm::vec3> normals(mesh.triangles.size());
#pragma omp parallel for schedule(static) num_threads(threads)
    for (size_t t = 0; t < normals.size(); ++t)
        normals[t] = mesh.FaceNormal(mesh.triangles[t]);
    return normals;
}

// Marking. In each loop an element reads its neighbours' results of the loops before, and writes only its own.

void MarkFlatEdgesAndVertices(HMesh& mesh, int threads)
{
    const std::vector<glm::vec3> normals = FaceNormals(mesh, threads);
    mesh.vertexState.resize(mesh.positions.size());

#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(static)
        for (int32_t h = 0; h < std::ssize(mesh.halfEdges); ++h)
        {
            HMesh::HalfEdge& edge = mesh.halfEdges[h];
            const bool flat = mesh.IsInterior(h) &&
                              glm::dot(normals[edge.triangle], normals[mesh.TriangleAcross(h)]) > std::cos(kFlatAngle);
            edge.state = flat ? EdgeState::Flat : EdgeState::Other;
        }

#pragma omp for schedule(static)
        for (int32_t vertex = 0; vertex < std::ssize(mesh.positions); ++vertex)
        {
            bool flat = true;
            const bool surrounded =
                mesh.WalkRing(vertex, [&](int32_t h) { flat &= mesh.halfEdges[h].state == EdgeState::Flat; });
            mesh.vertexState[vertex] = surrounded && flat ? VertexState::Flat : VertexState::Other;
        }
    }
}

/// A flat region is all that can be reached across flat edges from a triangle with a flat corner.
void FloodFlatRegions(HMesh& mesh)
{
    const auto isFlat = [&](int32_t vertex) { return mesh.vertexState[vertex] == VertexState::Flat; };

    std::vector<const HMesh::Triangle*> front;
    for (HMesh::Triangle& triangle : mesh.triangles)
    {
        const bool seed = std::ranges::any_of(mesh.CornerIds(triangle), isFlat);
        triangle.state = seed ? TriangleState::Flat : TriangleState::Other;
        if (seed)
            front.push_back(&triangle);
    }

    while (!front.empty())
    {
        const HMesh::Triangle& triangle = *front.back();
        front.pop_back();
        for (const int32_t h : triangle.halfEdges)
        {
            mesh.vertexState[mesh.Head(h)] = VertexState::Flat;
            if (mesh.halfEdges[h].state != EdgeState::Flat)
                continue;

            HMesh::Triangle& neighbour = mesh.triangles[mesh.TriangleAcross(h)];
            if (std::exchange(neighbour.state, TriangleState::Flat) != TriangleState::Flat)
                front.push_back(&neighbour);
        }
    }
}

void MarkBridges(HMesh& mesh, int threads)
{
    const auto isFlatTriangle = [&](int32_t t) { return mesh.triangles[t].state == TriangleState::Flat; };
    const auto isFlatVertex = [&](int32_t v) { return mesh.vertexState[v] == VertexState::Flat; };
    const auto isSplit = [&](int32_t h) { return mesh.halfEdges[h].state == EdgeState::Split; };

#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(static)
        for (int32_t h = 0; h < std::ssize(mesh.halfEdges); ++h)
        {
            HMesh::HalfEdge& edge = mesh.halfEdges[h];
            const bool interior = mesh.IsInterior(h);
            if (isFlatTriangle(edge.triangle) || (interior && isFlatTriangle(mesh.TriangleAcross(h))))
                edge.state = EdgeState::InFlatRegion;
            else if (interior && isFlatVertex(mesh.Head(h)) && isFlatVertex(mesh.Tail(h)))
                edge.state = EdgeState::Split;
        }

#pragma omp for schedule(static)
        for (HMesh::Triangle& triangle : mesh.triangles)
        {
            if (std::ranges::all_of(triangle.halfEdges, isSplit))
                triangle.state = TriangleState::FullySplit;
        }
    }
}

// Splitting.

struct SplitRecord
{
    int32_t a;
    int32_t b;
    int32_t midpoint;
    std::array<int32_t, 2> centres{HMesh::kNone, HMesh::kNone}; ///< of the fully split triangles at the edge

    bool IsBetweenCentres() const { return centres[1] != HMesh::kNone; }
};

struct CentreRecord
{
    std::array<int32_t, 3> corners;
    int32_t centre;
};

/// The mesh with its marked edges split. It is built apart, so that a cancelled refinement changes nothing.
/// Old vertices keep their indices; the midpoints follow them, and then the centres.
class Subdivision
{
public:
    explicit Subdivision(const HMesh& mesh)
        : m_mesh(mesh), m_positions(mesh.positions), m_colours(mesh.colours),
          m_midpointOf(mesh.halfEdges.size(), HMesh::kNone)
    {
        std::vector<const HMesh::Triangle*> toSplit;
        for (const HMesh::Triangle& triangle : mesh.triangles)
        {
            if (AddMidpoints(triangle))
                toSplit.push_back(&triangle);
            else
                AddTriangles(triangle, {mesh.CornerIds(triangle)});
        }
        for (const HMesh::Triangle* triangle : toSplit)
            Split(*triangle);
    }

    void MoveInto(HMesh& mesh)
    {
        mesh.positions = std::move(m_positions);
        mesh.colours = std::move(m_colours);
        mesh.vertexState.assign(mesh.positions.size(), VertexState::Other);
        mesh.SetTriangles(m_indices);
        for (size_t t = 0; t < m_states.size(); ++t)
            mesh.triangles[t].state = m_states[t];
    }

    std::vector<SplitRecord> splits;
    std::vector<CentreRecord> centres;

private:
    /// At the mean of its parents, in the highest of their colours.
    int32_t AddVertex(std::initializer_list<int32_t> parents)
    {
        glm::vec3 sum(0.0f);
        uint8_t colour = 0;
        for (const int32_t parent : parents)
        {
            sum += m_positions[parent];
            colour = std::max(colour, m_colours[parent]);
        }
        m_positions.push_back(sum / static_cast<float>(parents.size()));
        m_colours.push_back(colour);
        return static_cast<int32_t>(m_positions.size() - 1);
    }

    /// Whether any edge of the triangle is split.
    bool AddMidpoints(const HMesh::Triangle& triangle)
    {
        bool any = false;
        for (const int32_t h : triangle.halfEdges)
        {
            if (m_mesh.halfEdges[h].state != EdgeState::Split)
                continue;
            any = true;
            if (m_midpointOf[h] != HMesh::kNone)
                continue;

            // The ends are recorded in corner order.
            const bool closingEdge = h == triangle.halfEdges[0];
            const int32_t a = closingEdge ? m_mesh.Head(h) : m_mesh.Tail(h);
            const int32_t b = closingEdge ? m_mesh.Tail(h) : m_mesh.Head(h);
            m_midpointOf[h] = m_midpointOf[m_mesh.halfEdges[h].twin] = AddVertex({a, b});
            splits.push_back({a, b, m_midpointOf[h]});
        }
        return any;
    }

    void AddTriangles(const HMesh::Triangle& parent, std::initializer_list<std::array<int32_t, 3>> triangles)
    {
        for (const std::array<int32_t, 3>& corners : triangles)
        {
            m_indices.insert(m_indices.end(), corners.begin(), corners.end());
            m_states.push_back(parent.state);
        }
    }

    void Split(const HMesh::Triangle& triangle)
    {
        const auto isSplit = [&](int32_t h) { return m_midpointOf[h] != HMesh::kNone; };
        const auto startsRun = [&](int32_t h) { return isSplit(h) && !isSplit(m_mesh.halfEdges[h].prev); };
        const auto start = std::ranges::find_if(triangle.halfEdges, startsRun);
        if (start == triangle.halfEdges.end())
            return SplitAroundCentre(triangle);

        // The triangle is w, x, y, with the edge from w to x split and perhaps the one from x to y.
        const int32_t next = m_mesh.halfEdges[*start].next;
        const int32_t w = m_mesh.Tail(*start), x = m_mesh.Head(*start), y = m_mesh.Head(next);
        const int32_t wx = m_midpointOf[*start], xy = m_midpointOf[next];
        if (isSplit(next))
            AddTriangles(triangle, {{x, xy, wx}, {y, wx, xy}, {wx, y, w}});
        else
            AddTriangles(triangle, {{x, y, wx}, {wx, y, w}});
    }

    void SplitAroundCentre(const HMesh::Triangle& triangle)
    {
        const std::array corners = m_mesh.CornerIds(triangle);
        const int32_t centre = AddVertex({corners[0], corners[1], corners[2]});
        centres.push_back({corners, centre});

        for (const int32_t h : triangle.halfEdges)
        {
            const int32_t corner = m_mesh.Head(h);
            const int32_t before = m_midpointOf[h], after = m_midpointOf[m_mesh.halfEdges[h].next];
            AddTriangles(triangle, {{corner, centre, before}, {after, centre, corner}});

            std::array<int32_t, 2>& known = splits[before - m_mesh.positions.size()].centres;
            known[known[0] == HMesh::kNone ? 0 : 1] = centre;
        }
    }

    const HMesh& m_mesh;
    std::vector<glm::vec3> m_positions;
    std::vector<uint8_t> m_colours;
    std::vector<int32_t> m_midpointOf; ///< for each old half-edge
    std::vector<uint32_t> m_indices;
    std::vector<TriangleState> m_states;
};

// Placing the new vertices. Flat triangles have old corners only, so no thread reads a position that another writes.

struct Plane
{
    glm::dvec3 normal;
    glm::dvec3 point;
};

/// The one or two planes of the flat regions at a vertex.
struct NormalClusters
{
    size_t count = 0;
    std::array<glm::vec3, 2> normals{};
};

/// Visits each flat triangle around the vertex with its normal and its angle there.
template <class Visit>
void ForEachFlatFace(const HMesh& mesh, int32_t vertex, Visit&& visit)
{
    mesh.WalkRing(vertex,
                  [&](int32_t h)
                  {
                      const HMesh::Triangle& triangle = mesh.triangles[mesh.halfEdges[h].triangle];
                      if (triangle.state != TriangleState::Flat)
                          return;
                      const float angle = mesh.CornerAngle(triangle, vertex);
                      const glm::vec3 normal = mesh.FaceNormal(triangle);
                      if (angle < std::numbers::pi_v<float> && !std::isnan(normal.x))
                          visit(normal, angle);
                  });
}

glm::vec3 FlatVertexNormal(const HMesh& mesh, int32_t vertex)
{
    glm::vec3 sum(0.0f);
    ForEachFlatFace(mesh, vertex, [&](const glm::vec3& normal, float angle) { sum += angle * normal; });
    return glm::normalize(sum);
}

NormalClusters ClusterNormals(const HMesh& mesh, int32_t vertex)
{
    NormalClusters clusters;
    std::array<glm::vec3, 2> sums{};
    ForEachFlatFace(mesh, vertex,
                    [&](const glm::vec3& normal, float angle)
                    {
                        const double toFirst = glm::dot(normal, clusters.normals[0]);
                        const double toBeat =
                            clusters.count == 2 ? glm::dot(normal, clusters.normals[1]) : kSamePlaneCosine;
                        const size_t chosen = clusters.count > 0 && toFirst < toBeat ? 1 : 0;
                        sums[chosen] += angle * normal;
                        clusters.normals[chosen] = glm::normalize(sums[chosen]);
                        clusters.count = std::max(clusters.count, chosen + 1);
                    });
    return clusters;
}

std::optional<glm::dvec3> Intersect(const std::array<Plane, 3>& planes)
{
    const glm::dmat3 normals(planes[0].normal, planes[1].normal, planes[2].normal);
    if (!(std::abs(glm::determinant(normals)) > kMinDeterminant))
        return std::nullopt;

    const auto offset = [&](size_t i) { return glm::dot(planes[i].normal, planes[i].point); };
    return glm::dvec3(offset(0), offset(1), offset(2)) * glm::inverse(normals);
}

/// Moves the vertex to where the planes meet, if that lies within reach of `from` and on its `outward` side.
void TryMove(HMesh& mesh, int32_t vertex, VertexState state, const std::array<Plane, 3>& planes, const glm::dvec3& from,
             const glm::dvec3& outward, double reach)
{
    const std::optional<glm::dvec3> target = Intersect(planes);
    if (target && glm::distance(*target, from) <= reach && glm::dot(outward, *target - from) > 0.0)
    {
        mesh.positions[vertex] = *target;
        mesh.vertexState[vertex] = state;
    }
}

void PlaceMidpoint(HMesh& mesh, const SplitRecord& split, double reach)
{
    const NormalClusters atA = ClusterNormals(mesh, split.a), atB = ClusterNormals(mesh, split.b);
    if (atA.count == 0 || atB.count == 0)
        return;

    const glm::vec3 a = mesh.positions[split.a], b = mesh.positions[split.b];
    const glm::vec3 crease = glm::cross(atA.normals[0], atB.normals[0]);

    // An end that lies on a crease itself brings a third plane. Otherwise take the crease's point next to the midpoint.
    const Plane third = atB.count == 2   ? Plane{atB.normals[1], b}
                        : atA.count == 2 ? Plane{atA.normals[1], a}
                                         : Plane{crease, mesh.positions[split.midpoint]};
    if (!(glm::dot(third.normal, third.normal) >= kMinSquaredCreaseSine))
        return;

    const VertexState state = atA.count == 2 || atB.count == 2 ? VertexState::OnCorner : VertexState::OnCrease;
    const std::array planes{Plane{atA.normals[0], a}, Plane{atB.normals[0], b},
                            Plane{glm::normalize(third.normal), third.point}};
    TryMove(mesh, split.midpoint, state, planes, third.point, glm::cross(b - a, crease), reach);
}

void PlaceCentre(HMesh& mesh, const CentreRecord& record, double reach)
{
    std::array<Plane, 3> planes;
    for (size_t k = 0; k < 3; ++k)
        planes[k] = {FlatVertexNormal(mesh, record.corners[k]), mesh.positions[record.corners[k]]};

    const glm::dvec3 outward = FaceNormal(planes[0].point, planes[1].point, planes[2].point);
    TryMove(mesh, record.centre, VertexState::OnCorner, planes, mesh.positions[record.centre], outward, reach);
}

void PlaceNewVertices(HMesh& mesh, const Subdivision& subdivision, double reach)
{
#pragma omp parallel
    {
#pragma omp for schedule(static)
        for (const SplitRecord& split : subdivision.splits)
        {
            if (!split.IsBetweenCentres())
                PlaceMidpoint(mesh, split, reach);
        }

#pragma omp for schedule(static)
        for (const CentreRecord& record : subdivision.centres)
            PlaceCentre(mesh, record, reach);
    }

    for (const SplitRecord& split : subdivision.splits)
    {
        if (split.IsBetweenCentres())
            mesh.positions[split.midpoint] =
                0.5f * (mesh.positions[split.centres[0]] + mesh.positions[split.centres[1]]);
    }
}

// Mending what the moves turned over.

/// Marks the triangles that face against their former normals, and returns the half-edges between two of them.
std::vector<int32_t> FindTurnedEdges(HMesh& mesh, const std::vector<glm::vec3>& formerNormals)
{
#pragma omp parallel for schedule(static)
    for (size_t t = 0; t < mesh.triangles.size(); ++t)
    {
        HMesh::Triangle& triangle = mesh.triangles[t];
        if (triangle.alive && glm::dot(mesh.FaceNormal(triangle), formerNormals[t]) < kTurnedOverCosine)
            triangle.state = TriangleState::TurnedOver;
    }

    const auto isTurned = [&](int32_t t) { return mesh.triangles[t].state == TriangleState::TurnedOver; };
    std::vector<int32_t> edges;
    for (int32_t h = 0; h < std::ssize(mesh.halfEdges); ++h)
    {
        if (isTurned(mesh.halfEdges[h].triangle) && mesh.IsInterior(h) && isTurned(mesh.TriangleAcross(h)))
            edges.push_back(h);
    }
    return edges;
}

/// An end that was placed on a corner stays there.
std::optional<glm::vec3> CollapseTarget(const HMesh& mesh, int32_t h)
{
    for (const int32_t end : {mesh.Tail(h), mesh.Head(h)})
    {
        if (mesh.vertexState[end] == VertexState::OnCorner)
            return mesh.positions[end];
    }
    return std::nullopt;
}

void CollapseTurnedTriangles(HMesh& mesh, const std::vector<glm::vec3>& formerNormals)
{
    std::vector<int32_t> edges = FindTurnedEdges(mesh, formerNormals);
    if (edges.empty())
        return;

    std::vector<bool> marks(mesh.positions.size());
    for (int round = 0; round < kCollapseRounds; ++round)
    {
        if (round > 0)
        {
            for (HMesh::Triangle& triangle : mesh.triangles)
                triangle.state = TriangleState::Other;
            edges = FindTurnedEdges(mesh, formerNormals);
        }
        for (const int32_t h : edges)
            mesh.CollapseEdge(h, marks, CollapseTarget(mesh, h));
    }
    mesh.Compact();
}

} // namespace

void HMesh::Refine(float length, bool markOnly)
{
    const int threads = MarkingThreadCount();
    MarkFlatEdgesAndVertices(*this, threads);
    if (cancel)
        return;
    FloodFlatRegions(*this);
    if (cancel)
        return;
    MarkBridges(*this, threads);
    if (markOnly || cancel)
        return;

    Subdivision subdivision(*this);
    if (cancel)
        return;
    subdivision.MoveInto(*this);

    const std::vector<glm::vec3> formerNormals = FaceNormals(*this, omp_get_max_threads());
    PlaceNewVertices(*this, subdivision, 2.0 * length);
    CollapseTurnedTriangles(*this, formerNormals);
}

} // namespace Ostrel
