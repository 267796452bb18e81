/*
 * Traces the outline of indexed triangles by cancelling the edges they share. Build makes three
 * half-edges for each triangle and pairs opposite ones as twins, RemoveInnerEdges splices the
 * pairs out of the rings, and ExtractLoops walks what is left. The steps must run in that order on
 * the same half-edge list, whose positions serve as links.
 */
#include "Ostrel/geometry/OutlineHalfEdges.h"

#include "Ostrel/geometry/CellMap.h"

#include <utility>

namespace Ostrel
{

Qrx::PolygonSet OutlineHalfEdges::FindLoops(std::span<const uint32_t> indices, Qrx::Polygon2D points)
{
    OutlineHalfEdges outline;
    outline.Build(indices, std::move(points));
    outline.RemoveInnerEdges();
    return outline.ExtractLoops();
}

void OutlineHalfEdges::Build(std::span<const uint32_t> indices, Qrx::Polygon2D points)
{
    m_points = std::move(points);
    m_halfEdges.clear();
    for (uint32_t first = 0; first + 3 <= indices.size(); first += 3)
    {
        // Half-edge k ends at corner k and starts at the corner before it: in triangle (7, 8, 9),
        // the first runs from 9 to 7.
        for (uint32_t k = 0; k < 3; ++k)
            m_halfEdges.push_back({first + (k + 2) % 3, first + (k + 1) % 3, indices[first + k]});
    }

    // Overlapping triangles can put many half-edges on one directed edge. Those still without a twin wait in a stack,
    // of which the map holds the top.
    CellMap top;
    std::vector<uint32_t> below(m_halfEdges.size(), kNone);
    const auto stackOf = [&](uint64_t from, uint64_t to) -> uint32_t&
    { return top.try_emplace(from << 32 | to, kNone).first.value(); };

    for (uint32_t h = 0; h < m_halfEdges.size(); ++h)
    {
        const uint32_t tail = m_halfEdges[m_halfEdges[h].prev].vertex;
        const uint32_t head = m_halfEdges[h].vertex;
        if (uint32_t& opposite = stackOf(head, tail); opposite != kNone)
        {
            m_halfEdges[h].twin = opposite;
            m_halfEdges[opposite].twin = h;
            // Pops the stack. If half-edges 0 and 4 both run from 1 to 2 and a single one runs
            // back, it takes 4, and 0 stays in the outline.
            opposite = below[opposite];
        }
        else
            below[h] = std::exchange(stackOf(tail, head), h);
    }
}

void OutlineHalfEdges::RemoveInnerEdges()
{
    for (HalfEdge& edge : m_halfEdges)
    {
        if (edge.twin == kNone || edge.removed)
            continue;

        HalfEdge& twin = m_halfEdges[edge.twin];
        // Copies are needed because the first Link may already change the neighbours that the
        // second one reads, as when the twins follow each other in a ring.
        const HalfEdge before = edge;
        const HalfEdge twinBefore = twin;
        Link(before.prev, twinBefore.next);
        Link(twinBefore.prev, before.next);
        edge.removed = twin.removed = true;
    }
}

Qrx::PolygonSet OutlineHalfEdges::ExtractLoops() const
{
    Qrx::PolygonSet loops;
    std::vector<bool> visited(m_halfEdges.size());
    for (uint32_t first = 0; first < m_halfEdges.size(); ++first)
    {
        if (m_halfEdges[first].removed || visited[first])
            continue;

        Qrx::Polygon2D& loop = loops.emplace_back();
        // Splicing leaves each remaining half-edge one successor and one predecessor, so the walk
        // comes back to `first`.
        for (uint32_t h = first; !visited[h]; h = m_halfEdges[h].next)
        {
            visited[h] = true;
            loop.push_back(m_points[m_halfEdges[h].vertex]);
        }
        loop.push_back(loop.front());
    }
    return loops;
}

void OutlineHalfEdges::Link(uint32_t from, uint32_t to)
{
    m_halfEdges[from].next = to;
    m_halfEdges[to].prev = from;
}

} // namespace Ostrel
