#include "Ostrel/machine/TravelLimits.h"

#include "Ostrel/kinematics/Kinematics.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolTableSnapshot.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Ostrel
{
namespace
{

constexpr double kMinimumTravel = 0.001;
constexpr double kLimitTolerance = 0.01;
constexpr double kMinimumLength = 1e-9;
constexpr double kArcSampleStep = glm::radians(2.0);

/// The value of an axis at a fraction of a move.
struct Sample
{
    double fraction;
    double value;
};

/// The part of one move that is beyond the limits, in fractions of the move.
struct LimitExcursion
{
    double start;
    double end;
    Sample peak;
};

/// Judges the values of one axis, and merges its excursions into events.
class AxisWatch
{
public:
    AxisWatch(AxisLetterCode axis, const AxisLimitRecord& limits) : m_result{axis, limits, {}} {}

    AxisLetterCode Axis() const { return m_result.axis; }
    AxisLimitEvents TakeResult() { return std::move(m_result); }

    /// How far the value is beyond the nearer limit; negative within the travel.
    double Excess(double value) const { return std::max(m_result.limits.lower - value, value - m_result.limits.upper); }
    bool IsOut(double value) const { return Excess(value) > kLimitTolerance; }

    std::optional<LimitExcursion> CheckStraight(double from, double to) const
    {
        if (!IsOut(from) && !IsOut(to))
            return std::nullopt;

        const Sample peak = Excess(to) > Excess(from) ? Sample{1.0, to} : Sample{0.0, from};
        if (IsOut(from) && IsOut(to))
            return LimitExcursion{0.0, 1.0, peak};

        // The other end may lie within the tolerance, and the limit then just outside the move.
        const double limit = peak.value < m_result.limits.lower ? m_result.limits.lower : m_result.limits.upper;
        const double crossing = std::clamp((limit - from) / (to - from), 0.0, 1.0);
        return IsOut(from) ? LimitExcursion{0.0, crossing, peak} : LimitExcursion{crossing, 1.0, peak};
    }

    /// `samples` are evenly spaced from the start of the move to its end.
    std::optional<LimitExcursion> CheckSamples(std::span<const MachinePosition> samples) const
    {
        std::optional<LimitExcursion> excursion;
        for (size_t i = 0; i < samples.size(); ++i)
        {
            const Sample sample{static_cast<double>(i) / static_cast<double>(samples.size() - 1), samples[i][Axis()]};
            if (!IsOut(sample.value))
                continue;
            if (!excursion)
                excursion = {sample.fraction, sample.fraction, sample};
            excursion->end = sample.fraction;
            if (Excess(sample.value) > Excess(excursion->peak.value))
                excursion->peak = sample;
        }
        return excursion;
    }

    /// Takes the next move, which runs from `from` to `to` of the toolpath.
    void Add(const std::optional<LimitExcursion>& excursion, double from, double to)
    {
        if (!excursion)
        {
            m_open = false;
            return;
        }

        const auto position = [&](double fraction) { return std::lerp(from, to, fraction); };
        const LimitEvent piece{position(excursion->start), position(excursion->end), position(excursion->peak.fraction),
                               excursion->peak.value};
        if (m_open && excursion->start == 0.0)
            Extend(m_result.events.back(), piece);
        else
            m_result.events.push_back(piece);
        m_open = excursion->end == 1.0;
    }

private:
    void Extend(LimitEvent& event, const LimitEvent& piece) const
    {
        event.end = piece.end;
        if (Excess(piece.value) > Excess(event.value))
        {
            event.peak = piece.peak;
            event.value = piece.value;
        }
    }

    AxisLimitEvents m_result;
    bool m_open = false; ///< The last event runs up to the start of the next move.
};

/// A move with all that the check needs of it, so that the walk holds no lock.
struct Waypoint
{
    ToolpathMove move;
    glm::dvec3 auxiliary;
    double position; ///< Of its end, along the toolpath.
    uint32_t mounting;
    bool turning;
    bool changesTool;
};

/// A tool and how it is held.
struct Mounting
{
    int32_t toolNumber = 0;
    glm::dmat3 frame{1.0};

    bool operator==(const Mounting&) const = default;
};

struct Route
{
    std::vector<Waypoint> waypoints;
    std::vector<Mounting> mountings;
};

const ToolLimitRecord* FindTool(const ToolLimitTable& tools, uint64_t id)
{
    const auto found = tools.indexById.find(id);
    return found != tools.indexById.end() && found->second < tools.tools.size() ? &tools.tools[found->second] : nullptr;
}

Route CopyRoute(const ToolpathData& toolpath, const ToolLimitTable& tools)
{
    const auto lock = toolpath.Lock();
    Route route;
    if (!(toolpath.TotalDistance() >= kMinimumLength))
        return route;

    const bool hasAuxiliary = toolpath.auxiliaryTriples.size() == toolpath.moves.size();
    const ToolLimitRecord* tool = nullptr;
    int toolChange = toolpath.FindToolChange(0);
    route.waypoints.reserve(toolpath.moves.size());
    for (uint32_t i = 0; i < toolpath.moves.size(); ++i)
    {
        const int previousChange = std::exchange(toolChange, toolpath.FindToolChange(i));
        const bool changesTool = toolChange != previousChange;
        if (i == 0 || changesTool)
            if (const ToolLimitRecord* next = FindTool(tools, toolpath.GetToolIdAt(i)))
                tool = next; // An unknown tool leaves the previous one in place.

        // The orientation of a tool that has its own is part of its mount.
        Mounting mounting;
        if (tool)
            mounting = {static_cast<int32_t>(tool->toolNumber),
                        tool->orientation.valid ? glm::dmat3(1.0) : toolpath.GetToolOrientationAt(i)};
        if (route.mountings.empty() || mounting != route.mountings.back())
            route.mountings.push_back(mounting);

        const uint8_t frameFlags = toolpath.flags[i] & (MoveFlag::Turning | MoveFlag::Oriented);
        route.waypoints.push_back({toolpath.moves[i], hasAuxiliary ? toolpath.auxiliaryTriples[i] : glm::dvec3(0.0),
                                   toolpath.NormalizedDistanceAt(static_cast<int>(i)),
                                   static_cast<uint32_t>(route.mountings.size() - 1), frameFlags == MoveFlag::Turning,
                                   changesTool});
    }
    return route;
}

/// Follows a route with every axis that has limits.
class LimitWalk
{
public:
    LimitWalk(const Route& route, const Kinematics& kinematics, std::vector<AxisWatch>& watches)
        : m_route(route), m_kinematics(kinematics), m_watches(watches), m_values(ValuesAtEnd(route.waypoints.front()))
    {
    }

    void Step(const Waypoint& from, const Waypoint& to)
    {
        const MachinePosition start = std::exchange(m_values, ValuesAtEnd(to));
        // A move without length is checked too: rotary axes may turn beyond their travel on the spot. One that is
        // not checked and has no length neither continues an event nor ends one.
        const bool checked = !to.changesTool && (to.move.type == MoveType::Rapid || IsCutting(to.move.type));
        if (!checked && to.position == from.position)
            return;

        const std::optional<ArcParameters> arc = ComputeArcParameters(to.move, EndOf(from.move));
        std::vector<MachinePosition> samples;
        for (AxisWatch& watch : m_watches)
        {
            const double first = start[watch.Axis()], last = m_values[watch.Axis()];
            std::optional<LimitExcursion> excursion;
            if (checked && arc && MayLeaveTravel(watch, first, last, from, to, *arc))
            {
                if (samples.empty())
                    samples = SampleArc(from, to, *arc, start);
                excursion = watch.CheckSamples(samples);
            }
            else if (checked)
                excursion = watch.CheckStraight(first, last);
            watch.Add(excursion, from.position, to.position);
        }
    }

private:
    MachinePosition ValuesAt(const Waypoint& waypoint, const glm::dvec3& position, const glm::dvec3& auxiliary) const
    {
        const Mounting& mounting = m_route.mountings[waypoint.mounting];
        return m_kinematics.GetMachinePosition(
            {position, ToolAxisOf(waypoint.move), auxiliary, mounting.frame, mounting.toolNumber, waypoint.turning});
    }

    MachinePosition ValuesAtEnd(const Waypoint& waypoint) const
    {
        return ValuesAt(waypoint, EndOf(waypoint.move), waypoint.auxiliary);
    }

    /// False only when the arc cannot bulge far enough from its chord to reach a limit, which spares most arcs their
    /// sampling. The margin allows for skewed axes, which move farther than the tool does. An arc with both ends out
    /// is sampled as well: it may come back within travel between them, and only the stretch that is out is reported.
    static bool MayLeaveTravel(const AxisWatch& watch, double first, double last, const Waypoint& from,
                               const Waypoint& to, const ArcParameters& arc)
    {
        constexpr double kSkewMargin = 4.0;
        const double bulge = arc.radius * (1.0 - std::cos(0.5 * arc.sweep));
        const bool sameHold =
            ToolAxisOf(from.move) == ToolAxisOf(to.move) && from.mounting == to.mounting && from.turning == to.turning;
        return !sameHold || std::max(watch.Excess(first), watch.Excess(last)) + kSkewMargin * bulge > 0.0;
    }

    std::vector<MachinePosition> SampleArc(const Waypoint& from, const Waypoint& to, const ArcParameters& arc,
                                           const MachinePosition& start) const
    {
        const double pieces = ArcPieces(arc);
        std::vector<MachinePosition> samples{start};
        for (double piece = 1.0; piece < pieces; ++piece)
            samples.push_back(
                ValuesAt(to, arc.PointAt(piece / pieces), glm::mix(from.auxiliary, to.auxiliary, piece / pieces)));
        samples.push_back(m_values);
        return samples;
    }

    /// A piece for every two degrees, halved while a large arc could hide more than the tolerance between samples.
    static double ArcPieces(const ArcParameters& arc)
    {
        constexpr double kMaximumPieces = 4096.0;
        double pieces = std::max(1.0, std::round(std::abs(arc.sweep) / kArcSampleStep));
        while (pieces < kMaximumPieces && arc.radius * (1.0 - std::cos(0.5 * arc.sweep / pieces)) > kLimitTolerance)
            pieces *= 2.0;
        return pieces;
    }

    const Route& m_route;
    const Kinematics& m_kinematics;
    std::vector<AxisWatch>& m_watches;
    MachinePosition m_values; ///< At the end of the last move.
};

std::vector<AxisWatch> WatchLimitedAxes(const Kinematics& kinematics)
{
    const AxisLimitRecords limits = kinematics.AxisLimits();
    std::vector<AxisWatch> watches;
    for (size_t code = 0; code < limits.elements.size(); ++code)
        if (const AxisLimitRecord& travel = limits.elements[code]; travel.upper - travel.lower > kMinimumTravel)
            watches.emplace_back(static_cast<AxisLetterCode>(code), travel);
    return watches;
}

} // namespace

std::optional<std::vector<AxisLimitEvents>> ComputeLimitEvents(const ToolpathData& toolpath,
                                                               const Kinematics& kinematics,
                                                               const ToolLimitTable& tools,
                                                               const std::stop_token& abort)
{
    std::vector<AxisLimitEvents> result;
    std::vector<AxisWatch> watches = WatchLimitedAxes(kinematics);
    if (watches.empty() || tools.tools.empty())
        return result;
    const Route route = CopyRoute(toolpath, tools);
    if (route.waypoints.size() < 2)
        return result;

    LimitWalk walk(route, kinematics, watches);
    for (size_t i = 1; i < route.waypoints.size(); ++i)
    {
        if (abort.stop_requested())
            return std::nullopt;
        walk.Step(route.waypoints[i - 1], route.waypoints[i]);
    }

    for (AxisWatch& watch : watches)
        result.push_back(watch.TakeResult());
    return result;
}

} // namespace Ostrel
