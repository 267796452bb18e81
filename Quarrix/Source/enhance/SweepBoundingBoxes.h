#pragma once

#include "Quarrix/Source/enhance/ToolState.h"
#include "Quarrix/Source/gl/SSBO.h"

namespace Qrx
{
/// The bounding box of the sweep of every element, as in SweepBox.glsl. Runs without a milling tool get none.
SSBO ComputeSweepBoundingBoxes(const SSBO& elements, const ToolState& tools);
} // namespace Qrx
