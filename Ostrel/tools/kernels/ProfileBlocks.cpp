// Packing a tool part's profile into the uniform blocks of its kernels.

#include "Ostrel/tools/GPUTool.h"
#include "Ostrel/tools/profile/ProfileMath.h"

#include <algorithm>
#include <limits>

namespace Ostrel
{
namespace
{

using Entry = GPUTool::ProfileEntry;

// A last segment counts as level when it rises by less than this fraction of its reach, so by less
// than 0.03 at a reach of 100.
constexpr double kLevelTopSlope = 0.0003;
constexpr float kClosingGap = 0.01f; // Of the outline's size: a wider gap is a missing edge, not a slip.

// Each entry runs from the end of the one before it, and the first from `start`, which is not an
// entry itself.
struct Chain
{
    glm::vec2 start{0.0f};
    std::vector<Entry> entries;
};

Entry LineEntry(glm::vec2 end)
{
    return {end, glm::vec2(Entry::kNoCentre)};
}

Entry MakeEntry(const ProfileSegment& segment)
{
    return IsArc(segment) ? Entry{EndPoint(segment), ArcCentre(segment)} : LineEntry(EndPoint(segment));
}

// The diagonal of the box around the end points; arcs that bulge beyond them are not counted.
float SizeOf(const Profile& profile)
{
    AABB box;
    for (const ProfileSegment& segment : profile)
        box.Extend({EndPoint(segment), 0.0f});
    return box.DiagonalLength();
}

/// A revolved profile from where it first rises along the axis, without a level last segment.
Chain SideOf(const Profile& profile, glm::vec2 axis)
{
    Chain side;
    for (size_t i = 1; i < profile.size(); ++i)
    {
        const glm::vec2 from = EndPoint(profile[i - 1]);
        const double height = glm::dot(axis, EndPoint(profile[i]));
        const double rise = height - glm::dot(axis, from);
        // The larger of the distance from the axis, which passes through the origin, and the
        // height.
        const double reach = std::max<double>(std::abs(Cross2D(axis, from)), height);
        // Only the last segment is dropped for being level. The mirror image draws its own line
        // across the axis there, so keeping a top from (5, 100) to (0, 100) would split that line.
        if (i + 1 == profile.size() && std::abs(rise) < kLevelTopSlope * reach)
            break;

        // Level and falling segments are skipped only until the first rise. With the axis along y,
        // the points (0, 0), (5, 0), (5, 30) give a side that starts at (5, 0) and has one entry.
        if (side.entries.empty() && rise <= 0.0)
            continue;
        if (side.entries.empty())
            side.start = from;
        side.entries.push_back(MakeEntry(profile[i]));
    }
    return side;
}

Chain LoopOf(const Profile& profile)
{
    Chain loop;
    // A single point has no edge, and `back()` below needs at least one entry.
    if (profile.size() < 2)
        return loop;

    loop.start = EndPoint(profile.front());
    std::transform(profile.begin() + 1, profile.end(), std::back_inserter(loop.entries), MakeEntry);
    // A small gap is closed by moving the last end onto the start, a wide one by an extra line.
    // For an outline of size 50, a gap of 0.4 is snapped and one of 0.6 gets the line.
    if (glm::distance(loop.entries.back().end, loop.start) <= kClosingGap * SizeOf(profile))
        loop.entries.back().end = loop.start;
    else
        loop.entries.push_back(LineEntry(loop.start));
    return loop;
}

/// Goes across the axis, down the side's mirror image, and back to the start.
void AppendMirrorImage(Chain& side, glm::vec2 axis)
{
    // `axis` must be a unit vector, or the reflection would scale the points.
    const glm::vec2 normal = LeftOf(axis);
    const auto reflect = [&](glm::vec2 point) { return point - 2.0f * glm::dot(point, normal) * normal; };

    // Taken before the list grows, so that the loop below walks only the original side.
    const size_t count = side.entries.size();
    side.entries.push_back(LineEntry(reflect(count > 0 ? side.entries.back().end : side.start)));
    for (size_t i = count; i-- > 0;)
    {
        // A copy, because `push_back` may move the entries.
        const Entry entry = side.entries[i];
        // Walked backwards, a segment ends where it used to begin, which is the end of the entry
        // before it.
        const glm::vec2 end = reflect(i > 0 ? side.entries[i - 1].end : side.start);
        side.entries.push_back(entry.IsArc() ? Entry{end, reflect(entry.centre)} : LineEntry(end));
    }
    side.entries.push_back(LineEntry(side.start));
}

/// Drops the edge of a convex chain whose neighbours, drawn on until they meet, add the least area.
void DropCheapestEdge(std::vector<glm::vec2>& corners)
{
    float leastArea = std::numeric_limits<float>::infinity();
    size_t cheapest = 1;
    glm::vec2 meeting = corners[1];
    for (size_t i = 1; i + 2 < corners.size(); ++i)
    {
        const glm::vec2 before = corners[i] - corners[i - 1];
        const glm::vec2 edge = corners[i + 1] - corners[i];
        const glm::vec2 after = corners[i + 2] - corners[i + 1];
        const float turn = Cross2D(before, after);
        // The factor stretches `before` until it meets the line of `after`. For the corners (0,
        // 0), (1, 0), (2, 1), (2, 2) it is 1, and the lines meet at (2, 0). The condition also
        // keeps parallel neighbours from dividing by zero.
        const glm::vec2 extension = turn > 0.0f ? before * (Cross2D(edge, after) / turn) : glm::vec2(0.0f);
        // This is twice the area of the added triangle, which serves equally well for comparing.
        if (const float area = std::abs(Cross2D(extension, edge)); area < leastArea)
        {
            leastArea = area;
            cheapest = i;
            meeting = corners[i] + extension;
        }
    }
    // The meeting point replaces both ends of the edge, so each call removes one corner.
    corners[cheapest] = meeting;
    corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(cheapest) + 1);
}

} // namespace

