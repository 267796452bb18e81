#pragma once

#include "Quarrix/Source/enhance/Tool.h"
#include "Quarrix/Source/math/Polygon2D.h"

namespace Qrx::Tools
{
/// What the kernels need to know of a tool beyond its profile block.
struct ToolShape
{
    explicit ToolShape(const Tool& tool);

    /// The first and one past the last of the segments that bound the tool.
    glm::uvec2 surfaceSegments;
    /// +1 when they run counter-clockwise, -1 when clockwise.
    float sense;
    /// The largest radius by which the lower rim of the tool's bounding cylinder can be rounded with the tool inside.
    float cornerRadius;
};

/// The profile as a polyline, with its arcs in short chords.
Polygon2D SampleProfile(const Tool::Profile& profile);

/// Whether a profile form was closed already, so that its way from the axis and its way back are one and the same.
bool IsRing(const Tool::Profile& profile);
} // namespace Qrx::Tools
