/// The areas that turning tools sweep in the profile plane, where u is the toolpath's z and v its x from the axis.
#pragma once

#include "Quarrix/Source/enhance/ToolProfileRecord.h"
#include "Quarrix/Source/math/LinearElement.h"
#include "Quarrix/Source/turning/ProfileDifference.h"

namespace Qrx
{

/// A toolpath up to some position, as far as turning needs it.
struct TurningJob
{
    std::span<const QRX_API::Toolpath::LinearElement> elements;
    std::span<const Tools::ToolLink> links;
    std::vector<PolygonSet> toolSections; ///< By the links' tool indices; see MakeTurningSection.
    uint32_t cuttingKinds = 0;            ///< Bit t: elements of kind t remove material.
    /// Elements of these kinds are highlighted. They sweep a hair less, so as not to claim a surface that they only
    /// graze.
    uint32_t collisionKinds = 0;

    /// The position: `fraction` of the way to `element`.
    uint32_t element = 0;
    float fraction = 1.0f;
};

/// A tool's outline as a polygon. Each segment is its end point (x, y) and its arc centre (z, w), which is NaN for a
/// straight one. Arcs run the shorter way, in steps of about 5 degrees.
Polygon2D MakeToolOutline(const glm::vec2& start, std::span<const glm::vec4> segments);

/// The section through its axis that a tool sweeps on a lathe: its outline and, when the tool is revolved and the
/// outline keeps to one side of the axis, as a ring's does, the outline's mirror image across the axis.
PolygonSet MakeTurningSection(Polygon2D outline, bool revolved);

/// The sweeps of the turning links' elements from `firstElement` up to the job's position, in order, for an axis at
/// x = `axisX`. The stock turns, so whatever a tool sweeps beyond the axis is mirrored back.
std::vector<SweepContour> GetToolsweepCountours(const TurningJob& job, float axisX, uint32_t firstElement);

} // namespace Qrx
