#pragma once

#include "Ostrel/toolpath/ToolOrientation.h"

#include <vector>

namespace Ostrel
{

class ToolpathData;

/// The stretches that the playback slider marks. Each begins where the one before it ends.
struct ProgressSections
{
    std::vector<double> endTimes;
    std::vector<uint8_t> colors; ///< Entries of the stock palette, as the cut uses them; empty for plain marks.
};

ProgressSections SectionsByTool(const ToolpathData& toolpath, const ToolIdMap& toolIndices);
ProgressSections SectionsByOperation(const ToolpathData& toolpath, bool colored);

} // namespace Ostrel
