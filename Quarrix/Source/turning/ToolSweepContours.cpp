#include "Quarrix/Source/turning/ToolSweepContours.h"

#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/math/ArcTessellation.h"

#include <algorithm>
#include <numbers>
#include <optional>

namespace Qrx
{
namespace
{

using Clipping::PathD;
using Clipping::PathsD;
using QRX_API::Toolpath::LinearElement;

constexpr float kFullTurn = 6.283f;
constexpr float kArcStep = 0.08726646f; // 5 degrees
constexpr double kGrazingDepth = 0.0001;

void AppendInnerArcPoints(Polygon2D& outline, const glm::vec2& end, const glm::vec2& centre)
{
    const glm::vec2 from = outline.back() - centre;
    const glm::vec2 to = end - centre;
    const float start = std::atan2(from.y, from.x);
    float sweep = std::atan2(to.y, to.x) - start;
    if (sweep < 0.0f)
        sweep += kFullTurn;
    if (sweep > std::numbers::pi_v<float> + 0.001f) // A half circle stays counter-clockwise, also when it is rounded.
        sweep -= kFullTurn;

    // Angles are taken from the x axis, as atan2 gives them. The outline must stay convex: the last two chords are
    // one, inside the arc.
    const int steps = static_cast<int>(std::abs(sweep) / kArcStep);
    AppendArcPoints(outline, centre, glm::vec2(glm::length(from), 0.0f), static_cast<uint32_t>(std::max(steps - 2, 0)),
                    [&](uint32_t j) { return start + static_cast<float>(j) * sweep / static_cast<float>(steps); });
}

/// The outline in the profile plane, counter-clockwise: its y along the tool's direction, and its x turned a quarter
/// from that, towards +v for a tool along +z, or the other way when the element's side factor is -1.
PathD OrientToolOutline(const Polygon2D& outline, const glm::vec4& orientation)
{
    const glm::dvec2 direction(orientation.z, orientation.x);
    const glm::dvec2 y = direction == glm::dvec2(0.0) ? glm::dvec2(1.0, 0.0) : glm::normalize(direction);
    const glm::dvec2 x = static_cast<double>(orientation.w) * glm::dvec2(-y.y, y.x);

    PathD oriented;
    for (const glm::dvec2 point : outline)
        oriented.push_back(point.x * x + point.y * y);
    if (Clipping::Area(oriented) < 0.0)
        std::ranges::reverse(oriented);
    return oriented;
}

PathD PlacedAt(PathD outline, const glm::dvec2& position)
{
    for (glm::dvec2& point : outline)
        point += position;
    return outline;
}

/// The sweep of an outline whose edges that lead the way are all in one run, as a convex one's are: the trailing side
/// at the start, and the leading side at the end. Nothing for any other outline.
std::optional<PathD> SweepAsOneContour(const PathD& outline, const glm::dvec2& from, const glm::dvec2& to)
{
    const std::size_t count = outline.size();
    const auto leads = [&](std::size_t edge)
    { return Cross2D(to - from, outline[(edge + 1) % count] - outline[edge % count]) > 0.0; };

    PathD contour;
    for (std::size_t k = 0; k < count; ++k)
    {
        const bool ledBefore = leads(k + count - 1);
        contour.push_back(outline[k] + (ledBefore ? to : from));
        if (leads(k) != ledBefore)
            contour.push_back(outline[k] + (ledBefore ? from : to));
    }
    return contour.size() <= count + 2 ? std::optional(contour) : std::nullopt;
}

/// Everything that the outline covers on its way.
PathsD SweepToolOutline(const PathD& outline, const glm::dvec2& from, const glm::dvec2& to)
{
    if (const auto contour = SweepAsOneContour(outline, from, to))
        return {*contour};

    PathsD pieces{PlacedAt(outline, from)};
    for (std::size_t k = 0; k < outline.size(); ++k)
    {
        const glm::dvec2& a = outline[k];
        const glm::dvec2& b = outline[(k + 1) % outline.size()];
        if (Cross2D(to - from, b - a) > 0.0)
            pieces.push_back({a + from, a + to, b + to, b + from});
    }

    // What a hook encloses on its way would fall out with the chips.
    PathsD swept = Clipping::Union(pieces, kProfilePrecision);
    std::erase_if(swept, [](const PathD& path) { return Clipping::Area(path) < 0.0; });
    return swept;
}

void AddWithMirrorImage(std::vector<SweepContour>& contours, uint32_t element, PathD path)
{
    if (std::ranges::any_of(path, [](const glm::dvec2& point) { return point.y > 0.0; }))
        contours.push_back({element, path});
    if (std::ranges::none_of(path, [](const glm::dvec2& point) { return point.y < 0.0; }))
        return;

    for (glm::dvec2& point : path)
        point.y = -point.y;
    std::ranges::reverse(path);
    contours.push_back({element, std::move(path)});
}

bool IsOfKinds(const LinearElement& element, uint32_t kinds)
{
    return (kinds >> static_cast<uint32_t>(element.Kind())) & 1;
}

void AddSweep(std::vector<SweepContour>& contours, const TurningJob& job, const PolygonSet& section, float axisX,
              uint32_t index)
{
    const LinearElement& element = job.elements[index];
    if (!IsOfKinds(element, job.cuttingKinds))
        return;

    const auto inPlane = [&](const glm::dvec3& position) { return glm::dvec2(position.z, position.x - axisX); };
    const glm::dvec2 from = inPlane(job.elements[index > 0 ? index - 1 : 0].position);
    const glm::dvec2 end = inPlane(element.position);
    const glm::dvec2 to = index == job.element ? glm::mix(from, end, static_cast<double>(job.fraction)) : end;

    for (const Polygon2D& outline : section)
    {
        PathsD swept = SweepToolOutline(OrientToolOutline(outline, element.orientation), from, to);
        if (IsOfKinds(element, job.collisionKinds))
            swept = Clipping::InflatePaths(swept, -kGrazingDepth, kProfilePrecision);
        for (PathD& path : swept)
            AddWithMirrorImage(contours, index, std::move(path));
    }
}

} // namespace

Polygon2D MakeToolOutline(const glm::vec2& start, std::span<const glm::vec4> segments)
{
    if (segments.empty())
        return {};

    Polygon2D outline{start};
    for (const glm::vec4& segment : segments)
    {
        if (!std::isnan(segment.z))
            AppendInnerArcPoints(outline, glm::vec2(segment), {segment.z, segment.w});
        outline.emplace_back(segment);
    }
    return RemoveDuplicatePoints(outline, 0.0f);
}

PolygonSet MakeTurningSection(Polygon2D outline, bool revolved)
{
    if (outline.empty())
        return {};
    PolygonSet section{outline};
    if (!revolved || std::ranges::any_of(outline, [](const glm::vec2& point) { return point.x < 0.0f; }))
        return section;

    for (glm::vec2& point : outline)
        point.x = -point.x;
    std::ranges::reverse(outline);
    section.push_back(std::move(outline));
    return section;
}

std::vector<SweepContour> GetToolsweepCountours(const TurningJob& job, float axisX, uint32_t firstElement)
{
    const ScopedGpuTimer timer("GetToolsweepCountours");
    const std::size_t reached = std::min(job.elements.size(), std::size_t{job.element} + 1);

    std::vector<SweepContour> contours;
    for (std::size_t k = 0; k < job.links.size(); ++k)
    {
        const Tools::ToolLink& link = job.links[k];
        if (!link.turning || link.toolIndex >= job.toolSections.size() || job.toolSections[link.toolIndex].empty())
            continue;

        const std::size_t end =
            k + 1 < job.links.size() ? std::min<std::size_t>(job.links[k + 1].firstElement, reached) : reached;
        for (uint32_t index = std::max(link.firstElement, firstElement); index < end; ++index)
            AddSweep(contours, job, job.toolSections[link.toolIndex], axisX, index);
    }
    return contours;
}

} // namespace Qrx
