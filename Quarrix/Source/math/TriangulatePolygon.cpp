#include "Quarrix/Source/math/TriangulatePolygon.h"

#include <optional>

namespace Qrx
{

namespace
{

bool IsLeftOf(const glm::vec2& from, const glm::vec2& to, const glm::vec2& point)
{
    return Cross2D(to - from, point - from) > 0.0f;
}

/// Whether the corner is convex and no other point lies in or on its triangle.
bool IsEar(const Polygon2D& polygon, size_t tip)
{
    const size_t count = polygon.size();
    const glm::vec2& a = polygon[(tip + count - 1) % count];
    const glm::vec2& b = polygon[tip];
    const glm::vec2& c = polygon[(tip + 1) % count];
    if (!IsLeftOf(a, c, b))
        return false;

    for (size_t offset = 2; offset + 1 < count; ++offset)
    {
        const glm::vec2& point = polygon[(tip + offset) % count];
        const bool side = IsLeftOf(a, b, point);
        if (side == IsLeftOf(b, c, point) && side == IsLeftOf(c, a, point))
            return false;
    }
    return true;
}

/// Each search starts one place further on, which spreads the cuts around the polygon instead of making a fan.
std::optional<size_t> FindEar(size_t& searches, const Polygon2D& polygon)
{
    ++searches;
    if (polygon.size() < 3)
        return std::nullopt;
    if (polygon.size() == 3)
        return 1;

    for (size_t tries = 0; tries < polygon.size(); ++tries)
    {
        const size_t tip = (searches + 1 + tries) % polygon.size();
        if (IsEar(polygon, tip))
            return tip;
    }
    return std::nullopt;
}

} // namespace

std::vector<glm::vec2> TriangulatePolygon(Polygon2D polygon)
{
    std::vector<glm::vec2> triangles;
    size_t searches = 0;
    while (const std::optional<size_t> tip = FindEar(searches, polygon))
    {
        const size_t count = polygon.size();
        triangles.push_back(polygon[(*tip + count - 1) % count]);
        triangles.push_back(polygon[*tip]);
        triangles.push_back(polygon[(*tip + 1) % count]);
        polygon.erase(polygon.begin() + static_cast<ptrdiff_t>(*tip));
    }
    return triangles;
}

} // namespace Qrx
