/*
 * Drives RequestedCut through sequences of events and checks its state, its reports and whether it
 * wants the playback position. Apply turns an Event into the matching call; the frame events go to
 * Observe, whose result says whether a report is due. One test walks a table of named roads with
 * known ends. The other tries every sequence of up to four events and demands that a cancel closes
 * whatever was open. Each sequence starts on a fresh RequestedCut, so no state passes from one to
 * the next.
 */
#include "Ostrel/stock/CutRequest.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace Ostrel
{
namespace
{

using State = RequestedCut::State;

/// What the setup and the frame do to a requested cut.
enum class Event
{
    // The exhaustive test prints a failed sequence as these numbers, from Request = 0 to
    // FrameNoStock = 16, so an event inserted here renumbers those after it.
    Request,
    // Asks for nothing while the stock still stands where it was reported, but counts as a request
    // once StockRestored has taken it away.
    Repeat,
    // Counts as a request even at the reported position, unless the stock follows no playback.
    RepeatWithNewJob,
    PositionTaken,
    // Sends a cut under way back to AwaitingPosition and a reported one to Returning; a stock that
    // never followed the playback stays Idle.
    StockRestored,
    Cancel,
    // Ends a return without a report.
    ForgetPlayback,
    // Brings a report even with nothing under way, and a later StockRestored no longer leads to
    // Returning. A waiting request stays as it is.
    StockReset,
    // From here a finished frame brings no report for the host's cut until HostCutsCut has come; a
    // frame without stock ends it at once.
    HostCutQueued,
    HostCutsCut,
    // Hides the wish for a position but leaves the state at AwaitingPosition, so HoldOff brings
    // the wish back.
    HoldOn,
    HoldOff,
    FrameCutting,    ///< The record has not reached its target.
    FrameDelivering, ///< It has, and its surface is on the way.
    FrameMeasuring,  ///< The surface is there, the volumes are not.
    FrameDone,       ///< Everything the host may read is there.
    FrameNoStock,    ///< The setup has no stock.
};

// The size follows from the list, so the compiler won't miss an event left out here; the
// exhaustive test would simply never try it.
constexpr std::array kAllEvents = {
    Event::Request,   Event::Repeat,         Event::RepeatWithNewJob, Event::PositionTaken,   Event::StockRestored,
    Event::Cancel,    Event::ForgetPlayback, Event::StockReset,       Event::HostCutQueued,   Event::HostCutsCut,
    Event::HoldOn,    Event::HoldOff,        Event::FrameCutting,     Event::FrameDelivering, Event::FrameMeasuring,
    Event::FrameDone, Event::FrameNoStock};

// The names stand in the order of the State enumerators and have to move with them. A state beyond
// the six names makes at() throw instead of reading past the array.
const char* NameOf(State state)
{
    constexpr std::array kNames = {"Idle", "Returning", "AwaitingPosition", "Cutting", "Delivering", "Measuring"};
    return kNames.at(static_cast<std::size_t>(state));
}

/// Applies the event, and returns whether it brought a report.
bool Apply(RequestedCut& cut, Event event)
{
    // The flags build on each other in the frame events: nothing is delivered before it has
    // settled, or measured before it is delivered.
    const auto frame = [&](bool active, bool settled, bool delivered, bool measured) {
        return cut.Observe({active, settled, delivered, measured});
    };
    switch (event)
    {
    case Event::Request: cut.Request(); break;
    case Event::Repeat: cut.Repeat(false); break;
    case Event::RepeatWithNewJob: cut.Repeat(true); break;
    case Event::PositionTaken: cut.PositionTaken(); break;
    case Event::StockRestored: cut.StockRestored(); break;
    case Event::Cancel: cut.Cancel(); break;
    case Event::ForgetPlayback: cut.ForgetPlayback(); break;
    case Event::StockReset: cut.StockReset(); break;
    case Event::HostCutQueued: cut.HostCutQueued(); break;
    case Event::HostCutsCut: cut.HostCutsCut(); break;
    case Event::HoldOn: cut.SetHold(true); break;
    case Event::HoldOff: cut.SetHold(false); break;
    case Event::FrameCutting: return frame(true, false, false, false);
    case Event::FrameDelivering: return frame(true, true, false, false);
    case Event::FrameMeasuring: return frame(true, true, true, false);
    case Event::FrameDone: return frame(true, true, true, true);
    case Event::FrameNoStock: return frame(false, false, false, false);
    }
    // Calls other than Observe return here, so a report can only be counted on a frame.
    return false;
}

// One row of the table: the events to apply to a fresh cut, and what must hold after the last of
// them.
struct Road
{
    // Printed with a failed check, as the row has no other mark.
    const char* name;
    std::vector<Event> events;
    State state;
    // Total over the whole road; the row doesn't say which frame brought the report.
    int reports;
    bool wantsPosition;
};

using enum Event;

// Rows that begin with "and" or "so does" carry on from the row above. As an example, "the
// measured stock is reported once" goes from AwaitingPosition to Cutting, stays there for
// FrameCutting, and passes Delivering and Measuring. The first FrameDone brings the report and
// Idle, the second brings nothing, so the count is 1. States may be skipped or taken back:
// FrameMeasuring straight after the position is fine, and a FrameCutting after it returns to
// Cutting.
const Road kRoads[] = {
    {"a request waits for the position", {Request, FrameDone}, State::AwaitingPosition, 0, true},
    {"the position starts the cut", {Request, PositionTaken}, State::Cutting, 0, false},
    {"a settled record waits for its surface", {Request, PositionTaken, FrameDelivering}, State::Delivering, 0, false},
    {"a delivered surface waits for the volumes",
     {Request, PositionTaken, FrameDelivering, FrameMeasuring},
     State::Measuring,
     0,
     false},
    {"the measured stock is reported once",
     {Request, PositionTaken, FrameCutting, FrameDelivering, FrameMeasuring, FrameDone, FrameDone},
     State::Idle,
     1,
     false},
    {"a record that starts again is cutting again",
     {Request, PositionTaken, FrameMeasuring, FrameCutting},
     State::Cutting,
     0,
     false},
    {"the hold keeps a request from its position", {Request, HoldOn}, State::AwaitingPosition, 0, false},
    {"a released hold gives the position again", {Request, HoldOn, HoldOff}, State::AwaitingPosition, 0, true},
    {"without a stock a waiting request ends at once", {Request, FrameNoStock}, State::Idle, 1, false},
    {"without a stock a cut ends at once", {Request, PositionTaken, FrameNoStock}, State::Idle, 1, false},
    {"a cancelled request is reported as it stands", {Request, Cancel, FrameDone}, State::Idle, 1, false},
    {"a cancelled cut is reported on its own when a new request follows",
     {Request, PositionTaken, FrameCutting, Cancel, Request, FrameCutting},
     State::AwaitingPosition,
     1,
     true},
    {"and the new request after it",
     {Request, PositionTaken, Cancel, Request, FrameCutting, PositionTaken, FrameDone},
     State::Idle,
     2,
     false},
    {"a reported cancel owes nothing to the next request",
     {Request, Cancel, FrameDone, Request, PositionTaken, FrameDone},
     State::Idle,
     2,
     false},
    {"a cut that loses its stock asks for the position again",
     {Request, PositionTaken, FrameCutting, StockRestored},
     State::AwaitingPosition,
     0,
     true},
    {"and is reported once it is back",
     {Request, PositionTaken, StockRestored, PositionTaken, FrameDone},
     State::Idle,
     1,
     false},
    {"a reported stock that is restored returns unreported",
     {Request, PositionTaken, FrameDone, StockRestored},
     State::Returning,
     1,
     true},
    {"and arrives without a second report",
     {Request, PositionTaken, FrameDone, StockRestored, PositionTaken, FrameDone},
     State::Idle,
     1,
     false},
    {"a restored stock that follows no playback stays where it is", {StockRestored, FrameDone}, State::Idle, 0, false},
    {"a cancel stops a stock from returning",
     {Request, PositionTaken, FrameDone, StockRestored, Cancel},
     State::Idle,
     1,
     false},
    {"so does a new start of the playback",
     {Request, PositionTaken, FrameDone, StockRestored, ForgetPlayback},
     State::Idle,
     1,
     false},
    {"the same position again asks for nothing", {Request, PositionTaken, FrameDone, Repeat}, State::Idle, 1, false},
    {"the same position after the stock came back to it asks for nothing",
     {Request, PositionTaken, FrameDone, StockRestored, Request, PositionTaken, FrameDone, Repeat},
     State::Idle,
     2,
     false},
    {"the same position after the stock left it is a request",
     {Request, PositionTaken, FrameDone, StockRestored, Repeat},
     State::AwaitingPosition,
     1,
     true},
    {"the same position before a new job comes is a request",
     {Request, PositionTaken, FrameDone, RepeatWithNewJob, PositionTaken, FrameDone},
     State::Idle,
     2,
     false},
    {"a new job for a stock that follows no playback asks for nothing", {RepeatWithNewJob}, State::Idle, 0, false},
    {"a host's cut waits until it is cut", {HostCutQueued, FrameDone}, State::Idle, 0, false},
    {"a host's cut is reported once cut and delivered",
     {HostCutQueued, FrameDone, HostCutsCut, FrameDelivering, FrameDone, FrameDone},
     State::Idle,
     1,
     false},
    {"a waiting request does not hold a host's cut up",
     {Request, HostCutQueued, HostCutsCut, FrameDone},
     State::AwaitingPosition,
     1,
     true},
    {"a host's cut and a cut under way share their report",
     {Request, PositionTaken, HostCutQueued, HostCutsCut, FrameDone},
     State::Idle,
     1,
     false},
    {"a host's cut without a stock ends at once", {HostCutQueued, FrameNoStock}, State::Idle, 1, false},
    {"a reset with nothing under way is reported", {StockReset, FrameDone}, State::Idle, 1, false},
    {"a reset stock follows the playback no more",
     {Request, PositionTaken, FrameDone, StockReset, StockRestored},
     State::Cutting,
     1,
     false},
    {"a reset leaves a waiting request as it is", {Request, StockReset}, State::AwaitingPosition, 0, true},
};

TEST(CutRequestTest, EveryRoadEndsInItsStateWithItsReports)
{
    for (const Road& road : kRoads)
    {
        RequestedCut cut;
        int reports = 0;
        for (const Event event : road.events)
            reports += Apply(cut, event) ? 1 : 0;
        // Compared by name, so that a failure shows words and not numbers.
        EXPECT_STREQ(NameOf(cut.GetState()), NameOf(road.state)) << road.name;
        EXPECT_EQ(reports, road.reports) << road.name;
        EXPECT_EQ(cut.WantsPlaybackPosition(), road.wantsPosition) << road.name;
        // Returning isn't open: the stock is only on its way back to a position already reported,
        // and nobody is owed a report for it.
        EXPECT_EQ(cut.IsOpen(), road.state != State::Idle && road.state != State::Returning) << road.name;
    }
}

/// Every sequence of up to four events, then a cancel as the setup makes it: its queue of host cuts goes, and the next
/// settled frame finds it empty. Whatever was open is reported in that frame, once, with or without a stock.
TEST(CutRequestTest, ACancelAlwaysEndsWithAReport)
{
    // Works as a stack shared by both lambdas: extend pushes and pops, check only reads it.
    std::vector<Event> sequence;
    int checked = 0;
    const auto check = [&]
    {
        for (const Event lastFrame : {Event::FrameDone, Event::FrameNoStock})
        {
            // A frame changes the cut, so each last frame gets its own replay from the start.
            RequestedCut cut;
            for (const Event event : sequence)
                Apply(cut, event);
            // Has to be read before Cancel, which may close the cut.
            const bool open = cut.IsOpen();
            cut.Cancel();
            cut.HostCutsCut();
            const bool reported = Apply(cut, lastFrame);
            std::string name;
            for (const Event event : sequence)
                name += std::to_string(static_cast<int>(event)) + " ";
            ASSERT_FALSE(cut.IsOpen()) << name;
            ASSERT_FALSE(cut.WantsPlaybackPosition()) << name;
            // Holds in one direction: what was open must be reported, while a report with nothing
            // open is let through, since a reset can owe one.
            ASSERT_TRUE(reported || !open) << name;
            // The same frame again must stay silent, which is the "once" of the rule.
            ASSERT_FALSE(Apply(cut, lastFrame)) << name;
            ++checked;
        }
    };
    // Takes itself as an argument, since a lambda has no name to call itself by.
    const auto extend = [&](auto& self, int depth) -> void
    {
        // Runs before the depth is tested, so the empty sequence and the shorter ones are checked
        // as well as those of four events.
        check();
        if (depth == 0)
            return;
        for (const Event event : kAllEvents)
        {
            sequence.push_back(event);
            self(self, depth - 1);
            // Without this, events of one branch would leak into its siblings.
            sequence.pop_back();
        }
    };
    extend(extend, 4);
    // With 17 events there are 1 + 17 + 289 + 4913 + 83521 = 88741 sequences, each with two last
    // frames, or 177482 checks. The bound catches a search that ends early and would otherwise
    // pass. A failed ASSERT leaves just the lambda, so the search goes on, but that check isn't
    // counted.
    EXPECT_GT(checked, 80000);
}

} // namespace
} // namespace Ostrel
