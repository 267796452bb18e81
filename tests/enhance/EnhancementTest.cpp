#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/enhance/EnhanceVerticesFromToolsweep.h"
#include "Quarrix/Source/enhance/RangeQuery.h"
#include "Quarrix/Source/enhance/SweepBoundingBoxes.h"
#include "Quarrix/Source/math/PackedNormal.h"
#include "tests/support/AnalyticStock.h"
#include "tests/support/EngineJob.h"
#include "tests/support/GLTest.h"

#include <glm/gtc/matrix_transform.hpp>

#include <random>
#include <span>

namespace
{
using namespace Qrx;
using namespace Testing;
using Analytic::CutStock;
using Analytic::EndMill;
using QRX_API::StockModel::IsUntouched;
using QRX_API::StockModel::VertexData;
using Path = std::vector<glm::dvec3>;
using Points = std::vector<glm::vec4>;

constexpr float kTolerance = 0.5f;
const AABB kBlock{{-20.0f, -12.0f, -10.0f}, {20.0f, 12.0f, 0.0f}};
const Analytic::Solid kBlockSolid = Analytic::Box(kBlock.min, kBlock.max);
const Path kSlot{{-10, 0, 5}, {-10, 0, -4}, {10, 0, -4}};

/// The ends of `chords` equal chords of the arc that `onArc` draws from share 0 to 1, its start first.
template <class OnArc>
Path ChordEnds(const OnArc& onArc, int chords)
{
    Path ends;
    for (int k = 0; k <= chords; ++k)
        ends.push_back(onArc(static_cast<double>(k) / chords));
    return ends;
}

struct Enhanced
{
    Points points;
    std::vector<VertexData> records;
};

class Enhancement : public GLTest
{
protected:
    void Load(const EngineJob& job, const InitialStock& stock = kBlock, const std::optional<AABB>& intersection = {})
    {
        ToolState tools;
        tools.SetTools(job.tools);
        tools.SetLinks(job.links);
        m_pipeline.SetToolpath(job.elements, tools);
        m_pipeline.SetInitialStock(stock, intersection);
        m_pipeline.SetParameters({}, kTolerance);
        m_pipeline.SetToolpathPosition({job.LastElement(), 1.0f});
    }

    Enhanced Enhance(const Points& points) const
    {
        SSBO buffer(points);
        SSBO records;
        m_pipeline.Enhance(buffer, records, static_cast<uint32_t>(points.size()));
        return {buffer.GetData<glm::vec4>(), records.GetData<VertexData>()};
    }

    Points RandomPoints(size_t count, const AABB& within = {kBlock.min - 2.0f, kBlock.max + 2.0f})
    {
        std::uniform_real_distribution<float> unit;
        Points points(count);
        for (glm::vec4& point : points)
            point = {glm::mix(within.min, within.max, glm::vec3{unit(m_random), unit(m_random), unit(m_random)}), 0.0f};
        return points;
    }

    /// In the material the oracle is exact, so a point there must go the shortest way to the surface, or stay when
    /// that is too far. From the air, only points right beside an edge may miss the surface.
    void ExpectOnSurface(const Analytic::Solid& stock, const Points& points, size_t checkEvery = 1)
    {
        constexpr double kError = kTolerance / 250.0;
        const Enhanced result = Enhance(points);
        int inMaterial = 0, inAir = 0, missed = 0;
        for (size_t i = 0; i < points.size(); i += checkEvery)
        {
            const double depth = -stock(points[i]);
            const glm::vec3 move = result.points[i] - points[i];
            if (depth > kTolerance + kError)
            {
                ASSERT_EQ(move, glm::vec3(0.0f)) << i;
            }
            else if (depth > 0.02 && depth < kTolerance - kError)
            {
                ++inMaterial;
                ASSERT_NEAR(glm::length(move), depth, kError) << i;
                ASSERT_NEAR(stock(result.points[i]), 0.0, kError) << i;
                ASSERT_LT(glm::distance(UnpackNormal(result.records[i].normal), glm::normalize(move)), 0.005f) << i;
            }
            else if (depth < 0.0 && depth > -0.1)
            {
                ++inAir;
                missed += std::abs(stock(result.points[i])) > kError;
            }
        }
        EXPECT_GT(inMaterial, 300);
        EXPECT_LT(missed, 0.03 * inAir);
    }

