#pragma once

#include "Ostrel/host/AABB.h"

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cstdint>

namespace Qrx
{
class SSBO;
class LoopBudget;
} // namespace Qrx

namespace Ostrel
{

/// The invocations of a tool kernel's work group, and the least number of grid lines in a work unit.
constexpr std::uint32_t kToolGroupSize = 128;

/// The number of work groups that every driver takes in one dimension.
constexpr std::uint32_t kMostGroups = 65535;

/// What a tool kernel knows of its batch, the grid and the settings. GLSL twin: ToolPass.glsl.
struct PassUniforms
{
    std::uint32_t cellsPerUnit = kToolGroupSize; ///< Grid lines in a work unit: a multiple of the group size.
    std::uint32_t firstElement = 0;
    std::uint32_t endElement = 0;
    std::uint32_t elementCount = 0;
    std::uint32_t runFirstElement = 0; ///< Where the tool's run begins: the moves before it are another tool's.

    glm::uvec3 pointCounts{0};
    glm::uvec3 roundedCounts{0};
    AABB stockBounds; ///< In grid coordinates. Turning is about the line along z through its middle.
    glm::mat4 gridFromWorld{1.0f};
    float cellsPerLength = 1.0f;

    bool applyRapidMoves = true;
    bool reportRapidMoves = false;
    std::uint32_t stoppedSpindleMode = 1;
    bool reportSpindleStoppedMoves = false;

    /// How finely the work is split after an invocation ran out of its loop budget: from 1 on, an invocation takes one
    /// line, each line is cut in shares and, past the most shares, each move in pieces, one dispatch each. GLSL twin:
    /// LineShare and MovePiece in ToolPass.glsl.
    std::uint32_t split = 0;

    static constexpr std::uint32_t kMostLineShares = 32;
    static constexpr std::uint32_t kMostMovePieces = 64; ///< As many sweeps as a move's chain has.
    /// The last split that divides the work further.
    static constexpr std::uint32_t kFinestSplit = 12;

    /// Pieces come first: most work that runs out sweeps a long profile along many steps of a move. A line that
    /// crosses a long outline many times needs shares as well. Pieces and shares meet in seams that the field cannot
    /// join within a cell, so a split cut may differ from the whole one by a crossing within a cell.
    std::uint32_t MovePieces() const { return split == 0 ? 1 : std::min(1u << (split - 1), kMostMovePieces); }
    std::uint32_t LineShares() const { return split <= 7 ? 1 : std::min(1u << (split - 7), kMostLineShares); }
};

/// A move in toolpath coordinates, or its first part. In a dispatch it is the one that ends at the batch's end element.
struct ExtraElement
{
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    glm::vec4 startOrientation{0.0f};
    glm::vec4 endOrientation{0.0f};
    std::uint32_t code = 0;
    float fraction = 1.0f;
    std::uint32_t units = 0; ///< Its work.
};

/// The storage buffers of a pass, in the order of their bindings. Cutters and other parts each have their results.
struct PassBuffers
{
    const Qrx::SSBO& workPrefix;
    const Qrx::SSBO& elements;
    const Qrx::SSBO& points;
    const Qrx::SSBO& occupancy;
    const Qrx::SSBO& cutBits;
    const Qrx::SSBO& contactBits;
    const Qrx::SSBO& contactRanges;
    const Qrx::SSBO& nearBits;
    const Qrx::LoopBudget& loopBudget; ///< Flags the work that ran out of it; every pass draws on it.
};

} // namespace Ostrel
