#include "Ostrel/geometry/DecimateMesh.h"

#include "Ostrel/geometry/FaceNormal.h"
#include "Ostrel/geometry/Quadric.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>

namespace Ostrel
{

namespace
{

/// The threshold of pass i is kBaseThreshold * (i + 3)^exponent.
struct Schedule
{
    double exponent;
    unsigned passes;
};
constexpr Schedule kStrongSchedule{7.0, 31};
constexpr Schedule kWeakSchedule{4.0, 255};
constexpr double kBaseThreshold = 1e-9;

/// The lists are rebuilt at each power of two from this pass on.
constexpr unsigned kFirstRebuildPass = 4;

/// A collapse may not leave a corner sharper, or flatter, than this.
constexpr double kMaxCornerCosine = 0.995;

/// The two vertices opposite an edge are met twice each around its end. More would pinch the surface.
constexpr int kMaxSharedCorners = 4;

struct DecimationVertex
{
    glm::dvec3 position{0.0};
    Quadric quadric;
    size_t firstRef = 0;
    size_t refCount = 0;
    bool border = false;
};

struct DecimationTriangle
{
    std::array<uint32_t, 3> vertices{};
    std::array<double, 3> errors{}; ///< of collapsing the edge from each corner to the next
    double minError = 0.0;
    glm::dvec3 normal{0.0}; ///< as it was in the input
    bool deleted = false;
    bool dirty = false; ///< changed by a collapse since the candidates were chosen

    void UpdateMinError() { minError = std::fmin(errors[0], std::fmin(errors[1], errors[2])); }
};

/// A triangle around a vertex, and which of its corners that vertex is.
struct DecimationRef
{
    uint32_t triangle;
    uint32_t corner;
};

struct Collapse
{
    double error;
    glm::dvec3 position;
};

class Decimator
{
public:
    Decimator(const IndexedMesh& mesh, std::vector<uint8_t>* colours);

    void SimplifyMesh(double maxError, const Schedule& schedule);
    void CopyResult(IndexedMesh& mesh);

private:
    void RebuildRefs();
    void FindBorders();
    void InitialiseErrors();
    void ChooseCandidates(double threshold, bool fromAllTriangles);
    void TryCollapse(const DecimationTriangle& triangle, double threshold);
    Collapse ComputeCollapse(uint32_t a, uint32_t b) const;
    bool IsRejectedAroundKept(const glm::dvec3& target, uint32_t kept, uint32_t removed);
    bool IsRejectedAroundRemoved(const glm::dvec3& target, uint32_t kept, uint32_t removed) const;
    bool WouldSpoil(const DecimationRef& ref, const glm::dvec3& target, uint32_t otherEnd) const;
    void CollapseEdge(uint32_t kept, uint32_t removed, const glm::dvec3& target);
    void UpdateTriangles(uint32_t around, uint32_t kept, uint32_t otherEnd);
    bool HasOneColour(const DecimationTriangle& triangle) const;

    std::span<const DecimationRef> Refs(uint32_t vertex) const
    {
        return std::span(m_refs).subspan(m_vertices[vertex].firstRef, m_vertices[vertex].refCount);
    }

    /// The two corners that follow the ref's own.
    std::array<uint32_t, 2> OtherCorners(const DecimationRef& ref) const
    {
        const auto& vertices = m_triangles[ref.triangle].vertices;
        return {vertices[(ref.corner + 1) % 3], vertices[(ref.corner + 2) % 3]};
    }

