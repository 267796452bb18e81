#pragma once

// What the panels are given to show, and what user actions leave behind for the view to take.

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Ostrel::UI
{

/// The jump buttons of the playback panel. When several are pressed in one frame, the last in this order counts.
enum class Jump
{
    FromStart,
    MovePrev,
    ZPrev,
    CuttingPassPrev,
    ToolPrev,
    OperationStart,
    MoveNext,
    ZNext,
    CuttingPassNext,
    ToolNext,
    OperationEnd,
    ToEnd,
};

struct NavigationInput
{
    static constexpr int kAllOperations = -1;

    /// For the host's tooltip: the id of the playback button that the cursor entered, or that it left them all.
    std::optional<int> hoverId;
    std::optional<Jump> jump;
    /// The operation chosen in the operations list, counted from 0, or `kAllOperations`.
    std::optional<int> operation;
};

/// A finished rubber band in normalised window coordinates (origin bottom left): left <= right, bottom <= top.
struct SelectionRectangle
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

/// What the coordinate panel edits.
enum class GnomonMode : std::uint32_t
{
    None = 0,
    CuttingPlane = 1,
    Workpiece = 2,
};

struct GnomonInput
{
    GnomonMode mode = GnomonMode::None; ///< `None` when nothing was typed and the panel was not closed.
    glm::vec3 position{0.0f};           ///< Millimetres; coordinates that were not typed are exactly those shown.
    bool closed = false;
};

/// The quality fields of a stock definition.
struct QualitySettings
{
    double quality = 0.5;
    std::uint32_t iterations = 2;
    bool enhance = true;
    bool lucidra = false;
    bool extendedRange = true; ///< The slider's top steps stand for more iterations (resolution mode 0).

    bool operator==(const QualitySettings&) const = default;
};

/// What the user changed in the quality panel.
struct QualityInput
{
    struct Level
    {
        double quality = 0.0;
        std::uint32_t iterations = 0;
    };

    std::optional<Level> level; ///< Reported when the slider is let go: every new level cuts the stock afresh.
    std::optional<bool> refine;
    std::optional<bool> simplify;
    std::optional<bool> lucidra;
};

/// The collision-detection settings that the collision panel shows.
struct CollisionSettings
{
    static constexpr std::uint32_t kWorkpieceOn = 0;
    static constexpr std::uint32_t kWorkpieceOff = 2;
    static constexpr std::uint32_t kWorkpieceOnlyRapid = 3;

    float stepSize = 0.2f;              ///< Display units.
    std::uint32_t mode = kWorkpieceOff; ///< Which collisions of tool and workpiece count.
    bool collideHiddenParts = false;    ///< Hidden parts stay in the check.

    bool operator==(const CollisionSettings&) const = default;
};

/// One line of the collision panel's list.
struct CollisionRow
{
    double seconds = 0.0;
    std::u16string type;
    std::u16string message;
};

/// What the user did in the collision panel.
struct CollisionInput
{
    std::optional<CollisionSettings> settings;
    bool runClicked = false;             ///< Start a check, or abort the one that is running.
    bool refreshDue = false;             ///< The list wants the current report.
    std::optional<double> chosenSeconds; ///< The time of the line that was clicked.
};

/// A colour swatch that was clicked. The view opens the dialog, because no lock may be held while it is open.
struct ColorRequest
{
    enum class Target
    {
        StockColor,
        CompareMin,
        CompareGood,
        CompareMax,
    };

    Target target = Target::StockColor;
    std::size_t paletteIndex = 0; ///< For `StockColor`.
    glm::vec3 color{0.0f};
};

} // namespace Ostrel::UI
