/*
 * Builds a toolpath move by move and hands it out as the lists that a host passes. The setters for
 * axis, spindle and flags only change held state, and every motion method ends in Move, which
 * stamps that state on the new move. Tool changes and operations refer to moves by count, so calls
 * must come in program order.
 */
#pragma once

#include "Ostrel/Toolpath.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

namespace Testing
{

/// Writes a toolpath the way a program reads: tool axis, spindle and flags hold until they are set again.
class ToolpathBuilder
{
public:
    /// Changes the tool, which then appears at `start`.
    ToolpathBuilder& Tool(std::string_view id, const glm::dvec3& start)
    {
        Ostrel::HostToolChange& change = toolChanges.emplace_back();
        id.copy(change.name, sizeof change.name);
        // Taken before the jump is added, so it is the index of the jump itself. After four moves,
        // a new tool gets 4 and its jump is moves[4].
        change.firstMove = MoveCount();
        return Jump(start);
    }

    ToolpathBuilder& Jump(const glm::dvec3& end) { return Move(Ostrel::MoveType::Jump, end); }
    ToolpathBuilder& Rapid(const glm::dvec3& end) { return Move(Ostrel::MoveType::Rapid, end); }
    ToolpathBuilder& Feed(const glm::dvec3& end) { return Move(Ostrel::MoveType::Feed, end); }

    ToolpathBuilder& Arc(const glm::dvec3& end, const glm::dvec3& center, bool clockwise,
                         const glm::dvec3& axis = {0.0, 0.0, 1.0})
    {
        Move(clockwise ? Ostrel::MoveType::ArcClockwise : Ostrel::MoveType::ArcCounterClockwise, end);
        // Move has just appended the arc, so its centre and axis are filled in on the last
        // element. The copy relies on x, y and z lying side by side in the vector.
        std::copy_n(&center.x, 3, moves.back().arcCenter);
        std::copy_n(&axis.x, 3, moves.back().arcAxis);
        return *this;
    }

    ToolpathBuilder& Move(Ostrel::MoveType type, const glm::dvec3& end)
    {
        // Moves, speeds and flags grow together, one entry each, so that one index serves all
        // three.
        moves.push_back({.type = type, .end = {end.x, end.y, end.z}, .toolAxis = {m_axis.x, m_axis.y, m_axis.z}});
        spindleSpeeds.push_back(m_spindleSpeed);
        flags.push_back(m_flags);
        return *this;
    }

    /// Rotary angles or a direction; see ToolpathMove::toolAxis.
    ToolpathBuilder& Axis(const glm::dvec3& axis)
    {
        m_axis = axis;
        return *this;
    }

    ToolpathBuilder& Spindle(double speed)
    {
        m_spindleSpeed = speed;
        return *this;
    }

    ToolpathBuilder& Flags(std::uint8_t bits)
    {
        m_flags = bits;
        return *this;
    }

    ToolpathBuilder& EndOperation(std::uint32_t number)
    {
        // The count so far is one past the operation's last move, so this belongs after that move.
        operations.push_back({number, MoveCount()});
        return *this;
    }

    std::uint32_t MoveCount() const { return static_cast<std::uint32_t>(moves.size()); }

    /// Points into this builder.
    Ostrel::HostToolpath Host() const
    {
        // Speeds and flags go out as bare pointers without a count, so they must be as long as the
        // moves. Adding to any list afterwards may reallocate it and leave the result dangling.
        return {.toolChanges = Ostrel::ToCountedList(toolChanges),
                .operations = Ostrel::ToCountedList(operations),
                .moves = Ostrel::ToCountedList(moves),
                .spindleSpeeds = spindleSpeeds.data(),
                .flags = flags.data(),
                .orientations = Ostrel::ToCountedList(orientations),
                .motions = Ostrel::ToCountedList(motions),
                .positionOffsets = Ostrel::ToCountedList(positionOffsets)};
    }

    std::vector<Ostrel::ToolpathMove> moves;
    std::vector<double> spindleSpeeds;
    std::vector<std::uint8_t> flags;
    std::vector<Ostrel::HostToolChange> toolChanges;
    std::vector<Ostrel::OperationRecord> operations;
    // No method fills this list or the two after it; a test adds to them directly.
    std::vector<Ostrel::ToolOrientationRecord> orientations;
    std::vector<Ostrel::HostMotionRecord> motions;
    std::vector<Ostrel::PositionOffsetRecord> positionOffsets;

private:
    glm::dvec3 m_axis{0.0};
    double m_spindleSpeed = 3000.0;
    std::uint8_t m_flags = 0;
};

} // namespace Testing
