#include "Quarrix/Source/enhance/Tool.h"

#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/enhance/ToolShape.h"

#include <algorithm>

namespace Qrx::Tools
{
namespace
{
using QRX_API::ToolProfileRecord;
using Segments = std::vector<Tool::Segment>;

constexpr float kCoincident = 1e-7f;
/// Shorter arcs, of about 2.5 degrees, are taken as straight.
constexpr float kMaxArcCosine = 0.999f;

/// Whether both ends lie on one circle about the centre, far enough apart. This also rejects the record's marker.
bool IsTrueArc(const glm::vec2& from, const Tool::Segment& segment)
{
    const glm::vec2 first = from - segment.center;
    const glm::vec2 last = segment.end - segment.center;
    const float radius = glm::length(first);
    return std::abs(glm::length(last) - radius) <= std::max(kCoincident, radius / 1000.0f) &&
           glm::dot(first, last) < kMaxArcCosine * radius * glm::length(last);
}

Segments ReadSegments(const ToolProfileRecord& record, uint32_t count)
{
    Segments segments;
    glm::vec2 from = record.start;
    for (uint32_t i = 0; i < std::min(count, ToolProfileRecord::kMaxPoints); ++i)
    {
        const Tool::Segment segment{record.points[i], record.centers[i]};
        segments.push_back(IsTrueArc(from, segment) ? segment : Tool::Segment{segment.end});
        from = segment.end;
    }
    return segments;
}

/// The profile's points as (radius, height) about a revolve axis of the tool's plane. A turn keeps arcs arcs.
void TurnAbout(const glm::vec2& axis, glm::vec2& start, Segments& segments)
{
    const auto aboutAxis = [&](const glm::vec2& point)
    { return glm::vec2(Cross2D(point, axis), glm::dot(point, axis)); };
    start = aboutAxis(start);
    for (Tool::Segment& segment : segments)
        segment = {aboutAxis(segment.end), segment.IsArc() ? aboutAxis(segment.center) : segment.center};
}

/// Whether the arc from `from` the shorter way about its centre passes through the centre plus `direction` times its
/// radius. A half circle runs clockwise, as the kernels take it.
bool ArcReaches(const glm::vec2& from, const Tool::Segment& arc, const glm::vec2& direction)
{
    const glm::vec2 first = from - arc.center;
    const glm::vec2 last = arc.end - arc.center;
    const float sense = Cross2D(first, last) > 0.0f ? 1.0f : -1.0f;
    return sense * Cross2D(first, direction) >= 0.0f && sense * Cross2D(direction, last) >= 0.0f;
}

/// Sets the lowest and greatest height and the outer radius to those of the profile itself, arcs included.
void FitHeader(Tool::Profile& profile)
{
    glm::vec2 low(INFINITY);
    glm::vec2 high(-INFINITY);
    const auto take = [&](const glm::vec2& point)
    {
        low = glm::min(low, point);
        high = glm::max(high, glm::vec2(std::abs(point.x), point.y));
    };
    take(profile.start);
    glm::vec2 from = profile.start;
    for (const Tool::Segment& segment : profile.Segments())
    {
        take(segment.end);
        const float radius = glm::distance(segment.end, segment.center);
        for (const glm::vec2 direction : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
            if (segment.IsArc() && ArcReaches(from, segment, direction))
                take(segment.center + radius * direction);
        from = segment.end;
    }
    profile.offset = low.y;
    profile.length = high.y;
    profile.outerRadius = high.x;
}

Tool BuildTool(const ToolProfileRecord& record, const glm::vec2& start, const Segments& segments)
{
    Tool tool;
    tool.profile.offset = record.offset;
    tool.profile.length = record.length;
    tool.profile.outerRadius = record.outerRadius;
    tool.profile.pointCount = static_cast<uint32_t>(segments.size());
    tool.profile.start = start;
    if (!record.revolved)
        tool.profile.extrusion = record.extrusion;
    std::ranges::copy(segments, tool.profile.segments.begin());
    tool.revolved = record.revolved;
    tool.UpdateConvexFlag();
    return tool;
}
} // namespace

void Tool::UpdateConvexFlag()
{
    Polygon2D points = SampleProfile(profile);
    if (revolved && points.size() > 1)
    {
        // The mirror images of its neighbours show how the profile turns where it meets the axis.
        const glm::vec2 mirror(-1.0f, 1.0f);
        const glm::vec2 beforeLast = points[points.size() - 2];
        points.insert(points.begin(), mirror * points[1]);
        points.push_back(mirror * beforeLast);
    }

    bool left = false;
    bool right = false;
    for (size_t i = 2; i < points.size(); ++i)
    {
        const float turn = Utils::Orientation2D(points[i - 2], points[i - 1], points[i]);
        left = left || turn > 0.0f;
        right = right || turn < 0.0f;
    }
    convex = !(left && right) && !(revolved && IsRing(profile));
}

Tool MakeProfileForm(const ToolProfileRecord& record)
{
    Segments segments = ReadSegments(record, record.pointCount);
    glm::vec2 start = record.start;
    // A section revolved about a slanted axis is read in the frame of that axis, in which it is an ordinary profile.
    const bool slanted = record.revolved && record.revolveAxis != glm::vec2(0.0f, 1.0f);
    if (slanted)
        TurnAbout(record.revolveAxis, start, segments);
    const bool endsOffAxis = !segments.empty() && segments.back().end.x != 0.0f;

    if (start.x > kCoincident || (start.x != 0.0f && start.y == 0.0f))
    {
        segments.insert(segments.begin(), {start});
        start.x = 0.0f;
    }

    // A profile that is too long gives up its last points, but still returns to the axis.
    segments.resize(std::min<size_t>(segments.size(), ToolProfileRecord::kMaxPoints - endsOffAxis));
    if (endsOffAxis)
        segments.push_back({{0.0f, segments.back().end.y}});
    Tool tool = BuildTool(record, start, segments);
    if (slanted)
    {
        tool.profile.revolveAxis = record.revolveAxis;
        FitHeader(tool.profile);
    }
    return tool;
}

Tool MakeOutlineForm(const ToolProfileRecord& record)
{
    Segments segments = ReadSegments(record, record.pointCount);
    if (!segments.empty() && !Utils::NearlyEqual2D(segments.back().end, record.start))
    {
        const auto mirroredCount = static_cast<uint32_t>(2 * segments.size() + 2);
        // A side of as many points as the record holds mirrored fills it exactly.
        segments = ReadSegments(record, mirroredCount <= ToolProfileRecord::kMaxPoints ? mirroredCount : 0);
        if (segments.size() >= 2 && Utils::NearlyEqual2D(segments.back().end, segments[segments.size() - 2].end))
            segments.pop_back();
    }
    return BuildTool(record, record.start, segments);
}
} // namespace Qrx::Tools
