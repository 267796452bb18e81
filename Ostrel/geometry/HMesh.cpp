/*
 * Builds a triangle mesh of linked half-edges from loose corners, thins it, drops its dead
 * elements and checks its indices. Build merges corners into vertices and hands the triangle list
 * to SetTriangles, which makes the links afresh; Simplify decimates a plain indexed copy and ends
 * in SetTriangles too. Compact instead keeps the links and renumbers them. Positions, colours and
 * the other arrays by vertex must keep the same order, since one index serves them all.
 */
#include "Ostrel/geometry/HMesh.h"

#include "Ostrel/geometry/DecimateMesh.h"
#include "Quarrix/Source/math/DenseIds.h"

#include <algorithm>

namespace Ostrel
{

namespace
{

/// For each element, its index among those that `isAlive` is true for, or kNone.
template <class IsAlive>
std::vector<int32_t> NumberSurvivors(size_t count, IsAlive&& isAlive)
{
    std::vector<int32_t> newIndex(count);
    int32_t next = 0;
    for (size_t i = 0; i < count; ++i)
        newIndex[i] = isAlive(i) ? next++ : HMesh::kNone;
    return newIndex;
}

template <class T>
void KeepSurvivors(std::vector<T>& elements, std::span<const int32_t> newIndex)
{
    // Survivors move down in place: `kept` never runs ahead of `i`, so nothing is overwritten
    // before it is read. Their order holds, which matches NumberSurvivors: alive, dead, alive
    // gives 0, kNone, 1.
    size_t kept = 0;
    for (size_t i = 0; i < newIndex.size(); ++i)
    {
        if (newIndex[i] != HMesh::kNone)
            elements[kept++] = elements[i];
    }
    elements.resize(kept);
}

HMesh::Validation ValidateTriangle(const HMesh& mesh, const HMesh::Triangle& triangle)
{
    using enum HMesh::Validation;

    const auto allWithin = [&](const auto& elements, auto&& indexOf)
    {
        return std::ranges::all_of(triangle.halfEdges,
                                   [&](int32_t h) { return indexOf(h) >= 0 && indexOf(h) < std::ssize(elements); });
    };
    // The order of the checks matters: the later ones use h to look up a half-edge, so h itself
    // must be in range first.
    if (!allWithin(mesh.halfEdges, [](int32_t h) { return h; }))
        return BadHalfEdge;
    if (!allWithin(mesh.positions, [&](int32_t h) { return mesh.Head(h); }))
        return BadVertex;
    if (!allWithin(mesh.halfEdges, [&](int32_t h) { return mesh.halfEdges[h].twin; }))
        return BadTwin;
    if (!allWithin(mesh.triangles, [&](int32_t h) { return mesh.TriangleAcross(h); }))
        return BadTwinTriangle;
    return Passed;
}

} // namespace

void HMesh::Build(std::span<const glm::vec3> cornerPositions, std::vector<uint32_t>& cornerIds,
                  std::span<const uint8_t> cornerColours, double tolerance)
{
    // Positions and colours are read by corner, so both spans need an entry for each id.
    const uint32_t vertexCount = Qrx::CompactVertexIds(cornerIds);
    positions.resize(vertexCount);
    colours.resize(vertexCount);

    // Backwards, so that the first corner of a vertex has the last word.
    for (size_t corner = cornerIds.size(); corner-- > 0;)
    {
        positions[cornerIds[corner]] = cornerPositions[corner];
        colours[cornerIds[corner]] = cornerColours[corner];
    }

    if (tolerance != 0.0)
    {
        IndexedMesh mesh(std::move(positions), std::move(cornerIds));
        // Keeps the decimator from looking for borders, so vertices on an open edge are treated
        // like any others.
        mesh.treatAsClosed = true;
        DecimateMesh(mesh, tolerance, &colours, true);
        positions = std::move(mesh.positions);
        // The caller's ids now number the decimated vertices and may be fewer, so they no longer
        // line up with `cornerPositions`.
        cornerIds = std::move(mesh.indices);
    }
    SetTriangles(cornerIds);
}

void HMesh::SetTriangles(std::span<const uint32_t> indices)
{
    const Qrx::EdgeIds edges = Qrx::AssignEdgeIds(indices);
    // A closed mesh has two half-edges to an edge: a cube of 12 triangles has 36 indices and 18
    // edges. Without one triangle, 33 / 2 gives 16 against 18 edges, so it counts as open.
    closed = edges.count == indices.size() / 2;

    vertexHalfEdge.assign(positions.size(), kNone);
    valence.assign(positions.size(), 0);
    vertexAlive.assign(positions.size(), true);
    triangles.assign(indices.size() / 3, {});
    halfEdges.assign(3 * triangles.size(), {});

    std::vector<int32_t> firstOnEdge(edges.count, kNone);
    for (int32_t h = 0; h < std::ssize(halfEdges); ++h)
    {
        // Half-edges lie in threes by triangle: h = 8 is corner 2 of triangle 2, with 6 as its
        // next and 7 as its prev.
        const int32_t corner = h % 3;
        HalfEdge& edge = halfEdges[h];
        edge.vertex = static_cast<int32_t>(indices[h]);
        edge.triangle = h / 3;
        edge.next = h - corner + (corner + 1) % 3;
        edge.prev = h - corner + (corner + 2) % 3;
        triangles[edge.triangle].halfEdges[corner] = h;

        ++valence[edge.vertex];
        if (vertexHalfEdge[edge.vertex] == kNone)
            vertexHalfEdge[edge.vertex] = edge.next;

        // On an edge of more than two triangles, all later half-edges point at the first, and it at the last.
        if (int32_t& first = firstOnEdge[edges.ids[h]]; first == kNone)
            first = h;
        else
        {
            edge.twin = first;
            halfEdges[first].twin = h;
        }
    }
}

void HMesh::Compact()
{
    const std::vector newHalfEdge = NumberSurvivors(halfEdges.size(), [&](size_t h) { return halfEdges[h].alive; });
    const std::vector newVertex = NumberSurvivors(positions.size(), [&](size_t v) { return bool(vertexAlive[v]); });
    const std::vector newTriangle = NumberSurvivors(triangles.size(), [&](size_t t) { return triangles[t].alive; });
    // The last point to stop at: so far only the new numbers exist, and the mesh is untouched.
    // Beyond it the arrays change one by one.
    if (cancel)
        return;

    // Has to come before `positions` shrinks, as the old vertex count tells whether the states are
    // in use.
    if (vertexState.size() == positions.size())
        KeepSurvivors(vertexState, newVertex);
    KeepSurvivors(positions, newVertex);
    KeepSurvivors(colours, newVertex);
    KeepSurvivors(valence, newVertex);
    KeepSurvivors(halfEdges, newHalfEdge);
    KeepSurvivors(triangles, newTriangle);
    vertexAlive.assign(positions.size(), true);
    vertexHalfEdge.assign(positions.size(), kNone);

    for (Triangle& triangle : triangles)
    {
        for (int32_t& h : triangle.halfEdges)
        {
            // The half-edges sit at their new places but still hold old numbers. Each must be
            // translated just once, since the tables are indexed by old numbers. A living triangle
            // therefore needs living half-edges and vertices.
            h = newHalfEdge[h];
            HalfEdge& edge = halfEdges[h];
            // A twin that did not survive also ends up as kNone, through its entry in the table.
            edge = {.vertex = newVertex[edge.vertex],
                    .triangle = newTriangle[edge.triangle],
                    .prev = newHalfEdge[edge.prev],
                    .next = newHalfEdge[edge.next],
                    .twin = edge.twin == kNone ? kNone : newHalfEdge[edge.twin]};
            vertexHalfEdge[edge.vertex] = edge.next;
        }
    }
}

void HMesh::Simplify(double tolerance)
{
    // Unlike in Build, an open mesh passes on that it is open, so the decimator finds its borders
    // and never collapses an edge between a border vertex and an inner one.
    IndexedMesh mesh = ToIndexedMesh();
    DecimateMesh(mesh, tolerance, &colours, true);
    // SetTriangles sizes the arrays by vertex from `positions`, so these must be in place first.
    // Vertex and half-edge numbers from before the call are void.
    positions = std::move(mesh.positions);
    SetTriangles(mesh.indices);
}

IndexedMesh HMesh::ToIndexedMesh(const glm::mat4& transform) const
{
    IndexedMesh mesh;
    mesh.treatAsClosed = closed;
    mesh.positions = positions;
    if (transform != glm::mat4(1.0f))
    {
        for (glm::vec3& position : mesh.positions)
            position = transform * glm::vec4(position, 1.0f);
    }

    mesh.indices.reserve(3 * triangles.size());
    // The alive flags are not consulted, so a mesh with dead triangles needs Compact first.
    for (const Triangle& triangle : triangles)
    {
        for (const int32_t vertex : CornerIds(triangle))
            mesh.indices.push_back(static_cast<uint32_t>(vertex));
    }
    return mesh;
}

HMesh::Validation HMesh::Validate() const
{
    if (positions.empty())
        return Validation::NoPositions;
    if (triangles.empty())
        return Validation::NoTriangles;
    if (halfEdges.empty())
        return Validation::NoHalfEdges;
    if (colours.size() != positions.size())
        return Validation::ColourCountMismatch;

    // Of several faults, the one with the highest code is told.
    int32_t code = 0;
#pragma omp parallel for schedule(static) reduction(max : code)
    for (const Triangle& triangle : triangles)
        code = std::max(code, static_cast<int32_t>(ValidateTriangle(*this, triangle)));
    // The maximum is taken over the enumerators' numbers, so reordering them changes which fault
    // is told.
    return static_cast<Validation>(code);
}

const char* HMesh::ValidationMessage(Validation code)
{
    switch (code)
    {
    case Validation::Passed: return "Mesh validation passed";
    case Validation::NoPositions: return "Mesh has no positions";
    case Validation::NoTriangles: return "Mesh has no triangles";
    case Validation::NoHalfEdges: return "Mesh has no half-edges";
    case Validation::ColourCountMismatch: return "Color indices size does not match positions size";
    case Validation::BadHalfEdge: return "Triangle contains invalid half-edge index";
    case Validation::BadVertex: return "Half-edge contains invalid vertex index";
    case Validation::BadTwin: return "Half-edge has invalid twin half-edge index";
    case Validation::BadTwinTriangle: return "Twin half-edge points to invalid triangle";
    }
    // Reached only by a value that is not an enumerator, such as one cast from an integer.
    return "Unknown validation failure";
}

} // namespace Ostrel
