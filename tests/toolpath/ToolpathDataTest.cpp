/*
 * Checks what is derived from the host's toolpath and how positions along it are looked up. Each
 * test fills host lists, hands them over with SetToolpath() and then queries the data by time,
 * distance, entity, operation or tool. Lookups by time and distance take a fraction from 0 to 1 of
 * the whole path and give a move index. The last test does the same for the track of moving
 * machine parts, which answers with the transforms in force at a move.
 */
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Quarrix/Source/math/Fnv1a.h"
#include "tests/support/HostToolpath.h"

#include <gmock/gmock.h>

namespace Ostrel
{
namespace
{

using testing::ElementsAre;
using Testing::ToolpathBuilder;

/// Feed moves along x, one unit each.
ToolpathBuilder Line(int moves)
{
    ToolpathBuilder path;
    for (int i = 0; i < moves; ++i)
        path.Feed({i, 0, 0});
    return path;
}

TEST(ToolpathData, FillsWhatTheHostLeavesOut)
{
    ToolpathBuilder path;
    path.Rapid({0, 0, 0}).Feed({30, 40, 0}).Feed({30, 40, 10});
    path.toolChanges = {{"a", 2}, {"beyond", 9}};
    const double feeds[] = {1, 0, 5};
    // Distances, times and line numbers are not given, so they have to be derived. The operations
    // list claims 7 entries behind a null pointer and is taken as empty.
    HostToolpath host{.toolChanges = ToCountedList(path.toolChanges),
                      .operations = {nullptr, 7},
                      .moves = ToCountedList(path.moves),
                      .feeds = feeds};

    ToolpathData data;
    data.SetToolpath(host);
    EXPECT_THAT(data.distances, ElementsAre(0, 50, 60));
    // Move 1 is 50 long with a feed of 0, which is replaced by 1000: 50 / 1000 = 0.05. Move 2 adds
    // 10 / 5 = 2.
    EXPECT_THAT(data.times, ElementsAre(0, 0.05, 2.05));
    EXPECT_THAT(data.lineNumbers, ElementsAre(0, 1, 2));
    EXPECT_THAT(data.spindleSpeeds, testing::Each(3000));
    EXPECT_TRUE(data.operations.empty());
    EXPECT_EQ(data.moves[2].type, MoveType::Jump);
    EXPECT_EQ(data.secondaryMoves[2].type, MoveType::Feed);
    EXPECT_EQ(data.GetToolIdAt(0), Qrx::Fnv1a("a"));
    EXPECT_THAT(data.GetToolIndices({{Qrx::Fnv1a("a"), 4}}), ElementsAre(-1, 4, 4));
    // The result is indexed by tool, up to the highest index 4. Tool 4 is met first and gets slot
    // 2, tool 2 gets slot 3, the repeat changes nothing, and 255 marks tools that do not occur.
    EXPECT_THAT(AssignToolColorSlots(std::array{-1, 4, 2, 4}), ElementsAre(255, 255, 3, 255, 2));
}

TEST(ToolpathData, OffsetsFollowTheToolsOrientationAndAreNeverDrawn)
{
    ToolpathBuilder path;
    path.Tool("a", {0, 0, 0}).Feed({1, 0, 0}).Tool("b", {2, 0, 0}).Feed({3, 0, 0});
    path.positionOffsets = {{1, {0, 0, 5}}};
    ToolpathData data;
    data.SetToolpath(path.Host());
    data.ApplyPositionOffsets({});
    EXPECT_EQ(EndOf(data.moves[0]), glm::dvec3(0, 0, 0));
    EXPECT_EQ(EndOf(data.moves[3]), glm::dvec3(3, 0, 5));

    // The second matrix, read by columns, turns z into y, so tool b's offset (0, 0, 5) becomes (0,
    // 5, 0).
    const ToolOrientation tools[] = {{}, {{1, 0, 0, 0, 0, -1, 0, 1, 0}, true}};
    data.SetToolOrientations({{Qrx::Fnv1a("a"), 0}, {Qrx::Fnv1a("b"), 1}}, tools);
    data.ApplyPositionOffsets({});
    // Offsets start anew from the host's positions on every call: z is 5 after the second one, not
    // 10.
    EXPECT_EQ(EndOf(data.moves[1]), glm::dvec3(1, 0, 5));
    EXPECT_EQ(EndOf(data.moves[3]), glm::dvec3(3, 5, 0));
    EXPECT_EQ(data.BuildPathVertices().back().position, glm::vec3(3, 0, 0));
    // An index past the end means the last move, while a negative one gives nothing.
    EXPECT_EQ(data.GetMovePoint(99).front().position, glm::vec3(3, 0, 0));
    EXPECT_TRUE(data.GetMoveVertices(-1).empty());
}

TEST(ToolpathData, PositionsMapToMoves)
{
    const ToolpathBuilder path = Line(5);
    const double distances[] = {0, 5, 5, 5, 10}, times[] = {0, 1, 2, 3, 4};
    HostToolpath host = path.Host();
    host.distances = distances;
    host.times = times;
    ToolpathData data;
    EXPECT_EQ(data.FindMoveAtTime(0.5), -1);
    EXPECT_EQ(data.NormalizedTimeAt(0), 0.0);
    EXPECT_FALSE(data.GetMoveState(data.times, 0.5, false).valid);

    data.SetToolpath(host);
    // The path lasts 4, so 0.25 is time 1, the end of move 1. 0.25002 is 1.00008 and still counts
    // as that move, 0.2501 is 1.0004 and belongs to the next. Values above 1 stay on the last
    // move.
    for (const auto& [u, move] : {std::pair{0.0, 0}, {0.25, 1}, {0.25002, 1}, {0.2501, 2}, {1.0, 4}, {7.0, 4}})
        EXPECT_EQ(data.FindMoveAtTime(u), move) << u;
    EXPECT_EQ(data.GetMoveState(data.times, 0.375, false).Interpolate().position, glm::dvec3(1.5, 0, 0));
    // Distance 5 is reached at move 1 and held until move 3, so one distance has two times: 3 at
    // the end of the run and 1 at its start.
    EXPECT_EQ(data.TimeAtDistance(0.5), 3.0);
    EXPECT_EQ(data.TimeAtDistanceRunStart(0.5), 1.0);
    EXPECT_EQ(data.DistanceAtTime(0.875), 0.75);
    EXPECT_EQ(data.NextMoveWithProgress(1, false), 4);
    // Move 0 yields no time, the repeated 2 yields one, and 9 is taken as the last move.
    EXPECT_THAT(data.GetTimesAtMoves(std::array{0u, 2u, 2u, 9u}), ElementsAre(2, 4));

    // Ids must ascend. Among equal ids the last move wins, an id that is absent leads to the next
    // larger one, and one beyond the end to the last move.
    const std::uint32_t ids[] = {3, 5, 5, 9};
    for (const auto& [id, move] : {std::pair{5u, 2}, {6u, 3}, {100u, 3}, {1u, 0}})
        EXPECT_EQ(data.FindMoveByEntity(ids, id), move) << id;
}

TEST(ToolpathData, NavigatesByOperationToolAndCut)
{
    ToolpathBuilder path = Line(40);
    // The second number is one past the operation's last move, so these cover 0 to 9, 10 to 19 and
    // 20 to 29, and moves 30 to 39 belong to none.
    path.operations = {{1, 10}, {2, 20}, {3, 30}};
    path.toolChanges = {{"a", 0}, {"b", 20}};
    path.moves[0].type = path.moves[1].type = path.moves[4].type = MoveType::Rapid;
    path.moves[7].end[2] = 1;
    ToolpathData data;
    data.SetToolpath(path.Host());

    EXPECT_EQ(data.NextOperationStart(5), 10);
    EXPECT_EQ(data.NextOperationStart(35), 39);
    // From a boundary the step goes to the operation before. From 35, past the last operation, it
    // goes to the beginning.
    for (const auto& [from, to] : {std::pair{15, 10}, {10, 0}, {20, 10}, {35, 0}})
        EXPECT_EQ(data.PreviousOperationStart(from), to) << from;
    EXPECT_EQ(data.CurrentToolStart(25), 20);
    EXPECT_EQ(data.CurrentToolStart(20), 0);
    EXPECT_EQ(data.NextCutStart(0), 2);
    // Move 3 continues the same cut; the rapid at 4 ends it.
    EXPECT_EQ(data.NextCutStart(2), 5);
    EXPECT_EQ(data.NextMoveWithOtherZ(2), 7);
    EXPECT_EQ(data.PreviousDepthChange(12, {}), 7);
}

TEST(ToolpathData, OperationsAreLabelledAndKeepTheirVisibility)
{
    ToolpathBuilder path = Line(40);
    path.operations = {{10, 10}, {20, 20}, {30, 30}, {40, 40}};
    path.toolChanges = {{"drill", 0}, {"mill", 35}};
    const std::vector<MoveTextRecord> names = {{0, u"A"}, {10, u""}, {20, u"C"}, {30, u""}};
    HostToolpath host = path.Host();
    host.operationNames = ToCountedList(names);

    ToolpathData data;
    data.SetToolpath(host);
    // A blank text falls back to the tool's name, as for 20. Operation 40 has a blank text too,
    // but mill, which comes in at move 35, is not in the map, so the number stands alone.
    EXPECT_THAT(data.GetOperationLabels({{Qrx::Fnv1a("drill"), u"Drill"}}),
                ElementsAre(u"10 - A", u"20 - Drill", u"30 - C", u"40"));

    data.operationVisibility[1] = false;
    data.SetToolpath(host);
    // Hiding the second operation survives the reload, and the two visible ones after it are
    // joined into one range.
    EXPECT_THAT(data.GetVisibleMoveRanges(), ElementsAre(MoveRange{0, 10}, MoveRange{20, 40}));
}

TEST(MotionTrack, AnswersWithTheTransformsInForce)
{
    // The first matrix element holds the record's move number, so it tells which record an answer
    // came from.
    const auto record = [](std::uint32_t move, std::uint8_t channels, const char* name)
    { return HostMotionRecord{.move = move, .channels = channels, .name = name, .m = {static_cast<float>(move)}}; };
    MotionTrack track;
    track.Fill(std::array{record(3, MotionChannel::Part | MotionChannel::Stock, "jaw"),
                          record(8, MotionChannel::Part, "jaw")});

    EXPECT_EQ(track.GetTransformsAt(2), MotionTransforms{.trackPresent = true});
    const MotionTransforms late = track.GetTransformsAt(9);
    EXPECT_EQ(late.part.value()[0].x, 8.0f);
    // Record 8 does not name the stock, so record 3 still holds for it.
    EXPECT_EQ(late.stock.value()[0].x, 3.0f);
    EXPECT_FALSE(late.fixture);
    EXPECT_EQ(late.named.at(Qrx::Fnv1a("jaw"))[0].x, 8.0f);
}

} // namespace
} // namespace Ostrel
