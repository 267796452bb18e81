/*
 * Bounds the number of grid lines that a tool's move can touch, by boxing the swept shape in grid
 * space and counting the lines through the box. EstimateMoveCells picks the path: a revolved tool
 * becomes a moving cylinder, a flat profile a prism, and a turning cutter an outline in the lathe
 * plane. Where a tool tilts on its way, the box covers both end poses and is grown by a margin for
 * the bulge between them. Nothing is kept between calls.
 */
#include "Ostrel/tools/kernels/SweepEstimates.h"

#include "Ostrel/tools/GPUTool.h"
#include "Quarrix/Source/math/Bases.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{
namespace
{

/// In cells. The milling kernels cut walls wider by a hair; see RevolvedMill.glsl.
float SweptRadius(const GPUTool& tool, float scale)
{
    // Added after scaling, so the allowance stays the same in cells at every grid resolution.
    constexpr float kWallAllowance = 1.0f / 256.0f;
    return tool.RevolvedExtent().radius * scale + kWallAllowance;
}

/// The axis that a revolved part turns about, as the milling kernels take it: the tool's own, or one slanted from it
/// towards the tool's side. GLSL twin: LeaningAxis in LinearElement.glsl.
glm::vec3 RevolveAxis(const GPUTool& tool, const glm::vec4& orientation)
{
    const glm::vec2 along = tool.RevolveAxis();
    // An upright axis is returned as it is stored, perhaps not of unit length;
    // EstimateElementSweepCells normalizes it through DirectionInGrid.
    if (along == glm::vec2(0.0f, 1.0f))
        return ToolAxis(orientation);
    return along.x * ToolSideDirection(orientation) + along.y * glm::normalize(ToolAxis(orientation));
}

glm::vec3 SphericalDirection(float azimuth, float polar)
{
    // The polar angle is measured from +y: polar 0 gives (0, 1, 0), and a quarter turn at azimuth
    // 0 gives (1, 0, 0).
    return {std::cos(azimuth) * std::sin(polar), std::cos(polar), std::sin(azimuth) * std::sin(polar)};
}

/// The toolpath leaves an angle in w never at exactly 1. GLSL twin: IsAxisOrientation in LinearElement.glsl.
bool IsAxisOrientation(const glm::vec4& orientation)
{
    // Both signs count, since TurningFrame uses the sign of w to choose a side.
    return std::abs(orientation.w) == 1.0f;
}

glm::vec3 PointInGrid(const glm::mat4& gridFromWorld, glm::vec3 point)
{
    return gridFromWorld * glm::vec4(point, 1.0f);
}

glm::vec3 UnitOrUp(glm::vec3 direction)
{
    // The limit is on the squared length, so vectors up to about 1e-10 long become +z instead of
    // dividing by nearly zero.
    return glm::dot(direction, direction) > 1e-20f ? glm::normalize(direction) : glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 DirectionInGrid(const glm::mat4& gridFromWorld, glm::vec3 direction)
{
    // The mat3 drops the translation, and the scale it keeps is removed by normalizing.
    return UnitOrUp(glm::mat3(gridFromWorld) * direction);
}

std::array<glm::vec2, 4> Corners(glm::vec2 min, glm::vec2 max, float scale)
{
    min *= scale;
    max *= scale;
    return {min, glm::vec2(max.x, min.y), glm::vec2(min.x, max.y), max};
}

AABB Grown(const AABB& box, float margin)
{
    return {box.min - margin, box.max + margin};
}

/// 0 for a box that misses the grid.
std::uint32_t LinesOfBox(const AABB& box, glm::uvec3 counts)
{
    const glm::uvec3 lines = TriDexelCountsForBox(box, counts);
    // A box beyond the grid along one axis has size 0 there, yet the lines along that axis would
    // still be counted. Hence one zero clears the sum. A box of 2 by 3 by 4 cells gives 12 + 8 + 6
    // = 26.
    return lines.x == 0 || lines.y == 0 || lines.z == 0 ? 0 : lines.x + lines.y + lines.z;
}

bool MissesGrid(const SweepSlab& slab, glm::uvec3 counts)
{
    const AABB grid{glm::vec3(0.0f), glm::vec3(counts)};
    // The least projection of the grid is the negated greatest one along the opposite normal. A
    // slab that only touches the grid does not miss it.
    return slab.low > grid.MaxProjection(slab.normal) || slab.high < -grid.MaxProjection(-slab.normal);
}

/// A stock that spins sweeps the circle around its box.
AABB SpinningBounds(const AABB& stock)
{
    // The radius is half the diagonal across z: a stock of 6 by 8 gets radius 5, so a box of 10 by
    // 10.
    const glm::vec3 radius(glm::vec2(0.5f * glm::length(glm::vec2(stock.Size()))), 0.5f * stock.Size().z);
    return {stock.Center() - radius, stock.Center() + radius};
}

} // namespace

glm::vec3 ToolAxis(const glm::vec4& orientation)
{
    return IsAxisOrientation(orientation) ? glm::vec3(orientation) : SphericalDirection(orientation.x, orientation.y);
}

glm::vec3 ToolSideDirection(const glm::vec4& orientation)
{
    if (!IsAxisOrientation(orientation))
        return SphericalDirection(orientation.z, orientation.w);
    const glm::vec3 axis = UnitOrUp(orientation);
    // Near the x axis the projection below would shrink to nothing. The z direction chosen is the
    // one that the projected side approaches as the axis tilts from +z towards x, so the side does
    // not jump.
    const glm::vec3 side = std::abs(axis.x) > 0.999f ? glm::vec3(0.0f, 0.0f, -glm::sign(axis.x)) : glm::vec3(1, 0, 0);
    return glm::normalize(side - glm::dot(side, axis) * axis);
}

glm::mat2 TurningFrame(const glm::vec4& orientation)
{
    const glm::vec3 direction = UnitOrUp({orientation.x, 0.0f, orientation.z});
    // The columns are the images of the profile's x and y, as (z, x). With direction +z and w = 1,
    // corner (2, 5) lands at z = 5, x = 2; w = -1 mirrors it to x = -2.
    return {orientation.w * glm::vec2(-direction.x, direction.z), glm::vec2(direction.z, direction.x)};
}

glm::uvec3 TriDexelCountsForBox(const AABB& box, glm::uvec3 counts)
{
    if (!box.IsValid())
        return glm::uvec3(0);
    const glm::vec3 first = glm::floor(glm::clamp(box.min, glm::vec3(0.0f), glm::vec3(counts)));
    // The upper clamp starts at `first`, so the difference cannot go negative and wrap when made
    // unsigned. From 1.2 to 3.5 gives 4 - 1 = 3 lines.
    const glm::uvec3 size(glm::ceil(glm::clamp(box.max, first, glm::vec3(counts))) - first);
    return {size.y * size.z, size.x * size.z, size.x * size.y};
}

AABB SweptCylinderBox(glm::vec3 a, glm::vec3 b, glm::vec3 c, float radius)
{
    const glm::vec3 axis = UnitOrUp(c - a);
    // A disc reaches along each coordinate by the radius times the sine of the angle between that
    // coordinate and the axis: for an axis along z, (radius, radius, 0).
    const glm::vec3 rim =
        radius * glm::vec3(std::hypot(axis.y, axis.z), std::hypot(axis.x, axis.z), std::hypot(axis.x, axis.y));
    AABB box{a - rim, a + rim};
    box.ExtendByOffset(b - a);
    box.ExtendByOffset(c - a);
    return box;
}

std::array<SweepSlab, 4> SweptCylinderSlabs(glm::vec3 a, glm::vec3 b, glm::vec3 c, float radius)
{
    const glm::vec3 axis = UnitOrUp(c - a);
    glm::vec3 heading = UnitOrUp(b - a);
    // A plunge, or no move at all, may leave the heading along the axis, where the cross product
    // below has no usable direction. Another heading across the axis serves as well.
    if (std::abs(glm::dot(heading, axis)) > kParallelCosine)
        heading = Qrx::MakeOrthonormalBasis(axis).second;
    const glm::vec3 side = glm::normalize(glm::cross(axis, heading));

    const auto slabAlong = [&](glm::vec3 normal)
    {
        const float base = glm::dot(a, normal);
        const float move = glm::dot(b - a, normal);
        const float height = glm::dot(c - a, normal);
        const float rim = radius * glm::length(glm::cross(axis, normal));
        // Move and height each widen only the side they point to. With base 2, move -3, height 5
        // and rim 1 the slab runs from -2 to 8.
        return SweepSlab{normal, base + std::min(move, 0.0f) + std::min(height, 0.0f) - rim,
                         base + std::max(move, 0.0f) + std::max(height, 0.0f) + rim};
    };
    // The first normal is square to the move and the second to the axis, so these slabs stay thin
    // for a slanted sweep whose box is mostly empty.
    return {slabAlong(glm::cross(heading, side)), slabAlong(glm::cross(side, axis)), slabAlong(side), slabAlong(axis)};
}

std::uint32_t EstimateSweepCells(const GPUTool& tool, glm::vec3 start, glm::vec3 end, glm::vec3 axis, glm::uvec3 counts,
                                 float scale)
{
    const GPUTool::Extent extent = tool.RevolvedExtent();
    const glm::vec3 a = start + axis * (extent.lowest * scale);
    const glm::vec3 b = end + axis * (extent.lowest * scale);
    const glm::vec3 c = start + axis * (extent.highest * scale);
    const float radius = SweptRadius(tool, scale);

    const std::uint32_t lines = LinesOfBox(SweptCylinderBox(a, b, c, radius), counts);
    const auto missesGrid = [&](const SweepSlab& slab) { return MissesGrid(slab, counts); };
    // The slabs only reject: a sweep that passes them all keeps the full count of its box.
    return lines == 0 || std::ranges::any_of(SweptCylinderSlabs(a, b, c, radius), missesGrid) ? 0 : lines;
}

std::uint32_t EstimateElementSweepCells(const GPUTool& tool, const ExtraElement& move, const glm::mat4& gridFromWorld,
                                        glm::uvec3 counts, float scale)
{
    const glm::vec3 start = PointInGrid(gridFromWorld, move.start);
    const glm::vec3 end = PointInGrid(gridFromWorld, move.end);
    const glm::vec3 startAxis = DirectionInGrid(gridFromWorld, RevolveAxis(tool, move.startOrientation));
    const glm::vec3 endAxis = DirectionInGrid(gridFromWorld, RevolveAxis(tool, move.endOrientation));
    // A flip counts as done at the start, so the whole move uses the end axis. The margin below
    // would otherwise grow to nearly the tool's full reach.
    if (startAxis == endAxis || glm::dot(startAxis, endAxis) < -kParallelCosine)
        return EstimateSweepCells(tool, start, end, endAxis, counts, scale);

    // Between its two poses a point of the tool leaves the straight line by no more than the sagitta of its turn.
    const GPUTool::Extent extent = tool.RevolvedExtent();
    const auto poseBox = [&](glm::vec3 tip, glm::vec3 axis)
    {
        const glm::vec3 base = tip + axis * (extent.lowest * scale);
        return SweptCylinderBox(base, base, tip + axis * (extent.highest * scale), SweptRadius(tool, scale));
    };
    AABB box = poseBox(start, startAxis);
    box.Extend(poseBox(end, endAxis));
    const float reach = (std::max(std::abs(extent.lowest), std::abs(extent.highest)) + extent.radius) * scale;
    // Half the length of the summed unit axes is the cosine of half the turn. A turn of 60 degrees
    // with a reach of 20 cells gives 20 * (1 - 0.866), about 2.7 cells. The max keeps rounding
    // from shrinking the box.
    return LinesOfBox(Grown(box, reach * std::max(1.0f - 0.5f * glm::length(startAxis + endAxis), 0.0f)), counts);
}

std::uint32_t EstimateLinearSweepCells(const GPUTool& tool, const ExtraElement& move, const glm::mat4& gridFromWorld,
                                       glm::uvec3 counts, float scale)
{
    const auto frameOf = [&](const glm::vec4& orientation)
    {
        return glm::mat2x3(DirectionInGrid(gridFromWorld, ToolSideDirection(orientation)),
                           DirectionInGrid(gridFromWorld, ToolAxis(orientation)));
    };
    const glm::mat2x3 startFrame = frameOf(move.startOrientation);
    const glm::mat2x3 endFrame = frameOf(move.endOrientation);

    // The prism stands across the profile's plane, along axis x side, between the extrusion's heights.
    const auto acrossOf = [](const glm::mat2x3& frame) { return glm::normalize(glm::cross(frame[0], frame[1])); };
    // Negated because acrossOf takes side x axis, which points against axis x side.
    const glm::vec2 heights = -tool.extrusion * scale;

    const glm::vec3 start = PointInGrid(gridFromWorld, move.start);
    AABB box;
    for (const glm::vec2 corner : Corners(tool.profileMin, tool.profileMax, scale))
        for (const float height : {heights.x, heights.y})
        {
            box.Extend(start + startFrame * corner + height * acrossOf(startFrame));
            box.Extend(start + endFrame * corner + height * acrossOf(endFrame));
        }
    // Both poses were placed at the start, so stretching by the move covers either pose at either
    // end.
    box.ExtendByOffset(PointInGrid(gridFromWorld, move.end) - start);

    const glm::vec2 farthest = glm::max(glm::abs(tool.profileMin), glm::abs(tool.profileMax)) * scale;
    const float reach = farthest.x + farthest.y + std::max(std::abs(heights.x), std::abs(heights.y));
    const glm::vec2 turn(glm::distance(startFrame[0], endFrame[0]), glm::distance(startFrame[1], endFrame[1]));
    // The margin grows with the squared chords of both turning directions. If only the axis turns,
    // by 60 degrees, its chord is 1, and a reach of 20 gives 1 + 5 = 6 cells. Without a turn one
    // cell remains.
    return LinesOfBox(Grown(box, 1.0f + 0.25f * reach * glm::dot(turn, turn)), counts);
}

std::uint32_t EstimateTurningSweepCells(const GPUTool& tool, glm::vec3 start, glm::vec3 end,
                                        const glm::vec4& orientation, glm::uvec3 counts, float scale, const AABB& stock)
{
    const glm::mat2 frame = TurningFrame(orientation);
    const auto [low, high] = tool.TurningBounds();
    AABB box;
    for (const glm::vec2 corner : Corners(low, high, scale))
    {
        const glm::vec2 axialAndRadial = frame * corner;
        box.Extend(start + glm::vec3(axialAndRadial.y, 0.0f, axialAndRadial.x));
    }
    box.ExtendByOffset(end - start);

    const float firstSlice = std::max(std::floor(box.min.z), 0.0f);
    // The count becomes a float before 1 is taken off, so an empty grid gives -1 instead of
    // wrapping.
    const float endSlice = std::ceil(std::min(box.max.z, static_cast<float>(counts.z) - 1.0f));
    // Past this test endSlice exceeds a firstSlice of at least 0, which the unsigned cast below
    // relies on.
    if (!(firstSlice < endSlice && box.min.x < stock.max.x && box.max.x > stock.min.x))
        return 0;

    // Each slice is charged for all its x and y lines, rounded up to whole groups: were a group
    // 64, 100 + 90 lines would count as 192.
    const std::uint32_t linesPerSlice = (counts.x + counts.y + kToolGroupSize - 1) / kToolGroupSize * kToolGroupSize;
    return linesPerSlice * static_cast<std::uint32_t>(endSlice - firstSlice);
}

std::uint32_t EstimateMoveCells(const GPUTool& tool, const ExtraElement& move, bool turning, const PassUniforms& pass)
{
    // GPUTool::TakesPartIn leaves out the same tools, so no work is counted for a tool that is not
    // dispatched.
    if (!tool.valid || tool.kind == ToolKind::NonRevolvedPart)
        return 0;
    // Tested before the kind, so a turning cutter of any other kind is measured by its outline,
    // while holder parts go on to the cylinder estimate.
    if (turning && tool.partIndex == PartIndex::Cutter)
        return EstimateTurningSweepCells(tool, PointInGrid(pass.gridFromWorld, move.start),
                                         PointInGrid(pass.gridFromWorld, move.end), move.endOrientation,
                                         pass.pointCounts, pass.cellsPerLength, SpinningBounds(pass.stockBounds));
    if (tool.kind == ToolKind::NonRevolved)
        return EstimateLinearSweepCells(tool, move, pass.gridFromWorld, pass.pointCounts, pass.cellsPerLength);
    return EstimateElementSweepCells(tool, move, pass.gridFromWorld, pass.pointCounts, pass.cellsPerLength);
}

} // namespace Ostrel
