// Every kind of cutter that a host can define, on every kind of move that it can make, judged in the grid and in the
// exact model against the solid that it truly sweeps, found by a search over its poses.

#include "tests/support/LeastAlongMove.h"
#include "tests/support/StockScene.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <numbers>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace Testing
{
namespace
{

using std::numbers::pi;

/// The view's length tolerance, which the exact model keeps.
constexpr double kTolerance = 0.02;

constexpr glm::vec3 kBlockMin{-15.0f, -10.0f, -10.0f};
constexpr glm::vec3 kBlockMax{15.0f, 10.0f, 0.0f};
constexpr double kBarRadius = 12.0;
constexpr double kBarBottom = -30.0;

/// A closed polygon in the plane of a tool's profile: x across the tool, y along its axis from the tip.
using Outline = std::vector<glm::dvec2>;

/// Negative inside. Edges on the axis of a revolved outline are no surface.
double OutlineDistance(const Outline& outline, glm::dvec2 point, bool revolved)
{
    double nearest = HUGE_VAL;
    bool inside = false;
    glm::dvec2 a = outline.back();
    for (const glm::dvec2 b : outline)
    {
        const double along = std::clamp(glm::dot(point - a, b - a) / (glm::dot(b - a, b - a) + 1e-300), 0.0, 1.0);
        if (!revolved || a.x != 0.0 || b.x != 0.0)
            nearest = std::min(nearest, glm::distance(point, glm::mix(a, b, along)));
        if ((a.y > point.y) != (b.y > point.y) && point.x < glm::mix(a.x, b.x, (point.y - a.y) / (b.y - a.y)))
            inside = !inside;
        a = b;
    }
    return inside ? -nearest : nearest;
}

/// A cutter as a solid in its own frame, whose x is the profile's x and whose z the tool axis.
struct Cutter
{
    Outline outline;         ///< Revolved: the half on the side of positive x, closed along the axis.
    bool revolved = true;    ///< Otherwise the outline is extruded along the frame's y.
    double from = 0, to = 0; ///< The extrusion.
    glm::dvec2 axis{0, 1};   ///< Of the revolution, in the profile plane; the outline is in the frame of this axis.

    /// The shortest distance between two crests of the outline. Teeth that slide past a point along the axis are that
    /// far apart, and the search over poses must not step over one.
    double Pitch() const
    {
        double pitch = HUGE_VAL;
        std::optional<glm::dvec2> lastCrest;
        for (size_t i = 0; i < outline.size(); ++i)
        {
            const double before = outline[(i + outline.size() - 1) % outline.size()].x,
                         after = outline[(i + 1) % outline.size()].x;
            if (outline[i].x > before && outline[i].x > after)
            {
                if (lastCrest)
                    pitch = std::min(pitch, glm::distance(*lastCrest, outline[i]));
                lastCrest = outline[i];
            }
        }
        return pitch;
    }

    /// How far the solid reaches from the origin of its frame.
    double Reach() const
    {
        double reach = std::max(std::abs(from), std::abs(to));
        for (const glm::dvec2 corner : outline)
            reach = std::max(reach, glm::length(corner) + std::max(std::abs(from), std::abs(to)));
        return reach;
    }

    double Distance(const glm::dvec3& local) const
    {
        if (revolved)
        {
            const glm::dvec3 along(axis.x, 0.0, axis.y);
            const double height = glm::dot(local, along);
            return OutlineDistance(outline, {glm::length(local - height * along), height}, true);
        }
        const double across = OutlineDistance(outline, {local.x, local.z}, false);
        const double along = std::max(from - local.y, local.y - to);
        return glm::length(glm::max(glm::dvec2(across, along), 0.0)) + std::min(std::max(across, along), 0.0);
    }
};

/// Where the tool is and how it is turned; its side is the frame's x.
struct Pose
{
    glm::dvec3 tip;
    glm::dvec3 axis;
    bool arc = false; ///< Reached counter-clockwise about the z axis, at a height that changes evenly.
};

/// The side of a spinning tool, which its own turning does not change: world x as far as it goes.
glm::dvec3 SideOf(const glm::dvec3& axis)
{
    const glm::dvec3 side = std::abs(axis.x) > 0.999 ? glm::dvec3(0, 0, -glm::sign(axis.x)) : glm::dvec3(1, 0, 0);
    return glm::normalize(side - glm::dot(side, axis) * axis);
}

double DistanceAt(const Cutter& cutter, const glm::dvec3& point, const Pose& from, const Pose& to, double t)
{
    const glm::dvec3 axis = glm::normalize(glm::mix(from.axis, to.axis, t));
    const glm::dvec3 side = SideOf(axis);
    glm::dvec3 tip = glm::mix(from.tip, to.tip, t);
    if (to.arc)
    {
        const double first = std::atan2(from.tip.y, from.tip.x);
        double last = std::atan2(to.tip.y, to.tip.x);
        last += last <= first ? 2.0 * pi : 0.0;
        const double angle = glm::mix(first, last, t);
        tip = {glm::length(glm::dvec2(from.tip)) * std::cos(angle), glm::length(glm::dvec2(from.tip)) * std::sin(angle),
               tip.z};
    }
    const glm::dvec3 offset = point - tip;
    return cutter.Distance({glm::dot(offset, side), glm::dot(offset, glm::cross(axis, side)), glm::dot(offset, axis)});
}

/// The distance from the solid that the cutter sweeps through the poses, each move followed down from its dips.
/// Beyond `farEnough` it is only a lower bound.
double SweepDistance(const Cutter& cutter, const std::vector<Pose>& poses, const glm::dvec3& point, double farEnough)
{
    constexpr int kLeastSamples = 40;
    constexpr int kSamplesPerPitch = 4;
    constexpr int kHalvings = 14;
    const double reach = cutter.Reach();
    const double pitch = cutter.Pitch();
    double least = HUGE_VAL;
    for (size_t i = 1; i < poses.size(); ++i)
    {
        // How far the outline may slide along the axis past a point during the move.
        const glm::dvec3 axis = glm::normalize(poses[i].axis);
        const double slide = std::abs(glm::dot(poses[i].tip - poses[i - 1].tip, axis)) +
                             reach * glm::distance(glm::normalize(poses[i - 1].axis), axis);
        const int sampleCount = std::max(kLeastSamples, static_cast<int>(std::ceil(kSamplesPerPitch * slide / pitch)));

        // A lower bound from the line of the tip; an arc's chord says nothing of how far the arc strays.
        const glm::dvec3 start = poses[i - 1].tip, travel = poses[i].tip - start;
        const double along =
            glm::dot(travel, travel) > 0.0 ? glm::dot(point - start, travel) / glm::dot(travel, travel) : 0.0;
        const double bound = glm::distance(point, start + std::clamp(along, 0.0, 1.0) * travel) - reach;
        if (!poses[i].arc && bound > std::min(least, farEnough))
        {
            least = std::min(least, bound);
            continue;
        }
        const auto at = [&](double t)
        { return DistanceAt(cutter, point, poses[i - 1], poses[i], std::clamp(t, 0.0, 1.0)); };
        least = LeastAlongMove(at, sampleCount, kHalvings, 1.0, least);
    }
    return least;
}

// Cutters, as a host defines them and as the solid that each one is.
struct CutterCase
{
    const char* name;
    HostTool tool;
    Cutter solid;
};

/// The solid of a revolved host profile that runs from the axis up to the axis again, with fine chords for arcs.
Cutter RevolvedSolid(HostTool tool)
{
    constexpr double kChordAngle = 0.01;
    const HostToolSection& section = tool.Entry().sections[0];
    Outline outline;
    for (const ProfileSegment& segment : std::span(section.segments, section.segmentCount))
    {
        const glm::dvec2 end(segment.x, segment.y);
        if (segment.kind != SegmentKind::Line)
        {
            const glm::dvec2 centre(segment.cx, segment.cy);
            const double sense = segment.kind == SegmentKind::Arc ? 1.0 : -1.0;
            const double first = std::atan2(outline.back().y - centre.y, outline.back().x - centre.x);
            const double turn = sense * (std::atan2(end.y - centre.y, end.x - centre.x) - first);
            const double sweep = turn < 0.0 ? turn + 2.0 * pi : turn;
            for (double angle = kChordAngle; angle < sweep; angle += kChordAngle)
                outline.push_back(centre + glm::distance(end, centre) * glm::dvec2(std::cos(first + sense * angle),
                                                                                   std::sin(first + sense * angle)));
        }
        outline.push_back(end);
    }
    if (outline.front() == outline.back())
        outline.pop_back();
    return {outline};
}

CutterCase Revolved(const char* name, HostTool tool)
{
    return {name, tool, RevolvedSolid(tool)};
}

/// Teeth of a thread mill between radius 3.5 and 4, over a height of 16 above a neck.
HostTool ThreadMill(int teeth)
{
    std::vector<ProfileSegment> profile{Line(0, 0), Line(3.5f, 0)};
    const float pitch = 16.0f / static_cast<float>(teeth);
    for (int tooth = 0; tooth < teeth; ++tooth)
        profile.insert(profile.end(),
                       {Line(4, pitch * (static_cast<float>(tooth) + 0.5f)), Line(3.5f, pitch * (tooth + 1.0f))});
    profile.insert(profile.end(), {Line(2, 17), Line(2, 20), Line(0, 20)});
    return ProfileMill(profile);
}

/// A closed profile off the axis: a torus of tube radius 1.5 about radius 3, in 48 points.
HostTool RingCutter()
{
    std::vector<ProfileSegment> profile;
    for (int k = 0; k <= 48; ++k)
    {
        const float angle = -0.5f * std::numbers::pi_v<float> + 2.0f * std::numbers::pi_v<float> * (k % 48) / 48.0f;
        profile.push_back(Line(3.0f + 1.5f * std::cos(angle), 1.5f + 1.5f * std::sin(angle)));
    }
    return ProfileMill(profile);
}

CutterCase RingCase()
{
    CutterCase ring{"Ring", RingCutter(), {}};
    const HostToolSection& section = ring.tool.Entry().sections[0];
    for (const ProfileSegment& segment : std::span(section.segments, section.segmentCount - 1))
        ring.solid.outline.emplace_back(segment.x, segment.y);
    return ring;
}

CutterCase ExtrudedCase()
{
    const std::vector<ProfileSegment> fork{Line(-4, 0), Line(-1, 0), Line(-1, 3), Line(1, 3), Line(1, 1),
                                           Line(4, 0),  Line(4, 9),  Line(-4, 9), Line(-4, 0)};
    CutterCase extruded{"Extruded", HostTool().WithExtruded(ToolPart::Cutter, fork, -2, 2), {}};
    for (const ProfileSegment& corner : std::span(fork).first(fork.size() - 1))
        extruded.solid.outline.emplace_back(corner.x, corner.y);
    extruded.solid.revolved = false;
    extruded.solid.from = -2;
    extruded.solid.to = 2;
    return extruded;
}

/// Revolved about the line from its first point to its last, which leans away from the tool's axis.
CutterCase SlantedCase()
{
    const HostTool tool = ProfileMill({Line(0, 0), Line(4, 0), Line(4 + 0.1f * 20, 20), Line(0.1f * 20, 20)});
    CutterCase slanted{"SlantedAxis", tool, RevolvedSolid(tool)};
    slanted.solid.axis = glm::normalize(glm::dvec2(2, 20));
    const glm::dvec2 along = slanted.solid.axis;
    for (glm::dvec2& point : slanted.solid.outline)
        point = {point.x * along.y - point.y * along.x, glm::dot(point, along)};
    return slanted;
}

// Moves, as a host writes them and as the poses that the tool goes through.
struct MoveCase
{
    const char* name;
    bool lathe = false;
    std::vector<Pose> poses; ///< The first is where the tool appears.
};

const glm::dvec3 kUp{0, 0, 1};

MoveCase Line3Axis()
{
    return {"Line", false, {{{-9, -4, 8}, kUp}, {{-9, -4, -4}, kUp}, {{8, 3, -5}, kUp}}};
}

MoveCase Arc()
{
    // Half a turn of radius 6 about (0, 0), after a plunge.
    return {"Arc", false, {{{6, 0, 8}, kUp}, {{6, 0, -4}, kUp}, {{-6, 0, -4}, kUp, true}}};
}

MoveCase TiltedAxis()
{
    const glm::dvec3 axis = glm::normalize(glm::dvec3(0.36, 0.48, 0.8));
    return {"TiltedAxis", false, {{{-9, -4, 8}, axis}, {{-9, -4, -4}, axis}, {{8, 3, -5}, axis}}};
}

MoveCase TurningAxis()
{
    const glm::dvec3 from = glm::normalize(glm::dvec3(0.2, -0.25, 1)), to = glm::normalize(glm::dvec3(-0.2, 0.25, 1));
    return {"TurningAxis", false, {{{-9, -4, 8}, from}, {{-9, -4, -4}, from}, {{8, 3, -5}, to}}};
}

MoveCase TiltInPlace()
{
    const glm::dvec3 tilted = glm::normalize(glm::dvec3(0.3, 0.1, 1));
    return {"TiltInPlace", false, {{{0, 0, 8}, kUp}, {{0, 0, -4}, kUp}, {{0, 0, -4}, tilted}}};
}

/// Along the bar at radius 10, with the tool's axis along the spindle.
MoveCase LatheTurning()
{
    return {"LatheTurning", true, {{{14, 0, 3}, kUp}, {{14, 0, -12}, kUp}, {{11, 0, -20}, kUp}}};
}

MoveCase LatheDrilling()
{
    return {"LatheDrilling", true, {{{0, 0, 3}, kUp}, {{0, 0, -16}, kUp}}};
}

/// The poses with each arc replaced by the chords that keep within the tolerance, as the toolpath steps it: the GPU
/// cuts those chords, while the exact model follows the arc itself.
std::vector<Pose> Chorded(const std::vector<Pose>& poses, double tolerance)
{
    std::vector<Pose> chorded{poses.front()};
    for (size_t i = 1; i < poses.size(); ++i)
    {
        if (!poses[i].arc)
        {
            chorded.push_back(poses[i]);
            continue;
        }
        const Pose& from = poses[i - 1];
        const double radius = glm::length(glm::dvec2(from.tip));
        const double first = std::atan2(from.tip.y, from.tip.x);
        double sweep = std::atan2(poses[i].tip.y, poses[i].tip.x) - first;
        sweep += sweep <= 0.0 ? 2.0 * pi : 0.0;
        const double perCircle = std::max(2.0, pi / std::acos(1.0 - tolerance / radius));
        const int chords = std::max(1, static_cast<int>(std::ceil(perCircle * sweep / (2.0 * pi))));
        for (int k = 1; k <= chords; ++k)
        {
            const double angle = first + sweep * k / chords;
            const double height = glm::mix(from.tip.z, poses[i].tip.z, static_cast<double>(k) / chords);
            chorded.push_back({{radius * std::cos(angle), radius * std::sin(angle), height}, poses[i].axis});
        }
    }
    return chorded;
}

ToolpathBuilder PathOf(const MoveCase& move)
{
    ToolpathBuilder path;
    path.Flags(move.lathe ? MoveFlag::Turning : 0).Axis(move.poses[0].axis).Tool("T1", move.poses[0].tip);
    if (move.name == std::string("Arc"))
        return path.Feed(move.poses[1].tip).Arc(move.poses.back().tip, {0, 0, -4}, false);
    for (const Pose& pose : std::span(move.poses).subspan(1))
        path.Axis(pose.axis).Feed(pose.tip);
    return path;
}

struct Row
{
    CutterCase cutter;
    MoveCase move;
    /// Why its exact model cannot pass yet, when its grid can; OSTREL_RUN_KNOWN_FAULTS in the environment runs it.
    const char* modelSkip = nullptr;
    std::optional<uint32_t> rounds; ///< Of refinement, when the host asks for other than the default.
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.cutter.name << " on " << row.move.name;
    if (row.rounds)
        *out << " refined " << *row.rounds << " times";
}

std::vector<MoveCase> Moves()
{
    return {Line3Axis(), Arc(), TiltedAxis(), TurningAxis(), TiltInPlace(), LatheTurning(), LatheDrilling()};
}

std::vector<Row> Rows()
{
    const std::vector<CutterCase> cutters{
        Revolved("Flat", FlatMill(4, 20)),
        Revolved("Ball", BallMill(4, 20)),
        Revolved("BullNose", BullNoseMill(4, 1.5f, 20)),
        Revolved("Cone", ConeMill(4, 2.4f, 20)),
        Revolved("ConvexCustom", ProfileMill({Line(0, 0), Line(3, 0), Line(4, 1), Line(4, 20), Line(0, 20)})),
        Revolved("Undercut", TSlotMill(5, 2, 2, 20)),
        RingCase(),
        ExtrudedCase(),
        Revolved("Thread40", ThreadMill(40)),
        Revolved("Thread200", ThreadMill(200)),
        SlantedCase(),
    };
    std::vector<Row> rows;
    for (const CutterCase& cutter : cutters)
        for (const MoveCase& move : Moves())
            rows.push_back({cutter, move});
    return rows;
}

/// The distances of sampled vertices from a solid's surface. A cutter of many edges is judged at fewer of them, to keep
/// the search affordable.
struct Deviations
{
    std::vector<double> distances;
    double worst = 0.0;
    glm::dvec3 farthest{}; ///< The sampled vertex that lies `worst` off.

    Deviations(const ReturnedMesh& mesh, const std::function<double(const glm::dvec3&)>& distance, const Cutter& cutter)
    {
        constexpr size_t kEdgeBudget = 40'000;
        const size_t samples = std::max<size_t>(800, kEdgeBudget / cutter.outline.size());
        const size_t stride = std::max<size_t>(1, mesh.vertices.size() / samples);
        for (size_t i = 0; i < mesh.vertices.size(); i += stride)
        {
            distances.push_back(std::abs(distance(mesh.vertices[i])));
            if (distances.back() > worst)
            {
                worst = distances.back();
                farthest = mesh.vertices[i];
            }
        }
    }

    double ShareWithin(double tolerance) const
    {
        const auto near = std::ranges::count_if(distances, [&](double deviation) { return deviation <= tolerance; });
        return static_cast<double>(near) / static_cast<double>(distances.size());
    }
};

std::ostream& operator<<(std::ostream& out, const Deviations& deviations)
{
    return out << "the farthest, " << deviations.worst << " off, at (" << deviations.farthest.x << ", "
               << deviations.farthest.y << ", " << deviations.farthest.z << ")";
}

class EveryCutter : public testing::TestWithParam<Row>
{
};

TEST_P(EveryCutter, CutsWhatItSweeps)
{
    const Row& row = GetParam();
    OSV_Hint(Hint::ToolAxisIsDirection, true);
    StockScene scene;
    OSV_Hint(Hint::ToolAxisIsDirection, false);
    scene.Set(HostTools{row.cutter.tool});
    scene.Set(PathOf(row.move));
    scene.Set(row.move.lathe ? BarStock(kBarRadius, kBarBottom, 0) : BoxStock(kBlockMin, kBlockMax));
    scene.CutTo(0.0);
    const double uncut = scene.Surface().Volume();
    scene.CutTo(1.0);

    // The lathe turns the stock: what is left is what the swept tool leaves at every angle of it.
    const auto removed = [&](const std::vector<Pose>& sweep, const glm::dvec3& p)
    {
        constexpr double kFarEnough = 2.0; // Beyond any tolerance that is tested.
        if (!row.move.lathe)
            return SweepDistance(row.cutter.solid, sweep, p, kFarEnough);
        const double radius = glm::length(glm::dvec2(p));
        return std::min(SweepDistance(row.cutter.solid, sweep, {radius, 0, p.z}, kFarEnough),
                        SweepDistance(row.cutter.solid, sweep, {-radius, 0, p.z}, kFarEnough));
    };
    const auto stock = [&](const glm::dvec3& p)
    {
        if (row.move.lathe)
            return std::max(glm::length(glm::dvec2(p)) - kBarRadius, std::max(kBarBottom - p.z, p.z));
        return DistanceToBox(p, kBlockMin, kBlockMax);
    };
    const auto cutBy = [&](std::vector<Pose> sweep)
    { return [&, sweep = std::move(sweep)](const glm::dvec3& p) { return std::max(stock(p), -removed(sweep, p)); }; };

    // A turned stock is kept as its profile, which has no cells and follows arcs within the tolerance.
    const ReturnedMesh surface = scene.Surface();
    const double cell = row.move.lathe ? 0.0 : scene.CellSize();
    const double close = row.move.lathe ? kTolerance : cell / 32, within = row.move.lathe ? kTolerance : cell;
    const auto chords = cutBy(Chorded(row.move.poses, kTolerance));
    ASSERT_TRUE(surface.IsClosed());
    EXPECT_LT(surface.Volume(), uncut - 1.0) << "it cuts";
    const Deviations grid(surface, chords, row.cutter.solid);
    EXPECT_GE(grid.ShareWithin(close), 0.999) << "only grazing lines may be further off";
    EXPECT_EQ(grid.ShareWithin(within), 1.0) << grid;
    if (row.modelSkip && !std::getenv("OSTREL_RUN_KNOWN_FAULTS"))
        GTEST_SKIP() << row.modelSkip;

    if (row.rounds)
        OSV_SetStockEnhanceSettings(scene.view, {.refinementRounds = *row.rounds});
    const ReturnedMesh model = scene.Refined();
    const auto exact = cutBy(row.move.poses);
    EXPECT_TRUE(model.IsClosed());
    const Deviations deviations(model, exact, row.cutter.solid);
    EXPECT_GE(deviations.ShareWithin(kTolerance), 0.999) << deviations;
    EXPECT_EQ(deviations.ShareWithin(row.move.lathe ? kTolerance : cell / 2), 1.0) << deviations;
}

INSTANTIATE_TEST_SUITE_P(Host, EveryCutter, testing::ValuesIn(Rows()),
                         [](const auto& info)
                         { return std::string(info.param.cutter.name) + "On" + info.param.move.name; });

/// A host that asks for more rounds of refinement, or none, gets a part as true as the default gives.
std::vector<Row> RoundsRows()
{
    std::vector<Row> rows;
    for (const uint32_t rounds : {0u, 5u})
        for (const MoveCase& move : Moves())
        {
            const char* modelFault = nullptr;
            if (rounds == 5 && move.name == std::string("Arc"))
                modelFault = "the exact model puts 0.12 % of its points up to 0.036 off the arc's sweep: in the sliver "
                             "near the arc's end between the swept wall of the notch and the trailing face, where the "
                             "projection follows the last chord, 0.0185 off the arc, and split points stop short of "
                             "that chord's sweep by up to 0.016";
            rows.push_back({ExtrudedCase(), move, modelFault, rounds});
        }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rounds, EveryCutter, testing::ValuesIn(RoundsRows()),
                         [](const auto& info)
                         {
                             return std::string(info.param.cutter.name) + "On" + info.param.move.name + "Refined" +
                                    std::to_string(*info.param.rounds) + "Times";
                         });

TEST(EveryCutter, DrillsOnTheSpindleAxisRemoveTheirClosedFormVolume)
{
    // The share of a circle that the 64 sectors of a turned model fill.
    constexpr double kSectorShare = 0.998394;
    const double bar = pi * kBarRadius * kBarRadius * -kBarBottom;

    // 16 deep with radius 4: a cylinder; less a ball's cap of 4; less two thirds of a cone of height 2.4.
    const struct
    {
        const char* name;
        HostTool tool;
        double removed;
    } cases[] = {
        {"flat", FlatMill(4, 20), pi * 16 * 16},
        {"ball", BallMill(4, 20), pi * 16 * 12 + 2.0 / 3.0 * pi * 64},
        {"pointed", ConeMill(4, 2.4f, 20), pi * 16 * (16 - 2.0 / 3.0 * 2.4)},
    };
    for (const auto& [name, tool, removed] : cases)
    {
        SCOPED_TRACE(name);

        // The grid's own surface, which no exact model replaces.
        StockScene grid;
        OSV_SetStockRemovalSettings(grid.view, {.gridSurfaceOnly = true});
        grid.Set(HostTools{tool});
        grid.Set(PathOf(LatheDrilling()));
        grid.Set(BarStock(kBarRadius, kBarBottom, 0));
        grid.CutTo(0.0);
        const double uncutGrid = grid.Surface().Volume();
        grid.CutTo(1.0);
        EXPECT_NEAR(uncutGrid - grid.Surface().Volume(), removed, 0.01 * removed);

        StockScene scene;
        scene.Set(HostTools{tool});
        scene.Set(PathOf(LatheDrilling()));
        scene.Set(BarStock(kBarRadius, kBarBottom, 0));
        scene.CutTo(0.0);
        const double uncut = scene.Surface().Volume();
        scene.CutTo(1.0);
        EXPECT_NEAR(uncut - scene.Surface().Volume(), removed, 0.01 * removed);
        EXPECT_NEAR(kSectorShare * bar - scene.Refined().Volume(), kSectorShare * removed, 0.002 * removed);
    }
}

} // namespace
} // namespace Testing
