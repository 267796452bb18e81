#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace QRX_API::Toolpath
{

/// How the tool gets to an element from the one before it.
enum class ElementKind : std::uint32_t
{
    Rapid = 0,
    Cut = 1,
    Jump = 2, ///< Without touching anything. Arc headers are of this kind too.
    SpindleStopped = 3,
    NonCutting = 4 ///< The cutter removes nothing, but the rest of the tool may collide. So is the first element.
};

/// The tool's pose at the end of a straight piece of toolpath, in the frame of the stock: what the GPU cut and the
/// engine read. The shaders' twin is in Shaders/common.
///
/// An arc is a header, which stands at the arc's start and carries its centre and radius, followed by its chords.
struct LinearElement
{
    static constexpr std::uint32_t kKindMask = 31;
    static constexpr std::uint32_t kArcBit = 32;
    static constexpr std::uint32_t kMarkedBit = 64;   ///< The host marked the move.
    static constexpr std::uint32_t kOrdinalShift = 8; ///< From here up: which chord of its arc it is, from 1.
    static constexpr std::uint32_t kArcHeaderCode = kArcBit | static_cast<std::uint32_t>(ElementKind::Jump);

    glm::vec3 position{0.0f};

    /// - For a tool that spins: its direction, and -1 when its own orientation turns y downwards, else +1.
    /// - For an oriented move: its z and x axes, each as the angles (atan2(z, x), acos(y)). The last is never exactly
    ///   1, so that |w| == 1 tells the first form from this one.
    /// - For an arc header: centre and radius.
    glm::vec4 orientation{0.0f};

    std::uint32_t code = 0;

    ElementKind Kind() const { return static_cast<ElementKind>(code & kKindMask); }
    bool IsArcHeader() const { return code == kArcHeaderCode; }
    bool IsMarked() const { return (code & kMarkedBit) != 0; }
    std::uint32_t ArcOrdinal() const { return code >> kOrdinalShift; }

    bool operator==(const LinearElement&) const = default;
};
static_assert(sizeof(LinearElement) == 32);

} // namespace QRX_API::Toolpath
