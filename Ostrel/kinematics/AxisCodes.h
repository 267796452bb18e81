#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace Ostrel
{

/// The letter of a machine axis. T is the turret (its value is the tool number), S the spindle.
enum class AxisLetterCode : uint32_t
{
    A,
    B,
    C,
    X,
    Y,
    Z,
    T,
    S,
    U,
    V,
    W,
    None ///< An axis without a letter; for a part, the machine's base.
};

/// How an axis moves what rides it.
enum class AxisTypeCode : uint32_t
{
    Linear,     ///< Slides along its direction; the pose solves its value.
    Rotation,   ///< Turns about its direction through its centre, in degrees.
    Turret,     ///< Indexes tool slots.
    Spindle,    ///< Turns like a rotation and gives what it carries a frame along its direction.
    Collinear,  ///< Slides along its direction by a value that is given, not solved.
    Unspecified ///< Does not move.
};

constexpr size_t kAxisLetterCount = 11;

/// An array with one element for each of the first `Count` axis letters.
template <class T, size_t Count = kAxisLetterCount>
struct ByAxis
{
    std::array<T, Count> elements{};

    static constexpr bool Holds(AxisLetterCode letter) { return static_cast<size_t>(letter) < Count; }
    T& operator[](AxisLetterCode letter) { return elements[static_cast<size_t>(letter)]; }
    const T& operator[](AxisLetterCode letter) const { return elements[static_cast<size_t>(letter)]; }
    bool operator==(const ByAxis&) const = default;
};

/// The value of every axis: degrees for A, B, C and S, millimetres for the linear axes, the tool number for T.
using MachinePosition = ByAxis<double>;

/// The tool that the T value names.
inline int32_t ToolNumberOf(const MachinePosition& values)
{
    return static_cast<int32_t>(std::llround(values[AxisLetterCode::T]));
}

/// Values of some axes, as the axis sliders give them.
using AxisValueMap = std::map<AxisLetterCode, double>;

/// One axis as the user interface lists it; both limits are 0 when it has none.
struct AxisRange
{
    AxisLetterCode letter = AxisLetterCode::None;
    float minimum = 0.0f;
    float maximum = 0.0f;

    bool operator==(const AxisRange&) const = default;
};

/// The order in which axes are shown to the user. The spindle is never listed.
inline constexpr std::array<AxisLetterCode, 10> kAxisDisplayOrder = {
    AxisLetterCode::X, AxisLetterCode::Y, AxisLetterCode::Z, AxisLetterCode::U, AxisLetterCode::V,
    AxisLetterCode::W, AxisLetterCode::A, AxisLetterCode::B, AxisLetterCode::C, AxisLetterCode::T};

constexpr std::string_view kAxisLetters = "ABCXYZTSUVW";

/// The code of a single upper-case axis letter; `None` for any other text.
constexpr AxisLetterCode AxisLetterCodeFromText(std::string_view text)
{
    const size_t index = text.size() == 1 ? kAxisLetters.find(text.front()) : std::string_view::npos;
    return index == std::string_view::npos ? AxisLetterCode::None : static_cast<AxisLetterCode>(index);
}

/// 0, 1 or 2 for X, Y or Z.
constexpr std::optional<int> CoordinateOf(AxisLetterCode letter)
{
    if (letter < AxisLetterCode::X || letter > AxisLetterCode::Z)
        return std::nullopt;
    return static_cast<int>(letter) - static_cast<int>(AxisLetterCode::X);
}

/// The letter as a character; a space for `None`.
constexpr char AxisLetter(AxisLetterCode letter)
{
    return letter < AxisLetterCode::None ? kAxisLetters[static_cast<size_t>(letter)] : ' ';
}

} // namespace Ostrel
