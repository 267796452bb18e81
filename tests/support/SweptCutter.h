#pragma once

/// The solid that a cutter truly sweeps, for judging what the library cuts: the cutter as a solid in its own frame,
/// its poses along a move, and the distance from what it sweeps, found by a search over those poses.

#include "tests/support/LeastAlongMove.h"
#include "tests/support/StockScene.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace Testing
{

/// A closed polygon in the plane of a tool's profile: x across the tool, y along its axis from the tip.
using Outline = std::vector<glm::dvec2>;

/// Negative inside. Edges on the axis of a revolved outline are no surface.
inline double OutlineDistance(const Outline& outline, glm::dvec2 point, bool revolved)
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

    /// Of an extruded outline, the shortest distance between two of its corners: notches that pass a point as the
    /// outline moves in its plane are that narrow, and the search over poses must not step over one. Revolved
    /// outlines have their teeth in `Pitch`.
    double Spacing() const
    {
        double spacing = HUGE_VAL;
        for (size_t i = 0; !revolved && i < outline.size(); ++i)
            for (size_t j = i + 1; j < outline.size(); ++j)
                spacing = std::min(spacing, glm::distance(outline[i], outline[j]));
        return spacing;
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
inline glm::dvec3 SideOf(const glm::dvec3& axis)
{
    const glm::dvec3 side = std::abs(axis.x) > 0.999 ? glm::dvec3(0, 0, -glm::sign(axis.x)) : glm::dvec3(1, 0, 0);
    return glm::normalize(side - glm::dot(side, axis) * axis);
}

inline double DistanceAt(const Cutter& cutter, const glm::dvec3& point, const Pose& from, const Pose& to, double t)
{
    const glm::dvec3 axis = glm::normalize(glm::mix(from.axis, to.axis, t));
    const glm::dvec3 side = SideOf(axis);
    glm::dvec3 tip = glm::mix(from.tip, to.tip, t);
    if (to.arc)
    {
        const double first = std::atan2(from.tip.y, from.tip.x);
        double last = std::atan2(to.tip.y, to.tip.x);
        last += last <= first ? 2.0 * std::numbers::pi : 0.0;
        const double angle = glm::mix(first, last, t);
        tip = {glm::length(glm::dvec2(from.tip)) * std::cos(angle), glm::length(glm::dvec2(from.tip)) * std::sin(angle),
               tip.z};
    }
    const glm::dvec3 offset = point - tip;
    return cutter.Distance({glm::dot(offset, side), glm::dot(offset, glm::cross(axis, side)), glm::dot(offset, axis)});
}

/// The distance from the solid that the cutter sweeps through the poses, each move followed down from its dips.
/// Beyond `farEnough` it is only a lower bound.
inline double SweepDistance(const Cutter& cutter, const std::vector<Pose>& poses, const glm::dvec3& point,
                            double farEnough)
{
    constexpr int kLeastSamples = 40;
    constexpr int kSamplesPerPitch = 4;
    constexpr int kHalvings = 14;
    const double reach = cutter.Reach();
    const double pitch = cutter.Pitch(), spacing = cutter.Spacing();
    double least = HUGE_VAL;
    for (size_t i = 1; i < poses.size(); ++i)
    {
        // How far the outline may slide along the axis past a point during the move.
        const glm::dvec3 axis = glm::normalize(poses[i].axis);
        const double slide = std::abs(glm::dot(poses[i].tip - poses[i - 1].tip, axis)) +
                             reach * glm::distance(glm::normalize(poses[i - 1].axis), axis);
        // And how far it may pass a point in any way.
        const double pass = glm::distance(poses[i].tip, poses[i - 1].tip) +
                            reach * glm::distance(glm::normalize(poses[i - 1].axis), axis);
        const int sampleCount = std::max({kLeastSamples, static_cast<int>(std::ceil(kSamplesPerPitch * slide / pitch)),
                                          static_cast<int>(std::ceil(kSamplesPerPitch * pass / spacing))});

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

/// The poses with each arc replaced by the chords that keep within the tolerance, as the toolpath steps it: the GPU
/// cuts those chords, while the exact model follows the arc itself.
inline std::vector<Pose> Chorded(const std::vector<Pose>& poses, double tolerance)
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
        sweep += sweep <= 0.0 ? 2.0 * std::numbers::pi : 0.0;
        const double perCircle = std::max(2.0, std::numbers::pi / std::acos(1.0 - tolerance / radius));
        const int chords = std::max(1, static_cast<int>(std::ceil(perCircle * sweep / (2.0 * std::numbers::pi))));
        for (int k = 1; k <= chords; ++k)
        {
            const double angle = first + sweep * k / chords;
            const double height = glm::mix(from.tip.z, poses[i].tip.z, static_cast<double>(k) / chords);
            chorded.push_back({{radius * std::cos(angle), radius * std::sin(angle), height}, poses[i].axis});
        }
    }
    return chorded;
}

/// The stock that the moves cut: a block, or for the lathe a bar about the spindle's axis.
constexpr glm::vec3 kBlockMin{-15.0f, -10.0f, -10.0f};
constexpr glm::vec3 kBlockMax{15.0f, 10.0f, 0.0f};
constexpr double kBarRadius = 12.0;
constexpr double kBarBottom = -30.0;

// Moves, as a host writes them and as the poses that the tool goes through.
struct MoveCase
{
    const char* name;
    bool lathe = false;
    std::vector<Pose> poses; ///< The first is where the tool appears.
};

inline const glm::dvec3 kUp{0, 0, 1};

inline MoveCase Line3Axis()
{
    return {"Line", false, {{{-9, -4, 8}, kUp}, {{-9, -4, -4}, kUp}, {{8, 3, -5}, kUp}}};
}

inline MoveCase Arc()
{
    // Half a turn of radius 6 about (0, 0), after a plunge.
    return {"Arc", false, {{{6, 0, 8}, kUp}, {{6, 0, -4}, kUp}, {{-6, 0, -4}, kUp, true}}};
}

inline MoveCase TiltedAxis()
{
    const glm::dvec3 axis = glm::normalize(glm::dvec3(0.36, 0.48, 0.8));
    return {"TiltedAxis", false, {{{-9, -4, 8}, axis}, {{-9, -4, -4}, axis}, {{8, 3, -5}, axis}}};
}

inline MoveCase TurningAxis()
{
    const glm::dvec3 from = glm::normalize(glm::dvec3(0.2, -0.25, 1)), to = glm::normalize(glm::dvec3(-0.2, 0.25, 1));
    return {"TurningAxis", false, {{{-9, -4, 8}, from}, {{-9, -4, -4}, from}, {{8, 3, -5}, to}}};
}

inline MoveCase TiltInPlace()
{
    const glm::dvec3 tilted = glm::normalize(glm::dvec3(0.3, 0.1, 1));
    return {"TiltInPlace", false, {{{0, 0, 8}, kUp}, {{0, 0, -4}, kUp}, {{0, 0, -4}, tilted}}};
}

/// Along the bar at radius 10, with the tool's axis along the spindle.
inline MoveCase LatheTurning()
{
    return {"LatheTurning", true, {{{14, 0, 3}, kUp}, {{14, 0, -12}, kUp}, {{11, 0, -20}, kUp}}};
}

inline MoveCase LatheDrilling()
{
    return {"LatheDrilling", true, {{{0, 0, 3}, kUp}, {{0, 0, -16}, kUp}}};
}

inline ToolpathBuilder PathOf(const MoveCase& move)
{
    ToolpathBuilder path;
    path.Flags(move.lathe ? MoveFlag::Turning : 0).Axis(move.poses[0].axis).Tool("T1", move.poses[0].tip);
    if (move.name == std::string("Arc"))
        return path.Feed(move.poses[1].tip).Arc(move.poses.back().tip, {0, 0, -4}, false);
    for (const Pose& pose : std::span(move.poses).subspan(1))
        path.Axis(pose.axis).Feed(pose.tip);
    return path;
}

/// One move of each kind.
inline std::vector<MoveCase> Moves()
{
    return {Line3Axis(), Arc(), TiltedAxis(), TurningAxis(), TiltInPlace(), LatheTurning(), LatheDrilling()};
}

inline HostStockDefinition StockOf(const MoveCase& move)
{
    return move.lathe ? BarStock(kBarRadius, kBarBottom, 0) : BoxStock(kBlockMin, kBlockMax);
}

/// The signed distance from what is left of the stock once the cutter has gone through the poses. The lathe turns the
/// stock: what is left is what the swept tool leaves at every angle of it.
inline std::function<double(const glm::dvec3&)> LeftOfStock(const Cutter& cutter, bool lathe, std::vector<Pose> poses)
{
    return [=, &cutter](const glm::dvec3& p)
    {
        constexpr double kFarEnough = 2.0; // Beyond any tolerance that is tested.
        if (!lathe)
            return std::max(DistanceToBox(p, kBlockMin, kBlockMax), -SweepDistance(cutter, poses, p, kFarEnough));
        const double radius = glm::length(glm::dvec2(p));
        const double removed = std::min(SweepDistance(cutter, poses, {radius, 0, p.z}, kFarEnough),
                                        SweepDistance(cutter, poses, {-radius, 0, p.z}, kFarEnough));
        const double stock = std::max(radius - kBarRadius, std::max(kBarBottom - p.z, p.z));
        return std::max(stock, -removed);
    };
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

inline std::ostream& operator<<(std::ostream& out, const Deviations& deviations)
{
    return out << "the farthest, " << deviations.worst << " off, at (" << deviations.farthest.x << ", "
               << deviations.farthest.y << ", " << deviations.farthest.z << ")";
}

} // namespace Testing
