/*
 * Cuts a block of stock with many tools and paths and compares the extracted surface with a solid
 * computed independently as a signed distance. A test usually gives a CutRig a job, cuts to a
 * position and extracts the surface; the expected solid is the block minus a sweep, a box or a
 * prism. Other tests look at the raw cube words, the colours or the removed volume, to check
 * moving back and forth, cancelling and the settings. The last one checks how the work is divided
 * into units, without a rig.
 */
#include "Ostrel/stock/cut/ElementTrack.h"
#include "Ostrel/tools/GPUTool.h"
#include "Ostrel/tools/ToolRecord.h"
#include "tests/stock/CutRig.h"

#include <glm/gtc/matrix_transform.hpp>

#include <set>

namespace Testing
{
namespace
{

using namespace Ostrel;

// 0.5 mm / 32 is about 0.016 mm, the largest distance allowed between a vertex and the true
// surface.
constexpr double kTolerance = CutRig::kCell / 32;
constexpr double kBlockVolume = 40 * 30 * 12;
// This must stay the same box as the default stock of CutRig, since the expected solids are cut
// from it.
const SignedDistance kBlock = BoxDistance({-20, -15, -12}, {20, 15, 0});

// Six teeth with a pitch of 1.6: the crests reach radius 4.5 midway between roots at radius 2. The
// last tooth ends at height 9.6, from where the shank goes straight up to 20.
HostTool ThreadMill()
{
    std::vector<ProfileSegment> profile{Line(0, 0), Line(2, 0)};
    for (float tooth = 0; tooth < 6; ++tooth)
        profile.insert(profile.end(), {Line(4.5f, 1.6f * tooth + 0.8f), Line(2, 1.6f * tooth + 1.6f)});
    profile.insert(profile.end(), {Line(2, 20), Line(0, 20)});
    return ProfileMill(profile);
}

// The radius is 3 + 2 sin(h / 4), widest with 5 at a height of about 6.3 and back to about 3.3 at
// the top. `points` must be at least 2, because the heights are divided by `points - 1`.
HostTool Barrel(int points)
{
    std::vector<ProfileSegment> profile{Line(0, 0)};
    for (int i = 0; i < points; ++i)
    {
        const float height = 12.0f * static_cast<float>(i) / static_cast<float>(points - 1);
        profile.push_back(Line(3.0f + 2.0f * std::sin(0.25f * height), height));
    }
    profile.push_back(Line(0, 12));
    return ProfileMill(profile);
}

struct Cutter
{
    const char* name;
    HostTool tool;
};

// GoogleTest finds this by its argument's namespace and prints the name for a failing parameter
// instead of the bytes of the struct.
void PrintTo(const Cutter& cutter, std::ostream* out)
{
    *out << cutter.name;
}

// The names become parts of test names, so they must be unique and hold only letters, digits or
// underscores. The tools must be revolved ones, because SweepDistance handles no others. The core
// drill and the round inserts do not reach the axis, so a plunge leaves a core standing.
const Cutter kCutters[] = {
    {"Flat", FlatMill(5, 20)},
    {"Ball", BallMill(5, 20)},
    {"ShortBall", BallMill(5, 6)},
    {"BullNose", BullNoseMill(5, 2, 20)},
    {"Drill", ConeMill(4, 2.4f, 20)},
    {"Barrel", Barrel(200)},
    {"TSlot", TSlotMill(6, 3, 2, 20)},
    {"Thread", ThreadMill()},
    {"Lollipop", ProfileMill({Line(0, 0), Arc(3, 9, 0, 5), Line(3, 20), Line(0, 20)})},
    {"CornerRounder", ProfileMill({Line(0, 0), Line(2, 0), ClockwiseArc(6, 4, 6, 0), Line(6, 20), Line(0, 20)})},
    {"CoreDrill", ProfileMill({Line(3, 0), Line(6, 0), Line(6, 20), Line(4, 20), Line(3, 0)})},
    {"RoundInserts", ProfileMill({Line(7, 2), Arc(3, 2, 5, 2), Arc(7, 2, 5, 2)})},
};

// With any of the cutters, a path here has to remove more than 100 mm³ of the block. The ramp ends
// with a move of no length and one of 0.001 mm, which must neither fail nor leave a mark, and the
// long path runs 800 mm to cross a block of 40 mm.
const std::pair<const char*, std::vector<Element>> kPaths[] = {
    {"plunge", {StartAt({1, 2, 5}), MoveTo({1, 2, -7})}},
    {"slot", {StartAt({-10, 0, -7}), MoveTo({30, 0, -7})}},
    {"ramp", {StartAt({-12, -6, 1}), MoveTo({9, 5, -8}), MoveTo({9, 5, -8}), MoveTo({9.001f, 5, -8})}},
    {"long", {StartAt({-400, -130, -4}), MoveTo({400, 131, -7})}},
    {"tilted", {StartAt({-8, -3, -3}, {1, 2, 3}), MoveTo({9, 2, -7}, Kind::Cut, {1, 2, 3})}},
    {"tilted plunge", {StartAt({2, 4, 3}, {1, 2, 3}), MoveTo({-1.5f, -3, -7.5f}, Kind::Cut, {1, 2, 3})}},
    {"from the side", {StartAt({25, 0, -6}, {1, 0, 0}), MoveTo({12, 3, -6}, Kind::Cut, {1, 0, 0})}},
    {"from below", {StartAt({0, 0, -6}, {0, 0, -1}), MoveTo({8, 3, -5}, Kind::Cut, {0, 0, -1})}},
    {"turning axis", {StartAt({-3, 0, -8}, {0.2f, 0.1f, 1}), MoveTo({4, 1, -7}, Kind::Cut, {0.22f, 0.115f, 1})}},
};

class Milling : public GLTest
{
};

class EveryCutter : public GLTest, public testing::WithParamInterface<Cutter>
{
};

// SetJob starts again from the whole stock, so the paths can share one rig. The volume shows that
// something was cut at all, and the check for closure finds holes, which the distances of the
// remaining vertices cannot show.
TEST_P(EveryCutter, LeavesTheSurfaceOfItsTrueSweep)
{
    CutRig rig;
    for (const auto& [name, path] : kPaths)
    {
        rig.SetJob(GetParam().tool, path);
        rig.CutAll();
        const Surface surface = rig.Extract();
        EXPECT_LT(surface.Volume(), kBlockVolume - 100) << name;
        EXPECT_LT(surface.LargestError(Difference(kBlock, SweepDistance(GetParam().tool, path))), kTolerance) << name;
        EXPECT_TRUE(surface.IsClosed()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Milling, EveryCutter, testing::ValuesIn(kCutters),
                         [](const auto& info) { return info.param.name; });

/// A closed loop off the axis: the cross-section of a ring of radius 2 about (5, 3), as so many straight sides.
HostTool RingCutter(int sides)
{
    std::vector<ProfileSegment> profile;
    for (int i = 0; i < sides; ++i)
    {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        profile.push_back(Line(5 + 2 * std::cos(angle), 3 + 2 * std::sin(angle)));
    }
    // The first point is copied, not computed at a full turn, where rounding would keep the loop
    // from closing exactly.
    profile.push_back(profile.front());
    return ProfileMill(profile);
}

/// Straight moves along x, each of which turns the axis by `degrees` about y, cut in `pieces` each.
std::vector<Element> TiltingPass(int moves, float degrees, int pieces)
{
    std::vector<Element> path{StartAt({-10, 0, -4})};
    for (int i = 1; i <= moves * pieces; ++i)
    {
        // `step` counts whole moves, so the pass ends in the same pose however finely it is cut.
        // With 50 pieces one element advances 0.01 mm and, at 1.5 degrees a move, turns 0.03
        // degrees.
        const float step = static_cast<float>(i) / static_cast<float>(pieces);
        const float angle = glm::radians(degrees * step);
        path.push_back(MoveTo({-10 + 0.5f * step, 0, -4}, Kind::Cut, {std::sin(angle), 0, std::cos(angle)}));
    }
    return path;
}

TEST_F(Milling, RingCutterFollowsATurningAxisWhateverItsPointCount)
{
    // Each move turns the axis by 1.5 degrees, as the toolpath splits them, which takes the far side of the ring about
    // a third of a cell off the mean axis: some twenty sweeps of a fixed axis keep it within 1/64 cell. A fiftieth of
    // a move turns so little that one sweep follows it.
    CutRig rig;
    // Nothing has been cut yet, so the fresh stock has to be settled before its volume is read as
    // the reference.
    rig.Settle();
    const double initial = rig.Extract().Volume();
    for (const int sides : {48, 64})
        for (const int moves : {1, 40})
        {
            SCOPED_TRACE(testing::Message() << sides << " sides, " << moves << " moves");
            const HostTool ring = RingCutter(sides);
            const SignedDistance solid = Difference(kBlock, SweepDistance(ring, TiltingPass(moves, 1.5f, 1)));
            rig.SetJob(ring, TiltingPass(moves, 1.5f, 1));
            rig.CutAll();
            const Surface whole = rig.Extract();
            EXPECT_LT(whole.LargestError(solid), kTolerance);
            EXPECT_TRUE(whole.IsClosed());

            // The solid from the undivided moves serves here too, because the pieces pass through
            // the same poses.
            rig.SetJob(ring, TiltingPass(moves, 1.5f, 50));
            rig.CutAll();
            const Surface pieces = rig.Extract();
            EXPECT_LT(pieces.LargestError(solid), kTolerance);

            // Both surfaces lie within 1/32 cell of the true one, so the volumes that they enclose differ by less
            // than the area of the cut, under 1,000 mm², times 1/16 cell.
            EXPECT_GT(initial - whole.Volume(), 300.0);
            // The bound is 1000 x 0.5 / 16, or about 31 mm³.
            EXPECT_NEAR(whole.Volume(), pieces.Volume(), 1000 * CutRig::kCell / 16);
        }
}

TEST_F(Milling, BullNoseParametersCutLikeTheirProfile)
{
    const std::vector<Element> path{StartAt({-12, -6, 1}), MoveTo({9, 5, -8})};
    ToolRecord record;
    record.SetFromHostTool(BullNoseMill(5, 2, 20).Entry());
    // Corner radius 2, length 20 and base radius 3 describe the same cutter of radius 5 as the
    // profile. The parameters are set after the host tool so that they stand beside it, and the
    // kind asserted below shows that the cutter is taken from them.
    record.shape = {ToolKind::BullNose, 2, 20, 3};
    GPUTool cutter;
    cutter.SetFromToolRecord(record, ToolPart::Cutter);
    ASSERT_EQ(cutter.kind, ToolKind::BullNose);

    CutRig rig;
    // A host cut is queued first, then started, and only carried out while the record settles.
    rig.record.QueueHostCut(path, std::move(cutter));
    ASSERT_TRUE(rig.record.StartNextHostCut());
    rig.Settle();
    EXPECT_TRUE(rig.record.Position().hostCut);
    EXPECT_LT(rig.Extract().LargestError(Difference(kBlock, SweepDistance(BullNoseMill(5, 2, 20), path))), kTolerance);
}

TEST_F(Milling, WallsOnGridPlanesLeaveNoSlivers)
{
    // Floor, walls and the seam of the ball all hold grid points, on which the three families of lines may differ.
    for (const HostTool& tool : {FlatMill(5, 20), BallMill(5, 20), TSlotMill(5, 3, 2, 20)})
    {
        const std::vector<Element> path{StartAt({-10, 0, 5}), MoveTo({-10, 0, -7}), MoveTo({10, 0, -7})};
        CutRig rig;
        // A margin of whole cells puts the grid planes on multiples of 0.5. In y they begin at
        // -16, so the wall at -5 lies exactly on the plane 22 cells further on.
        rig.SetGrid({-20, -15, -12}, {20, 15, 0}, glm::vec3(2.0f));
        rig.SetJob(tool, path);
        rig.CutAll();
        EXPECT_LT(rig.Extract().LargestError(Difference(kBlock, SweepDistance(tool, path))), kTolerance);
    }
}

// The passes cover y from -6.001 to -0.001 and from 0.001 to 6.001, which leaves a fin 0.002 mm
// thick between them. The margin of two cells puts a grid plane at y = 0, right inside that fin.
// The expected box has no fin, so one left standing shows up as an error. The move across from
// pass to pass happens at x = 30, clear of the block.
TEST_F(Milling, PassesThatJustTouchLeaveNoFin)
{
    CutRig rig;
    rig.SetGrid({-20, -15, -12}, {20, 15, 0}, {1.3f, 2.0f, 1.3f});
    rig.SetJob(FlatMill(3, 20), {StartAt({-30, -3.001f, -5}), MoveTo({30, -3.001f, -5}), MoveTo({30, 3.001f, -5}),
                                 MoveTo({-30, 3.001f, -5})});
    rig.CutAll();
    EXPECT_LT(rig.Extract().LargestError(Difference(kBlock, BoxDistance({-30, -6, -5}, {30, 6, 9}))), kTolerance);
}

TEST_F(Milling, HelixOfTinyMovesInARotatedSetup)
{
    // The box is given in the frame of the setup while the path is in world coordinates, so the
    // points and the tool axis, which is the frame's z column, go through the same matrix.
    const glm::mat4 setup = glm::rotate(glm::translate(glm::mat4(1.0f), {300, -200, 100}), 0.6f, {1, 2, 3});
    std::vector<Element> path;
    for (float angle = 0; angle < 4; angle += 0.1f)
        path.push_back(
            MoveTo(setup * glm::vec4(4 * std::cos(angle), 4 * std::sin(angle), -2 * angle, 1), Kind::Cut, setup[2]));

    CutRig rig;
    rig.record.SetSetupTransform(setup);
    rig.record.SetBoxStock({-20, -15, -12}, {20, 15, 0}, glm::mat4(1.0f));
    rig.SetJob(BallMill(3, 20), path);
    rig.CutAll();

    // The extracted vertices are in world coordinates, so they are taken back into the frame of
    // the block first. The matrix only turns and shifts, so the distance measured there also holds
    // in the world.
    const auto block = [toStock = glm::inverse(glm::dmat4(setup))](glm::dvec3 point)
    { return kBlock(toStock * glm::dvec4(point, 1)); };
    const SignedDistance sweep = SweepDistance(BallMill(3, 20), path);
    const auto solid = [&](glm::dvec3 point) { return std::max(block(point), -sweep(point)); };
    EXPECT_LT(rig.Extract().LargestError(solid), kTolerance);
}

TEST_F(Milling, FirstChordOfAnArcTakesItsOwnAxis)
{
    // The second member of a header does not hold the angles of a tool axis as it does in a move.
    // Reading a start axis from it would tilt the beginning of the chord.
    const Element header{{-5, 0, -5}, {0, 30, -5, 30}, Element::kArcHeaderCode};
    CutRig rig;
    rig.SetJob(FlatMill(3, 20), {StartAt({-5, 0, -5}), header, MoveTo({5, 0, -5})});
    // Element 2 is the chord from x = -5 to 5, so half of it ends at x = 0. The expected sweep
    // leaves the header out.
    rig.CutTo(2, 0.5f);
    const SignedDistance sweep = SweepDistance(FlatMill(3, 20), {StartAt({-5, 0, -5}), MoveTo({0, 0, -5})});
    EXPECT_LT(rig.Extract().LargestError(Difference(kBlock, sweep)), kTolerance);
}

TEST_F(Milling, ChordsOfAnIdleArcAreNoHeaders)
{
    // The last chord of an arc that is kept out of every check, followed by a cut whose axis turns from the chord's.
    const glm::vec3 from(-3, 0, -8), to(4, 1, -7), fromAxis(0.2f, 0.1f, 1), toAxis(0.22f, 0.115f, 1);
    // The jump itself removes nothing, but its end is the pose from which the next cut starts.
    // Taken for a header, it would lose its axis, and the cut would not turn from `fromAxis` to
    // `toAxis`.
    Element idleChord = MoveTo(from, Kind::Jump, fromAxis);
    idleChord.code |= Element::kArcBit | 3u << Element::kOrdinalShift;
    ASSERT_FALSE(idleChord.IsArcHeader());

    CutRig rig;
    rig.SetJob(FlatMill(5, 20), {StartAt({-3, 0, 5}, fromAxis), idleChord, MoveTo(to, Kind::Cut, toAxis)});
    rig.CutAll();
    const SignedDistance sweep =
        SweepDistance(FlatMill(5, 20), {StartAt(from, fromAxis), MoveTo(to, Kind::Cut, toAxis)});
    EXPECT_LT(rig.Extract().LargestError(Difference(kBlock, sweep)), kTolerance);
}

// The angles are atan2(z, x) and acos(y) of a direction, first for the tool axis, then for the
// side. For the fixed axis (0, 0, 1) both come to a quarter turn. `side` must have unit length, or
// acos may get a value outside its range.
Element OrientedMove(glm::vec3 tip, glm::vec3 side)
{
    const float quarter = glm::half_pi<float>();
    return {tip, {quarter, quarter, std::atan2(side.z, side.x), std::acos(side.y)}, static_cast<uint32_t>(Kind::Cut)};
}

TEST_F(Milling, ExtrudedProfileSweepsAPrismAlsoRoundABend)
{
    // A fork, so that lines across it meet the profile twice.
    const HostTool fork = HostTool().WithExtruded(ToolPart::Cutter,
                                                  {Line(-4, 0), Line(-1, 0), Line(-1, 3), Line(1, 3), Line(1, 1),
                                                   Line(4, 0), Line(4, 9), Line(-4, 9), Line(-4, 0)},
                                                  0, 1);
    const std::vector<glm::dvec2> outline = OutlineOf(fork);

    CutRig rig;
    rig.SetJob(fork, {OrientedMove({-25, 1, -6}, {0, 1, 0}), OrientedMove({25, 1, -6}, {0, 1, 0})});
    // 0.6 of the way from -25 to 25 is x = 5, the front face of the prism. It needs no back face,
    // since the start lies outside the block.
    rig.CutTo(1, 0.6f);
    const auto prism = [&](glm::dvec3 p) { return std::max(PolygonDistance(outline, {p.y - 1, p.z + 6}), p.x - 5); };
    EXPECT_LT(rig.Extract().LargestError(Difference(kBlock, prism)), kTolerance);

    std::vector<Element> circle;
    for (int degrees = 0; degrees <= 360; degrees += 2)
    {
        // The side points away from the centre, so the profile's x runs along the radius and its
        // zero lies at radius 9. The fork is 8 wide and therefore clears radii from 5 to 13.
        const glm::vec3 outwards(std::cos(glm::radians(1.0 * degrees)), std::sin(glm::radians(1.0 * degrees)), 0);
        circle.push_back(OrientedMove(9.0f * outwards - glm::vec3(0, 0, 6), outwards));
    }
    rig.SetJob(fork, circle);
    rig.CutAll();
    // The fork stands from 0 to 1 along the way round, so a point at radius r meets the part of the outline at the
    // radius sqrt(r² - e²) for every offset e up to 1.
    const auto ring = [&](glm::dvec3 p)
    {
        double least = 1e30;
        // The offset cannot be ignored: at radius 5 an offset of 1 gives sqrt(24), about 4.9, a
        // shift of 0.1 mm against a tolerance of 0.016 mm.
        for (double e = 0; e <= 1; e += 1.0 / 256)
            least = std::min(least, PolygonDistance(outline, {std::sqrt(p.x * p.x + p.y * p.y - e * e) - 9, p.z + 6}));
        return least;
    };
    EXPECT_LT(rig.Extract().LargestError(Difference(kBlock, ring)), kTolerance);
}

// The boxes removed follow from the profile and the thickness. Sideways, the width of 4 adds 2 at
// both ends of the way in x, and y stays within 1 to 2.5. Across its plane the thickness lengthens
// the way instead, from 25 to 26.5.
TEST_F(Milling, ExtrudedCutterSweepsItsThicknessAlsoWithinItsPlane)
{
    // A block of 4 x 6 that the host extrudes from 0 to 1.5 along the tool frame's y, which is axis x side: here +y.
    const HostTool block = HostTool().WithExtruded(
        ToolPart::Cutter, {Line(-2, 0), Line(2, 0), Line(2, 6), Line(-2, 6), Line(-2, 0)}, 0, 1.5);
    const struct
    {
        const char* name;
        glm::vec3 from;
        glm::vec3 to;
        glm::dvec3 removedMin;
        glm::dvec3 removedMax;
    } cases[] = {
        {"sideways in its plane", {-25, 1, -6}, {25, 1, -6}, {-27, 1, -6}, {27, 2.5, 9}},
        {"down in its plane", {3, 1, 5}, {3, 1, -7}, {1, 1, -7}, {5, 2.5, 11}},
        {"across its plane", {3, -25, -6}, {3, 25, -6}, {1, -25, -6}, {5, 26.5, 9}},
    };
    CutRig rig;
    rig.Settle();
    const double initial = rig.Extract().Volume();
    for (const auto& [name, from, to, removedMin, removedMax] : cases)
    {
        rig.SetJob(block, {OrientedMove(from, {1, 0, 0}), OrientedMove(to, {1, 0, 0})});
        rig.CutAll();
        const Surface surface = rig.Extract();
        // This is the overlap of the removed box with the block. Sideways it is 40 x 1.5 x 6, or
        // 360 mm³; its edges add up to 190 mm, which allows a difference of about 5.9 mm³.
        const glm::dvec3 inBlock = glm::min(glm::dvec3(20, 15, 0), removedMax) - glm::max({-20, -15, -12}, removedMin);
        // The surface of the grid cuts across the box's edges, by an eighth of a cell's square along each.
        const double edgeLengths = 4 * (inBlock.x + inBlock.y + inBlock.z);
        EXPECT_NEAR(initial - surface.Volume(), inBlock.x * inBlock.y * inBlock.z,
                    edgeLengths * CutRig::kCell * CutRig::kCell / 8)
            << name;
        EXPECT_LT(surface.LargestError(Difference(kBlock, BoxDistance(removedMin, removedMax))), kTolerance) << name;
    }
}

// A position must give the same stock whether it is reached forwards, backwards or again after a
// full cut. Comparing the cube words demands this bit for bit, which a comparison of volumes could
// not.
TEST_F(Milling, TheWayToAPositionDoesNotMatter)
{
    const std::vector<Element> path{StartAt({-12, -6, 1}), MoveTo({9, 5, -8}), MoveTo({-3, 8, -4}),
                                    MoveTo({0, -9, -6})};
    CutRig rig;
    rig.Settle();
    const auto initial = rig.CubeWords();

    rig.SetJob(BullNoseMill(4, 1, 20), path);
    rig.CutTo(2, 0.4f);
    const auto partly = rig.CubeWords();
    rig.CutAll();
    const double volume = rig.Extract().Volume();

    rig.CutTo(2, 0.4f);
    EXPECT_EQ(rig.CubeWords(), partly);
    rig.CutTo(2, 0.0f);
    rig.CutTo(1, 0.99995f);
    EXPECT_EQ(rig.record.Position().element, 2u) << "a ten-thousandth before the end of an element is its end";
    // This stops 0.0002 before the end, too far to count as the end, so the position stays in
    // element 1.
    rig.CutTo(1, 0.9998f);
    EXPECT_EQ(rig.record.Position().element, 1u) << "cut anew";
    rig.CutTo(0, 0.0f);
    EXPECT_EQ(rig.CubeWords(), initial);
    rig.CutAll();
    const auto once = rig.CubeWords();
    // This cut runs through in one go, whereas the earlier one was interrupted at 0.4 of element
    // 2. Their volumes have to agree within 0.01 mm³.
    EXPECT_NEAR(rig.Extract().Volume(), volume, 0.01);

    // A second round over the same path finds nothing left to remove. The start element of the
    // second copy must not cut on its way back to the beginning.
    std::vector<Element> twice = path;
    twice.insert(twice.end(), path.begin(), path.end());
    rig.SetJob(BullNoseMill(4, 1, 20), twice);
    rig.CutAll();
    EXPECT_EQ(rig.CubeWords(), once);
}

TEST_F(Milling, OneMoveEqualsItsPiecesOverSeveralDispatches)
{
    const glm::vec3 from(-12, -6, -3);
    const glm::vec3 to(9, 5, -8);
    // The move is about 24 mm long, so a piece measures some 0.0035 mm, far less than a cell.
    // Errors that add up from piece to piece would show against the sweep of the single move.
    std::vector<Element> pieces;
    for (int i = 0; i <= 7000; ++i) // Some 80,000 work units.
        pieces.push_back(MoveTo(glm::mix(from, to, static_cast<float>(i) / 7000)));

    CutRig rig;
    rig.SetJob(BallMill(5, 20), pieces);
    rig.CutAll();
    const SignedDistance sweep = SweepDistance(BallMill(5, 20), {StartAt(from), MoveTo(to)});
    EXPECT_LT(rig.Extract().LargestError(Difference(kBlock, sweep)), kTolerance);
}

TEST_F(Milling, ElementTypesCutAndColourAsTheSettingsSay)
{
    using Colors = std::set<int>;
    // Colour 0 is the untouched stock, so a set that holds only 0 means that nothing was cut. When
    // colouring by tool and by operation are both on, the operation decides.
    const struct
    {
        Kind kind;
        StockRemovalSettings settings;
        Colors colors;
    } cases[] = {
        {Kind::Cut, {}, {0, 2}},
        {Kind::Cut, {.colorByTool = true}, {0, 5}},
        {Kind::Cut, {.colorByTool = true, .colorByOperation = true}, {0, 3}},
        {Kind::Rapid, {}, {0, 1}},
        {Kind::Rapid, {.applyRapidMoves = false}, {0}},
        {Kind::SpindleStopped, {.stoppedSpindleMode = StoppedSpindleMode::Ignore}, {0}},
        {Kind::SpindleStopped, {.stoppedSpindleMode = StoppedSpindleMode::Cut}, {0, 2}},
        {Kind::SpindleStopped, {.stoppedSpindleMode = StoppedSpindleMode::CutAndHighlight}, {0, 1}},
        {Kind::Jump, {}, {0}},
        {Kind::NonCutting, {}, {0}},
    };

    CutRig rig;
    rig.Settle();
    const double initial = rig.Extract().Volume();
    for (const auto& [kind, settings, colors] : cases)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        rig.record.SetRemovalSettings(settings);
        rig.SetJob(FlatMill(5, 20), {StartAt({-30, 0, -5}), MoveTo({30, 0, -5}, kind)});
        // The first boundary puts the moving element 1 into the second operation.
        rig.record.SetOperationBoundaries({1, 3});
        rig.CutAll();
        const Surface surface = rig.Extract();
        EXPECT_EQ(Colors(surface.colors.begin(), surface.colors.end()), colors);
        // The slot is 40 long, 10 wide and 5 deep, which makes 2000 mm³.
        EXPECT_NEAR(initial - surface.Volume(), colors.size() > 1 ? 2000 : 0, 10);
    }
}

TEST_F(Milling, CancelKeepsWhatIsCutAndDropsWhatIsPending)
{
    const std::vector<Element> path{StartAt({-12, -6, -3}), MoveTo({9, 5, -8}), MoveTo({-3, 8, -4})};
    CutRig rig;
    rig.SetJob(FlatMill(3, 20), path);
    rig.CutTo(1, 0.5f);
    const auto partly = rig.CubeWords();

    // A queued cut takes over its tool, so a new one is made for each call.
    const auto cutter = []
    {
        GPUTool tool;
        tool.SetFromToolSection({.segments = {Line(0, 0), Line(2, 0), Line(2, 9), Line(0, 9)},
                                 .kind = SectionKind::Revolved,
                                 .ellipticFace = {}},
                                {}, PartIndex::Cutter);
        return tool;
    };
    // From here to CancelCut nothing may settle the record, or the pending work would be carried
    // out and there would be nothing left to cancel.
    EXPECT_TRUE(rig.record.SetTarget(2, 1.0f));
    rig.record.QueueHostCut(path, cutter());
    rig.record.QueueHostCut(path, cutter());
    ASSERT_TRUE(rig.record.StartNextHostCut());
    rig.record.CancelCut();
    rig.Settle();
    EXPECT_EQ(rig.CubeWords(), partly);
    EXPECT_FALSE(rig.record.StartNextHostCut()); // The cut that waited went with the cancel.
    // The cancel also took back the target at the end of element 2. Half of element 1 is where the
    // stock stands, so asking for it starts no work.
    EXPECT_FALSE(rig.record.SetTarget(1, 0.5f));

    rig.CutAll();
    EXPECT_FALSE(rig.record.Position().hostCut);
    EXPECT_LT(rig.Extract().LargestError(Difference(kBlock, SweepDistance(FlatMill(3, 20), path))), kTolerance);
}

TEST(WorkPrefix, GrowsItsUnitUntilTheTotalFits)
{
    // Costs are rounded up to units of 128 cells: 1 and 128 take one unit, 129 takes two. The
    // prefix holds the units before each element, so the last entry is already the total of 4.
    const ElementTrack small = BuildWorkPrefix({0, 1, 128, 129, 0});
    EXPECT_EQ(small.prefix, (std::vector<uint32_t>{0, 0, 1, 2, 4}));
    EXPECT_EQ(small.total, 4u);

    std::vector<uint32_t> costs(300, 4'000'000'000u);
    costs[1] = 1;
    costs[2] = 0;
    const ElementTrack large = BuildWorkPrefix(costs);
    // With 256 cells a unit, the 298 large costs need 4,656,250,000 units, more than 32 bits hold.
    // With 384 cells they need about 3.1 billion, which fits.
    EXPECT_EQ(large.cellsPerUnit, 384u);
    for (uint32_t i = 0; i < costs.size(); ++i)
        EXPECT_GE(uint64_t{large.UnitsOf(i, i + 1)} * large.cellsPerUnit, costs[i]);
    // An element that costs nothing, such as one whose tool is missing, is not cut however long the toolpath.
    EXPECT_EQ(large.UnitsOf(2, 3), 0u);
}

} // namespace
} // namespace Testing
