#pragma once

#include "Ostrel/Meshes.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace Ostrel
{

/// A surface cell of the stock grid is a record of five words. GLSL twin: CubeRecord.glsl.
constexpr std::uint32_t kWordsPerCube = 5;

/// Three entries a triangle in each list, counter-clockwise seen from outside.
struct CubeTriangles
{
    std::vector<glm::vec3> positions;   ///< In grid coordinates.
    std::vector<std::uint32_t> edgeIds; ///< Equal exactly for the corners that lie on one grid edge.
    std::vector<std::uint8_t> colors;   ///< Colour indices; 0 is the initial stock, 1 a highlighted move.
};

/// The marching-cubes triangles of cube records. Uses at most `threadLimit` threads when that is positive. Gives no
/// triangles once `cancel` is set, which another thread may do at any time.
CubeTriangles DecodeCubeTriangles(glm::uvec3 cellCounts, std::span<const std::uint32_t> cubeWords, int threadLimit = 0,
                                  const std::atomic<bool>* cancel = nullptr);

/// The volume that the triangles of the cube records enclose, in cubic cells, without making the triangles.
double CubeVolume(glm::uvec3 cellCounts, std::span<const std::uint32_t> cubeWords);

void TransformPositionsToWorld(const glm::mat4& worldFromGrid, std::span<glm::vec3> positions);

/// Host triangles of the positions moved by `offset`, with the corners' colour indices as their flags.
std::vector<SimTriangle> FillSimTriangles(glm::vec3 offset, std::span<const glm::vec3> positions,
                                          std::span<const std::uint8_t> colors);

} // namespace Ostrel
