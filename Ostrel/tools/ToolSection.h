#pragma once

#include "Ostrel/Tools.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace Ostrel
{

/// A stored profile holds only lines and `SegmentKind::Arc`s, and an arc runs the shorter way about its centre.
using Profile = std::vector<ProfileSegment>;

/// Coordinates closer than this are the same.
constexpr float kProfileEpsilon = 1e-7f;

inline glm::vec2 EndPoint(const ProfileSegment& segment)
{
    return {segment.x, segment.y};
}

inline glm::vec2 ArcCentre(const ProfileSegment& segment)
{
    return {segment.cx, segment.cy};
}

inline bool IsArc(const ProfileSegment& segment)
{
    return segment.kind == SegmentKind::Arc;
}

inline ProfileSegment LineTo(glm::vec2 end)
{
    return {SegmentKind::Line, end.x, end.y, 0.0f, 0.0f};
}

inline ProfileSegment ArcTo(glm::vec2 end, glm::vec2 centre)
{
    return {SegmentKind::Arc, end.x, end.y, centre.x, centre.y};
}

/// The shape of a tool part, which selects the kernel that cuts or checks with it.
enum class ToolKind : uint32_t
{
    Flat = 0,
    Ball = 1,
    BullNose = 2,
    Custom = 3, ///< Any other revolved cutter.
    Closed = 4, ///< A revolved cutter whose profile is a loop.
    Convex = 5,
    ConvexPart = 6, ///< This and the next three do not cut.
    ConcavePart = 7,
    ArcPart = 8,
    NonRevolvedPart = 9,
    NonRevolved = 10,
};

struct ShapeParameters
{
    ToolKind code = ToolKind::Custom;
    float radius = 0.0f; ///< Of a flat cutter, of the ball, or of a bull-nose's corner.
    float length = 0.0f;
    float baseRadius = 0.0f; ///< Of a bull-nose's flat bottom.

    bool operator==(const ShapeParameters&) const = default;
};

/// One part of a tool: a counter-clockwise profile and the way it becomes a solid. See `HostToolSection`.
/// The operations are implemented in `profile/`; they keep no state and report nothing.
struct ToolSection
{
    Profile segments;
    glm::vec3 colour{0.0f};
    ToolPart part = ToolPart::Cutter;
    SectionKind kind = SectionKind::Extruded;
    std::array<double, 2> extrusionBounds{};
    double lateralOffset = 0.0;
    EllipticFace ellipticFace;
    float gloss = 0.0f;
    float radialInset = 0.0f;
    glm::vec2 revolveAxis{0.0f, 1.0f}; ///< Unit direction in the profile plane, from the first point to the last.
    glm::vec2 revolveOrigin{0.0f};     ///< A point of that axis.

    bool IsRevolved() const { return kind == SectionKind::Revolved; }

    /// Whether there are points and the last is the first.
    bool IsClosed() const;

    /// The end points; arcs are not followed.
    std::vector<glm::vec2> GetPositions() const;

    /// The largest distance of a revolved profile's points from its chord; 0 for other sections and for loops.
    float GetRadialExtent() const;

    /// Whether the profile only turns left and, when revolved, has no dimple at the axis. Two lines in one direction
    /// do not count as a left turn, and an empty profile is not convex.
    bool IsConvex() const;

    /// The corners of the end points' hull, counter-clockwise from the lowest of the leftmost. Tessellate first.
    Profile GetConvexHull() const;

    /// Recognises revolved flat and ball end mills; anything else is `Custom` or `NonRevolved`.
    ShapeParameters DetectStandardShape() const;

    /// Replaces every arc by chords of at most 24 degrees.
    void TessellateArcs();

    /// The same, only for the arcs of `FindInteractingArcs`.
    void TessellateInteractingArcs();

    /// Indices of a non-revolved profile's arcs that bulge inwards or whose full circle meets the rest of it.
    std::vector<uint32_t> FindInteractingArcs() const;

    /// Opens a closed revolved profile that returns down its axis, so that it runs from the near axis point to the far
    /// one.
    void RemoveClosingAxisEdge();

    /// Shrinks the region by `distance`, or grows it when that is negative. The result has only lines, thinned out
    /// within |distance * simplificationFactor|, and is empty when nothing is left. Distance 0 changes nothing.
    void Offset(double distance, double simplificationFactor);

    /// Fills the pockets under overhangs, so that only the outermost point counts at each position along the unit
    /// vector `direction`. The base line holds the points p with cross(direction, p) = `baseOffset`.
    void BuildEnvelope(glm::vec2 direction, float baseOffset);

    /// When the profile reaches beyond the ends of its chord: keeps the stretch from its lowest to its highest
    /// point, closes that to the chord, and takes the envelope.
    void TrimToAxialExtent();

    /// Turns fillets that are small against the tool, and clear of its tip, into corners.
    void SharpenSmallFillets();

    /// Drops the points between two lines of one direction, and repeated points.
    void RemoveCollinearPoints();

    /// Grows the region by `distance` both ways along y. The result has only lines.
    void DilateAlongAxis(float distance);
};

} // namespace Ostrel
