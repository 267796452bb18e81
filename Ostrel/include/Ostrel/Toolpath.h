/// The toolpath that a host hands to a view. Lengths are in millimetres, whatever unit the view displays.
#pragma once

#include "Ostrel/Base.h"

namespace Ostrel
{

enum class MoveType : std::uint32_t
{
    Jump = 0, ///< To the end point without distance, time or cut. The first move of each tool becomes one.
    Rapid = 1,
    Feed = 2,
    ArcClockwise = 3, ///< About the arc axis, seen with the axis pointing at the viewer.
    ArcCounterClockwise = 4
    // A move of any other type is stored and has no geometry.
};

/// Bits of HostToolpath::flags.
namespace MoveFlag
{
/// The stock turns, about the line along its z through the middle of its box, so a bar to be turned lies along z.
/// Without `Oriented` this is a lathe move: the tool's frame is rolled so that its y follows world y.
inline constexpr std::uint8_t Turning = 1;
/// The tool does not spin, so its rotation about its own axis matters.
inline constexpr std::uint8_t Oriented = 2;
/// The move removes nothing and is not checked.
inline constexpr std::uint8_t Ignored = 4;
/// The cutter removes nothing, but shank and holder are still checked.
inline constexpr std::uint8_t NonCutting = 8;
/// A rapid with this bit that meets stock is reported as a kind of its own.
inline constexpr std::uint8_t Marked = 16;
} // namespace MoveFlag

/// One move. It starts where the move before it ends.
struct ToolpathMove
{
    MoveType type = MoveType::Jump;
    std::uint32_t padding = 0;
    double end[3] = {};       ///< Of the tool tip.
    double arcCenter[3] = {}; ///< Start and end radius may differ by 0.01; beyond that the arc is taken as a line.
    double arcAxis[3] = {};   ///< A unit vector. An end at another height makes a helix, one at the start a circle.
    /// The rotary angles A, B and C in radians; all zero holds the tool along +z. Only in a view created with hint 1
    /// is this the direction of the tool's axis.
    double toolAxis[3] = {};
};
static_assert(sizeof(ToolpathMove) == 104 && offsetof(ToolpathMove, end) == 8 &&
              offsetof(ToolpathMove, toolAxis) == 80);

struct HostToolChange
{
    char name[40] = {};          ///< The tool's id text, in UTF-8.
    std::uint32_t firstMove = 0; ///< The first move made with it.
};
static_assert(sizeof(HostToolChange) == 44);

/// An operation starts where the one before it ends.
struct OperationRecord
{
    std::uint32_t number = 0;  ///< Shown in its label.
    std::uint32_t endMove = 0; ///< The first move after it.
};
static_assert(sizeof(OperationRecord) == 8);

// Each of the next three records is in force from its first move up to that of the next in its list.

struct ToolOrientationRecord
{
    std::uint32_t firstMove = 0;
    std::uint32_t padding = 0;
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; ///< Column by column.
};
static_assert(sizeof(ToolOrientationRecord) == 80 && offsetof(ToolOrientationRecord, m) == 8);

struct MoveTextRecord
{
    std::uint32_t firstMove = 0;
    char16_t text[256] = {}; ///< Zero-terminated when shorter.
};
static_assert(sizeof(MoveTextRecord) == 516);

/// Shifts the tool, in its own frame, against the drawn path.
struct PositionOffsetRecord
{
    std::uint32_t firstMove = 0;
    float offset[3] = {};
};
static_assert(sizeof(PositionOffsetRecord) == 16);

/// Bits of HostMotionRecord::channels.
namespace MotionChannel
{
inline constexpr std::uint8_t Part = 1;
inline constexpr std::uint8_t Fixture = 2;
inline constexpr std::uint8_t Stock = 4;
} // namespace MotionChannel

/// Places parts, fixtures, the stock or one named geometry anew from a move on.
struct HostMotionRecord
{
    std::uint32_t move = 0;
    std::uint8_t channels = 0;
    std::uint8_t padding[3] = {};
    const char* name = nullptr;                                     ///< A geometry's id in UTF-8, or null.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; ///< Column by column.
};
static_assert(sizeof(HostMotionRecord) == 80 && offsetof(HostMotionRecord, name) == 8);

/// Three more values of a move, interpolated along it and handed to the machine with the tool's position.
struct AuxiliaryTriple
{
    double values[3] = {};
};
static_assert(sizeof(AuxiliaryTriple) == 24);

/// A list with its count first. A null list is empty, whatever the count says.
template <class T>
struct CountedList
{
    std::uint32_t count = 0;
    std::uint32_t padding = 0;
    const T* data = nullptr;

