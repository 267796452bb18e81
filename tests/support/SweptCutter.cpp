#include "tests/support/SweptCutter.h"

#include "tests/support/ChordedProfile.h"
#include "tests/support/LeastAlongMove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <numeric>
#include <random>
#include <span>
#include <thread>

namespace Testing
{
namespace
{

using std::numbers::pi;

/// Edges of an outline that share one box in the search for the nearest.
constexpr size_t kEdgesPerRun = 16;

double EdgeDistance(glm::dvec2 a, glm::dvec2 b, glm::dvec2 point)
{
    const double along = std::clamp(glm::dot(point - a, b - a) / (glm::dot(b - a, b - a) + 1e-300), 0.0, 1.0);
    return glm::distance(point, glm::mix(a, b, along));
}

double BoxDistance(glm::dvec2 min, glm::dvec2 max, glm::dvec2 point)
{
    return glm::length(glm::max(glm::max(min - point, point - max), 0.0));
}

/// Negative inside. Edges on the axis of a revolved outline are no surface. Runs whose box lies farther than the
/// nearest edge found, and that no ray from the point to the left can cross, are passed over.
double OutlineDistance(const Cutter& cutter, glm::dvec2 point)
{
    const Outline& outline = cutter.outline;
    const bool revolved = cutter.revolved;
    double nearest = HUGE_VAL;
    bool inside = false;
    const auto walk = [&](size_t first, size_t end)
    {
        glm::dvec2 a = outline[(first + outline.size() - 1) % outline.size()];
        for (size_t i = first; i < end; ++i)
        {
            const glm::dvec2 b = outline[i];
            if (!revolved || a.x != 0.0 || b.x != 0.0)
                nearest = std::min(nearest, EdgeDistance(a, b, point));
            if ((a.y > point.y) != (b.y > point.y) && point.x < glm::mix(a.x, b.x, (point.y - a.y) / (b.y - a.y)))
                inside = !inside;
            a = b;
        }
    };
    if (cutter.runs.empty())
        walk(0, outline.size());
    for (const Cutter::Run& run : cutter.runs)
    {
        const bool mayCross = point.y >= run.min.y && point.y <= run.max.y && point.x < run.max.x;
        if (mayCross || BoxDistance(run.min, run.max, point) < nearest)
            walk(run.first, run.end);
    }
    return inside ? -nearest : nearest;
}

/// The side of a spinning tool, which its own turning does not change: world x as far as it goes.
glm::dvec3 SideOf(const glm::dvec3& axis)
{
    const glm::dvec3 side = std::abs(axis.x) > 0.999 ? glm::dvec3(0, 0, -glm::sign(axis.x)) : glm::dvec3(1, 0, 0);
    return glm::normalize(side - glm::dot(side, axis) * axis);
}

/// The distance at `t` of the move, or, when that is surely above `ceiling`, a lower bound of it.
double DistanceAt(const Cutter& cutter, const glm::dvec3& point, const Pose& from, const Pose& to, double t,
                  double ceiling)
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
    const glm::dvec3 local(glm::dot(offset, side), glm::dot(offset, glm::cross(axis, side)), glm::dot(offset, axis));
    if (const double bound = cutter.LowerBound(local); bound > ceiling)
        return bound;
    return cutter.Distance(local);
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

/// Calls `work(i)` for every i below `count` on a few threads; the reference search is what the tests spend most on.
void ForEachIndex(size_t count, const std::function<void(size_t)>& work)
{
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
    std::atomic<size_t> next = 0;
    std::vector<std::jthread> pool;
    for (size_t k = 0; k < threads; ++k)
        pool.emplace_back(
            [&]
            {
                for (size_t i = next++; i < count; i = next++)
                    work(i);
            });
}

const glm::dvec3 kUp{0, 0, 1};

} // namespace

double Cutter::Pitch() const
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
    // An extruded outline slides past a point across the tool as well: its notches are as far apart as every other
    // corner.
    if (!revolved)
        for (size_t i = 0; i < outline.size(); ++i)
            pitch = std::min(pitch, glm::distance(outline[i], outline[(i + 2) % outline.size()]));
    return pitch;
}

double Cutter::Reach() const
{
    double reach = std::max(std::abs(from), std::abs(to));
    for (const glm::dvec2 corner : outline)
        reach = std::max(reach, glm::length(corner) + std::max(std::abs(from), std::abs(to)));
    return reach;
}

double Cutter::Distance(const glm::dvec3& local) const
{
    if (outline.size() < 3)
        return HUGE_VAL;
    if (revolved)
    {
        const glm::dvec3 along(axis.x, 0.0, axis.y);
        const double height = glm::dot(local, along);
        return OutlineDistance(*this, {glm::length(local - height * along), height});
    }
    const double across = OutlineDistance(*this, {local.x, local.z});
    const double along = std::max(from - local.y, local.y - to);
    return glm::length(glm::max(glm::dvec2(across, along), 0.0)) + std::min(std::max(across, along), 0.0);
}

