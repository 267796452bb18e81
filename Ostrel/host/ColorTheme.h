#pragma once

#include "Ostrel/Interface.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <functional>

namespace Ostrel
{

/// Every colour that the system draws with, components from 0 to 1. The defaults are the dark theme.
struct ColorTheme
{
    static constexpr size_t kStockColorCount = 8;

    static glm::vec4 FromBytes(int red, int green, int blue)
    {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f};
    }

    /// The colours that a host exchanges; alphas are neither given nor changed.
    HostColorTheme GetHostColors() const;
    void SetHostColors(const HostColorTheme& colors);

    int32_t index = 0;                         ///< Only exchanged with the host.
    glm::vec3 background{0.07f, 0.13f, 0.17f}; ///< Clear colour of the 3D view.

    // Toolpath
    glm::vec4 toolpathCut{1.0f, 1.0f, 1.0f, 1.0f}; ///< Also arcs, unless they are highlighted.
    glm::vec4 toolpathRapid{1.0f, 0.5f, 0.3f, 1.0f};
    glm::vec4 toolpathPoint{60 / 255.0f, 195 / 255.0f, 250 / 255.0f, 1.0f};
    glm::vec4 toolpathArc{60 / 255.0f, 250 / 255.0f, 195 / 255.0f, 1.0f};
    glm::vec4 toolpathHighlight{1.0f, 1.0f, 1.0f, 1.0f}; ///< The picked move.
    glm::vec4 boundingBox{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 toolpathVector{1.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 toolPoint{0.72f, 0.13f, 0.13f, 0.6f};

    // Comparison
    glm::vec4 compareMax{0.0f, 0.0f, 0.82f, 1.0f};  ///< Deviations above the tolerance band.
    glm::vec4 compareMin{0.82f, 0.0f, 0.0f, 1.0f};  ///< Deviations below it.
    glm::vec4 compareGood{0.0f, 0.82f, 0.0f, 1.0f}; ///< Deviations within it.

    // Tools, machine and geometries
    glm::vec3 toolCutter{0.7f, 0.7f, 0.75f};
    glm::vec3 toolPart2{0.4f, 0.4f, 0.45f};
    glm::vec3 toolPart1And4{0.05f, 0.1f, 0.02f};
    glm::vec3 toolPart3{0.01f, 0.01f, 0.11f};
    glm::vec3 toolMeshFile{0.01f, 0.05f, 0.05f}; ///< Tool meshes that were read from files.
    glm::vec3 machine{0.63f, 0.65f, 0.68f};
    glm::vec3 fixture{0.43f, 0.45f, 0.48f};
    glm::vec3 workpiece{0.83f, 0.85f, 0.88f};

    // Overlays
    glm::vec4 axesCenter{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 axesX{1.0f, 0.2f, 0.2f, 1.0f};
    glm::vec4 axesY{0.2f, 1.0f, 0.2f, 1.0f};
    glm::vec4 axesZ{0.1f, 0.5f, 1.0f, 1.0f};
    glm::vec4 gnomonCenter{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 gnomonX{1.0f, 0.2f, 0.2f, 1.0f};
    glm::vec4 gnomonY{0.2f, 1.0f, 0.2f, 1.0f};
    glm::vec4 gnomonZ{0.1f, 0.5f, 1.0f, 1.0f};
    glm::vec4 gnomonHover{1.0f, 0.84f, 0.0f, 1.0f};

    // Emphasis
    glm::vec3 highlight{0.92f, 0.2f, 0.04f}; ///< Whatever collides or is beyond a limit.
    glm::vec3 selection{0.04f, 0.2f, 0.92f}; ///< Selected machine parts and geometries.

    // Panels and controls
    glm::vec4 panelBackground{0.0f, 0.0f, 0.0f, 0.6f}; ///< Its brightness chooses between bright and dark icons.
    glm::vec4 sliderTrack{1.0f, 1.0f, 1.0f, 0.3f};
    glm::vec4 sliderFill{22 / 255.0f, 159 / 255.0f, 227 / 255.0f, 1.0f};
    glm::vec4 sliderDot{0.0f, 191 / 255.0f, 1.0f, 1.0f};
    glm::vec4 sliderMark{1.0f, 0.5f, 0.3f, 1.0f};
    glm::vec4 controlButtonBackground{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 controlButtonIcon{1.0f, 1.0f, 1.0f, 0.5f};
    glm::vec4 controlButtonIconHover{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 buttonIdle{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 buttonSelected{0.2f, 0.2f, 0.2f, 0.7f};
    glm::vec4 buttonHover{0.2f, 0.2f, 0.2f, 0.5f};
    glm::vec4 textDefault{1.0f, 1.0f, 1.0f, 1.0f}; ///< New letters, until they are themed.
    glm::vec4 buttonBorderHover{0.1f, 0.1f, 0.1f, 1.0f};
    glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 popupBackground{0.0f, 0.0f, 0.0f, 0.7f};
    glm::vec4 textSecondary{176 / 255.0f, 176 / 255.0f, 176 / 255.0f, 0.8f};
    glm::vec4 textDim{0.8f, 0.8f, 0.8f, 0.5f};
    glm::vec4 separator{1.0f, 1.0f, 1.0f, 0.09f};
    glm::vec4 selectionRectangle{0.0f, 0.0f, 0.0f, 0.6f};
    glm::vec4 inputCaret{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 inputLineFocused{1.0f, 1.0f, 1.0f, 0.8f};
    glm::vec4 inputLine{1.0f, 1.0f, 1.0f, 0.4f};

    // Stock, measuring and cross-section
    std::array<glm::vec4, kStockColorCount> stockColors{
        FromBytes(0, 45, 45),   FromBytes(1, 0, 0),    FromBytes(2, 140, 140), FromBytes(3, 100, 189),
        FromBytes(4, 189, 100), FromBytes(5, 85, 171), FromBytes(6, 200, 85),  FromBytes(7, 189, 171),
    };
    glm::vec4 measureArrow{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 cuttingPlane{1.0f, 1.0f, 1.0f, 0.15f};
    glm::vec4 cuttingPlaneSection1{1.0f, 0.83f, 0.0f, 1.0f}; ///< Cut faces, by their stencil value.
    glm::vec4 cuttingPlaneSection2{1.0f, 0.3f, 0.1f, 1.0f};
    glm::vec4 cuttingPlaneSection3{0.55f, 0.17f, 0.97f, 1.0f};
};

// The process has two built-in themes, and a current one that everything draws with: a copy of the built-in theme that
// a view applied last. All functions may be called from any thread, so themes are handed out by value.

inline constexpr int32_t kDarkTheme = 0;
inline constexpr int32_t kLightTheme = 1;

inline bool IsBuiltInTheme(int32_t index)
{
    return index == kDarkTheme || index == kLightTheme;
}

ColorTheme CurrentTheme();

/// `index` must be that of a built-in theme, here and in the next two functions.
ColorTheme BuiltInTheme(int32_t index);

/// Copies a built-in theme into the current one.
void ApplyBuiltInTheme(int32_t index);

/// Changes a built-in theme and counts the change, which makes every view apply its theme again.
void SetBuiltInThemeColors(int32_t index, const HostColorTheme& colors);

/// Makes the same change to both built-in themes and the current one, without counting it.
void EditAllThemes(const std::function<void(ColorTheme&)>& edit);

/// Makes the same change to both built-in themes and the current one, and counts it, so that every view takes it up.
void ChangeAllThemes(const std::function<void(ColorTheme&)>& edit);

int32_t ThemeChangeCounter();

} // namespace Ostrel