    void ExpectOnSurface(const Analytic::Solid& stock) { ExpectOnSurface(stock, RandomPoints(30'000)); }

    EnhanceVerticesFromToolsweep m_pipeline;
    std::mt19937 m_random{3};
};

/// Moves that a revolved tool's sweep is checked on: straight passes that cross, a ramp, a fixed tilted axis and a
/// turning one.
struct SweptMove
{
    const char* name;
    Path path;
    glm::dvec3 firstAxis{0, 0, 1};
    glm::dvec3 lastAxis{0, 0, 1};
};

const SweptMove kSweptMoves[] = {
    {"crossing passes", {{-10, 0, 5}, {-10, 0, -4}, {10, 0, -4}, {0, 8, -4}, {0, -15, -4}}},
    {"ramp", {{-15, -5, 1}, {12, 4, -6}}},
    {"tilted", {{-15, -3, -3}, {12, 4, -5}}, {0.36, 0.48, 0.8}, {0.36, 0.48, 0.8}},
    {"turning", {{-12, 0, -5}, {12, 2, -5}}, {0, -0.28, 0.96}, {0.28, 0, 0.96}},
};

TEST_F(Enhancement, PointsLandOnTheSweepsOfEveryRevolvedTool)
{
    const struct
    {
        const char* name;
        ToolProfileRecord record;
        Analytic::Cutter cutter;
    } tools[] = {
        {"flat", EndMillRecord(4, 0, 20), {EndMill(4, 0, 20)}},
        {"ball", EndMillRecord(4, 4, 20), {EndMill(4, 4, 20)}},
        {"bull-nose", EndMillRecord(4, 1.5f, 20), {EndMill(4, 1.5, 20)}},
        {"T-slot", ToolThrough({{5, 0}, {5, 2}, {2, 2}, {2, 20}}), {EndMill(5, 0, 2), EndMill(2, 0, 20)}},
        {"closed, clockwise", ToolThrough({{4, 0}, {0, 0}, {0, 20}, {4, 20}, {4, 0}}), {EndMill(4, 0, 20)}},
    };
    for (const auto& tool : tools)
        for (const SweptMove& move : kSweptMoves)
        {
            SCOPED_TRACE(std::string(tool.name) + ", " + move.name);
            Load(EngineJob().Cut(tool.record, move.path, move.firstAxis, move.lastAxis));
            ExpectOnSurface(CutStock(kBlockSolid).Cut(tool.cutter, move.path, move.firstAxis, move.lastAxis),
                            RandomPoints(12'000, {{-18, -10, -8}, {18, 10, 1}}));
        }
}

/// The record of a profile given as (radius, height) about an axis that leans towards the tool's side: its points in
/// the tool's frame, as a host draws them.
ToolProfileRecord RevolvedAbout(ToolProfileRecord record, glm::vec2 axis)
{
    const glm::vec2 side(axis.y, -axis.x);
    const auto inToolFrame = [&](glm::vec2 point) { return point.x * side + point.y * axis; };
    record.start = inToolFrame(record.start);
    for (uint32_t i = 0; i < record.pointCount; ++i)
    {
        record.points[i] = inToolFrame(record.points[i]);
        if (record.centers[i] != glm::vec2(ToolProfileRecord::kNoCenter))
            record.centers[i] = inToolFrame(record.centers[i]);
    }
    record.revolveAxis = axis;
    return record;
}

TEST_F(Enhancement, AProfileRevolvedAboutASlantedAxisSweepsAboutThatAxis)
{
    const glm::vec2 slant = glm::normalize(glm::vec2(0.2f, 1.0f));
    // For an axis alone, the tool's side is world x as far as it goes.
    const auto revolveAxis = [&](const glm::dvec3& toolAxis)
    {
        const glm::dvec3 side = glm::normalize(glm::dvec3(1, 0, 0) - toolAxis.x * toolAxis);
        return double{slant.x} * side + double{slant.y} * toolAxis;
    };
    const struct
    {
        const char* name;
        ToolProfileRecord record;
        Analytic::Cutter cutter;
    } tools[] = {
        {"flat", RevolvedAbout(ToolThrough({{0, 0}, {4, 0}, {4, 20}}), slant), {EndMill(4, 0, 20)}},
        {"ball", RevolvedAbout(EndMillRecord(4, 4, 20), slant), {EndMill(4, 4, 20)}},
    };
    for (const auto& tool : tools)
        for (const SweptMove& move : std::span(kSweptMoves).subspan(1))
        {
            SCOPED_TRACE(std::string(tool.name) + ", " + move.name);
            Load(EngineJob().Cut(tool.record, move.path, move.firstAxis, move.lastAxis));
            const glm::dvec3 first = revolveAxis(move.firstAxis), last = revolveAxis(move.lastAxis);
            ExpectOnSurface(CutStock(kBlockSolid).Cut(tool.cutter, move.path, first, last),
                            RandomPoints(12'000, {{-18, -10, -8}, {18, 10, 1}}));
        }
}

TEST_F(Enhancement, ARingLeavesItsCore)
{
    Load(EngineJob().Cut(ToolThrough({{6, 0}, {6, 20}, {4, 20}, {4, 0}, {6, 0}}), {{0, 0, 5}, {0, 0, -6}}));
    const Analytic::Solid groove = Analytic::Tube(6, 4, -6, 25);
    ExpectOnSurface([&](const glm::dvec3& p) { return std::max(kBlockSolid(p), -groove(p)); });
}

TEST_F(Enhancement, APlanarToolSweepsOnePrismWithoutSeams)
{
    Path path;
    for (int y = -8; y <= 8; ++y)
        path.push_back({0, y, -4});
    Load(EngineJob().Cut(ToolThrough({{-3, 0}, {3, 0}, {3, 9}, {-3, 9}, {-3, 0}}, false), path));
    ExpectOnSurface(
        [](const glm::dvec3& p) {
            return std::max(kBlockSolid(p), -Analytic::Box({-3, -8, -4}, {3, 8, 5})(p));
        });
}

TEST_F(Enhancement, PointsInTheBulgeOfAnArcAreFound)
{
    // A quarter circle of radius 12 in eight chords strays from them by 0.058, within half the tolerance: the
    // projection takes the arc itself, and the search must bring it the points beside the arc, not only those beside
    // the chords.
    constexpr double kRadius = 12;
    constexpr int kChords = 8;
    const glm::dvec3 centre(-6, -6, -4);
    const auto onArc = [&](double share)
    {
        return centre + kRadius * glm::dvec3(std::cos(glm::half_pi<double>() * share),
                                             std::sin(glm::half_pi<double>() * share), 0);
    };

    Load(EngineJob().Cut(EndMillRecord(3, 0, 20), {onArc(0)}).Arc(centre, kRadius, ChordEnds(onArc, kChords)));

    Path arc;
    for (int i = 0; i <= 720; ++i)
        arc.push_back(onArc(i / 720.0));
    ExpectOnSurface(CutStock(kBlockSolid).Cut({EndMill(3, 0, 20)}, arc),
                    RandomPoints(30'000, {{-10, -10, -5}, {10, 10, 1}}));
}

TEST_F(Enhancement, AnOutlineThatTurnsBothWaysKeepsTheFloorOfItsArc)
{
    // A fork extruded across y, whose slanted foot ends in a sharp tip, on half a turn of radius 6 in eight chords:
    // each strays from its arc by 0.115, within half the tolerance, so the projection follows the arc. The tool keeps
    // its frame, so the tip's line sweeps a level floor 4 wide. Just above it the nearest surface is that floor,
    // while in no single pose is the point deeper than its distance from the tip.
    constexpr double kRadius = 6;
    constexpr int kChords = 8;
    const glm::dvec3 centre(0, 0, -4);
    const auto onArc = [&](double share) {
        return centre +
               kRadius * glm::dvec3(std::cos(glm::pi<double>() * share), std::sin(glm::pi<double>() * share), 0);
    };

    ToolProfileRecord fork =
        ToolThrough({{-4, 0}, {-1, 0}, {-1, 3}, {1, 3}, {1, 1}, {4, 0}, {4, 9}, {-4, 9}, {-4, 0}}, false);
    fork.extrusion = {-2.0f, 2.0f};
    Load(EngineJob()
             .Cut(fork, {onArc(0) + glm::dvec3(0, 0, 12), onArc(0)})
             .Arc(centre, kRadius, ChordEnds(onArc, kChords)));

    // Over the floor that the tip sweeps, away from the ends of the arc and the edges of the floor.
    Points points;
    for (int i = 0; i <= 40; ++i)
        for (const double across : {-1.5, -0.5, 0.5, 1.5})
            for (const double height : {0.03, 0.08, 0.2})
            {
                const glm::dvec3 tip = onArc(0.2 + 0.6 * i / 40.0) + glm::dvec3(4, across, height);
                points.emplace_back(glm::vec3(tip), 0.0f);
            }
    const Enhanced result = Enhance(points);
    for (size_t i = 0; i < points.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_NEAR(result.points[i].z, -4.0f, kTolerance / 250.0);
        EXPECT_NEAR(glm::distance(glm::vec2(result.points[i]), glm::vec2(points[i])), 0.0f, kTolerance / 250.0);
    }
}

TEST_F(Enhancement, APlanarToolOnASlantedMoveSweepsItsTrueCorners)
{
    // The profile stands in the plane of the tool's side, x, and its axis, z. Off the plane's normal the move shears
    // the prism, and its corners are where two faces and the outline's ends meet.
    const struct
    {
        const char* name;
        glm::dvec3 from;
        glm::dvec3 to;
    } moves[] = {
        {"level", {-6, -8, -4}, {6, 8, -4}},
        {"descending", {-8, -6, 1}, {4, 8, -6}},
    };
    for (const auto& [name, from, to] : moves)
    {
        SCOPED_TRACE(name);
        Load(EngineJob().Cut(ToolThrough({{-3, 0}, {3, 0}, {3, 9}, {-3, 9}, {-3, 0}}, false), {from, to}));

        // The sweep is a parallelepiped. Outside it, the distance from the profile in one pose is convex along the
        // move, and so is their least; inside, the nearest of its faces' planes is the nearest face.
        const glm::dvec3 corner = from + glm::dvec3(-3, 0, 0);
        const glm::dvec3 edges[] = {{6, 0, 0}, {0, 0, 9}, to - from};
        const auto fromFaces = [&](const glm::dvec3& point)
        {
            double least = 1e30;
            for (int k = 0; k < 3; ++k)
            {
                const glm::dvec3 normal = glm::normalize(glm::cross(edges[(k + 1) % 3], edges[(k + 2) % 3]));
                least = std::min({least, std::abs(glm::dot(point - corner, normal)),
                                  std::abs(glm::dot(point - corner - edges[k], normal))});
            }
            return least;
        };
        const auto fromSweep = [&](const glm::dvec3& point)
        {
            const auto fromPose = [&](double t)
            {
                const glm::dvec3 local = point - glm::mix(from, to, t);
                return glm::distance(local, glm::clamp(local, glm::dvec3(-3, 0, 0), glm::dvec3(3, 0, 9)));
            };
            double low = 0.0;
            double high = 1.0;
            while (high - low > 1e-9)
            {
                const double third = (high - low) / 3.0;
                fromPose(low + third) < fromPose(high - third) ? high -= third : low += third;
            }
            return fromPose(low) > 1e-6 ? fromPose(low) : -fromFaces(point);
        };
        ExpectOnSurface([&](const glm::dvec3& p) { return std::max(kBlockSolid(p), -fromSweep(p)); },
                        RandomPoints(30'000, {{-13, -12, -9}, {11, 12, 1}}));
    }
}

TEST_F(Enhancement, AnExtrudedToolSweepsItsWholePrism)
{
    // The outline stands in the plane of the tool's side, x, and its axis, z, and is extruded along cross(axis, side),
    // y, from -1 to 2: the prism is a box, and its sweep is the zonotope of the box's three edges and the move.
    const glm::dvec3 low(-3, -1, 0);
    const glm::dvec3 high(3, 2, 9);
    const struct
    {
        const char* name;
        glm::dvec3 from;
        glm::dvec3 to;
    } moves[] = {
        {"sideways in its plane", {-9, 0, -4}, {9, 0, -4}},
        {"down in its plane", {0, 0, 3}, {0, 0, -6}},
        {"across its plane", {0, -8, -4}, {0, 7, -4}},
        {"slanted", {-7, -6, -2}, {6, 5, -6}},
    };
    for (const auto& [name, from, to] : moves)
    {
        SCOPED_TRACE(name);
        ToolProfileRecord tool = ToolThrough({{-3, 0}, {3, 0}, {3, 9}, {-3, 9}, {-3, 0}}, false);
        tool.extrusion = {-1.0f, 2.0f};
        Load(EngineJob().Cut(tool, {from, to}));

        const glm::dvec3 generators[] = {
            {high.x - low.x, 0, 0}, {0, high.y - low.y, 0}, {0, 0, high.z - low.z}, to - from};
        const glm::dvec3 centre = 0.5 * (low + high + from + to);
        const auto fromFacets = [&](const glm::dvec3& point)
        {
            double nearest = -1e30;
            for (int i = 0; i < 4; ++i)
                for (int j = i + 1; j < 4; ++j)
                {
                    const glm::dvec3 normal = glm::cross(generators[i], generators[j]);
                    if (glm::length(normal) < 1e-9)
                        continue;
                    const glm::dvec3 unit = glm::normalize(normal);
                    double support = 0.0;
                    for (const glm::dvec3& generator : generators)
                        support += 0.5 * std::abs(glm::dot(unit, generator));
                    nearest = std::max(nearest, std::abs(glm::dot(point - centre, unit)) - support);
                }
            return nearest;
        };
        const auto fromSweep = [&](const glm::dvec3& point)
        {
            const auto fromPose = [&](double t)
            {
                const glm::dvec3 local = point - glm::mix(from, to, t);
                return glm::distance(local, glm::clamp(local, low, high));
            };
            double least = 0.0;
            double lowest = 1e30;
            for (int k = 0; k <= 64; ++k)
                if (fromPose(k / 64.0) < lowest)
                    lowest = fromPose(least = k / 64.0);
            double first = std::max(least - 1.0 / 64.0, 0.0);
            double last = std::min(least + 1.0 / 64.0, 1.0);
            while (last - first > 1e-10)
            {
                const double third = (last - first) / 3.0;
                fromPose(first + third) < fromPose(last - third) ? last -= third : first += third;
            }
            return fromPose(first) > 1e-6 ? fromPose(first) : fromFacets(point);
        };
        ExpectOnSurface([&](const glm::dvec3& p) { return std::max(kBlockSolid(p), -fromSweep(p)); },
                        RandomPoints(30'000, {{-14, -11, -10}, {14, 11, 1}}));
    }
}

TEST_F(Enhancement, AnExtrudedDiscSweepsItsWholeCylinder)
{
    // A disc of radius 3 about (0, 4) in the plane of x and z, extruded along y from -2 to 1: a cylinder lying along y.
    // Moved in its plane it sweeps a stadium as thick as the disc; moved across it, a longer cylinder.
    ToolProfileRecord tool = ToolThrough({{3, 4}, {0, 7}, {-3, 4}, {0, 1}, {3, 4}}, false);
    for (int i = 0; i < 4; ++i)
        tool.centers[i] = {0, 4};
    tool.extrusion = {-2.0f, 1.0f};
    const auto withinSpan = [](double value, double first, double last)
    { return std::max(first - value, value - last); };
    const auto solidOf = [](double across, double along)
    {
        return across <= 0.0 && along <= 0.0 ? std::max(across, along)
                                             : glm::length(glm::dvec2(std::max(across, 0.0), std::max(along, 0.0)));
    };
    const struct
    {
        const char* name;
        glm::dvec3 from;
        glm::dvec3 to;
    } moves[] = {
        {"sideways in its plane", {-8, 0, -7}, {8, 0, -7}},
        {"down in its plane", {2, 0, -1}, {2, 0, -8}},
        {"across its plane", {0, -7, -8}, {0, 6, -8}},
    };
    for (const auto& [name, from, to] : moves)
    {
        SCOPED_TRACE(name);
        Load(EngineJob().Cut(tool, {from, to}));
        const glm::dvec3 centre = from + glm::dvec3(0, 0, 4);
        const glm::dvec3 move = to - from;
        const auto fromSweep = [&](const glm::dvec3& point)
        {
            const glm::dvec3 local = point - centre;
            if (move.y != 0.0)
                return solidOf(glm::length(glm::dvec2(local.x, local.z)) - 3.0,
                               withinSpan(local.y, std::min(-2.0, -2.0 + move.y), std::max(1.0, 1.0 + move.y)));
            const glm::dvec2 flat(local.x, local.z);
            const glm::dvec2 path(move.x, move.z);
            const double t = std::clamp(glm::dot(flat, path) / glm::dot(path, path), 0.0, 1.0);
            return solidOf(glm::distance(flat, t * path) - 3.0, withinSpan(local.y, -2.0, 1.0));
        };
        ExpectOnSurface([&](const glm::dvec3& p) { return std::max(kBlockSolid(p), -fromSweep(p)); },
                        RandomPoints(30'000, {{-13, -10, -10}, {13, 8, 1}}));
    }
}

TEST_F(Enhancement, AnOutlineOfManyLargePiecesLandsItsPointsOnItsSweep)
{
    // A disc of 28 corners with a slot down to its middle, extruded across y: its convex pieces fill all their slots,
    // and more of them than an invocation of the kernel has loops for on every way along the pieces.
    constexpr int kCorners = 28;
    std::vector<glm::vec2> outline;
    for (int k = 0; k < kCorners; ++k)
    {
        const float angle = glm::half_pi<float>() + glm::two_pi<float>() * (static_cast<float>(k) + 0.5f) / kCorners;
        outline.emplace_back(6.0f * std::cos(angle), 7.0f + 6.0f * std::sin(angle));
    }
    const glm::vec2 first = outline.front(), last = outline.back();
    outline.insert(outline.end(), {{0.5f, last.y}, {0.5f, 7.0f}, {-0.5f, 7.0f}, {-0.5f, first.y}, first});
    ToolProfileRecord tool = ToolThrough(outline, false);
    tool.extrusion = {-2.0f, 2.0f};
    size_t slots = 0, turns = 0;
    for (const Polygon2D& piece : Tools::ConvexPiecesOfOutline(Tools::MakeProfileForm(tool).profile))
    {
        slots += 1 + piece.size();
        turns += 1 + 4 * piece.size() * piece.size() + 6 * piece.size();
    }
    ASSERT_GE(slots, Tools::kMostPieceSlots - 1);
    ASSERT_GT(4 * 7 * turns, 65'535u) << "too many for every way";

    const Path path{{-8, -3, 5}, {-8, -3, -4}, {0, 2, -5}, {9, 0, -4}};
    Load(EngineJob().Cut(tool, path));
    const auto fromPose = [&](const glm::dvec3& point, const glm::dvec3& tip)
    {
        const glm::dvec3 local = point - tip;
        double nearest = HUGE_VAL;
        bool inside = false;
        for (size_t i = 0; i < outline.size(); ++i)
        {
            const glm::dvec2 a = outline[i], b = outline[(i + 1) % outline.size()], at(local.x, local.z);
            const double along = std::clamp(glm::dot(at - a, b - a) / glm::dot(b - a, b - a), 0.0, 1.0);
            nearest = std::min(nearest, glm::distance(at, glm::mix(a, b, along)));
            if ((a.y > at.y) != (b.y > at.y) && at.x < glm::mix(a.x, b.x, (at.y - a.y) / (b.y - a.y)))
                inside = !inside;
        }
        const double across = inside ? -nearest : nearest, beyond = std::abs(local.y) - 2.0;
        return glm::length(glm::max(glm::dvec2(across, beyond), 0.0)) + std::min(std::max(across, beyond), 0.0);
    };
    // The least over the poses: outside the sweep its distance, inside it the depth in the deepest single pose,
    // which the depth in the sweep is at least.
    const auto fromPoses = [&](const glm::dvec3& point, int samples)
    {
        double least = HUGE_VAL;
        for (size_t i = 2; i < path.size(); ++i)
        {
            const auto at = [&](double t) { return fromPose(point, glm::mix(path[i - 1], path[i], t)); };
            int best = 0;
            for (int k = 0; k <= samples; ++k)
                best = at(k / double(samples)) < at(best / double(samples)) ? k : best;
            double low = std::max(best - 1, 0) / double(samples), high = std::min(best + 1, samples) / double(samples);
            for (int step = 0; step < 40; ++step)
            {
                const double third = (high - low) / 3.0;
                at(low + third) < at(high - third) ? high -= third : low += third;
            }
            least = std::min({least, at(best / double(samples)), at(low)});
        }
        return least;
    };

    // Within the block, under the plunge's reach, near the sweep of the two slanted lines.
    Points points;
    for (const glm::vec4& point : RandomPoints(20'000, {{-14, -6, -5}, {15, 5, -2}}))
        if (const double d = fromPoses(glm::dvec3(point), 100); d > -0.3 && d < 0.1 && points.size() < 1500)
            points.push_back(point);
    const Enhanced result = Enhance(points);
    constexpr double kError = kTolerance / 250.0;
    int inside = 0, landed = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const double before = fromPoses(glm::dvec3(points[i]), 1000);
        const double moved = glm::distance(result.points[i], points[i]);
        const double after = fromPoses(glm::dvec3(result.points[i]), 1000);
        SCOPED_TRACE(testing::Message() << "point " << i << " at " << before);
        if (before > 0.0)
        {
            EXPECT_NEAR(moved, before, kError) << "outside, the nearest pose is the distance";
            EXPECT_NEAR(after, 0.0, kError);
            continue;
        }
        ++inside;
        EXPECT_GE(moved, -before - kError) << "no shallower than the deepest pose";
        EXPECT_LE(after, kError) << "not beyond the sweep";
        landed += after > -kError;
    }
    EXPECT_GT(inside, 300);
    EXPECT_GE(landed, 0.97 * inside) << "on the sweep";
}

TEST_F(Enhancement, PointsLandOnEveryKindOfInitialMaterial)
{
    const EngineJob job = EngineJob().Cut(EndMillRecord(4, 0, 20), kSlot);
    const auto expectCut = [&](const Analytic::Solid& solid)
    { ExpectOnSurface(CutStock(solid).Cut({EndMill(4, 0, 20)}, kSlot)); };
    const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1), {1, 0, -5}), 0.3f, {1, 2, 3});
    const AABB cube{{-12, -7, -4}, {12, 7, 4}};

    Load(job, ClassifyBox({cube.min / 2.0f, cube.max / 2.0f}, glm::scale(turned, glm::vec3(2))));
    expectCut(Analytic::Box(cube.min, cube.max, turned));

    Load(job, CylinderStock{{0, 0, 0}, {0, 0, -10}, 11, 6});
    expectCut(Analytic::Tube(11, 6, -10, 0));

    Load(job, kBlock, AABB{{-5, -20, -8}, {30, 9, 20}});
    expectCut(Analytic::Box({-5, -12, -8}, {20, 9, 0}));

    // The same box as a mesh, also under a transform that mirrors it.
    std::vector<QRX_API::StockModel::Vertex> vertices;
    for (const glm::vec3& p : cube.Corners())
        vertices.push_back({p.x, p.y, p.z, std::bit_cast<float>(PackNormal(glm::normalize(glm::sign(p))))});
    const std::vector<uint32_t> indices{0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                        2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    const std::vector<uint32_t> neighbors{5, 11, 1, 0, 6, 8, 9, 7, 3, 2, 10, 4, 9, 3, 5,  4,  10, 0,
                                          1, 11, 7, 6, 2, 8, 1, 7, 9, 8, 2,  4, 5, 3, 11, 10, 6,  0};
    for (const float mirror : {1.0f, -1.0f})
    {
        Load(job, PlacedMesh({vertices, indices, neighbors}, glm::scale(turned, {mirror, 1, 1})));
        expectCut(Analytic::Box(cube.min, cube.max, turned));
    }
}

TEST_F(Enhancement, MillingStartsFromTheTurnedProfile)
{
    // A bar of radius 11 whose upper half is turned down to 7.
    const std::vector<glm::vec4> profile{{-10, 0, 0, 0},  {0, 0, 0, 7},      {0, 7, -5, 7},
                                         {-5, 7, -5, 11}, {-5, 11, -10, 11}, {-10, 11, -10, 0}};
    constexpr uint32_t kNone = QRX_API::StockModel::kUntouched;
    const std::vector<uint32_t> elements{kNone, kNone, 1, 1, kNone, kNone};
    const Analytic::Solid bar = Analytic::Tube(11, -99, -10, 0), turnedOff = Analytic::Tube(99, 7, -5, 99);

    for (const bool profileApplies : {false, true})
    {
        TurnedMaterialLookup lookup{.profileApplies = profileApplies, .minAxial = -12, .maxAxial = 2};
        for (int32_t& end : lookup.partitionEnds)
        {
            lookup.segments.insert(lookup.segments.end(), profile.begin(), profile.end());
            lookup.sweepIndices.insert(lookup.sweepIndices.end(), elements.begin(), elements.end());
            end = static_cast<int32_t>(lookup.segments.size()) - 1;
        }
        Load(EngineJob().Cut(EndMillRecord(4, 0, 20), kSlot),
             CylinderStock{{0, 0, 0}, {0, 0, -10}, profileApplies ? 10.0f : 11.0f, 0});
        m_pipeline.ApplyTurnedMaterialProfile(lookup);
        ExpectOnSurface(CutStock([&](const glm::dvec3& p) { return std::max(bar(p), -turnedOff(p)); })
                            .Cut({EndMill(4, 0, 20)}, kSlot));
    }
}

TEST_F(Enhancement, OnlyValidSweepsUpToThePositionCut)
{
    const ToolProfileRecord tool = EndMillRecord(3, 0, 20);
    EngineJob job;
    job.Cut(tool, {{-15, -8, -3}, {15, -8, -3}}, {0, 0, 1}, {}, ElementKind::Jump);
    job.Cut(tool, {{-15, 0, -3}, {15, 0, -3}});
    job.Cut(tool, {{-15, 8, -3}, {15, 8, -3}});
    job.links.insert(job.links.begin() + 1, job.links[1]); // An empty link ends nothing.
    Load(job);
    m_pipeline.SetToolpathPosition({3, 0.5f});
    ExpectOnSurface(CutStock(kBlockSolid).Cut({EndMill(3, 0, 20)}, {{-15, 0, -3}, {0, 0, -3}}));
}

TEST_F(Enhancement, ASurfaceBelongsToTheFirstOrdinaryCutThatReachedIt)
{
    const ToolProfileRecord tool = EndMillRecord(3, 0, 20);
    EngineJob job;
    job.Cut(tool, {{-5, 0, -3}, {5, 0, -3}}, {0, 0, 1}, {}, ElementKind::Rapid);
    job.Cut(tool, {{-15, 0, -3}, {15, 0, -3}, {-15, 0, -3}});
    job.Cut(tool, {{-15, 8, 0}, {15, 8, 0}}); // It only skims the top.
    Load(job);

    const auto records = Enhance({{0, 0, -3.1f, 0}, {1, 3.05f, -1, 0}, {0, 8, -0.1f, 0}}).records;
    EXPECT_EQ(records[0].element, 3u);
    EXPECT_EQ(records[1].element, 3u);
    EXPECT_TRUE(IsUntouched(records[2].element));
}

TEST_F(Enhancement, CrowdedSweepsGiveWhatRegularOnesDo)
{
    // The long moves of the face mill cover every point; the small tool after it does not.
    const Path facing{{-60, 0, -1}, {60, 0, -1}, {60, 1, -1}, {-60, 1, -1.2}};
    const EngineJob job = EngineJob().Cut(EndMillRecord(30, 0, 20), facing).Cut(EndMillRecord(2, 2, 20), kSlot);
    const Points points = RandomPoints(300'000, {{-19, -11, -1.5f}, {19, 11, -0.9f}});
    const auto crowdedBatches = [] { return GpuTimerTable::Snapshot()["RRQ: Transform ranges to indices"].count; };

    Load(job);
    const uint64_t before = crowdedBatches();
    const Enhanced crowded = Enhance(points);
    EXPECT_EQ(crowdedBatches(), before + 1);
    ExpectOnSurface(CutStock(kBlockSolid).Cut({EndMill(30, 0, 20)}, facing).Cut({EndMill(2, 2, 20)}, kSlot), points,
                    20);

    m_pipeline = EnhanceVerticesFromToolsweep({.filterCrowded = false});
    Load(job);
    EXPECT_TRUE(Enhance(points).points == crowded.points);
}

TEST_F(Enhancement, AMoveInMorePiecesThanOneBatchTakesIsTheSameMove)
{
    constexpr int kPieces = 140'000;
    const Path whole{{-18, 0, -0.5}, {18, 0, -0.7}};
    Path pieces;
    for (int i = 0; i <= kPieces; ++i)
        pieces.push_back(glm::mix(whole[0], whole[1], double(i) / kPieces));
    Load(EngineJob().Cut(EndMillRecord(0.5f, 0.5f, 20), pieces));
    ExpectOnSurface(CutStock(kBlockSolid).Cut({EndMill(0.5, 0.5, 20)}, whole),
                    RandomPoints(1'200, {{-18, -1, -1.2f}, {18, 1, -0.3f}}));
}

/// The sweeps of one end mill along a path, bare, as the range queries see them.
class QuerySweeps
{
public:
    explicit QuerySweeps(const Path& path)
        : m_job(EngineJob().Cut(EndMillRecord(3, 1, 20), path)), m_elements(m_job.elements)
    {
        m_tools.SetTools(m_job.tools);
        m_tools.SetLinks(m_job.links);
        m_boxes = ComputeSweepBoundingBoxes(m_elements, m_tools);
    }

    LinkSweeps Sweeps() const
    {
        const Tools::Tool& tool = *m_tools.MillingTool(m_tools.Links().front());
        const uint32_t count = m_job.LastElement();
        return {.tool = tool,
                .shape = Tools::ToolShape(tool),
                .elements = m_elements,
                .boxes = m_boxes,
                .first = 1,
                .count = count,
                .position = {count, 1.0f},
                .types = {},
                .tolerance = kTolerance};
    }

private:
    EngineJob m_job;
    ToolState m_tools;
    SSBO m_elements;
    SSBO m_boxes;
};

const Path kQueryPath{{-10, 0, 5}, {-10, 0, -4}, {10, 0, -4}, {10, 8, -4}, {-6, -8, -7}};

TEST_F(Enhancement, RangeQueriesListEveryNearPointAndFewOthers)
{
    const QuerySweeps rig(kQueryPath);
    const LinkSweeps sweeps = rig.Sweeps();
    const Points points = RandomPoints(200'000);
    const RangeQuery query(SSBO(points), static_cast<uint32_t>(points.size()));
    CandidateWork work;
    query.Count(sweeps, work);
    const std::vector<uint32_t> counts = work.counts.GetData();
    ASSERT_EQ(counts.size(), sweeps.count);

    const Analytic::Solid everywhere = [](const glm::dvec3&) { return -1e9; };
    for (uint32_t sweep = 0; sweep < sweeps.count; ++sweep)
    {
        SCOPED_TRACE(sweep);
        const CutStock alone =
            CutStock(everywhere).Cut({EndMill(3, 1, 20)}, {kQueryPath[sweep], kQueryPath[sweep + 1]});
        const auto within = [&](double reach)
        { return std::ranges::count_if(points, [&](const glm::vec4& point) { return -alone(point) <= reach; }); };

        // The bins and bounds may take in points a little farther off, but not the whole box around a slanted move.
        // Single precision may decide either way right at the tolerance.
        EXPECT_GE(counts[sweep], within(kTolerance - 1e-4));
        EXPECT_LE(counts[sweep], within(kTolerance + 1.0));
    }
}

/// The candidates of each sweep as the listing gives them, in order of their index.
std::vector<std::vector<uint32_t>> ListedCandidates(const RangeQuery& query, const LinkSweeps& sweeps,
                                                    CandidateWork& work)
{
    const std::vector<uint32_t> counts = work.counts.GetData();
    const std::vector<uint32_t> prefix = work.workPrefix.GetData();
    std::vector<std::vector<uint32_t>> lists(sweeps.count);
    for (const Utils::Batch& batch : Utils::SplitIntoBatches(prefix, 131'072))
    {
        query.Query(sweeps, batch, work);
        const std::vector<uint32_t> slots = work.candidates.GetData();
        for (uint32_t sweep = batch.first; sweep <= batch.last; ++sweep)
        {
            const uint32_t unitsBefore = (sweep == 0 ? 0 : prefix[sweep - 1]) - batch.prefix;
            const auto first = slots.begin() + unitsBefore * CandidateWork::kSlotsPerUnit;
            lists[sweep].assign(first, first + counts[sweep]);
            std::ranges::sort(lists[sweep]);
        }
    }
    return lists;
}

TEST_F(Enhancement, TheListingGivesWhatItsCountFoundWhetherTheCountKeptItOrNot)
{
    const QuerySweeps rig(kQueryPath);
    const LinkSweeps sweeps = rig.Sweeps();
    // Few points, which the count keeps for all sweeps; then so many that it cannot keep them for any.
    for (const auto& [pointCount, kept] : {std::pair{3'000, true}, {200'000, false}})
    {
        SCOPED_TRACE(pointCount);
        const Points points = RandomPoints(pointCount);
        const RangeQuery query(SSBO(points), static_cast<uint32_t>(points.size()));
        CandidateWork work;
        query.Count(sweeps, work);
        work.PrepareWorkDistribution();
        const std::vector<uint32_t> complete = work.found.complete.GetData();
        ASSERT_EQ(complete, std::vector<uint32_t>(sweeps.count, kept ? 1 : 0));

        const auto lists = ListedCandidates(query, sweeps, work);
        work.found.perLane = 0; // The listing searches anew.
        EXPECT_EQ(ListedCandidates(query, sweeps, work), lists);
        for (const std::vector<uint32_t>& list : lists)
        {
            EXPECT_FALSE(list.empty());
            EXPECT_EQ(std::ranges::adjacent_find(list), list.end());
            EXPECT_LT(list.back(), query.SortedCount());
        }
    }
}

TEST_F(Enhancement, SweepListsGiveWhatTheSearchDoes)
{
    Load(EngineJob().Cut(EndMillRecord(4, 0, 20), kSlot).Cut(EndMillRecord(3, 3, 20), {{0, -15, -6}, {0, 15, -6}}));
    const Points points = RandomPoints(5'000);
    const Enhanced searched = Enhance(points);

    std::vector<glm::uvec4> lists;
    for (const VertexData& record : searched.records)
        lists.emplace_back(0, record.element, record.element, 999);
    SSBO buffer(points), records, elements;
    m_pipeline.EnhanceWithSweepLists(SSBO(lists), buffer, records, elements, static_cast<uint32_t>(points.size()));

    const Points listed = buffer.GetData<glm::vec4>();
    const std::vector<uint32_t> listedElements = elements.GetData();
    for (size_t i = 0; i < points.size(); ++i)
    {
        ASSERT_LT(glm::distance(listed[i], searched.points[i]), 1e-4f);
        ASSERT_EQ(listedElements[i], searched.records[i].element);
    }
}

TEST(EngineTools, RecordsBecomeProfilesFromAxisToAxis)
{
    using Segment = Tools::Tool::Segment;
    const Tools::Tool flat = Tools::MakeProfileForm(EndMillRecord(5, 0, 30));
    EXPECT_EQ(flat.profile.start, glm::vec2(0.0f));
    EXPECT_TRUE(std::ranges::equal(flat.profile.Segments(), std::vector<Segment>{{{5, 0}}, {{5, 30}}, {{0, 30}}}));
    EXPECT_TRUE(flat.convex);
    EXPECT_TRUE(Tools::MakeProfileForm(EndMillRecord(3, 3, 30)).convex);
    EXPECT_FALSE(Tools::MakeProfileForm(ToolThrough({{0, 1}, {5, 0}, {5, 30}})).convex) << "a hollow face";

    for (const float degrees : {2.0f, 3.0f})
    {
        ToolProfileRecord record =
            ToolThrough({{0, 0}, {9 * std::sin(glm::radians(degrees)), 9 - 9 * std::cos(glm::radians(degrees))}});
        record.centers[0] = {0, 9};
        EXPECT_EQ(Tools::MakeProfileForm(record).profile.segments[0].IsArc(), degrees == 3.0f);
    }

    // A barrel about a slanted axis is read about that axis, and its bounds take the bulge of its arc.
    ToolProfileRecord barrel = ToolThrough({{0, 0}, {3, 0}, {3, 20}, {0, 20}});
    barrel.centers[1] = {-5, 10};
    const glm::vec2 slant = glm::normalize(glm::vec2(0.2f, 1.0f));
    const Tools::Tool::Profile turned = Tools::MakeProfileForm(RevolvedAbout(barrel, slant)).profile;
    EXPECT_EQ(turned.revolveAxis, slant);
    EXPECT_NEAR(turned.offset, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.length, 20.0f, 1e-5f);
    EXPECT_NEAR(turned.outerRadius, std::hypot(8.0f, 10.0f) - 5.0f, 1e-5f);
    ASSERT_GE(turned.pointCount, 3u);
    EXPECT_TRUE(turned.segments[1].IsArc());
    EXPECT_NEAR(glm::distance(turned.segments[1].center, glm::vec2(-5, 10)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(turned.segments[2].end, glm::vec2(0, 20)), 0.0f, 1e-5f);
    EXPECT_EQ(Tools::MakeProfileForm(barrel).profile.revolveAxis, glm::vec2(0, 1));
}

TEST(EngineTools, AnOutlineThatTurnsBothWaysIsCutIntoTrianglesWithinIt)
{
    // A fork of 8 x 9 with a notch of 2 x 3 and a slanted foot of 3 x 1: 72 - 6 - 1.5. Its profile form runs out from
    // the origin along its edge and back.
    const std::vector<glm::vec2> fork{{-4, 0}, {-1, 0}, {-1, 3}, {1, 3}, {1, 1}, {4, 0}, {4, 9}, {-4, 9}, {-4, 0}};
    for (const bool clockwise : {false, true})
    {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        const std::vector<glm::vec2> outline = clockwise ? std::vector(fork.rbegin(), fork.rend()) : fork;
        const Tools::Tool tool = Tools::MakeProfileForm(ToolThrough(outline, false));
        ASSERT_FALSE(tool.convex);
        const auto triangles = Tools::TriangulateOutline(tool.profile);
        ASSERT_EQ(triangles.size(), fork.size() - 3);
        double area = 0.0;
        for (const auto& [a, b, c] : triangles)
        {
            const float doubleArea = Cross2D(b - a, c - a);
            EXPECT_GT(doubleArea, 0.0f);
            area += doubleArea / 2.0;
            // Each lies within: its centre is inside the fork, and no corner of the fork is inside it.
            const glm::vec2 centre = (a + b + c) / 3.0f;
            int crossings = 0;
            for (size_t i = 1; i < fork.size(); ++i)
            {
                const glm::vec2 p = fork[i - 1], q = fork[i];
                crossings += (p.y > centre.y) != (q.y > centre.y) &&
                             centre.x < p.x + (q.x - p.x) * (centre.y - p.y) / (q.y - p.y);
                EXPECT_FALSE(Cross2D(b - a, q - a) > 1e-6f && Cross2D(c - b, q - b) > 1e-6f &&
                             Cross2D(a - c, q - c) > 1e-6f);
            }
            EXPECT_EQ(crossings % 2, 1);
        }
        EXPECT_NEAR(area, 64.5, 1e-4);
    }

    ToolProfileRecord rounded = ToolThrough({{-4, 0}, {4, 0}, {4, 9}, {0, 5}, {-4, 9}, {-4, 0}}, false);
    rounded.centers[2] = {4, 5};
    EXPECT_TRUE(Tools::TriangulateOutline(Tools::MakeProfileForm(rounded).profile).empty()) << "an arc's chords";
}

/// Whether a point lies within a counter-clockwise convex polygon, at least `margin` (scaled by the edge) inside.
bool WithinConvex(const Polygon2D& piece, glm::vec2 point, float margin)
{
    for (size_t i = 0; i < piece.size(); ++i)
        if (Cross2D(piece[(i + 1) % piece.size()] - piece[i], point - piece[i]) < margin)
            return false;
    return true;
}

/// Convex, counter-clockwise, within the outline (no corner of the outline inside any piece, and each piece's centre
/// inside the outline), and in the kernel's slots.
void ExpectConvexPiecesWithin(const std::vector<Polygon2D>& pieces, const std::vector<glm::vec2>& outline)
{
    size_t slots = 0;
    for (const Polygon2D& piece : pieces)
    {
        slots += 1 + piece.size();
        for (size_t i = 0; i < piece.size(); ++i)
        {
            const glm::vec2 a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
            EXPECT_GT(Cross2D(b - a, c - b), 0.0f) << "convex and counter-clockwise";
        }
        for (const glm::vec2 corner : outline)
            EXPECT_FALSE(WithinConvex(piece, corner, 1e-5f));
        const glm::vec2 centre = PolygonCentroid(piece);
        int crossings = 0;
        for (size_t i = 1; i < outline.size(); ++i)
        {
            const glm::vec2 p = outline[i - 1], q = outline[i];
            crossings +=
                (p.y > centre.y) != (q.y > centre.y) && centre.x < p.x + (q.x - p.x) * (centre.y - p.y) / (q.y - p.y);
        }
        EXPECT_EQ(crossings % 2, 1) << "its centre within the outline";
    }
    EXPECT_LE(slots, Tools::kMostPieceSlots);
}

TEST(EngineTools, AnOutlineThatTurnsBothWaysIsCoveredByConvexPiecesThatKeepEachWallWhole)
{
    // The fork above: its notch's two inward corners cut it into a left leg, a right leg with the foot, and a bridge.
    const std::vector<glm::vec2> fork{{-4, 0}, {-1, 0}, {-1, 3}, {1, 3}, {1, 1}, {4, 0}, {4, 9}, {-4, 9}, {-4, 0}};
    const Tools::Tool tool = Tools::MakeProfileForm(ToolThrough(fork, false));
    const auto pieces = Tools::ConvexPiecesOfOutline(tool.profile);
    const auto within = WithinConvex;
    ASSERT_FALSE(pieces.empty());
    ExpectConvexPiecesWithin(pieces, fork);
    for (const Polygon2D& piece : pieces)
        EXPECT_FALSE(within(piece, {0.0f, 2.0f}, -1e-5f)) << "over the notch";

    // Each wall lies whole in one piece with a band beside it, where triangles would split its corners into slivers;
    // the corner at the slanted foot's tip, and the foot, in the right leg.
    const struct
    {
        glm::vec2 a, b, inward;
    } walls[] = {{{-4, 0}, {-1, 0}, {0, 1}}, {{-1, 0}, {-1, 3}, {-1, 0}},    {{-1, 3}, {1, 3}, {0, 1}},
                 {{1, 3}, {1, 1}, {1, 0}},   {{1, 1}, {4, 0}, {0.1f, 0.3f}}, {{4, 0}, {4, 9}, {-1, 0}},
                 {{4, 9}, {-4, 9}, {0, -1}}, {{-4, 9}, {-4, 0}, {1, 0}}};
    for (const auto& [a, b, inward] : walls)
    {
        SCOPED_TRACE(testing::Message() << "wall " << a.x << "," << a.y);
        const auto holds = [&](const Polygon2D& piece)
        {
            for (const float along : {0.01f, 0.5f, 0.99f})
                if (!within(piece, glm::mix(a, b, along), -1e-5f) ||
                    !within(piece, glm::mix(a, b, along) + 0.2f * inward, -1e-5f))
                    return false;
            return true;
        };
        EXPECT_TRUE(std::ranges::any_of(pieces, holds));
    }
}

TEST(EngineTools, AnOutlineOfManyVNotchesIsCoveredByConvexPiecesThatKeepEachWallWhole)
{
    // A block of 8 x 9 with V-notches 0.5 deep in its lower edge, each taking half of its share of the edge: more
    // inward corners than every choice of cuts through them can be tried for.
    for (const int notches : {5, 10})
    {
        SCOPED_TRACE(testing::Message() << notches << " notches");
        const float share = 8.0f / static_cast<float>(notches);
        std::vector<glm::vec2> outline{{-4, 0}};
        for (int k = 0; k < notches; ++k)
        {
            const float middle = -4.0f + share * (static_cast<float>(k) + 0.5f);
            outline.insert(outline.end(), {{middle - share / 4, 0}, {middle, 0.5f}, {middle + share / 4, 0}});
        }
        outline.insert(outline.end(), {{4, 0}, {4, 9}, {-4, 9}, {-4, 0}});
        const auto pieces = Tools::ConvexPiecesOfOutline(Tools::MakeProfileForm(ToolThrough(outline, false)).profile);
        ExpectConvexPiecesWithin(pieces, outline);

        // Each wall lies whole in one piece with a band beside it, up to near its ends.
        for (size_t i = 1; i < outline.size(); ++i)
        {
            const glm::vec2 a = outline[i - 1], b = outline[i];
            const glm::vec2 inward = 0.02f * glm::normalize(glm::vec2(a.y - b.y, b.x - a.x));
            SCOPED_TRACE(testing::Message() << "wall from " << a.x << "," << a.y);
            EXPECT_TRUE(std::ranges::any_of(pieces,
                                            [&](const Polygon2D& piece)
                                            {
                                                return std::ranges::all_of(
                                                    std::array{0.1f, 0.5f, 0.9f},
                                                    [&](float along)
                                                    {
                                                        const glm::vec2 on = glm::mix(a, b, along);
                                                        return WithinConvex(piece, on, -1e-5f) &&
                                                               WithinConvex(piece, on + inward, -1e-5f);
                                                    });
                                            }));
        }
    }
}

TEST(EngineTools, EqualToolsAreKeptOnceWhicheverComesFirstOfToolsAndLinks)
{
    const std::vector records{EndMillRecord(5, 0, 30), EndMillRecord(5, 0, 30), EndMillRecord(3, 3, 30)};
    ToolState state;
    state.SetLinks(std::vector<Tools::ToolLink>{{0, 2}, {4, 1}, {9, 7}});
    state.SetTools(records);
    state.SetTools(records);
    EXPECT_EQ(state.ProfileTools().size(), 2u);
    EXPECT_EQ(state.Links(), (std::vector<Tools::ToolLink>{{0, 1}, {4, 0}, {9, 7}}));
    EXPECT_EQ(state.MillingTool(state.Links()[2]), nullptr);
}
} // namespace
