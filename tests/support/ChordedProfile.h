#pragma once

/// A host's profile as the points of a polygon, with its arcs in fine chords.

#include "tests/support/HostTools.h"

#include <glm/glm.hpp>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace Testing
{

/// The points of a tool's first section, in order, each arc stepped in chords that turn `chordAngle` radians.
inline std::vector<glm::dvec2> ChordedProfile(HostTool tool, double chordAngle)
{
    const HostToolSection& section = tool.Entry().sections[0];
    std::vector<glm::dvec2> outline;
    for (const ProfileSegment& segment : std::span(section.segments, section.segmentCount))
    {
        const glm::dvec2 end(segment.x, segment.y);
        if (segment.kind != SegmentKind::Line)
        {
            const glm::dvec2 centre(segment.cx, segment.cy);
            const double sense = segment.kind == SegmentKind::Arc ? 1.0 : -1.0;
            const double first = std::atan2(outline.back().y - centre.y, outline.back().x - centre.x);
            const double turn = sense * (std::atan2(end.y - centre.y, end.x - centre.x) - first);
            const double sweep = turn < 0.0 ? turn + 2.0 * std::numbers::pi : turn;
            for (double angle = chordAngle; angle < sweep; angle += chordAngle)
                outline.push_back(centre + glm::distance(end, centre) * glm::dvec2(std::cos(first + sense * angle),
                                                                                   std::sin(first + sense * angle)));
        }
        outline.push_back(end);
    }
    return outline;
}

} // namespace Testing
