#pragma once

#include "Ostrel/tools/ToolSection.h"

namespace Ostrel
{

/// Replaces runs of segments by single lines that stay within `tolerance` of them: Douglas-Peucker, extended to arcs.
/// With `fitArcs`, a run may also become one arc of less than 120 degrees, where that halves the deviation.
/// The first and last points stay, and a run from the axis to the axis is never replaced as a whole.
Profile SimplifyProfileSegments(const Profile& profile, double tolerance, bool fitArcs);

} // namespace Ostrel
