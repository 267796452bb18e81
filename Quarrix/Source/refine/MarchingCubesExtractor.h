#pragma once

#include "Quarrix/Source/refine/StockSurface.h"

namespace Qrx::MarchingCubesExtractor
{

/// The surface of a grid's cube records (five words each; see Shaders/common/CubeRecord.glsl), with one vertex on each
/// grid edge that it crosses. `gridToWorld` must not mirror.
StockSurface Extract(std::span<const uint32_t> cubeWords, const glm::uvec3& cellCounts, const glm::mat4& gridToWorld);

} // namespace Qrx::MarchingCubesExtractor
