#pragma once

/// How many grid lines a tool kernel has to visit for one move. An estimate may be too high, which wastes work, but
/// never too low, which would leave slivers. Positions are in grid coordinates unless said otherwise, `counts` are the
/// grid's point counts, and `scale` is in cells per unit of length. All functions are pure.

#include "Ostrel/tools/kernels/ToolPass.h"

#include <glm/mat2x2.hpp>

#include <array>

namespace Ostrel
{

class GPUTool;

/// The cosine from which two directions count as one. A tool axis that flips over does so at the start of its move.
constexpr float kParallelCosine = 0.9999f;

/// The tool axis of an element's orientation, in either of its forms. GLSL twins of these: LinearElement.glsl.
glm::vec3 ToolAxis(const glm::vec4& orientation);

/// The direction of the profile's x axis.
glm::vec3 ToolSideDirection(const glm::vec4& orientation);

/// Takes a turning tool's outline into the lathe plane (z, x).
glm::mat2 TurningFrame(const glm::vec4& orientation);

/// The numbers of grid lines along x, y and z that cross the box, counted from the one at or below its minimum.
glm::uvec3 TriDexelCountsForBox(const AABB& box, glm::uvec3 counts);

/// The box of a cylinder from `a` to `c` as its base moves from `a` to `b`.
AABB SweptCylinderBox(glm::vec3 a, glm::vec3 b, glm::vec3 c, float radius);

/// The points whose dot product with a unit normal lies between two values.
struct SweepSlab
{
    glm::vec3 normal{0.0f};
    float low = 0.0f;
    float high = 0.0f;
};

/// Four slabs that each hold that swept cylinder.
std::array<SweepSlab, 4> SweptCylinderSlabs(glm::vec3 a, glm::vec3 b, glm::vec3 c, float radius);

/// A revolved tool with a fixed unit axis.
std::uint32_t EstimateSweepCells(const GPUTool& tool, glm::vec3 start, glm::vec3 end, glm::vec3 axis, glm::uvec3 counts,
                                 float scale);

/// A revolved tool whose axis may turn. The move is in toolpath coordinates.
std::uint32_t EstimateElementSweepCells(const GPUTool& tool, const ExtraElement& move, const glm::mat4& gridFromWorld,
                                        glm::uvec3 counts, float scale);

/// A profile that is not revolved. The move is in toolpath coordinates, with the orientations of the whole element.
std::uint32_t EstimateLinearSweepCells(const GPUTool& tool, const ExtraElement& move, const glm::mat4& gridFromWorld,
                                       glm::uvec3 counts, float scale);

/// The lines across the spindle axis for a turning move; none when the tool stays outside the x range of `stock`.
std::uint32_t EstimateTurningSweepCells(const GPUTool& tool, glm::vec3 start, glm::vec3 end,
                                        const glm::vec4& orientation, glm::uvec3 counts, float scale,
                                        const AABB& stock);

/// Whichever of these suits the tool.
std::uint32_t EstimateMoveCells(const GPUTool& tool, const ExtraElement& move, bool turning, const PassUniforms& pass);

} // namespace Ostrel