double Cutter::LowerBound(const glm::dvec3& local) const
{
    if (revolved)
    {
        const glm::dvec3 along(axis.x, 0.0, axis.y);
        const double height = glm::dot(local, along);
        const glm::dvec2 p(glm::length(local - height * along), height);
        return BoxDistance(glm::dvec2(0.0, box.first.y), box.second, p);
    }
    const glm::dvec3 p(local.x, local.z, local.y);
    const glm::dvec3 min(box.first, from), max(box.second, to);
    return glm::length(glm::max(glm::max(min - p, p - max), 0.0));
}

void Cutter::Prepare()
{
    box = {glm::dvec2(HUGE_VAL), glm::dvec2(-HUGE_VAL)};
    for (const glm::dvec2 corner : outline)
        box = {glm::min(box.first, corner), glm::max(box.second, corner)};
    // A revolved outline runs up its side from the axis and back down the axis: an edge off the axis that falls
    // turns back under the solid.
    overhangs = false;
    for (size_t i = 0; revolved && i + 1 < outline.size(); ++i)
        overhangs = overhangs || (outline[i + 1].y < outline[i].y && (outline[i].x > 0.0 || outline[i + 1].x > 0.0));
    runs.clear();
    for (size_t first = 0; first < outline.size(); first += kEdgesPerRun)
    {
        Run run{outline[(first + outline.size() - 1) % outline.size()], outline[first], first,
                std::min(outline.size(), first + kEdgesPerRun)};
        run.max = run.min;
        for (size_t i = first; i < run.end; ++i)
            run.min = glm::min(run.min, outline[i]), run.max = glm::max(run.max, outline[i]);
        runs.push_back(run);
    }
}

double SweepDistance(const Cutter& cutter, const std::vector<Pose>& poses, const glm::dvec3& point, double farEnough)
{
    constexpr int kLeastSamples = 40;
    constexpr int kSamplesPerPitch = 4;
    constexpr int kHalvings = 14;
    constexpr double kPrecision = 1e-5;
    const double reach = cutter.Reach();
    const double pitch = cutter.Pitch();
    double least = HUGE_VAL;
    for (size_t i = 1; i < poses.size(); ++i)
    {
        // How far the outline may slide past a point during the move: along the axis, or in any direction for an
        // extruded outline, and for a revolved one that overhangs, whose crests a point passes across the axis too.
        const glm::dvec3 axis = glm::normalize(poses[i].axis);
        const glm::dvec3 step = poses[i].tip - poses[i - 1].tip;
        const double turn = glm::distance(glm::normalize(poses[i - 1].axis), axis);
        const double travel = cutter.revolved && !cutter.overhangs ? std::abs(glm::dot(step, axis)) : glm::length(step);
        const double slide = travel + reach * turn;
        const int sampleCount = std::max(kLeastSamples, static_cast<int>(std::ceil(kSamplesPerPitch * slide / pitch)));

        // No point of the cutter moves farther than this between two samples, so a dip whose sample lies more than
        // that above the least cannot reach below it. The frame turns with its side as well as with its axis.
        const double path = poses[i].arc ? 0.5 * pi * glm::length(step) : glm::length(step);
        const double slack = 1.5 * (path + 2.0 * reach * turn) / sampleCount;

        // A lower bound from the line of the tip; an arc's chord says nothing of how far the arc strays.
        const glm::dvec3 start = poses[i - 1].tip;
        const double along = glm::dot(step, step) > 0.0 ? glm::dot(point - start, step) / glm::dot(step, step) : 0.0;
        const double bound = glm::distance(point, start + std::clamp(along, 0.0, 1.0) * step) - reach;
        if (!poses[i].arc && bound > std::min(least, farEnough))
        {
            least = std::min(least, bound);
            continue;
        }

        // Values more than the slack above what is sought are only passed over, so a bound serves for them.
        const double ceiling = std::min(least, farEnough) + slack;
        const auto at = [&](double t)
        { return DistanceAt(cutter, point, poses[i - 1], poses[i], std::clamp(t, 0.0, 1.0), ceiling); };
        // Halving the step until a point moves less than the precision within it.
        const int halvings = std::clamp(static_cast<int>(std::ceil(std::log2(slack / kPrecision))), 1, kHalvings);
        least = LeastAlongMove(at, sampleCount, halvings, slack, least);
    }
    return least;
}

Cutter RevolvedSolid(HostTool tool)
{
    Outline outline = ChordedProfile(std::move(tool), 0.01);
    if (outline.front() == outline.back())
        outline.pop_back();
    Cutter solid{outline};
    solid.Prepare();
    return solid;
}

