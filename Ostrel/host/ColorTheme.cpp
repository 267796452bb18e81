/*
 * Keeps the built-in themes, the current theme and a change counter behind one mutex, and hands
 * themes out as copies. Applying a built-in theme overwrites the current one. Setting a built-in
 * theme's host colours leaves the current theme as it is and raises the counter, so the new
 * colours are drawn only once that theme is applied again.
 */
#include "Ostrel/host/ColorTheme.h"

#include <mutex>

namespace Ostrel
{
namespace
{

ColorTheme LightTheme()
{
    // Starts from the dark defaults, so a colour not set below, such as the highlight or the stock
    // palette, is the same in both themes.
    ColorTheme theme;
    theme.index = kLightTheme;
    theme.background = {0.2f, 0.36f, 0.5f};
    theme.axesX = {0.8f, 0.1f, 0.0f, 1.0f};
    theme.axesY = {0.1f, 0.8f, 0.0f, 1.0f};
    theme.axesZ = {0.0f, 0.5f, 0.6f, 1.0f};
    theme.gnomonX = {0.8f, 0.1f, 0.0f, 1.0f};
    theme.gnomonY = {0.1f, 0.8f, 0.0f, 1.0f};
    theme.gnomonZ = {0.0f, 0.5f, 0.6f, 1.0f};
    theme.panelBackground = {1.0f, 1.0f, 1.0f, 0.9f};
    theme.sliderTrack = {0.0f, 0.0f, 0.0f, 0.3f};
    theme.controlButtonIcon = {0.0f, 0.0f, 0.0f, 0.5f};
    theme.controlButtonIconHover = {0.0f, 0.0f, 0.0f, 1.0f};
    theme.buttonSelected = {0.78f, 0.87f, 0.96f, 1.0f};
    theme.buttonHover = {0.78f, 0.87f, 0.96f, 0.5f};
    theme.buttonBorderHover = {0.6f, 0.8f, 1.0f, 1.0f};
    theme.text = {0.0f, 0.0f, 0.0f, 1.0f};
    theme.popupBackground = {1.0f, 1.0f, 1.0f, 0.9f};
    theme.textSecondary = {0.0f, 0.0f, 0.0f, 0.5f};
    theme.textDim = {0.0f, 0.0f, 0.0f, 0.75f};
    theme.separator = {0.0f, 0.0f, 0.0f, 0.09f};
    theme.selectionRectangle = {1.0f, 1.0f, 1.0f, 0.6f};
    theme.inputCaret = {0.0f, 0.0f, 0.0f, 1.0f};
    theme.inputLineFocused = {0.0f, 0.0f, 0.0f, 0.9f};
    theme.inputLine = {0.0f, 0.0f, 0.0f, 0.4f};
    return theme;
}

/// Calls `visit(theme colour, host colour)` for each colour that a host exchanges.
void ForEachHostColor(auto& theme, auto& host, auto visit)
{
    // One list serves both directions, so getting and setting cover the same colours. The visitor
    // must accept both glm::vec3 and glm::vec4, since the background, highlight and selection have
    // no alpha.
    visit(theme.background, host.background);
    visit(theme.highlight, host.highlight);
    visit(theme.selection, host.selection);
    visit(theme.toolpathCut, host.toolpathCut);
    visit(theme.toolpathRapid, host.toolpathRapid);
    visit(theme.toolpathPoint, host.toolpathPoint);
    visit(theme.toolpathArc, host.toolpathArc);
    visit(theme.toolpathHighlight, host.toolpathHighlight);
    visit(theme.boundingBox, host.boundingBox);
    visit(theme.toolpathVector, host.toolpathVector);
    visit(theme.compareGood, host.compareGood);
    visit(theme.compareMin, host.compareMin);
    visit(theme.compareMax, host.compareMax);
}

std::mutex themeMutex;
// The position in the array is the theme's index: kDarkTheme is 0 and kLightTheme is 1.
std::array<ColorTheme, 2> builtInThemes{ColorTheme(), LightTheme()};
ColorTheme currentTheme;
int32_t changeCounter = 0;

} // namespace

HostColorTheme ColorTheme::GetHostColors() const
{
    HostColorTheme colors;
    colors.index = index;
    ForEachHostColor(*this, colors, [](const auto& own, HostColor& host) { host = {own.r, own.g, own.b}; });
    return colors;
}

void ColorTheme::SetHostColors(const HostColorTheme& colors)
{
    index = colors.index;
    ForEachHostColor(*this, colors,
                     [](auto& own, const HostColor& host)
                     {
                         // Set by component, which works for three and four components alike and
                         // leaves an alpha untouched.
                         own.r = host.red;
                         own.g = host.green;
                         own.b = host.blue;
                     });
}

ColorTheme CurrentTheme()
{
    const std::lock_guard lock(themeMutex);
    return currentTheme;
}

ColorTheme BuiltInTheme(int32_t index)
{
    const std::lock_guard lock(themeMutex);
    // An index other than 0 or 1 throws std::out_of_range; a negative one does too, as it converts
    // to a huge unsigned value.
    return builtInThemes.at(index);
}

void ApplyBuiltInTheme(int32_t index)
{
    const std::lock_guard lock(themeMutex);
    currentTheme = builtInThemes.at(index);
}

void SetBuiltInThemeColors(int32_t index, const HostColorTheme& colors)
{
    const std::lock_guard lock(themeMutex);
    // A bad index throws here, before the change is counted.
    builtInThemes.at(index).SetHostColors(colors);
    ++changeCounter;
}

void EditAllThemes(const std::function<void(ColorTheme&)>& edit)
{
    // The lock is held while `edit` runs, and std::mutex is not recursive, so `edit` must not call
    // the functions here that lock it.
    const std::lock_guard lock(themeMutex);
    for (ColorTheme& theme : builtInThemes)
        edit(theme);
    edit(currentTheme);
}

void ChangeAllThemes(const std::function<void(ColorTheme&)>& edit)
{
    // This takes and releases the mutex itself, so it must come before the lock below. Counting
    // last means that whoever sees the new count finds the edited themes.
    EditAllThemes(edit);
    const std::lock_guard lock(themeMutex);
    ++changeCounter;
}

int32_t ThemeChangeCounter()
{
    const std::lock_guard lock(themeMutex);
    return changeCounter;
}

} // namespace Ostrel
