/// The tools and the program for a bearing plate: what a CAM application would have computed.
#pragma once

#include "Ostrel/Ostrel.h"
#include "examples/Solid.h"

#include <cmath>
#include <deque>
#include <numbers>
#include <string_view>
#include <vector>

namespace Example
{

/// Tools in the library's records, with the arrays that those point to.
class ToolCrib
{
public:
    using Profile = std::vector<Ostrel::ProfileSegment>;

    /// `flutes` is the cutter's profile from its tip up to its outer radius. A shank and a holder are put on top.
    void Add(std::u16string_view id, std::u16string_view name, Profile flutes, float fluteLength)
    {
        const float radius = flutes.back().x;
        const float nose = fluteLength + 14;
        flutes.insert(flutes.end(), {{.x = radius, .y = fluteLength}, {.x = 0, .y = fluteLength}});
        auto& sections = m_sections.emplace_back();
        sections.push_back(Section(Ostrel::ToolPart::Cutter, std::move(flutes)));
        sections.push_back(Section(Ostrel::ToolPart::Shaft,
                                   Outline({{0, fluteLength}, {radius, fluteLength}, {radius, nose}, {0, nose}})));
        sections.push_back(Section(
            Ostrel::ToolPart::Holder,
            Outline({{0, nose}, {11, nose}, {15, nose + 28}, {23, nose + 30}, {23, nose + 42}, {0, nose + 42}})));

        const auto number = static_cast<uint32_t>(m_tools.size() + 1);
        m_tools.push_back({.key = number,
                           .toolNumber = number,
                           .sections = sections.data(),
                           .sectionCount = static_cast<uint32_t>(sections.size()),
                           .offsetFromProfile = 1});
        id.copy(m_tools.back().id, id.size());
        name.copy(m_tools.back().name, name.size());
    }

    static Profile Outline(std::initializer_list<std::pair<float, float>> points)
    {
        Profile profile;
        for (const auto& [x, y] : points)
            profile.push_back({.x = x, .y = y});
        return profile;
    }

    Ostrel::HostToolTable Table() const { return {m_tools.data(), static_cast<uint32_t>(m_tools.size())}; }

private:
    Ostrel::HostToolSection Section(Ostrel::ToolPart part, Profile profile)
    {
        const Profile& kept = m_profiles.emplace_back(std::move(profile));
        return {.part = part, .segments = kept.data(), .segmentCount = static_cast<uint32_t>(kept.size())};
    }

    std::deque<Profile> m_profiles;
    std::deque<std::vector<Ostrel::HostToolSection>> m_sections;
    std::vector<Ostrel::ToolTableEntry> m_tools;
};

/// A toolpath, written move by move.
class Program
{
public:
    static constexpr double kClearance = 6.0;

    void BeginOperation(std::u16string_view name, std::string_view tool, double millimetresPerMinute)
    {
        name.copy(m_names.emplace_back(Ostrel::MoveTextRecord{.firstMove = Count()}).text, name.size());
        tool.copy(m_changes.emplace_back(Ostrel::HostToolChange{.firstMove = Count()}).name, tool.size());
        m_operations.push_back({.number = 10 * static_cast<uint32_t>(m_names.size())});
        m_feed = millimetresPerMinute / 60.0;
        Add({.end = {0, 0, 30}});
    }

    /// Lifts the tool, takes it across, and feeds it down to the point.
    void Approach(double x, double y, double z)
    {
        Retract();
        Add({.type = Ostrel::MoveType::Rapid, .end = {x, y, kClearance}});
        Line(x, y, z);
    }

    void Retract()
    {
        Add({.type = Ostrel::MoveType::Rapid, .end = {m_moves.back().end[0], m_moves.back().end[1], kClearance}});
    }
    void Line(double x, double y, double z) { Add({.type = Ostrel::MoveType::Feed, .end = {x, y, z}}); }

    /// Counter-clockwise about (i, j).
    void Arc(double x, double y, double z, double i, double j)
    {
        Add({.type = Ostrel::MoveType::ArcCounterClockwise,
             .end = {x, y, z},
             .arcCenter = {i, j, z},
             .arcAxis = {0, 0, 1}});
    }

