#include "Ostrel/tools/profile/ProfileMath.h"
#include "Quarrix/Source/math/ArcTessellation.h"
#include "Quarrix/Source/math/PolygonClipping.h"

#include <algorithm>
#include <map>

namespace Ostrel
{
namespace
{

using Qrx::Clipping::PathD;
using Qrx::Clipping::PathsD;

constexpr float kSmallestDilation = 1e-9f;

/// The line that an envelope is closed against.
struct BaseLine
{
    glm::vec2 direction;
    float offset;

    double Along(glm::dvec2 point) const { return glm::dot(glm::dvec2(direction), point); }
    float Beside(glm::vec2 point) const { return Cross2D(direction, point) - offset; }
    glm::vec2 Project(glm::vec2 point) const { return point - Beside(point) * LeftOf(direction); }

    /// Adds the ends' projections, where they lie off the line.
    void Close(Profile& profile) const
    {
        if (const glm::vec2 first = EndPoint(profile.front()); std::abs(Beside(first)) > kProfileEpsilon)
            profile.insert(profile.begin(), LineTo(Project(first)));
        if (const glm::vec2 last = EndPoint(profile.back()); std::abs(Beside(last)) > kProfileEpsilon)
            profile.push_back(LineTo(Project(last)));
    }
};

/// The first of the lowest points along a line, and the last of the highest.
struct Extremes
{
    size_t lowest = 0;
    size_t highest = 0;
};

template <typename Point>
Extremes FindExtremes(const std::vector<Point>& points, const BaseLine& line)
{
    Extremes extremes;
    for (size_t i = 1; i < points.size(); ++i)
    {
        const double height = line.Along(points[i]) + kProfileEpsilon;
        if (height < line.Along(points[extremes.lowest]))
            extremes.lowest = i;
        if (height > line.Along(points[extremes.highest]))
            extremes.highest = i;
    }
    return extremes;
}

/// Recognises the chords of a profile's arcs after they have been through the clipper, which keeps only coordinates.
class ArcChords
{
public:
    void Add(glm::dvec2 from, glm::dvec2 to, const ProfileSegment& arc)
    {
        m_arcs[OnGrid(from, to)] = &arc;
        m_arcs[OnGrid(to, from)] = &arc;
    }

    /// The arc that this is a whole chord of, or null.
    const ProfileSegment* Find(glm::dvec2 from, glm::dvec2 to) const
    {
        const auto found = m_arcs.find(OnGrid(from, to));
        return found == m_arcs.end() ? nullptr : found->second;
    }

private:
    using GridPoint = std::pair<int64_t, int64_t>;
    using GridChord = std::pair<GridPoint, GridPoint>;

    static GridChord OnGrid(glm::dvec2 from, glm::dvec2 to)
    {
        return {Qrx::Clipping::PointKey(from, kProfilePrecision), Qrx::Clipping::PointKey(to, kProfilePrecision)};
    }

