#pragma once

#include "Ostrel/Base.h"

#include <cstddef>
#include <cstdint>

/// What the user sees and operates in a view: labels, colours, units and mouse bindings.
namespace Ostrel
{

// Labels

inline constexpr size_t kUiLabelCount = 90;

/// Every text of the interface that a host may translate. OSV_GetStrings shows what each entry stands for.
struct UiStringTable
{
    const char16_t* labels[kUiLabelCount] = {};
};
static_assert(sizeof(UiStringTable) == 720);

/// The current labels, English at first. A text stays the library's, and valid until that label is changed.
OSV_API UiStringTable OSV_GetStrings();

/// Copies the labels for the views that are created afterwards; a null entry keeps its label. Returns 0.
OSV_API int32_t OSV_SetStrings(UiStringTable table);

/// How many decimals the panels show; 3 at first. Returns 0, or -1 without a view.
OSV_API int32_t OSV_SetDecimals(Render* view, uint8_t decimals);

/// The unit that the panels show, and that stocks, tolerances and the machine origin are given in: 0 millimetres, as at
/// first, else inches. What is already stored keeps its size. Returns 0, or -1 without a view.
OSV_API int32_t OSV_SetUnits(Render* view, uint32_t units);

// Colours

/// Components from 0 to 1.
struct HostColor
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;

    bool operator==(const HostColor&) const = default;
};

/// The colours of a theme that the host may change.
struct HostColorTheme
{
    int32_t index = 0; ///< Kept and given back; it selects nothing.
    HostColor background;
    HostColor highlight; ///< Parts in collision or beyond a limit.
    HostColor selection;
    HostColor toolpathCut;
    HostColor toolpathRapid;
    HostColor toolpathPoint;
    HostColor toolpathArc;
    HostColor toolpathHighlight;
    HostColor boundingBox;
    HostColor toolpathVector;
    HostColor compareGood; ///< Deviation within the tolerance band.
    HostColor compareMin;  ///< Below it.
    HostColor compareMax;  ///< Above it.
};
static_assert(sizeof(HostColorTheme) == 160 && offsetof(HostColorTheme, compareGood) == 124);

/// Theme 0 is dark, theme 1 light. All zero for any other.
OSV_API HostColorTheme OSV_GetColorTheme(int32_t theme);

/// Changes theme 0 or 1 for all views, from their next frame on; any other is ignored. Returns 0.
OSV_API int32_t OSV_SetColorTheme(HostColorTheme colors, int32_t theme);

// Mouse bindings

enum class InputSource : uint32_t
{
    Keyboard = 0, ///< Stored, but never fires.
    LeftButton = 1,
    MiddleButton = 2,
    RightButton = 3,
    Wheel = 4
};

enum class InputEvent : uint32_t
{
    Pressed = 0, ///< For the wheel: turned forwards.
    Held = 1,
    Released = 2 ///< For the wheel: turned backwards.
};

/// An action keeps its built-in gesture, named here, until something is bound to it.
enum class InputAction : uint32_t
{
    Nothing = 0,
    BeginNavigation = 1, ///< Left button: rotates, pans or zooms, by the camera's mode.
    ContinueNavigation = 2,
    EndNavigation = 3,
    Fit = 4,      ///< Middle button.
    BeginPan = 5, ///< Right button.
    ContinuePan = 6,
    EndPan = 7,
    ZoomForwards = 8, ///< Wheel; both zoom by the size of this frame's turn.
    ZoomBackwards = 9
};

struct KeyBinding
{
    InputSource source = InputSource::Keyboard;
    InputEvent event = InputEvent::Pressed;
    uint8_t control = 0; ///< Exactly the modifiers that are not 0 must be held.
    uint8_t shift = 0;
    uint8_t alt = 0;
    uint8_t reserved = 0;
    InputAction action = InputAction::Nothing;
};
static_assert(sizeof(KeyBinding) == 16 && offsetof(KeyBinding, action) == 12);

/// Replaces what the same gesture did before; an invalid binding is ignored. Returns 0, or -1 without a view.
OSV_API int32_t OSV_AddKeyBinding(Render* view, KeyBinding binding);

/// Returns every action to its built-in gesture. Returns 0, or -1 without a view.
OSV_API int32_t OSV_ReleaseKeyBindings(Render* view);

} // namespace Ostrel
