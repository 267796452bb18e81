#include "Quarrix/Source/enhance/ToolShape.h"

#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/math/Angles.h"
#include "Quarrix/Source/math/ArcTessellation.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>

namespace Qrx::Tools
{
namespace
{
constexpr float kChordAngle = glm::radians(5.0f);

void AppendArcInterior(Polygon2D& points, const Tool::Segment& arc)
{
    const glm::vec2 first = points.back() - arc.center;
    const glm::vec2 last = arc.end - arc.center;
    // A half circle runs clockwise.
    const float angle = std::abs(SignedAngle2D(first, last)) * (Cross2D(first, last) > 0.0f ? 1.0f : -1.0f);
    const float chords = std::max(2.0f, std::ceil(std::abs(angle) / kChordAngle));
    AppendArcPoints(points, arc.center, first, static_cast<uint32_t>(chords) - 1,
                    [&](uint32_t k) { return angle * static_cast<float>(k) / chords; });
}

float LargestCornerRadius(const Tool::Profile& profile, const Polygon2D& points)
{
    float radius = profile.outerRadius;
    for (const glm::vec2& point : points)
    {
        // The radius of the rounding that passes through the point.
        const glm::vec2 inset = glm::max(glm::vec2(profile.outerRadius - point.x, point.y - profile.offset), 0.0f);
        radius = std::min(radius, inset.x + inset.y + std::sqrt(2.0f * inset.x * inset.y));
    }
    return radius;
}
/// Boxes that hold every segment of each run with the circles of its arcs, the segment's start included.
std::vector<glm::vec4> ChunkBoxes(const Tool::Profile& profile, glm::uvec2 segments)
{
    std::vector<glm::vec4> boxes;
    if (segments.y - segments.x <= kMostSegmentsVisitedWhole)
        return boxes;
    for (uint32_t first = segments.x; first < segments.y; first += kSegmentsPerChunk)
    {
        glm::vec2 low = first == 0 ? profile.start : profile.segments[first - 1].end, high = low;
        for (uint32_t i = first; i < std::min(first + kSegmentsPerChunk, segments.y); ++i)
        {
            const Tool::Segment& segment = profile.segments[i];
            const float radius = segment.IsArc() ? glm::distance(segment.end, segment.center) : 0.0f;
            const glm::vec2 middle = segment.IsArc() ? segment.center : segment.end;
            low = glm::min(low, glm::min(segment.end, middle - radius));
            high = glm::max(high, glm::max(segment.end, middle + radius));
        }
        boxes.emplace_back(low, high);
    }
    return boxes;
}
} // namespace

ToolShape::ToolShape(const Tool& tool)
{
    const uint32_t count = tool.profile.pointCount;
    const Polygon2D points = SampleProfile(tool.profile);
    surfaceSegments = tool.revolved && IsRing(tool.profile) ? glm::uvec2(1, count - 1) : glm::uvec2(0, count);
    sense = IsClockwise(points) ? -1.0f : 1.0f;
    surfaceChunks = ChunkBoxes(tool.profile, surfaceSegments);
    cornerRadius = LargestCornerRadius(tool.profile, points);
}

Polygon2D SampleProfile(const Tool::Profile& profile)
{
    Polygon2D points{profile.start};
    for (const Tool::Segment& segment : profile.Segments())
    {
        if (segment.IsArc())
            AppendArcInterior(points, segment);
        if (segment.end != points.back())
            points.push_back(segment.end);
    }
    return points;
}

bool IsRing(const Tool::Profile& profile)
{
    const auto segments = profile.Segments();
    return segments.size() > 3 && Utils::NearlyEqual2D(profile.start, segments.back().end) &&
           Utils::NearlyEqual2D(segments.front().end, segments[segments.size() - 2].end);
}
} // namespace Qrx::Tools