    std::map<GridChord, const ProfileSegment*> m_arcs;
};

/// Cuts the profile wherever it turns back along the line; arcs become chords.
PathsD SplitIntoMonotoneRuns(const Profile& profile, const BaseLine& line, ArcChords& chords)
{
    PathsD runs = {{EndPoint(profile.front())}};
    double lastRise = 0.0;
    for (size_t i = 1; i < profile.size(); ++i)
    {
        const ProfileArc arc = ArcAt(profile, i);
        if (const double rise = line.Along(arc.end) - line.Along(arc.start); std::abs(rise) > kProfileEpsilon)
        {
            if (rise * lastRise < 0.0)
                runs.push_back({arc.start});
            lastRise = rise;
        }

        PathD& run = runs.back();
        if (!IsArc(profile[i]))
        {
            run.push_back(arc.end);
            continue;
        }
        for (const glm::vec2 point : Qrx::TessellateArc2D(arc.start, arc.end, arc.centre, kCoarseArcStep))
        {
            chords.Add(run.back(), point, profile[i]);
            run.push_back(point);
        }
    }
    return runs;
}

/// Makes a run the counter-clockwise outline of the region between it and the line.
void FillTowards(const BaseLine& line, PathD& run)
{
    run.push_back(line.Project(run.back()));
    run.push_back(line.Project(run.front()));

    // The union may fail to join regions that only share an edge when that edge comes in pieces or doubles back.
    run = Qrx::Clipping::TrimCollinear(run, kProfilePrecision);
    if (Qrx::Clipping::Area(run) < 0.0)
        std::ranges::reverse(run);
}

/// The outer side of a counter-clockwise polygon as a profile from the line to the line, with its arcs restored.
Profile WalkOuterSide(const PathD& polygon, const BaseLine& line, const ArcChords& chords)
{
    const Extremes extremes = FindExtremes(polygon, line);
    Profile profile = {LineTo(polygon[extremes.lowest])};
    const ProfileSegment* previousArc = nullptr;
    for (size_t i = extremes.lowest; i != extremes.highest; i = (i + 1) % polygon.size())
    {
        const glm::dvec2 end = polygon[(i + 1) % polygon.size()];
        const ProfileSegment* arc = chords.Find(polygon[i], end);
        if (arc && arc == previousArc)
            profile.pop_back();
        profile.push_back(arc ? ArcTo(end, ArcCentre(*arc)) : LineTo(end));
        previousArc = arc;
    }
    line.Close(profile);
    return profile;
}

} // namespace

void ToolSection::BuildEnvelope(glm::vec2 direction, float baseOffset)
{
    if (segments.empty())
        return;

    const BaseLine line{direction, baseOffset};
    ArcChords chords;
    PathsD runs = SplitIntoMonotoneRuns(segments, line, chords);
    if (runs.size() < 2)
        return;

    for (PathD& run : runs)
        FillTowards(line, run);
    const PathsD envelope = Qrx::Clipping::Union(runs, kProfilePrecision);
    if (envelope.size() == 1)
        segments = WalkOuterSide(envelope.front(), line, chords);
}

void ToolSection::TrimToAxialExtent()
{
    if (segments.empty())
        return;

    const glm::vec2 first = EndPoint(segments.front());
    const glm::dvec2 chord = glm::dvec2(EndPoint(segments.back())) - glm::dvec2(first);
    const glm::vec2 direction = glm::length(chord) > kProfileEpsilon ? glm::normalize(chord) : glm::dvec2(0.0, 1.0);
    const BaseLine line{direction, Cross2D(direction, first)};

    const auto [lowest, highest] = FindExtremes(GetPositions(), line);
    if (lowest == 0 && highest + 1 == segments.size())
        return;

    // A profile that visits its top before its bottom has no stretch to keep; its envelope still makes sense.
    if (lowest < highest)
    {
        segments = Profile(segments.begin() + lowest, segments.begin() + highest + 1);
        segments.front() = LineTo(EndPoint(segments.front()));
        line.Close(segments);
    }
    BuildEnvelope(line.direction, line.offset);
}

void ToolSection::DilateAlongAxis(float distance)
{
    if (segments.empty() || distance <= kSmallestDilation)
        return;
    TessellateArcs();

    // Segments that lead away from the axis face down and move down; all others move up.
    const glm::vec2 up(0.0f, distance);
    PathD outline = {EndPoint(segments.front()) - up};
    for (size_t i = 1; i < segments.size(); ++i)
    {
        const glm::vec2 shift = segments[i].x > segments[i - 1].x ? -up : up;
        outline.push_back(EndPoint(segments[i - 1]) + shift);
        outline.push_back(EndPoint(segments[i]) + shift);
    }

    const PathsD region = Qrx::Clipping::Union({outline}, kProfilePrecision);
    if (region.size() == 1)
        segments = WalkOuterSide(region.front(), BaseLine{{0.0f, 1.0f}, 0.0f}, ArcChords{});
}

} // namespace Ostrel