Cutter ExtrudedSolid(const std::vector<ProfileSegment>& outline, double from, double to)
{
    Cutter solid;
    for (const ProfileSegment& corner : outline)
        solid.outline.emplace_back(corner.x, corner.y);
    if (solid.outline.size() > 1 && solid.outline.front() == solid.outline.back())
        solid.outline.pop_back();
    solid.revolved = false;
    solid.from = from;
    solid.to = to;
    solid.Prepare();
    return solid;
}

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

std::vector<MoveCase> Moves()
{
    return {Line3Axis(), Arc(), TiltedAxis(), TurningAxis(), TiltInPlace(), LatheTurning(), LatheDrilling()};
}

ToolpathBuilder PathOf(const MoveCase& move)
{
    ToolpathBuilder path;
    path.Flags(move.lathe ? MoveFlag::Turning : 0).Axis(move.poses[0].axis).Tool("T1", move.poses[0].tip);
    if (move.name == "Arc")
        return path.Feed(move.poses[1].tip).Arc(move.poses.back().tip, {0, 0, -4}, false);
    for (const Pose& pose : std::span(move.poses).subspan(1))
        path.Axis(pose.axis).Feed(pose.tip);
    return path;
}

Deviations::Deviations(const ReturnedMesh& mesh, const std::function<double(const glm::dvec3&)>& distance)
    : distances(mesh.vertices.size())
{
    ForEachIndex(mesh.vertices.size(), [&](size_t i) { distances[i] = std::abs(distance(mesh.vertices[i])); });
    if (const auto far = std::ranges::max_element(distances); far != distances.end())
    {
        worst = *far;
        farthest = mesh.vertices[static_cast<size_t>(far - distances.begin())];
    }
}

double Deviations::ShareWithin(double tolerance) const
{
    const auto near = std::ranges::count_if(distances, [&](double deviation) { return deviation <= tolerance; });
    return static_cast<double>(near) / static_cast<double>(std::max<size_t>(1, distances.size()));
}

std::ostream& operator<<(std::ostream& out, const Deviations& deviations)
{
    return out << "the farthest of " << deviations.distances.size() << " vertices, " << deviations.worst << " off, at ("
               << deviations.farthest.x << ", " << deviations.farthest.y << ", " << deviations.farthest.z << ")";
}

SweptCut::AxesAsDirections::AxesAsDirections()
{
    OSV_Hint(Hint::ToolAxisIsDirection, true);
}

SweptCut::AxesAsDirections::~AxesAsDirections()
{
    OSV_Hint(Hint::ToolAxisIsDirection, false);
}

SweptCut::SweptCut(const CutterCase& cutter, const MoveCase& move)
    : m_cutter(cutter), m_move(move), m_chords(Chorded(move.poses, kTolerance))
{
    m_axesAsDirections.reset();
    scene.Set(HostTools{m_cutter.tool});
    scene.Set(PathOf(m_move));
    scene.Set(m_move.lathe ? BarStock(kBarRadius, kBarBottom, 0) : BoxStock(kBlockMin, kBlockMax));
    scene.CutTo(0.0);
    uncut = scene.Surface();
    scene.CutTo(1.0);
    surface = scene.Surface();
    errors = TakeErrorMessages();
}

double SweptCut::Left(const glm::dvec3& p, bool chorded) const
{
    constexpr double kFarEnough = 2.0; // Beyond any tolerance that is tested.
    const std::vector<Pose>& sweep = chorded ? m_chords : m_move.poses;

    // The lathe turns the stock: what is left is what the swept tool leaves at every angle of it.
    double removed = 0.0, stock = 0.0;
    if (m_move.lathe)
    {
        const double radius = glm::length(glm::dvec2(p));
        removed = std::min(SweepDistance(m_cutter.solid, sweep, {radius, 0, p.z}, kFarEnough),
                           SweepDistance(m_cutter.solid, sweep, {-radius, 0, p.z}, kFarEnough));
        stock = std::max(radius - kBarRadius, std::max(kBarBottom - p.z, p.z));
    }
    else
    {
        removed = SweepDistance(m_cutter.solid, sweep, p, kFarEnough);
        stock = DistanceToBox(p, kBlockMin, kBlockMax);
    }
    return std::max(stock, -removed);
}

Deviations SweptCut::GridDeviations() const
{
    return Deviations(surface, [&](const glm::dvec3& p) { return Left(p, true); });
}

Deviations SweptCut::ModelDeviations(std::optional<uint32_t> rounds)
{
    if (rounds)
        OSV_SetStockEnhanceSettings(scene.view, {.refinementRounds = *rounds});
    const ReturnedMesh model = scene.Refined();
    EXPECT_TRUE(model.IsClosed());
    return Deviations(model, [&](const glm::dvec3& p) { return Left(p, false); });
}