GPUTool::ToolDataUBO GPUTool::MakeToolDataUBO(const ToolSection& section, bool mirror, glm::vec2 axis)
{
    // Mirroring turns n entries into 2n + 2, counting the lines across the top and the bottom. A
    // capacity of 64, for example, would leave room for a side of 31.
    const size_t room = mirror ? ToolDataUBO::kCapacity / 2 - 1 : ToolDataUBO::kCapacity;

    // A profile is held as it is or not at all: a simplified one would be another tool.
    Chain chain = mirror ? SideOf(section.segments, axis) : LoopOf(section.segments);
    if (chain.entries.size() > room)
        return {};

    ToolDataUBO block;
    // Counted before the mirror image is added; without mirroring both counts are the same.
    block.sideCount = static_cast<std::uint32_t>(chain.entries.size());
    if (mirror)
        AppendMirrorImage(chain, axis);
    block.pointCount = static_cast<std::uint32_t>(chain.entries.size());
    block.start = chain.start;
    std::ranges::copy(chain.entries, block.entries.begin());
    return block;
}

GPUTool::ConvexToolDataUBO GPUTool::MakeConvexToolDataUBO(const ToolSection& hull, glm::vec2 axis)
{
    const Chain side = SideOf(hull.segments, axis);
    std::vector<glm::vec2> corners{side.start};
    // Only points that rise above the last one kept become corners, and arcs count by their end
    // points alone.
    for (const Entry& entry : side.entries)
        if (glm::dot(axis, entry.end - corners.back()) > 0.0f)
            corners.push_back(entry.end);
    // The start is a corner but takes no entry, hence the one extra.
    while (corners.size() > ConvexToolDataUBO::kCapacity + 1)
        DropCheapestEdge(corners);

    ConvexToolDataUBO block;
    // `corners` holds at least the start, so an empty side gives 0 and the subtraction cannot
    // wrap.
    block.pointCount = static_cast<std::uint32_t>(corners.size() - 1);
    block.start = side.start;
    std::transform(corners.begin() + 1, corners.end(), block.entries.begin(), LineEntry);
    return block;
}

} // namespace Ostrel