    std::vector<DecimationVertex> m_vertices;
    std::vector<DecimationTriangle> m_triangles;
    std::vector<DecimationRef> m_refs;
    std::vector<uint32_t> m_candidates;
    std::vector<uint32_t> m_markers; ///< the kept vertex that each was last seen next to; never cleared
    std::vector<uint8_t>* m_colours;
};

Decimator::Decimator(const IndexedMesh& mesh, std::vector<uint8_t>* colours)
    : m_vertices(mesh.positions.size()), m_triangles(mesh.TriangleCount()), m_markers(mesh.positions.size(), 0),
      m_colours(colours && colours->size() == mesh.positions.size() ? colours : nullptr)
{
    for (size_t i = 0; i < m_vertices.size(); ++i)
        m_vertices[i].position = mesh.positions[i];
    for (size_t i = 0; i < m_triangles.size(); ++i)
        std::copy_n(&mesh.indices[3 * i], 3, m_triangles[i].vertices.begin());

    RebuildRefs();
    if (!mesh.treatAsClosed)
        FindBorders();
    InitialiseErrors();
}

void Decimator::SimplifyMesh(double maxError, const Schedule& schedule)
{
    m_candidates.resize(m_triangles.size());
    std::iota(m_candidates.begin(), m_candidates.end(), 0u);

    for (unsigned pass = 0; pass < schedule.passes; ++pass)
    {
        const bool rebuild = pass >= kFirstRebuildPass && std::has_single_bit(pass);
        if (rebuild)
            RebuildRefs();

        const double threshold = std::min(maxError, kBaseThreshold * std::pow(pass + 3.0, schedule.exponent));
        if (pass > 0)
            ChooseCandidates(threshold, rebuild);
        for (const uint32_t candidate : m_candidates)
            TryCollapse(m_triangles[candidate], threshold);
    }
}

/// Drops deleted triangles, and lists the others by vertex.
void Decimator::RebuildRefs()
{
    std::erase_if(m_triangles, [](const DecimationTriangle& triangle) { return triangle.deleted; });

    for (DecimationVertex& vertex : m_vertices)
        vertex.refCount = 0;
    for (const DecimationTriangle& triangle : m_triangles)
    {
        for (const uint32_t vertex : triangle.vertices)
            ++m_vertices[vertex].refCount;
    }

    size_t total = 0;
    for (DecimationVertex& vertex : m_vertices)
    {
        vertex.firstRef = total;
        total += std::exchange(vertex.refCount, 0);
    }

    m_refs.resize(total);
    for (uint32_t triangle = 0; triangle < m_triangles.size(); ++triangle)
    {
        for (uint32_t corner = 0; corner < 3; ++corner)
        {
            DecimationVertex& vertex = m_vertices[m_triangles[triangle].vertices[corner]];
            m_refs[vertex.firstRef + vertex.refCount++] = {triangle, corner};
        }
    }
}

/// A vertex that is met only once among the triangles around another lies on a border.
void Decimator::FindBorders()
{
    std::vector<uint32_t> timesMet(m_vertices.size(), 0);
    for (uint32_t centre = 0; centre < m_vertices.size(); ++centre)
    {
        for (const DecimationRef& ref : Refs(centre))
        {
            for (const uint32_t vertex : m_triangles[ref.triangle].vertices)
                ++timesMet[vertex];
        }
        for (const DecimationRef& ref : Refs(centre))
        {
            for (const uint32_t vertex : m_triangles[ref.triangle].vertices)
                m_vertices[vertex].border |= std::exchange(timesMet[vertex], 0) == 1;
        }
    }
}

void Decimator::InitialiseErrors()
{
#pragma omp parallel
    {
#pragma omp for schedule(static)
        for (DecimationTriangle& triangle : m_triangles)
        {
            const auto& [a, b, c] = triangle.vertices;
            triangle.normal = FaceNormal(m_vertices[a].position, m_vertices[b].position, m_vertices[c].position);
        }

        // Each vertex gathers its own planes, so the sums need no atomics and come out the same on any thread count.
#pragma omp for schedule(static)
        for (uint32_t vertex = 0; vertex < m_vertices.size(); ++vertex)
        {
            for (const DecimationRef& ref : Refs(vertex))
            {
                const DecimationTriangle& triangle = m_triangles[ref.triangle];
                m_vertices[vertex].quadric += Quadric(triangle.normal, m_vertices[triangle.vertices[0]].position);
            }
        }

#pragma omp for schedule(static)
        for (DecimationTriangle& triangle : m_triangles)
        {
            for (size_t k = 0; k < 3; ++k)
                triangle.errors[k] = ComputeCollapse(triangle.vertices[k], triangle.vertices[(k + 1) % 3]).error;
            triangle.UpdateMinError();
        }
    }
}

/// After the first pass, only a triangle that a collapse has changed gets another chance.
void Decimator::ChooseCandidates(double threshold, bool fromAllTriangles)
{
    if (fromAllTriangles)
    {
        m_candidates.resize(m_triangles.size());
        std::iota(m_candidates.begin(), m_candidates.end(), 0u);
    }

    std::erase_if(m_candidates,
                  [&](uint32_t candidate)
                  {
                      DecimationTriangle& triangle = m_triangles[candidate];
                      const bool changed = std::exchange(triangle.dirty, false);
                      return !(changed && !triangle.deleted && triangle.minError < threshold);
                  });
}

/// Collapses the first edge of the triangle that is cheap enough and does no harm.
void Decimator::TryCollapse(const DecimationTriangle& triangle, double threshold)
{
    if (triangle.minError > threshold || triangle.deleted || triangle.dirty || !HasOneColour(triangle))
        return;

    for (size_t k = 0; k < 3; ++k)
    {
        const uint32_t kept = triangle.vertices[k];
        const uint32_t removed = triangle.vertices[(k + 1) % 3];
        if (!(triangle.errors[k] < threshold) || m_vertices[kept].border != m_vertices[removed].border)
            continue;

        const glm::dvec3 target = ComputeCollapse(kept, removed).position;
        if (!IsRejectedAroundKept(target, kept, removed) && !IsRejectedAroundRemoved(target, kept, removed))
        {
            CollapseEdge(kept, removed, target);
            return;
        }
    }
}

Collapse Decimator::ComputeCollapse(uint32_t a, uint32_t b) const
{
    const DecimationVertex& first = m_vertices[a];
    const DecimationVertex& second = m_vertices[b];
    Quadric quadric = first.quadric;
    quadric += second.quadric;

    if (!(first.border && second.border))
    {
        if (const std::optional<glm::dvec3> minimum = quadric.Minimum())
            return {quadric.ErrorAt(*minimum), *minimum};
    }

    const glm::dvec3 midpoint = 0.5 * (first.position + second.position);
    Collapse best{quadric.ErrorAt(midpoint), midpoint};
    for (const glm::dvec3& end : {second.position, first.position})
    {
        if (const double error = quadric.ErrorAt(end); error < best.error)
            best = {error, end};
    }
    return best;
}

/// Also marks the neighbours of the kept vertex for IsRejectedAroundRemoved.
bool Decimator::IsRejectedAroundKept(const glm::dvec3& target, uint32_t kept, uint32_t removed)
{
    for (const DecimationRef& ref : Refs(kept))
    {
        if (m_triangles[ref.triangle].deleted)
            continue;
        for (const uint32_t neighbour : OtherCorners(ref))
            m_markers[neighbour] = kept;
        if (WouldSpoil(ref, target, removed))
            return true;
    }
    return false;
}

bool Decimator::IsRejectedAroundRemoved(const glm::dvec3& target, uint32_t kept, uint32_t removed) const
{
    int sharedCorners = 0;
    for (const DecimationRef& ref : Refs(removed))
    {
        if (m_triangles[ref.triangle].deleted)
            continue;
        for (const uint32_t neighbour : OtherCorners(ref))
            sharedCorners += m_markers[neighbour] == kept;
        if (sharedCorners > kMaxSharedCorners || WouldSpoil(ref, target, kept))
            return true;
    }
    return false;
}

/// Whether moving the ref's corner to `target` would shift a colour boundary, or leave a sliver or a turned triangle.
bool Decimator::WouldSpoil(const DecimationRef& ref, const glm::dvec3& target, uint32_t otherEnd) const
{
    const DecimationTriangle& triangle = m_triangles[ref.triangle];
    if (!HasOneColour(triangle))
        return true;

    const auto [a, b] = OtherCorners(ref);
    if (a == otherEnd || b == otherEnd)
        return false; // it vanishes with the edge

    const glm::dvec3 toA = glm::normalize(m_vertices[a].position - target);
    const glm::dvec3 toB = glm::normalize(m_vertices[b].position - target);
    return glm::dot(glm::cross(toA, toB), triangle.normal) < 0.0 || !(std::abs(glm::dot(toA, toB)) <= kMaxCornerCosine);
}

void Decimator::CollapseEdge(uint32_t kept, uint32_t removed, const glm::dvec3& target)
{
    DecimationVertex& vertex = m_vertices[kept];
    vertex.position = target;
    vertex.quadric += m_vertices[removed].quadric;

    const size_t firstNewRef = m_refs.size();
    UpdateTriangles(kept, kept, removed);
    UpdateTriangles(removed, kept, kept);

    const size_t newRefCount = m_refs.size() - firstNewRef;
    if (newRefCount <= vertex.refCount)
    {
        std::copy_n(m_refs.data() + firstNewRef, newRefCount, m_refs.data() + vertex.firstRef);
        m_refs.resize(firstNewRef);
    }
    else
        vertex.firstRef = firstNewRef;
    vertex.refCount = newRefCount;
}

/// Deletes the triangles around one end of the edge that hold its other end; the rest go to the kept vertex, and their
/// refs to the end of the list.
void Decimator::UpdateTriangles(uint32_t around, uint32_t kept, uint32_t otherEnd)
{
    for (size_t i = 0; i < m_vertices[around].refCount; ++i)
    {
        const DecimationRef ref = Refs(around)[i]; // a copy, since the list grows
        DecimationTriangle& triangle = m_triangles[ref.triangle];
        const auto [a, b] = OtherCorners(ref);
        triangle.deleted |= a == otherEnd || b == otherEnd;
        if (triangle.deleted)
            continue;

        triangle.vertices[ref.corner] = kept;
        triangle.dirty = true;
        triangle.errors[ref.corner] = ComputeCollapse(kept, a).error;
        triangle.errors[(ref.corner + 2) % 3] = ComputeCollapse(b, kept).error;
        triangle.UpdateMinError();
        m_refs.push_back(ref);
    }
}

bool Decimator::HasOneColour(const DecimationTriangle& triangle) const
{
    const auto& [a, b, c] = triangle.vertices;
    return !m_colours || ((*m_colours)[a] == (*m_colours)[b] && (*m_colours)[a] == (*m_colours)[c]);
}

/// Writes the remaining triangles and the vertices that they use, both in their old order.
void Decimator::CopyResult(IndexedMesh& mesh)
{
    RebuildRefs();

    std::vector<uint32_t> newIndex(m_vertices.size());
    mesh.positions.clear();
    for (size_t vertex = 0; vertex < m_vertices.size(); ++vertex)
    {
        if (m_vertices[vertex].refCount == 0)
            continue;
        newIndex[vertex] = static_cast<uint32_t>(mesh.positions.size());
        mesh.positions.emplace_back(m_vertices[vertex].position);
        if (m_colours)
            (*m_colours)[newIndex[vertex]] = (*m_colours)[vertex];
    }
    if (m_colours)
        m_colours->resize(mesh.positions.size());

    mesh.indices.clear();
    for (const DecimationTriangle& triangle : m_triangles)
    {
        for (const uint32_t vertex : triangle.vertices)
            mesh.indices.push_back(newIndex[vertex]);
    }
    mesh.indices.shrink_to_fit();
}

} // namespace

void DecimateMesh(IndexedMesh& mesh, double maxError, std::vector<uint8_t>* colours, bool strong)
{
    Decimator decimator(mesh, colours);
    decimator.SimplifyMesh(maxError, strong ? kStrongSchedule : kWeakSchedule);
    decimator.CopyResult(mesh);
}

} // namespace Ostrel
