#pragma once

namespace Platform
{

/// A window of the operating system: an HWND on Windows, a window id cast to a pointer on X11.
using WindowHandle = void*;

/// A size in pixels.
struct Size
{
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const Size&) const = default;
};

/// A position in pixels from a window's top-left corner.
struct Point
{
    double x = 0.0;
    double y = 0.0;
};

enum class MouseButton
{
    Left,
    Right,
    Middle
};
inline constexpr int kMouseButtonCount = 3;

enum class CursorKind
{
    Arrow,
    Hand,
    Crosshair,
    IBeam
};
inline constexpr int kCursorKindCount = 4;

} // namespace Platform
