#pragma once

#include "Quarrix/Source/enhance/Tool.h"
#include "Quarrix/Source/math/Polygon2D.h"

#include <glm/vec4.hpp>

#include <array>
#include <vector>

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
    /// Of a long outline, the boxes of runs of `kSegmentsPerChunk` of those segments, as (lowest x, lowest y, highest
    /// x, highest y): a point's distance from the outline need only visit the runs near it. Empty for an outline that
    /// is short enough to be visited whole. GLSL twin: surfaceChunks in EngineToolProfile.glsl.
    std::vector<glm::vec4> surfaceChunks;
    /// The largest radius by which the lower rim of the tool's bounding cylinder can be rounded with the tool inside.
    float cornerRadius;
    /// Convex pieces within the outline of a planar tool that does not turn one way only, for the depth of a point
    /// within its sweep; see `ConvexPiecesOfOutline`.
    std::vector<Polygon2D> pieces;
};

/// The segments of a run. GLSL twin: kSegmentsPerChunk.
inline constexpr uint32_t kSegmentsPerChunk = 16;
/// As many runs as the kernels take: enough for the longest profile. GLSL twin: kMostChunks.
inline constexpr uint32_t kMostChunks = 64;
static_assert(QRX_API::ToolProfileRecord::kMaxPoints <= kMostChunks * kSegmentsPerChunk);
/// Outlines of up to this many segments are visited whole, as they always were.
inline constexpr uint32_t kMostSegmentsVisitedWhole = 64;

/// As many triangles as an outline is cut into. The projection kernel takes the pieces as a count of corners followed
/// by the corners, in at most `kMostPieceSlots` slots. GLSL twins: kMostPieceSlots and kMostPieceCorners in
/// ConvexPieces.glsl.
inline constexpr size_t kMostOutlinePieces = 32;
inline constexpr size_t kMostPieceSlots = 128;
inline constexpr size_t kMostPieceCorners = 16;
/// Outlines with up to this many corners that turn inward get the large convex pieces of every choice of cuts through
/// those corners; others get one along each wall.
inline constexpr size_t kMostReflexCornersCovered = 4;

/// Triangles within a closed outline of straight segments, cut off as ears, counter-clockwise, at most
/// `kMostOutlinePieces`: any of them lies within the outline, so that the depth of a point within the sweep of one of
/// them is a depth within the sweep of the outline. None for an outline with arcs, whose chords may leave it.
std::vector<std::array<glm::vec2, 3>> TriangulateOutline(const Tool::Profile& profile);

/// Convex polygons within such an outline, counter-clockwise, that may overlap: first the largest that cuts through
/// its inward corners leave of it, then its triangles. The depth of a point within the sweep of the outline is at
/// least that within the sweep of any piece, and a large piece keeps a wall's neighbourhood whole, where triangles
/// would split it into slivers. They fit `kMostPieceSlots`; none for an outline with arcs.
std::vector<Polygon2D> ConvexPiecesOfOutline(const Tool::Profile& profile);

/// The profile as a polyline, with its arcs in short chords.
Polygon2D SampleProfile(const Tool::Profile& profile);

/// Whether a profile form was closed already, so that its way from the axis and its way back are one and the same.
bool IsRing(const Tool::Profile& profile);
} // namespace Qrx::Tools