    constexpr CountedList() = default;
    constexpr CountedList(const T* elements, std::size_t size) : count(static_cast<std::uint32_t>(size)), data(elements)
    {
    }

    constexpr std::size_t size() const { return data ? count : 0; }
    constexpr const T* begin() const { return data; }
    constexpr const T* end() const { return data + size(); }
};

/// The elements of a vector, array or span as a CountedList, which does not own them.
template <class Container>
constexpr auto ToCountedList(const Container& elements)
{
    return CountedList<typename Container::value_type>(elements.data(), elements.size());
}

/// A whole toolpath; the library copies it. Lists that name moves are in ascending order of them.
struct HostToolpath
{
    CountedList<HostToolChange> toolChanges;
    CountedList<OperationRecord> operations;
    CountedList<ToolpathMove> moves;

    // One entry a move, or null for the default.
    const ToolpathMove* secondaryMoves = nullptr; ///< What the position readout shows. Default: the moves.
    const std::uint32_t* entityIds = nullptr;     ///< Ascending. Default: 0, 1, 2, ...
    const std::uint32_t* lineNumbers = nullptr;   ///< Ascending. Default: 0, 1, 2, ...
    const double* feeds = nullptr;                ///< Default: 1000.
    const double* distances = nullptr;            ///< Travelled at the move's end. Default: computed.
    const double* times = nullptr;                ///< Seconds elapsed at the move's end. Default: length over feed.
    const double* spindleSpeeds = nullptr;        ///< 0 is a stopped spindle. Default: 3000.
    const std::uint8_t* flags = nullptr;          ///< MoveFlag bits. Default: none.

    CountedList<ToolOrientationRecord> orientations;
    CountedList<MoveTextRecord> coolantTexts;
    CountedList<MoveTextRecord> cycleTexts;
    CountedList<MoveTextRecord> operationNames; ///< Used when there is exactly one an operation.
    CountedList<HostMotionRecord> motions;
    CountedList<std::uint32_t> markers; ///< The moves with an optional stop.
    CountedList<PositionOffsetRecord> positionOffsets;
    const AuxiliaryTriple* auxiliaryTriples = nullptr; ///< One a move; null keeps those of the previous toolpath.
};
static_assert(sizeof(HostToolpath) == 232 && offsetof(HostToolpath, moves) == 32 &&
              offsetof(HostToolpath, flags) == 104 && offsetof(HostToolpath, motions) == 176 &&
              offsetof(HostToolpath, auxiliaryTriples) == 224);

/// Which moves are drawn, depending on the playback position.
enum class ToolpathMode : std::uint32_t
{
    All = 0, ///< So is any unknown mode.
    FromStart = 1,
    RemainingDimmed = 2,
    ToEnd = 3,
    WholeZLevel = 4,
    CurrentZLevel = 5, ///< From the level's start to the position.
    Tail = 6,          ///< The last 1000 moves.
    FromLastRapid = 7,
    FromLastToolChange = 8,
    FromStartRestDimmed = 9, ///< Like RemainingDimmed, but the toolbar has no item for it.
    CurrentOperation = 10
};

/// Replaces the toolpath and posts TaskKind::ToolpathSet. Returns 0, or -1 for a null argument.
OSV_API std::int32_t OSV_SetToolpath(Render* view, const HostToolpath* toolpath);

/// Returns 0, or -1 without a view.
OSV_API std::int32_t OSV_SetToolpathMode(Render* view, ToolpathMode mode);
OSV_API ToolpathMode OSV_GetToolpathMode(Render* view);

/// Shows or hides the moves of the operation with this index; a hidden operation still cuts. Returns 0, or -1 without a
/// view.
OSV_API std::int32_t OSV_SetToolpathOperationVisibility(Render* view, std::uint32_t operation, bool visible);

} // namespace Ostrel
