#pragma once

#include "Quarrix/Source/enhance/ToolShape.h"
#include "Quarrix/Source/enhance/ToolpathPosition.h"
#include "Quarrix/Source/gl/SSBO.h"

namespace Qrx
{
/// The sweeps that one tool link has made so far, and all that the queries and the projection need to know of them.
/// Sweep i is the motion from element i - 1 to element i.
struct LinkSweeps
{
    const Tools::Tool& tool;
    Tools::ToolShape shape;
    const SSBO& elements;
    const SSBO& boxes;
    uint32_t first; ///< The element of the first sweep; sweeps are otherwise counted from it.
    uint32_t count;
    ToolpathPosition position;
    ElementTypeMasks types;
    float tolerance; ///< Points farther from a sweep than this do not concern it.
};

/// Which points are to be measured against which sweeps of a link. Each sweep's candidates fill whole work units; a
/// batch is a run of sweeps whose units are listed together.
struct CandidateWork
{
    static constexpr uint32_t kSlotsPerUnit = 128;

    /// Derives the work prefix from the counts.
    void PrepareWorkDistribution();
    /// Makes room for a batch of that many units.
    void ReserveUnits(uint32_t units);

    SSBO counts;     ///< The candidates of each sweep.
    SSBO workPrefix; ///< The inclusive prefix sum of the units of each sweep.
    SSBO candidates; ///< Point indices of the current batch, unit by unit.
    /// One word: how many sweeps the count found crowded, those whose cells hold more points than `RRQ` leaves to it.
    SSBO crowdedCount;

    /// What the count found, so that the listing need not search again; see RangeQuery3DCounts.comp.
    struct Found
    {
        uint32_t perLane = 0; ///< 0 when nothing was kept.
        SSBO points;          ///< Of each sweep, up to `perLane` points that each invocation of its group found.
        SSBO laneCounts;      ///< Of each sweep, how many points each invocation found.
        SSBO complete;        ///< Of each sweep, 1 when no invocation found more than it could keep.
    } found;
};
} // namespace Qrx
