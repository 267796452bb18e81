#pragma once

/// Tools and toolpaths in the engine's own terms.

#include "Quarrix/Source/enhance/ToolProfileRecord.h"
#include "Quarrix/Source/math/LinearElement.h"

#include <glm/glm.hpp>

#include <vector>

namespace Testing
{

using QRX_API::ToolProfileRecord;
using QRX_API::Toolpath::ElementKind;

/// A tool of straight segments through the points.
inline ToolProfileRecord ToolThrough(const std::vector<glm::vec2>& points, bool revolved = true)
{
    ToolProfileRecord record{.revolved = revolved, .start = points.front()};
    record.centers.fill(glm::vec2(ToolProfileRecord::kNoCenter));
    for (const glm::vec2& point : points)
    {
        record.length = std::max(record.length, point.y);
        record.outerRadius = std::max(record.outerRadius, point.x);
        if (&point != &points.front())
            record.points[record.pointCount++] = point;
    }
    return record;
}

/// A flat, bull-nose or ball cutter.
inline ToolProfileRecord EndMillRecord(float radius, float cornerRadius, float length)
{
    if (cornerRadius == 0.0f)
        return ToolThrough({{radius, 0.0f}, {radius, length}});
    ToolProfileRecord record = ToolThrough({{radius - cornerRadius, 0.0f}, {radius, cornerRadius}, {radius, length}});
    record.centers[0] = {radius - cornerRadius, cornerRadius};
    return record;
}

struct EngineJob
{
    /// Changes to the tool, jumps to the first point and moves through the others.
    EngineJob& Cut(const ToolProfileRecord& tool, const std::vector<glm::dvec3>& path,
                   const glm::dvec3& firstAxis = {0, 0, 1}, const glm::dvec3& lastAxis = {},
                   ElementKind kind = ElementKind::Cut)
    {
        // The jump belongs to the tool before, so that a link may be a single sweep.
        elements.push_back({path.front(), {firstAxis, 1.0f}, static_cast<uint32_t>(ElementKind::Jump)});
        links.push_back({static_cast<uint32_t>(elements.size()), static_cast<uint16_t>(tools.size()), false});
        tools.push_back(tool);
        for (size_t i = 1; i < path.size(); ++i)
            elements.push_back(
                {path[i], {lastAxis == glm::dvec3(0.0) ? firstAxis : lastAxis, 1.0f}, static_cast<uint32_t>(kind)});
        return *this;
    }

    /// Goes on along an arc about `centre` in the plane of the tool's axis: its header, then one chord to each point
    /// of `ends`, the first of which is where the arc starts.
    EngineJob& Arc(const glm::dvec3& centre, double radius, const std::vector<glm::dvec3>& ends)
    {
        using QRX_API::Toolpath::LinearElement;
        elements.push_back({ends.front(), {centre, radius}, LinearElement::kArcHeaderCode});
        for (uint32_t k = 1; k < ends.size(); ++k)
            elements.push_back(
                {ends[k],
                 {0, 0, 1, 1},
                 k << LinearElement::kOrdinalShift | LinearElement::kArcBit | static_cast<uint32_t>(ElementKind::Cut)});
        return *this;
    }

    uint32_t LastElement() const { return static_cast<uint32_t>(elements.size()) - 1; }

    std::vector<ToolProfileRecord> tools;
    std::vector<Qrx::Tools::ToolLink> links;
    std::vector<QRX_API::Toolpath::LinearElement> elements;
};

} // namespace Testing
