/*
 * Finds the first event at which the playback has to stop on its way between two positions, which
 * are shares of the toolpath's time. Find runs the searches that the conditions ask for, and
 * NearestStop keeps the result that is met first in the playing direction. Each stop holds its
 * time and a function that shows it in the UI. Optional stops, tool changes and operation changes
 * are found both ways, the others only forwards. Cutting moves and contacts are searched from
 * starting points that Find keeps from call to call.
 */
#include "Ostrel/render/PlaybackStops.h"

#include "Ostrel/host/UiLabelTable.h"
#include "Ostrel/machine/LimitEventChecker.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/Format.h"
#include "Ostrel/ui/UIManager.h"

#include <algorithm>
#include <span>

namespace Ostrel
{
namespace
{

using Scene = PlaybackStops::Scene;
using Stop = PlaybackStops::Stop;

/// A position that stands on an event has passed it, whatever rounding the slider has done to it.
constexpr double kPassed = 1e-12;

// Backwards when the end lies before the start; a stretch of no length counts as forwards.
struct Stretch
{
    double from;
    double to;

    bool IsForwards() const { return to >= from; }
};

/// The first of the events, which are in the order of their times, that the stretch reaches; null for none.
template <class Event, class TimeOf>
const Event* FirstReached(std::span<const Event> events, const Stretch& stretch, TimeOf timeOf)
{
    // The start is left out and the end is included. With events at 0.2, 0.5 and 0.8, going from
    // 0.2 to 0.5 reaches 0.5, and going from 0.5 back to 0.2 reaches 0.2.
    if (stretch.IsForwards())
    {
        const auto next = std::ranges::upper_bound(events, stretch.from + kPassed, {}, timeOf);
        return next != events.end() && timeOf(*next) <= stretch.to ? &*next : nullptr;
    }
    const auto passed = std::ranges::lower_bound(events, stretch.from - kPassed, {}, timeOf);
    return passed != events.begin() && timeOf(passed[-1]) >= stretch.to ? &passed[-1] : nullptr;
}

double TimeOfMove(const ToolpathData& toolpath, std::uint32_t move)
{
    // Limited to the move count, not to the last index, so the end of the last move can be asked
    // for too.
    return toolpath.NormalizedTimeAt(static_cast<int>(std::min<std::uint32_t>(move, toolpath.MoveCount())));
}

double TimeOfDistance(const ToolpathData& toolpath, double distance)
{
    // A toolpath that takes no time puts every distance at 0.
    return toolpath.TotalTime() > 0.0 ? toolpath.TimeAtDistance(distance) / toolpath.TotalTime() : 0.0;
}

std::optional<Stop> FindOperationChange(const Scene& scene, const Stretch& stretch)
{
    const std::span<const OperationRecord> operations = scene.toolpath.operations;
    const auto timeOf = [&](const OperationRecord& operation) { return TimeOfMove(scene.toolpath, operation.endMove); };
    const OperationRecord* ended = FirstReached(operations, stretch, timeOf);
    // An operation that ends with the toolpath is followed by no other: of 100 moves, an end at
    // 100 gives no stop.
    if (!ended || ended->endMove >= scene.toolpath.moves.size())
        return std::nullopt;

    std::uint32_t from = ended->number;
    // The found record lies in the span itself, so the next element is the next operation; the
    // last one has none to read, and 0 takes its place.
    std::uint32_t to = ended == &operations.back() ? 0 : ended[1].number;
    // Played backwards, the same boundary leads from the later operation to the earlier one.
    if (!stretch.IsForwards())
        std::swap(from, to);
    const double time = timeOf(*ended);
    // Captured by value, because the function is called after this one has returned.
    return Stop{time, [=](UI::UIManager& ui) { ui.ShowOperationChangeStop(time, from, to); }};
}

std::u16string ToolName(const ToolTable& tools, const ToolChangeRecord& change)
{
    const ToolAssembly* tool = tools.FindTool(change.toolId);
    return tool ? UI::FormatInteger(tool->Record().toolNumber) : u"None";
}

std::optional<Stop> FindToolChange(const Scene& scene, const Stretch& stretch)
{
    const std::span<const ToolChangeRecord> changes = scene.toolpath.toolChanges;
    if (changes.empty())
        return std::nullopt;

    // The first record only loads the first tool.
    const auto timeOf = [&](const ToolChangeRecord& change) { return TimeOfMove(scene.toolpath, change.firstMove); };
    // Leaving out the first record also guarantees that the found one has a predecessor, which
    // names the tool before the change.
    const ToolChangeRecord* change = FirstReached(changes.subspan(1), stretch, timeOf);
    if (!change)
        return std::nullopt;

    std::u16string from = ToolName(scene.tools, change[-1]);
    std::u16string to = ToolName(scene.tools, *change);
    if (!stretch.IsForwards())
        std::swap(from, to);
    const double time = timeOf(*change);
    return Stop{time, [=](UI::UIManager& ui) { ui.ShowToolChangeStop(time, from, to); }};
}

// The moves must be in ascending order, as FirstReached searches them by bisection.
std::optional<double> FindMove(const Scene& scene, std::span<const std::uint32_t> moves, const Stretch& stretch)
{
    const auto timeOf = [&](std::uint32_t move) { return TimeOfMove(scene.toolpath, move); };
    const std::uint32_t* move = FirstReached(moves, stretch, timeOf);
    return move ? std::optional(timeOf(*move)) : std::nullopt;
}

std::optional<Stop> FindOptionalStop(const Scene& scene, const Stretch& stretch)
{
    const std::optional<double> time = FindMove(scene, scene.toolpath.markers, stretch);
    if (!time)
        return std::nullopt;
    return Stop{*time, [=](UI::UIManager& ui) { ui.ShowOptionalStop(*time); }};
}

std::optional<Stop> FindLimit(const Scene& scene, const Stretch& stretch)
{
    // This search works on distances, so both ends of the stretch are converted; the small
    // addition keeps a limit at the start from being found again.
    const auto event = scene.checker.FindNextLimitEvent(scene.toolpath.DistanceAtTime(stretch.from) + kPassed);
    // The search itself has no end, so an event beyond the stretch is dropped here.
    if (!event || event->position > scene.toolpath.DistanceAtTime(stretch.to))
        return std::nullopt;
    const double time = TimeOfDistance(scene.toolpath, event->position);
    return Stop{time, [=](UI::UIManager& ui) { ui.ShowLimitStop(time, AxisLetter(event->axis)); }};
}

Stop CollisionStop(double time, const std::u16string& first, const std::u16string& second)
{
    return {time, [=](UI::UIManager& ui) { ui.ShowCollisionStop(time, first, second); }};
}

std::optional<Stop> FindPairCollision(const Scene& scene, const Stretch& stretch)
{
    const NextCollision next = scene.checker.FindNextCollision(scene.toolpath.DistanceAtTime(stretch.from) + kPassed,
                                                               scene.toolpath.DistanceAtTime(stretch.to));
    if (!next.found)
        return std::nullopt;
    return CollisionStop(TimeOfDistance(scene.toolpath, next.position), next.firstLabel, next.secondLabel);
}

/// Keeps the stop that is met first; of two at one time, the one offered first.
class NearestStop
{
public:
    explicit NearestStop(bool forwards) : m_forwards(forwards) {}

