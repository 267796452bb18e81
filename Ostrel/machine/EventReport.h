#pragma once

#include "Ostrel/Collision.h"
#include "Ostrel/machine/CutEventBundle.h"
#include "Ostrel/machine/LimitReport.h"
#include "Ostrel/machine/PairCollisions.h"

namespace Ostrel
{

/// A stretch of the toolpath on which two solids touch, or the stock is met in a way that it should not be.
struct EventReportItem
{
    CollisionType type = CollisionType::PartPair;
    std::u16string firstLabel; ///< Both empty but for a pair.
    std::u16string secondLabel;
    /// For the types that are runs of moves, the second ids are the indices of the run's first and last move.
    ToolpathPlace start;
    ToolpathPlace end;
    bool marked = false; ///< Its moves have `MoveFlag::Marked`. A stretch is split where that changes.
};

/// Lists the pairs' collisions, the contacts of holder, shaft, shoulder and spindle, the rapids, the marked rapids
/// and the cuts with a stopped spindle, in that order; of each only the first unless the settings ask for all.
std::vector<EventReportItem> BuildEventReport(const ToolpathData& toolpath, const PairCollisions& collisions,
                                              const CutEventLists& events, const CollisionDetectionSettings& settings,
                                              const UiLabelTable& labels);

/// The host's records.
CollisionReportItem ToHostItem(const EventReportItem& event);
CollisionReportItem ToHostItem(const LimitReportEntry& entry);

} // namespace Ostrel
