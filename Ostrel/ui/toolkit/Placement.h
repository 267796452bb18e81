#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

// The interface is laid out in normalised window coordinates: 0 to 1, from the bottom left. "Pixels" are pixels at
// 96 DPI, and grow with the window's DPI scale.
namespace Ostrel::UI
{

struct Rect
{
    glm::vec2 origin{0.0f};
    glm::vec2 size{1.0f};

    float Left() const { return origin.x; }
    float Right() const { return origin.x + size.x; }
    float Bottom() const { return origin.y; }
    float Top() const { return origin.y + size.y; }

    /// The left and bottom edges are inside, the right and top edges outside.
    bool Contains(glm::vec2 point) const
    {
        return Left() <= point.x && point.x < Right() && Bottom() <= point.y && point.y < Top();
    }
};

/// What a size is measured in. A height in parent widths, and the reverse, keeps a square square.
enum class SizeMode : std::uint32_t
{
    ParentWidth,
    ParentHeight,
    Pixels,
};

/// A width or a height.
struct Extent
{
    SizeMode mode = SizeMode::Pixels;
    float size = 0.0f;
    float extraPixels = 0.0f;
};

constexpr Extent Pixels(float pixels)
{
    return {SizeMode::Pixels, pixels};
}

constexpr Extent OfWidth(float share = 1.0f, float extraPixels = 0.0f)
{
    return {SizeMode::ParentWidth, share, extraPixels};
}

constexpr Extent OfHeight(float share = 1.0f, float extraPixels = 0.0f)
{
    return {SizeMode::ParentHeight, share, extraPixels};
}

inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kCenter{0.5f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};

/// Where an element lies in its parent. By default it fills it.
struct Placement
{
    glm::vec2 position{0.0f};    ///< The anchor, as a fraction of the parent.
    glm::vec2 pivot{0.0f};       ///< The point of the element that lies on the anchor, as a fraction of itself.
    glm::vec2 pixelOffset{0.0f}; ///< Moves the anchor.
    Extent width = OfWidth();
    Extent height = OfHeight();

    Placement Sized(Extent newWidth, Extent newHeight) const
    {
        return {position, pivot, pixelOffset, newWidth, newHeight};
    }

    Placement Pivoted(glm::vec2 newPivot) const { return {position, newPivot, pixelOffset, width, height}; }
};

/// Puts a point of the element on the same point of its parent, such as corner on corner.
inline Placement At(glm::vec2 point, glm::vec2 pixelOffset = glm::vec2(0.0f))
{
    return {point, point, pixelOffset};
}

} // namespace Ostrel::UI