SweptCut::Removal SweptCut::RemovedVolume(double spacing) const
{
    // Only where the cutter reaches into the stock can anything be removed. The lathe's stock is turned, so its
    // volume is that of the plane of radius and height, each point weighed by the circle that it turns through.
    glm::dvec3 min(HUGE_VAL), max(-HUGE_VAL);
    const double reach = m_cutter.solid.Reach();
    for (const Pose& pose : m_chords)
        min = glm::min(min, pose.tip - reach), max = glm::max(max, pose.tip + reach);
    const bool lathe = m_move.lathe;
    if (lathe)
        min = {0.0, 0.0, std::max(min.z, kBarBottom)}, max = {kBarRadius, 0.0, std::min(max.z, 0.0)};
    else
        min = glm::max(min, glm::dvec3(kBlockMin)), max = glm::min(max, glm::dvec3(kBlockMax));
    glm::ivec3 counts = glm::max(glm::ivec3(glm::ceil((max - min) / spacing)), 0);
    if (lathe)
        counts.y = 1;

    // One point at random in each cell of the lattice: the sum over those that are cut varies as much as the cells
    // that the surface passes through, each by a quarter of its weight squared at most.
    const double cell = lathe ? spacing * spacing : spacing * spacing * spacing;
    std::vector<double> removed(static_cast<size_t>(counts.x) * counts.y * counts.z), variance(removed.size());
    std::vector<double> near(removed.size());
    ForEachIndex(removed.size(),
                 [&](size_t i)
                 {
                     std::mt19937_64 random(i);
                     std::uniform_real_distribution<double> unit;
                     const glm::ivec3 at(static_cast<int>(i % counts.x), static_cast<int>(i / counts.x % counts.y),
                                         static_cast<int>(i / counts.x / counts.y));
                     glm::dvec3 p =
                         min + spacing * (glm::dvec3(at) + glm::dvec3(unit(random), unit(random), unit(random)));
                     if (lathe)
                         p.y = 0.0;
                     const double weight = lathe ? 2.0 * pi * p.x * cell : cell;
                     const double stock = lathe ? std::max(p.x - kBarRadius, std::max(kBarBottom - p.z, p.z))
                                                : DistanceToBox(p, kBlockMin, kBlockMax);
                     const double left = Left(p, true);
                     removed[i] = stock < 0.0 && left > 0.0 ? weight : 0.0;
                     if (std::abs(left) < spacing * std::sqrt(3.0))
                         variance[i] = weight * weight / 4.0, near[i] = weight;
                 });
    const auto sum = [](const std::vector<double>& values)
    { return std::accumulate(values.begin(), values.end(), 0.0); };

    // The band of cells within a cell's diagonal of the surface is that thick, so its volume gives the surface's area.
    const double area = sum(near) / (2.0 * std::sqrt(3.0) * spacing);
    const double reference = sum(removed);

    // A turned model keeps the volume of its 64 sectors, which fill a little less than the circle.
    const double sectors = lathe ? (1.0 - 64.0 / (2.0 * pi) * std::sin(2.0 * pi / 64.0)) * reference : 0.0;
    return {uncut.Volume() - surface.Volume(), reference,
            5.0 * std::sqrt(sum(variance)) + area * GridClose() + sectors};
}

std::ostream& operator<<(std::ostream& out, const SweptCut::Removal& removal)
{
    return out << "the grid removes " << removal.grid << ", the cutter " << removal.reference << " (within "
               << removal.allowed << ")";
}

void ExpectCutsAsItSweeps(SweptCut& cut, const char* modelFault, std::optional<uint32_t> rounds)
{
    ASSERT_TRUE(cut.surface.IsClosed());
    const SweptCut::Removal removal = cut.RemovedVolume();
    EXPECT_NEAR(removal.grid, removal.reference, removal.allowed) << removal;
    const Deviations grid = cut.GridDeviations();

    EXPECT_GE(grid.ShareWithin(cut.GridClose()), 0.999) << "only grazing lines may be further off; " << grid;
    EXPECT_EQ(grid.ShareWithin(cut.GridWithin()), 1.0) << grid;
    if (modelFault && !RunKnownFaults())
        GTEST_SKIP() << modelFault;

    const Deviations model = cut.ModelDeviations(rounds);
    EXPECT_GE(model.ShareWithin(kTolerance), 0.999) << model;
    EXPECT_EQ(model.ShareWithin(cut.ModelWithin()), 1.0) << model;
}

bool RunKnownFaults()
{
    return std::getenv("OSTREL_RUN_KNOWN_FAULTS") != nullptr;
}

} // namespace Testing
