/*
 * Fills one buffer with a box per toolpath element, link by link, on the GPU. Each link with a
 * milling tool gets its own kernel, fed with radius and heights for a revolved tool, or with a
 * planar rectangle and extrusion otherwise.
 */
#include "Quarrix/Source/enhance/SweepBoundingBoxes.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/math/LinearElement.h"

namespace Qrx
{
namespace
{
/// Encloses every arc by its whole circle.
Utils::Rectangle PlanarBounds(const Tools::Tool::Profile& profile)
{
    // Segments hold only their ends, so the first one's beginning must be added here.
    std::vector<glm::vec2> points{profile.start};
    for (const Tools::Tool::Segment& segment : profile.Segments())
    {
        if (!segment.IsArc())
        {
            points.push_back(segment.end);
            continue;
        }
        const float radius = glm::distance(segment.end, segment.center);
        // Opposite corners of the circle's square: centre (2, 3) and radius 1 give (3, 4) and (1,
        // 2). The arc's end lies within it and needs no point of its own.
        points.insert(points.end(), {segment.center + radius, segment.center - radius});
    }
    return Utils::BoundingRect2D(points);
}

ComputeKernel BoxKernelFor(const Tools::Tool& tool)
{
    if (tool.revolved)
        return ComputeKernel("SweepBoundingBoxMill.comp")
            .Set("ToolWidestRadius", tool.profile.outerRadius)
            .Set("ToolLength", tool.profile.length)
            .Set("ToolOffset", tool.profile.offset)
            .Set("ToolRevolveAxis", tool.profile.revolveAxis);

    const Utils::Rectangle bounds = PlanarBounds(tool.profile);
    return ComputeKernel("SweepBoundingBoxThreading.comp")
        .Set("toolPlanarBoundingRectangleMin", bounds.min)
        .Set("toolPlanarBoundingRectangleMax", bounds.max)
        .Set("ToolExtrusion", tool.profile.extrusion);
}
} // namespace

SSBO ComputeSweepBoundingBoxes(const SSBO& elements, const ToolState& tools)
{
    const uint32_t elementCount = elements.Count<QRX_API::Toolpath::LinearElement>();
    SSBO boxes(BytesOf<AABB>(elementCount));
    for (size_t i = 0; i < tools.Links().size(); ++i)
    {
        const Tools::Tool* tool = tools.MillingTool(tools.Links()[i]);
        const uint32_t first = tools.Links()[i].firstElement;
        const uint32_t end = tools.EndOfLink(i, elementCount);
        // An empty link must be skipped, as the unsigned end - first would wrap if first lay
        // beyond end.
        if (tool && first < end)
            BoxKernelFor(*tool)
                .Bind(boxes, elements)
                .Set("ElementOffset", first)
                .Set("ElementCount", end)
                .Dispatch(end - first);
    }
    return boxes;
}
} // namespace Qrx
