#pragma once

#include "Quarrix/Source/math/Polygon2D.h"

#include <cstdint>

namespace Ostrel
{

/// Finds the outline of triangles in a plane: once every pair of opposite half-edges is spliced out, what is left runs
/// round the outline in closed loops.
class OutlineHalfEdges
{
public:
    /// All three steps.
    static Qrx::PolygonSet FindLoops(std::span<const uint32_t> indices, Qrx::Polygon2D points);

    /// Each triangle needs three different indices.
    void Build(std::span<const uint32_t> indices, Qrx::Polygon2D points);

    void RemoveInnerEdges();

    /// Each loop ends with its first point.
    Qrx::PolygonSet ExtractLoops() const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct HalfEdge
    {
        uint32_t prev;
        uint32_t next;
        uint32_t vertex; ///< its head
        uint32_t twin = kNone;
        bool removed = false;
    };

    void Link(uint32_t from, uint32_t to);

    Qrx::Polygon2D m_points;
    std::vector<HalfEdge> m_halfEdges;
};

} // namespace Ostrel
