#pragma once

#include "Ostrel/geometry/MeshVertices.h"

#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace Ostrel
{

/// The gloss of a mesh that belongs to no particular tool part.
constexpr float kMeshFileGloss = 2.0f;

/// Reads a `.ToolData` file, which has its own normals, colours and gloss, or else an STL file, which is shaded flat.
/// The result has three vertices for each triangle, at `scale` * position + `offset`, and is empty on any failure.
///
/// A `.ToolData` file is little-endian: u32 vertex count; for each vertex ten f32 (position, normal, colour, gloss);
/// u32 triangle count; three u32 indices for each triangle. Without triangles the vertices are a triangle list.
std::vector<DisplayVertex> LoadToolMeshFile(std::u16string_view path, const glm::vec3& colour, float gloss,
                                            float scale = 1.0f, const glm::vec3& offset = glm::vec3(0.0f));

/// The same for a path in UTF-8 or, failing that, in the system's code page.
std::vector<DisplayVertex> LoadToolMesh(std::string_view path, const glm::vec3& colour, float gloss, float scale = 1.0f,
                                        const glm::vec3& offset = glm::vec3(0.0f));

} // namespace Ostrel
