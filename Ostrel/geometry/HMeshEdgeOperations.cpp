// The flip and the collapse, by which every pass changes an HMesh, and the measures that the passes judge by.

#include "Ostrel/geometry/FaceNormal.h"
#include "Ostrel/geometry/HMesh.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{

namespace
{

/// No vertex of a closed surface has fewer triangles.
constexpr int32_t kMinValence = 3;

/// How far the fourth corner of a quad may be off the plane of the other three for CanFlipPlanar.
constexpr float kMaxQuadWarp = 1.0f;

/// The least cosine between the normals of the two triangles that AngleFlipCost lets a flip make.
constexpr float kMinFoldCosine = 0.95f;

/// The two triangles at an interior edge: (a, b, c) with the half-edges ab, bc, ca, and (b, a, d) with ba, ad, db.
struct Quad
{
    Quad(const HMesh& mesh, int32_t h)
        : ab(h), bc(mesh.halfEdges[h].next), ca(mesh.halfEdges[h].prev), ba(mesh.halfEdges[h].twin),
          ad(mesh.halfEdges[ba].next), db(mesh.halfEdges[ba].prev), a(mesh.Head(ba)), b(mesh.Head(ab)),
          c(mesh.Head(bc)), d(mesh.Head(ad))
    {
    }

    bool HasFourCorners() const { return a != b && a != c && a != d && b != c && b != d && c != d; }

    std::array<glm::vec3, 4> Positions(const HMesh& mesh) const
    {
        return {mesh.positions[a], mesh.positions[b], mesh.positions[c], mesh.positions[d]};
    }

    int32_t ab, bc, ca, ba, ad, db;
    int32_t a, b, c, d;
};

bool HasClosedRing(const HMesh& mesh, int32_t vertex)
{
    return mesh.WalkRing(vertex, [](int32_t) {});
}

void LinkTriangle(HMesh& mesh, int32_t triangle, const std::array<int32_t, 3>& halfEdges)
{
    mesh.triangles[triangle].halfEdges = halfEdges;
    for (size_t k = 0; k < 3; ++k)
    {
        HMesh::HalfEdge& edge = mesh.halfEdges[halfEdges[k]];
        edge.triangle = triangle;
        edge.next = halfEdges[(k + 1) % 3];
        edge.prev = halfEdges[(k + 2) % 3];
    }
}

/// Kills the triangle of `h`, and makes the two neighbours across its other edges each other's.
void SqueezeOutTriangle(HMesh& mesh, int32_t h)
{
    const HMesh::HalfEdge edge = mesh.halfEdges[h];
    const int32_t fromApex = mesh.halfEdges[edge.next].twin;
    const int32_t toApex = mesh.halfEdges[edge.prev].twin;
    mesh.halfEdges[fromApex].twin = toApex;
    mesh.halfEdges[toApex].twin = fromApex;

    const int32_t apex = mesh.Head(edge.next);
    mesh.vertexHalfEdge[apex] = mesh.halfEdges[toApex].next;
    --mesh.valence[apex];

    mesh.triangles[edge.triangle].alive = false;
    for (const int32_t dead : {h, edge.next, edge.prev})
        mesh.halfEdges[dead].alive = false;
}

/// The link condition: a and b are surrounded by surface, and have no neighbour in common but c and d.
bool LinksMeetOnlyAtApexes(const HMesh& mesh, const Quad& quad, std::vector<bool>& marks)
{
    const auto markNeighboursOfB = [&](bool mark)
    { return mesh.WalkRing(quad.b, [&](int32_t h) { marks[mesh.Head(h)] = mark; }); };

    const bool bSurrounded = markNeighboursOfB(true);
    marks[quad.c] = marks[quad.d] = false;
    bool shared = false;
    const bool aSurrounded = mesh.WalkRing(quad.a, [&](int32_t h) { shared |= marks[mesh.Head(h)]; });
    markNeighboursOfB(false);
    return aSurrounded && bSurrounded && !shared;
}

/// The fourth root favours one clean crease over several slight ones.
float Bending(const glm::vec3& from, const glm::vec3& to, const glm::vec3& normal, const glm::vec3& otherNormal)
{
    const float bend = 1.0f - std::clamp(glm::dot(normal, otherNormal), -1.0f, 1.0f);
    return std::sqrt(std::sqrt(glm::distance(from, to) * bend));
}

} // namespace

bool HMesh::CanFlip(int32_t h) const
{
    if (!IsInterior(h))
        return false;

    const Quad quad(*this, h);
    if (valence[quad.a] <= kMinValence || valence[quad.b] <= kMinValence || !quad.HasFourCorners())
        return false;

    bool diagonalExists = false;
    const bool cSurrounded = WalkRing(quad.c, [&](int32_t spoke) { diagonalExists |= Head(spoke) == quad.d; });
    return cSurrounded && !diagonalExists && IsInterior(quad.db) && HasClosedRing(*this, quad.a);
}

bool HMesh::CanFlipPlanar(int32_t h) const
{
    if (!CanFlip(h))
        return false;

    const auto [a, b, c, d] = Quad(*this, h).Positions(*this);
    return !(std::abs(glm::dot(d - b, Ostrel::FaceNormal(b, c, a))) > kMaxQuadWarp);
}

