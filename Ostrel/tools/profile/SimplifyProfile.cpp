/*
 * Thins a profile by putting one line or one arc in place of a run of neighbouring segments. A
 * stack holds the runs still to be judged: each is fitted, then either replaced or cut in two
 * where it strays most from the fit. The geometric helpers measure that deviation for each pairing
 * of line and arc. In a run the first entry gives just the starting point, so measuring begins at
 * the second.
 */
#include "Ostrel/tools/profile/SimplifyProfile.h"

#include "Ostrel/tools/profile/ProfileMath.h"

#include <algorithm>
#include <optional>

namespace Ostrel
{
namespace
{

/// A fitted arc opens by less than the angle of this cosine: 120 degrees.
constexpr float kWidestArcCosine = -0.5f;

using Run = std::span<const ProfileSegment>;

/// One segment in place of a run, and how well it fits.
struct Fit
{
    ProfileSegment replacement;
    double deviation = 0.0;
    size_t worstSegment = 1; ///< The first of those that deviate most.
};

/// The largest `distance` over an arc: at its ends, or in one of the directions where it can have a maximum.
template <typename Distance>
float FarthestOnArc(const ProfileArc& arc, std::initializer_list<glm::vec2> directions, Distance distance)
{
    float farthest = std::max(distance(arc.start), distance(arc.end));
    for (const glm::vec2 direction : directions)
    {
        const glm::vec2 point = arc.PointTowards(direction);
        if (arc.Covers(point))
            farthest = std::max(farthest, distance(point));
    }
    return farthest;
}

// The distance can peak where the arc bulges squarely away from the chord or, beyond a chord end,
// across the centre from that end. Hence the four directions.
float ArcToChordDeviation(const ProfileArc& arc, glm::vec2 from, glm::vec2 to)
{
    const glm::vec2 normal = LeftOf(to - from);
    return FarthestOnArc(arc, {normal, -normal, arc.centre - from, arc.centre - to},
                         [&](glm::vec2 point) { return Qrx::PointSegmentDistance2D(point, from, to); });
}

float PointToArcDistance(glm::vec2 point, const ProfileArc& arc)
{
    const float toEnds = std::min(glm::distance(point, arc.start), glm::distance(point, arc.end));
    // From the centre itself this point is not finite. `Covers` then refuses it, and the distance
    // to the ends, which equals the radius, stands.
    const glm::vec2 nearest = arc.PointTowards(point - arc.centre);
    return arc.Covers(nearest) ? std::min(toEnds, glm::distance(point, nearest)) : toEnds;
}

float LineToArcDeviation(glm::vec2 start, glm::vec2 end, const ProfileArc& fitted)
{
    const float atEnds = std::max(PointToArcDistance(start, fitted), PointToArcDistance(end, fitted));
    const glm::vec2 line = end - start;
    // Where the line comes closest to the centre, as a fraction of its length. A line of no length
    // gives NaN, fails both comparisons and leaves the ends to decide.
    const float foot = glm::dot(fitted.centre - start, line) / glm::dot(line, line);
    return foot > 0.0f && foot < 1.0f ? std::max(atEnds, PointToArcDistance(start + foot * line, fitted)) : atEnds;
}

float ArcToArcDeviation(const ProfileArc& arc, const ProfileArc& fitted)
{
    const glm::vec2 apart = arc.centre - fitted.centre;
    return FarthestOnArc(arc, {apart, -apart, arc.centre - fitted.start, arc.centre - fitted.end},
                         [&](glm::vec2 point) { return PointToArcDistance(point, fitted); });
}

template <typename LineDeviation, typename ArcDeviation>
Fit MeasureFit(Run run, const ProfileSegment& replacement, LineDeviation ofLine, ArcDeviation ofArc)
{
    Fit fit{replacement};
    for (size_t i = 1; i < run.size(); ++i)
    {
        const double deviation = IsArc(run[i]) ? ofArc(ArcAt(run, i)) : ofLine(EndPoint(run[i - 1]), EndPoint(run[i]));
        if (deviation > fit.deviation)
            fit = {replacement, deviation, i};
    }
    return fit;
}

Fit FitChord(Run run)
{
    const glm::vec2 from = EndPoint(run.front());
    const glm::vec2 to = EndPoint(run.back());
    const auto ofLine = [&](glm::vec2 start, glm::vec2 end)
    { return std::max(Qrx::PointSegmentDistance2D(start, from, to), Qrx::PointSegmentDistance2D(end, from, to)); };
    return MeasureFit(run, LineTo(to), ofLine,
                      [&](const ProfileArc& arc) { return ArcToChordDeviation(arc, from, to); });
}

/// The arc through the run's first, middle and last points; none when they are collinear or it opens too wide.
std::optional<Fit> FitProfileArc(Run run)
{
    const glm::dvec2 first = EndPoint(run.front());
    const glm::dvec2 toMiddle = glm::dvec2(EndPoint(run[run.size() / 2])) - first;
    const glm::dvec2 toLast = glm::dvec2(EndPoint(run.back())) - first;
    // The circumcentre relative to `first`. For (0, 0), (1, 1) and (2, 0) the numerator is (-4, 0)
    // and the denominator -4, so the centre is (1, 0).
    const glm::dvec2 toCentre = LeftOf(toMiddle * glm::dot(toLast, toLast) - toLast * glm::dot(toMiddle, toMiddle)) /
                                (2.0 * Cross2D(toMiddle, toLast));

    const ProfileArc fitted{first, EndPoint(run.back()), first + toCentre};
    const float cosine =
        glm::dot(glm::normalize(fitted.start - fitted.centre), glm::normalize(fitted.end - fitted.centre));
    // Negated so that the NaN that collinear points lead to is refused as well. The half circle
    // through the three points above has cosine -1 and is refused too.
    if (!(cosine > kWidestArcCosine))
        return std::nullopt;

    return MeasureFit(
        run, ArcTo(fitted.end, fitted.centre),
        [&](glm::vec2 start, glm::vec2 end) { return LineToArcDeviation(start, end, fitted); },
        [&](const ProfileArc& arc) { return ArcToArcDeviation(arc, fitted); });
}

Fit FindBestFit(Run run, bool fitArcs)
{
    const Fit chord = FitChord(run);
    const std::optional<Fit> arc = fitArcs ? FitProfileArc(run) : std::nullopt;
    // Against a chord deviation of 0.03 an arc with 0.015 wins and one with 0.02 loses. The
    // winner's worst segment also decides where the run is split.
    return arc && 2.0 * arc->deviation <= chord.deviation ? *arc : chord;
}

// One line for such a run would lie along the axis and lose the outline between its ends, however
// small that is.
bool RunsFromAxisToAxis(Run run)
{
    return std::abs(run.front().x) <= kProfileEpsilon && std::abs(run.back().x) <= kProfileEpsilon;
}

} // namespace

Profile SimplifyProfileSegments(const Profile& profile, double tolerance, bool fitArcs)
{
    if (profile.size() < 3)
        return profile;

    Profile result = {profile.front()};
    std::vector<Run> pending = {profile}; // The last one is next.
    while (!pending.empty())
    {
        const Run run = pending.back();
        pending.pop_back();
        if (run.size() == 2)
        {
            result.push_back(run.back());
            continue;
        }

        const Fit fit = FindBestFit(run, fitArcs);
        if (fit.deviation <= tolerance && !RunsFromAxisToAxis(run))
        {
            result.push_back(fit.replacement);
            continue;
        }
        // Both parts share the split point and need two points each. With five points and worst
        // segment 4 the split is 3, giving points 0 to 3 and 3 to 4.
        const size_t split = std::min(fit.worstSegment, run.size() - 2);
        // The later part goes on the stack first, so the earlier one is handled next and `result`
        // grows in profile order.
        pending.push_back(run.subspan(split));
        pending.push_back(run.first(split + 1));
    }
    return result;
}

} // namespace Ostrel