    void Offer(std::optional<Stop> candidate)
    {
        // The strict comparisons let the earlier offer win a tie. Of 0.3 and 0.5, forwards keeps
        // 0.3 and backwards keeps 0.5.
        if (candidate && (!stop || (m_forwards ? candidate->time < stop->time : candidate->time > stop->time)))
            stop = std::move(candidate);
    }

    std::optional<Stop> stop;

private:
    bool m_forwards;
};

std::optional<Stop> FindCuttingMove(const Scene& scene, const StopConditions& conditions, const Stretch& stretch)
{
    // Find calls this for forward playback only, and so it does with FindContact.
    NearestStop nearest(true);
    const auto offer = [&](bool wanted, const std::vector<std::uint32_t>& moves, Label kind)
    {
        if (const std::optional<double> time = wanted ? FindMove(scene, moves, stretch) : std::nullopt)
            nearest.Offer(CollisionStop(*time, scene.labels[kind], scene.labels[Label::Stock]));
    };
    offer(conditions.stoppedSpindleCuts, scene.cutEvents.stoppedSpindleMoves, Label::StoppedSpindle);
    offer(conditions.rapidToStock, scene.cutEvents.rapidMoves, Label::RapidMove);
    // Both lists of rapid moves belong to one condition and show the same label.
    offer(conditions.rapidToStock, scene.cutEvents.flaggedRapidMoves, Label::RapidMove);
    return nearest.stop;
}

std::optional<Stop> FindContact(const Scene& scene, const Stretch& stretch)
{
    NearestStop nearest(true);
    // A contact is met at its middle, so a stretch that ends before the middle does not report it
    // yet.
    const auto timeOf = [&](const DistanceRange& contact) { return TimeOfDistance(scene.toolpath, contact.middle); };
    const auto offer = [&](std::span<const DistanceRange> contacts, Label part)
    {
        if (const DistanceRange* contact = FirstReached(contacts, stretch, timeOf))
            nearest.Offer(CollisionStop(timeOf(*contact), scene.labels[part], scene.labels[Label::Stock]));
    };
    offer(scene.cutEvents.holderContacts, Label::ToolHolder);
    offer(scene.cutEvents.shaftContacts, Label::ToolShaft);
    offer(scene.cutEvents.shoulderContacts, Label::ToolShoulder);
    offer(scene.cutEvents.spindleContacts, Label::Spindle);
    return nearest.stop;
}

} // namespace

std::optional<Stop> PlaybackStops::Find(const Scene& scene, const StopConditions& conditions, double from, double to)
{
    const Stretch stretch{from, to};
    const bool forwards = stretch.IsForwards();
    const bool watchesMoves = forwards && (conditions.rapidToStock || conditions.stoppedSpindleCuts);
    const bool watchesContacts = forwards && conditions.holderToStock;
    // While these events are not watched, or the playback runs backwards, the start moves along
    // with the position, so watching them later does not bring up those already passed.
    if (!watchesMoves)
        m_movesFrom = to;
    if (!watchesContacts)
        m_contactsFrom = to;

    // Faults come first, so that a tool change at the same time does not hide one.
    NearestStop nearest(forwards);
    // May begin before the stretch does: the start stays put while no stop is found, so an event
    // that is added behind the position is still met.
    const std::optional<Stop> move =
        watchesMoves ? FindCuttingMove(scene, conditions, {m_movesFrom, to}) : std::nullopt;
    const std::optional<Stop> contact = watchesContacts ? FindContact(scene, {m_contactsFrom, to}) : std::nullopt;
    // Offered as copies, since both are compared with the chosen stop below.
    nearest.Offer(move);
    nearest.Offer(contact);
    if (forwards && conditions.toolAndModels)
        nearest.Offer(FindPairCollision(scene, stretch));
    if (forwards && conditions.travelLimits)
        nearest.Offer(FindLimit(scene, stretch));
    if (conditions.optionalStop)
        nearest.Offer(FindOptionalStop(scene, stretch));
    if (conditions.toolChange)
        nearest.Offer(FindToolChange(scene, stretch));
    if (conditions.operationChange)
        nearest.Offer(FindOperationChange(scene, stretch));
    if (!nearest.stop)
        return std::nullopt;

    const double time = nearest.stop->time;
    // Moves up to the stop only if a cutting move caused it or shares its time. With a start of
    // 0.1, a tool change at 0.3 and a cutting move at 0.5, the stop is at 0.3 and the start
    // remains 0.1, so the move is found next time. A start that lies beyond the stop is brought
    // back to it.
    m_movesFrom = move && move->time == time ? time : std::min(m_movesFrom, time);
    m_contactsFrom = contact && contact->time == time ? time : std::min(m_contactsFrom, time);
    return nearest.stop;
}

} // namespace Ostrel
