// The view's collision checks as the frame and the host drive them, on the run's own thread; no window is needed.

#include "Ostrel/render/ViewCollisions.h"

#include "Ostrel/host/UiLabelTable.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/HostUnits.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolTable.h"
#include "tests/support/HostToolpath.h"
#include "tests/support/Scene.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace Ostrel
{
namespace
{

/// What the host's listener heard, in order.
class HeardCodes : public CallbackListener
{
public:
    // Runs on the collision run's thread while the test's own thread may be waiting in Until, so
    // the list is touched only under the mutex.
    void Notify(ListenerCode code, int32_t) override
    {
        {
            // The inner block releases the mutex before the notification, so the woken waiter
            // doesn't at once block on it again.
            const std::lock_guard lock(m_mutex);
            m_codes.push_back(code);
        }
        m_heard.notify_all();
    }

    /// Waits for `code`, which a run's thread sends; what was heard until then.
    std::vector<ListenerCode> Until(ListenerCode code)
    {
        std::unique_lock lock(m_mutex);
        // The predicate is tested before the first sleep, so a code that came before this call is
        // found as well. The time limit turns a run that never ends into a failed test instead of
        // a hang.
        const bool heard = m_heard.wait_for(lock, std::chrono::seconds(30),
                                            [&] { return std::ranges::find(m_codes, code) != m_codes.end(); });
        EXPECT_TRUE(heard) << "never heard code " << static_cast<int>(code);
        // A copy made while the lock is still held, so the caller can read it without locking.
        // After a timeout it holds whatever did arrive.
        return m_codes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_heard;
    std::vector<ListenerCode> m_codes;
};

class Collisions : public testing::Test
{
protected:
    UiLabelTable labels;
    HeardCodes listener;
    MessageSink sink;
    Machine machine;
    HostUnits units;
    // Declared last, so it is built after the objects it is given and destroyed before them. The
    // listener in particular must outlive it, as a run's thread calls it.
    ViewCollisions collisions{labels, listener, sink, machine, units};
};

TEST_F(Collisions, SettingsReadBackInTheHostsUnitWhileTheCheckerKeepsMillimetres)
{
    // In inches, 0.1 is kept by the checker as 0.1 * 25.4 = 2.54 mm and reads back as 0.1; in
    // metric the two numbers are the same.
    const struct
    {
        MachineUnit unit;
        float given, millimetres;
    } cases[] = {{MachineUnit::Metric, 0.5f, 0.5f}, {MachineUnit::Imperial, 0.1f, 2.54f}};
    for (const auto& [unit, given, millimetres] : cases)
    {
        // The unit comes first, because SetSettings converts with the unit in force when it is
        // called.
        units.Set(unit);
        const CollisionDetectionSettings set{
            .tolerance = given, .reportAll = 1, .mode = CollisionMode::ToolWorkpieceOn, .collideHiddenParts = 1};
        collisions.SetSettings(set);
        EXPECT_FLOAT_EQ(collisions.Checker().GetSettings().tolerance, millimetres) << given;
        const CollisionDetectionSettings read = collisions.Settings();
        EXPECT_FLOAT_EQ(read.tolerance, given);
        EXPECT_EQ(read.reportAll, 1);
        EXPECT_EQ(read.mode, CollisionMode::ToolWorkpieceOn);
        EXPECT_EQ(read.collideHiddenParts, 1);
    }

    // The last case left 2.54 mm in the checker, so in metric the getter gives 2.54 and not the
    // 0.1 that was set.
    units.Set(MachineUnit::Metric);
    EXPECT_FLOAT_EQ(collisions.Settings().tolerance, 2.54f)
        << "what was set stays in millimetres when the unit changes";
}

TEST_F(Collisions, PlaybackStartsOnceForEachTimeItBeginsToPlay)
{
    // Only a step from not playing to playing starts: the second frame does, the third does not
    // because the second already played, and the last does again after the pause.
    const struct
    {
        bool playing, starts;
    } frames[] = {{false, false}, {true, true}, {true, false}, {false, false}, {false, false}, {true, true}};
    for (int frame = 0; const auto& [playing, starts] : frames)
        EXPECT_EQ(collisions.StartsPlaying(playing), starts) << "frame " << frame++;
}

TEST_F(Collisions, AFullRunEndsOnceTheCutIsMeasuredAndItsVolumeIsReadableFirst)
{
    ASSERT_TRUE(collisions.Run().Start(CollisionRun::Kind::Full, true));
    EXPECT_FALSE(collisions.Run().Start(CollisionRun::Kind::Full, true)) << "one full run at a time";
    collisions.LookAhead(0.5);
    EXPECT_EQ(collisions.Run().Active(), CollisionRun::Kind::Full) << "a look-ahead never replaces the host's run";

    // Nothing of the stock is measured while a new one is on its way.
    collisions.Checker().SetCutEvents({.done = true, .percent = 100, .events = {}});
    // The second argument says that a new stock is pending. Then the callback must not be called,
    // and the finished cut handed over just before is dropped, which leaves the checker pending.
    collisions.Follow(true, true, true, [] { ADD_FAILURE() << "a new stock is pending"; });
    EXPECT_TRUE(collisions.Checker().IsPending()) << "what was found says nothing of the new stock";

    // Handed over again, since the call above discarded the first one.
    collisions.Checker().SetCutEvents({.done = true, .percent = 100, .events = {}});
    bool published = false;
    const auto publish = [&]
    {
        published = true;
        // Asked from within the callback, the stage is still Delivered: Follow moves it on only
        // after publishing, and until then the run's thread cannot report its end.
        EXPECT_EQ(collisions.Checker().WaitWhile(CutStage::Delivered, {}, {}), CutStage::Delivered)
            << "the run may end, and the listener read the volume, only once it is published";
    };
    collisions.Follow(false, false, true, publish);
    EXPECT_TRUE(published);
    // The run ends on its own thread, so the checks below have to wait for its last code.
    const std::vector<ListenerCode> heard = listener.Until(ListenerCode::CollisionFinished);
    EXPECT_EQ(std::ranges::count(heard, ListenerCode::CollisionAborted), 0) << "the run was not cut short";
    EXPECT_FALSE(collisions.Run().Active());
}

TEST_F(Collisions, AFullRunThatStartsTellsOfToolsThatTheTableLacks)
{
    // Taking the messages empties the list, so what an earlier test left cannot be mistaken for
    // this one's.
    Testing::TakeErrorMessages();
    ToolpathData toolpath;
    toolpath.SetToolpath(Testing::ToolpathBuilder().Tool("T1", {0, 0, 10}).Feed({10, 0, 10}).Host());
    // An empty table, so the T1 of the toolpath is missing from it.
    const ToolTable tools;

    ASSERT_TRUE(collisions.StartFull(&toolpath, tools));
    EXPECT_EQ(Testing::TakeErrorMessages(),
              std::vector<std::string>{
                  "The toolpath uses a tool that is not in the tool table; its moves are not checked for collisions"});
    EXPECT_FALSE(collisions.StartFull(&toolpath, tools)) << "one full run at a time";
    EXPECT_TRUE(Testing::TakeErrorMessages().empty()) << "only a run that starts tells";
}

TEST_F(Collisions, ALookAheadEndsWhenPlaybackStopsAndTheHostHearsNothingOfIt)
{
    // With no run active the callback must stay uncalled, although no new stock is pending.
    collisions.Follow(false, false, true, [] { ADD_FAILURE() << "no run is under way"; });
    collisions.LookAhead(0.5);
    ASSERT_EQ(collisions.Run().Active(), CollisionRun::Kind::LookAhead) << "nothing of the toolpath is checked yet";

    // The first argument says whether playback goes on; once it is false, the next call ends the
    // look-ahead.
    collisions.Follow(true, false, false, [] {});
    EXPECT_EQ(collisions.Run().Active(), CollisionRun::Kind::LookAhead) << "it goes on while playback does";
    collisions.Follow(false, false, false, [] {});

    // Runs take their turns on one thread, so the look-ahead has ended once a host's run that follows it has.
    ASSERT_TRUE(collisions.Run().Start(CollisionRun::Kind::Full, false));
    const std::vector<ListenerCode> heard = listener.Until(ListenerCode::CollisionFinished);
    // The whole list is compared, so a finished or aborted code sent for the look-ahead would fail
    // here.
    EXPECT_EQ(heard, std::vector{ListenerCode::CollisionFinished}) << "the look-ahead was the playback's own";
}

} // namespace
} // namespace Ostrel
