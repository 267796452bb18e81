// The passes over a whole HMesh that remove slivers and flip edges.

#include "Ostrel/geometry/HMesh.h"
#include "Quarrix/Source/math/Polygon2D.h"

#include <algorithm>
#include <utility>

namespace Ostrel
{

namespace
{

/// What makes a sliver, as fractions of the caller's length.
constexpr float kShortEdge = 0.1f;
constexpr float kLowHeight = 0.05f;

/// A flip has to gain this much. Less will do for one that follows on from another.
constexpr float kWorthwhileCost = -0.001f;
constexpr float kWorthwhileFollowUpCost = -0.0001f;

/// Bounds the work where flips go round in a circle.
constexpr uint8_t kMaxFlipsPerHalfEdge = 5;

/// Most waves are so short that waking the threads would take longer than the work.
constexpr size_t kMinEdgesForThreads = 10000;

/// How much more bending counts than angles in ImproveTriangles.
constexpr float kBendingWeight = 3.0f;

/// Which of a triangle's half-edges to collapse, if it is a sliver.
std::optional<size_t> FindSliverEdge(const std::array<glm::vec3, 3>& p, float length)
{
    const auto smallestUpTo = [](const std::array<float, 3>& values, float limit) -> std::optional<size_t>
    {
        const auto smallest = std::ranges::min_element(values);
        return *smallest <= limit ? std::optional<size_t>(smallest - values.begin()) : std::nullopt;
    };
    const auto squared = [](const glm::vec3& edge) { return glm::dot(edge, edge); };

    const float shortEdge = kShortEdge * length;
    const std::array squaredEdges{squared(p[0] - p[2]), squared(p[1] - p[0]), squared(p[2] - p[1])};
    if (const std::optional<size_t> edge = smallestUpTo(squaredEdges, shortEdge * shortEdge))
        return edge;

    const std::array heights{Qrx::PointSegmentDistance(p[0], p[1], p[2]), Qrx::PointSegmentDistance(p[1], p[2], p[0]),
                             Qrx::PointSegmentDistance(p[2], p[0], p[1])};
    return smallestUpTo(heights, kLowHeight * length);
}

/// Flips edges for as long as that lowers a cost: one sweep over all, then waves over those next to a flipped one.
/// Before each, a parallel filter rules out the edges that have nothing to gain; the flips themselves are sequential.
template <class Cost>
class FlipPass
{
public:
    using FlipTest = bool (HMesh::*)(int32_t) const;

    FlipPass(HMesh& mesh, FlipTest canFlip, Cost cost)
        : m_mesh(mesh), m_canFlip(canFlip), m_cost(cost), m_skip(mesh.halfEdges.size()), m_flips(mesh.halfEdges.size())
    {
    }

    void Run()
    {
        std::vector<int32_t> edges;
        for (int32_t h = 0; h < std::ssize(m_mesh.halfEdges); ++h)
        {
            if (h < m_mesh.halfEdges[h].twin)
                edges.push_back(h);
        }

        for (float worthwhile = kWorthwhileCost; !edges.empty() && !m_mesh.cancel; worthwhile = kWorthwhileFollowUpCost)
        {
            RuleOut(edges);
            FlipAll(edges, worthwhile);
            edges = std::exchange(m_queue, {});
            std::ranges::fill(m_skip, false);
        }
    }

private:
    void RuleOut(const std::vector<int32_t>& edges)
    {
#pragma omp parallel for schedule(static) if (edges.size() >= kMinEdgesForThreads)
        for (const int32_t h : edges)
            m_skip[h] = (m_mesh.*m_canFlip)(h) && (m_cost(h) > kWorthwhileCost || m_flips[h] >= kMaxFlipsPerHalfEdge);
    }

    void FlipAll(const std::vector<int32_t>& edges, float worthwhile)
    {
        for (const int32_t h : edges)
        {
            if (m_mesh.cancel)
                return;
            if (m_skip[h] || m_flips[h] >= kMaxFlipsPerHalfEdge || !(m_mesh.*m_canFlip)(h) ||
                !(m_cost(h) <= worthwhile))
                continue;

            ++m_flips[h];
            m_mesh.FlipEdge(h);
            for (const int32_t side : {h, m_mesh.halfEdges[h].twin})
            {
                Enqueue(m_mesh.halfEdges[side].next);
                Enqueue(m_mesh.halfEdges[side].prev);
            }
        }
    }

    void Enqueue(int32_t h)
    {
        if (m_skip[h] || m_skip[m_mesh.halfEdges[h].twin])
            return;
        m_skip[h] = true;
        m_queue.push_back(h);
    }

    HMesh& m_mesh;
    FlipTest m_canFlip;
    Cost m_cost;
    std::vector<uint8_t> m_skip; ///< ruled out or already queued; a byte each, so that threads never share one
    std::vector<uint8_t> m_flips;
    std::vector<int32_t> m_queue;
};

} // namespace

void HMesh::RemoveSlivers(float length)
{
    std::vector<bool> marks(positions.size());
    for (const Triangle& triangle : triangles)
    {
        if (cancel)
            return;
        if (!triangle.alive)
            continue;
        if (const std::optional<size_t> edge = FindSliverEdge(Corners(triangle), length))
            CollapseEdge(triangle.halfEdges[*edge], marks);
    }
    Compact();
}

void HMesh::ImproveTriangles()
{
    FlipPass(*this, &HMesh::CanFlip,
             [this](int32_t h) { return kBendingWeight * NormalFlipCost(h) + AngleFlipCost(h); })
        .Run();
}

void HMesh::FlipEdgesForNormals()
{
    FlipPass(*this, &HMesh::CanFlipPlanar, [this](int32_t h) { return NormalFlipCost(h); }).Run();
}

void HMesh::FlipEdgesForAngles()
{
    FlipPass(*this, &HMesh::CanFlipPlanar, [this](int32_t h) { return AngleFlipCost(h); }).Run();
}

} // namespace Ostrel
