/// Collision detection: a run cuts the stock along the whole toolpath and reports rapids through material, cuts with
/// a stopped spindle, contact of the tool's non-cutting parts with the stock, and axes beyond their travel limits.
///
/// An empty report says nothing about these, which are NOT detected:
/// - collisions of machine parts with each other, with the tool or, but for the spindle, with the stock;
/// - collisions of anything with a fixture or with the workpiece geometry;
/// - contact of non-cutting tool parts that are not solids of revolution, such as a lathe tool's square shank.
#pragma once

#include "Ostrel/Base.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Ostrel
{

/// Which pairs of solids a run reports. It does not affect what is checked against the stock and the travel limits.
enum class CollisionMode : uint32_t
{
    ToolWorkpieceOn = 0,
    ToolWorkpieceOff = 2,
    OnlyRapidMoves = 3
};

struct CollisionDetectionSettings
{
    float tolerance = 0.2f; ///< The step along the toolpath between two checks of a pair, in the view's units.
    uint8_t reportAll = 0;  ///< 0 keeps only the first event of each type; every overtravel is listed regardless.
    CollisionMode mode = CollisionMode::ToolWorkpieceOff;
    uint8_t collideHiddenParts = 0; ///< Hidden machine parts stay in their collision pairs.

    bool operator==(const CollisionDetectionSettings&) const = default;
};
static_assert(sizeof(CollisionDetectionSettings) == 16 && offsetof(CollisionDetectionSettings, reportAll) == 4 &&
              offsetof(CollisionDetectionSettings, mode) == 8 &&
              offsetof(CollisionDetectionSettings, collideHiddenParts) == 12);

/// Three switches that the view keeps for the host and records in a session. They change nothing on screen.
struct CollisionHighlightSettings
{
    uint8_t flags[3] = {1, 1, 1};

    bool operator==(const CollisionHighlightSettings&) const = default;
};
static_assert(sizeof(CollisionHighlightSettings) == 3);

enum class CollisionType : uint32_t
{
    PartPair = 0,       ///< Two solids, named by the texts. Never reported: see the note at the top.
    Holder = 1,         ///< The tool's holder touches the stock.
    Rapid = 2,          ///< A rapid move removes material.
    StoppedSpindle = 3, ///< A feed move removes material while the spindle stands still.
    TravelLimit = 4,    ///< An axis leaves its travel.
    Shaft = 5,          ///< The tool's shaft touches the stock.
    Shoulder = 6,       ///< The tool's shoulder touches the stock.
    Spindle = 7,        ///< The machine's spindle touches the stock.
    FlaggedRapid = 8    ///< Like `Rapid`, on moves that have the flag 0x10.
};

/// One stretch of the toolpath on which something goes wrong.
///
/// For the rapids and `StoppedSpindle`, the two entity fields hold move indices instead. For `TravelLimit`, both
/// times, both lines and `endEntity` are those of the point of greatest excess.
struct CollisionReportItem
{
    CollisionType type = CollisionType::PartPair;
    uint32_t reserved = 0;
    double startTime = 0.0; ///< Cumulative toolpath time.
    uint32_t startLine = 0;
    uint32_t startEntity = 0;
    double endTime = 0.0;
    uint32_t endLine = 0;
    uint32_t endEntity = 0;
    char16_t text1[256] = {}; ///< For `TravelLimit`, the axis letter.
    char16_t text2[256] = {}; ///< For `TravelLimit`, not text: see `GetOvertravel`.
    uint8_t flag = 0;         ///< 1 when the moves of the stretch have the flag 0x10.
    uint8_t padding[7] = {};
};
static_assert(sizeof(CollisionReportItem) == 1072 && offsetof(CollisionReportItem, startTime) == 8 &&
              offsetof(CollisionReportItem, endTime) == 24 && offsetof(CollisionReportItem, text1) == 40 &&
              offsetof(CollisionReportItem, text2) == 552 && offsetof(CollisionReportItem, flag) == 1064);

/// What the first bytes of a `TravelLimit` item's `text2` hold: millimetres or degrees, whatever the view's units.
struct Overtravel
{
    double limit;
    double extreme;
};

inline Overtravel GetOvertravel(const CollisionReportItem& item)
{
    Overtravel overtravel;
    std::memcpy(&overtravel, item.text2, sizeof overtravel);
    return overtravel;
}

} // namespace Ostrel

/// Starts a run in the background and returns 0; -1 while one is running, 1 for a null view.
///
/// The listener hears code 3 with the percentage, and code 2 at the end. Code 18 before that end means that the run
/// was cut short, by `OSV_AbortCollisionDetection` or because toolpath, tools or machine changed: its report is
/// incomplete. A run needs a toolpath, and does not end before a stock exists. Moves of a tool that the
/// table lacks are not checked, which the error list tells.
OSV_API int OSV_RunCollisionDetection(Ostrel::Render* view);

/// Asks the run to end and returns 0 at once; -1 when none is running, 1 for a null view.
OSV_API int OSV_AbortCollisionDetection(Ostrel::Render* view);

/// The findings of the last run: stock events, then overtravel. The view owns the array until the next call.
OSV_API Ostrel::HostArray<Ostrel::CollisionReportItem> OSV_GetCollisionReport(Ostrel::Render* view);

/// The setters return 0, or -1 for a null view; the getters return the defaults for a null view.
OSV_API int OSV_SetCollisionDetectionSettings(Ostrel::Render* view, Ostrel::CollisionDetectionSettings settings);
OSV_API Ostrel::CollisionDetectionSettings OSV_GetCollisionDetectionSettings(Ostrel::Render* view);
OSV_API int OSV_SetCollisionHighlightSettings(Ostrel::Render* view, Ostrel::CollisionHighlightSettings settings);
OSV_API Ostrel::CollisionHighlightSettings OSV_GetCollisionHighlightSettings(Ostrel::Render* view);