void HMesh::FlipEdge(int32_t h)
{
    const Quad quad(*this, h);
    halfEdges[quad.ab].vertex = quad.c;
    halfEdges[quad.ba].vertex = quad.d;
    LinkTriangle(*this, halfEdges[quad.ab].triangle, {quad.ca, quad.ad, quad.ab});
    LinkTriangle(*this, halfEdges[quad.ba].triangle, {quad.db, quad.bc, quad.ba});

    vertexHalfEdge[quad.a] = quad.ad;
    vertexHalfEdge[quad.b] = quad.bc;
    --valence[quad.a];
    --valence[quad.b];
    ++valence[quad.c];
    ++valence[quad.d];
}

void HMesh::CollapseEdge(int32_t h, std::vector<bool>& marks, const std::optional<glm::vec3>& target)
{
    if (!halfEdges[h].alive || !IsInterior(h))
        return;

    const Quad quad(*this, h);
    const int32_t mergedValence = valence[quad.a] + valence[quad.b] - 4; // both lose the two triangles
    if (mergedValence < kMinValence || valence[quad.c] <= kMinValence || valence[quad.d] <= kMinValence)
        return;
    if (!quad.HasFourCorners() || !LinksMeetOnlyAtApexes(*this, quad, marks))
        return;

    // The fan is known to be closed. WalkRing would stop at once, as it checks the heads that change here.
    int32_t spoke = h;
    do
    {
        HalfEdge& inward = halfEdges[halfEdges[spoke].twin];
        inward.vertex = quad.b;
        spoke = inward.next;
    } while (spoke != h);

    valence[quad.b] = mergedValence;
    positions[quad.b] = target.value_or((positions[quad.b] + positions[quad.a]) * 0.5f);
    colours[quad.b] = std::max(colours[quad.b], colours[quad.a]);
    vertexHalfEdge[quad.b] = halfEdges[quad.ca].twin;
    vertexAlive[quad.a] = false;

    SqueezeOutTriangle(*this, quad.ab);
    SqueezeOutTriangle(*this, quad.ba);
}

float HMesh::NormalFlipCost(int32_t h) const
{
    const Quad quad(*this, h);
    const auto [a, b, c, d] = quad.Positions(*this);
    const auto normalAcross = [&](int32_t edge) { return FaceNormal(triangles[TriangleAcross(edge)]); };
    const glm::vec3 acrossBC = normalAcross(quad.bc), acrossCA = normalAcross(quad.ca);
    const glm::vec3 acrossAD = normalAcross(quad.ad), acrossDB = normalAcross(quad.db);

    const glm::vec3 abc = Ostrel::FaceNormal(b, c, a), bad = Ostrel::FaceNormal(b, a, d);
    const float before = Bending(a, b, abc, bad) + Bending(b, c, abc, acrossBC) + Bending(c, a, abc, acrossCA) +
                         Bending(a, d, bad, acrossAD) + Bending(d, b, bad, acrossDB);

    const glm::vec3 cad = Ostrel::FaceNormal(c, a, d), cdb = Ostrel::FaceNormal(c, d, b);
    const float after = Bending(c, d, cad, cdb) + Bending(c, a, cad, acrossCA) + Bending(a, d, cad, acrossAD) +
                        Bending(b, c, cdb, acrossBC) + Bending(d, b, cdb, acrossDB);
    return after - before;
}

float HMesh::AngleFlipCost(int32_t h) const
{
    const auto [a, b, c, d] = Quad(*this, h).Positions(*this);
    if (!(glm::dot(Ostrel::FaceNormal(a, d, c), Ostrel::FaceNormal(b, c, d)) > kMinFoldCosine))
        return FLT_MAX;

    const float before = std::min(LargestAngleCosine(b, a, d), LargestAngleCosine(b, c, a));
    const float after = std::min(LargestAngleCosine(c, a, d), LargestAngleCosine(b, c, d));
    return before - after;
}

glm::vec3 HMesh::FaceNormal(const Triangle& triangle) const
{
    const auto [p0, p1, p2] = Corners(triangle);
    return Ostrel::FaceNormal(p0, p1, p2);
}

float HMesh::CornerAngle(const Triangle& triangle, int32_t vertex) const
{
    const std::array ids = CornerIds(triangle);
    const size_t apex = vertex == ids[1] ? 1 : vertex == ids[2] ? 2 : 0;
    const auto towards = [&](size_t k) { return glm::normalize(positions[ids[k % 3]] - positions[ids[apex]]); };
    return std::acos(std::clamp(glm::dot(towards(apex + 1), towards(apex + 2)), -1.0f, 1.0f));
}

float HMesh::LargestAngleCosine(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2)
{
    const glm::vec3 e0 = glm::normalize(p1 - p0), e1 = glm::normalize(p2 - p1), e2 = glm::normalize(p0 - p2);
    return std::min({-glm::dot(e2, e0), -glm::dot(e0, e1), -glm::dot(e1, e2)});
}

} // namespace Ostrel