    Ostrel::HostToolpath Toolpath() const
    {
        return {.toolChanges = Ostrel::ToCountedList(m_changes),
                .operations = Ostrel::ToCountedList(m_operations),
                .moves = Ostrel::ToCountedList(m_moves),
                .feeds = m_feeds.data(),
                .operationNames = Ostrel::ToCountedList(m_names)};
    }

private:
    static constexpr double kRapidFeed = 250.0;

    uint32_t Count() const { return static_cast<uint32_t>(m_moves.size()); }

    void Add(const Ostrel::ToolpathMove& move)
    {
        m_moves.push_back(move);
        m_feeds.push_back(move.type == Ostrel::MoveType::Rapid ? kRapidFeed : m_feed);
        m_operations.back().endMove = Count();
    }

    std::vector<Ostrel::ToolpathMove> m_moves;
    std::vector<double> m_feeds; ///< Millimetres a second, so that times come out in seconds.
    std::vector<Ostrel::HostToolChange> m_changes;
    std::vector<Ostrel::OperationRecord> m_operations;
    std::vector<Ostrel::MoveTextRecord> m_names;
    double m_feed = 0.0;
};

constexpr Ostrel::HostStockDefinition kBlock{.kind = Ostrel::StockKind::BoxByCorners,
                                             .boxMinimum = {-55, -36, -28},
                                             .boxMaximum = {55, 36, 0},
                                             .color = {0.62f, 0.64f, 0.67f}};

inline ToolCrib MakeTools()
{
    ToolCrib crib;
    crib.Add(u"flat", u"End mill 12", ToolCrib::Outline({{0, 0}, {6, 0}}), 26);
    crib.Add(u"drill", u"Drill 7", ToolCrib::Outline({{0, 0}, {3.5f, 2.1f}}), 36);
    crib.Add(u"chamfer", u"Chamfer mill 12", ToolCrib::Outline({{0, 0}, {6, 6}}), 12);
    crib.Add(u"ball", u"Ball mill 8", {{}, {Ostrel::SegmentKind::Arc, 4, 4, 0, 4}}, 18);
    return crib;
}

/// Once round a rectangle whose corners have their centres at (+-x, +-y).
inline void RoundedRectangle(Program& program, double x, double y, double radius, double z)
{
    program.Approach(-x, -y - radius, z);
    for (const double side : {1.0, -1.0})
    {
        program.Line(side * x, -side * (y + radius), z);
        program.Arc(side * (x + radius), -side * y, z, side * x, -side * y);
        program.Line(side * (x + radius), side * y, z);
        program.Arc(side * x, side * (y + radius), z, side * x, side * y);
    }
}

constexpr double kBoreX = -19.0;
constexpr double kDishX = 21.0;

inline void Rough(Program& program)
{
    program.BeginOperation(u"Outline and bore", "flat", 1800);
    for (const double z : {-5.0, -10.0})
    {
        RoundedRectangle(program, 40, 21, 22, z);
        RoundedRectangle(program, 40, 21, 16, z);
    }

    program.Approach(kBoreX + 5, 0, 0);
    for (const double z : {-4.0, -8.0, -12.0, -16.0, -16.0})
        program.Arc(kBoreX + 5, 0, z, kBoreX, 0);
    program.Line(kBoreX + 11, 0, -9);
    program.Arc(kBoreX + 11, 0, -9, kBoreX, 0);
    program.Retract();
}

inline void DrillAndChamfer(Program& program)
{
    const auto plungeAtCorners = [&](double z)
    {
        for (const auto& [x, y] : {std::pair(-40, -21), {40, -21}, {40, 21}, {-40, 21}})
            program.Approach(x, y, z);
        program.Retract();
    };

    program.BeginOperation(u"Bolt holes", "drill", 400);
    plungeAtCorners(-20);

    program.BeginOperation(u"Chamfers", "chamfer", 1500);
    plungeAtCorners(-5);
    RoundedRectangle(program, 40, 21, 12, -3.5);
    program.Approach(kBoreX + 15, 0, -3.5);
    program.Arc(kBoreX + 15, 0, -3.5, kBoreX, 0);
    program.Retract();
}

/// A spiral from the rim of a dish to its bottom.
inline void FinishDish(Program& program)
{
    constexpr double kRadius = 15.0, kDepth = 9.0;
    constexpr int kTurns = 9, kSteps = 60 * kTurns;

    program.BeginOperation(u"Dish", "ball", 1200);
    program.Approach(kDishX + kRadius, 0, 0);
    for (int step = 1; step <= kSteps; ++step)
    {
        const double left = 1.0 - static_cast<double>(step) / kSteps;
        const double angle = 2.0 * std::numbers::pi * kTurns * (1.0 - left);
        program.Line(kDishX + left * kRadius * std::cos(angle), left * kRadius * std::sin(angle),
                     kDepth * (left * left - 1.0));
    }
    program.Retract();
}

/// The plate as it was designed, to compare the machined stock with: a boss with rounded corners on a plate, one
/// closed surface. The program leaves stock on the boss, whose top and walls were meant to lie 0.5 and 0.4 further in,
/// and it cuts bore, holes and dish, which the design does not have, into it.
inline Solid MakeWorkpiece()
{
    constexpr float kBossRadius = 9.6f, kBossTop = -0.5f, kPlateTop = -10.0f;
    constexpr float kHalfLength = kBlock.boxMaximum[0], kHalfWidth = kBlock.boxMaximum[1];
    constexpr float kBottom = kBlock.boxMinimum[2];
    constexpr int kStepsPerCorner = 12; // Step 6 points at the plate's corner.
    constexpr std::array<std::array<float, 2>, 4> kCornerCentres{{{40, 21}, {-40, 21}, {-40, -21}, {40, -21}}};

    // The boss's outline, counter-clockwise, and for each of its points the point of the plate's rim straight out
    // from it, so that the plate's top is a ring of quads.
    using Point = std::array<float, 3>;
    std::vector<std::array<float, 2>> inner, outer;
    for (size_t corner = 0; corner < kCornerCentres.size(); ++corner)
        for (int step = 0; step <= kStepsPerCorner; ++step)
        {
            const float angle = std::numbers::pi_v<float> / 2.0f *
                                (static_cast<float>(corner) + static_cast<float>(step) / kStepsPerCorner);
            const float c = std::cos(angle), s = std::sin(angle);
            const auto [x, y] = kCornerCentres[corner];
            const float reach = std::min(std::abs(c) > 1e-6f ? (kHalfLength - std::abs(x)) / std::abs(c) : 1e9f,
                                         std::abs(s) > 1e-6f ? (kHalfWidth - std::abs(y)) / std::abs(s) : 1e9f);
            inner.push_back({x + kBossRadius * c, y + kBossRadius * s});
            outer.push_back({x + reach * c, y + reach * s});
        }

    Solid part;
    const auto at = [](const std::array<float, 2>& p, float z) { return Point{p[0], p[1], z}; };
    for (size_t i = 0; i < inner.size(); ++i)
    {
        const size_t next = (i + 1) % inner.size();
        part.Triangle(at(inner[i], kPlateTop), at(outer[i], kPlateTop), at(outer[next], kPlateTop))
            .Triangle(at(inner[i], kPlateTop), at(outer[next], kPlateTop), at(inner[next], kPlateTop))
            .Triangle(at(outer[i], kPlateTop), at(outer[i], kBottom), at(outer[next], kBottom))
            .Triangle(at(outer[i], kPlateTop), at(outer[next], kBottom), at(outer[next], kPlateTop))
            .Triangle(at(inner[i], kPlateTop), at(inner[next], kBossTop), at(inner[i], kBossTop))
            .Triangle(at(inner[i], kPlateTop), at(inner[next], kPlateTop), at(inner[next], kBossTop))
            .Triangle({0, 0, kBossTop}, at(inner[i], kBossTop), at(inner[next], kBossTop))
            .Triangle({0, 0, kBottom}, at(outer[next], kBottom), at(outer[i], kBottom));
    }
    return part;
}

inline Program MakeProgram()
{
    Program program;
    Rough(program);
    DrillAndChamfer(program);
    FinishDish(program);
    return program;
}

} // namespace Example
