#pragma once

#include "Ostrel/host/ProgramCache.h"

#include <glm/vec3.hpp>

#include <optional>

namespace Ostrel
{

/// The program that draws meshes of `DisplayVertex` records in their own colours.
ShaderProgram CreateToolProgram();

/// A bit for each `PartClass`.
constexpr uint32_t kAllPartClasses = 0b1111;

/// Sets what `Mesh::Draw` leaves to its caller: white light from `lightDirection` and, if one is given, the colour
/// that replaces that of the vertices in `partClasses`.
void SetToolUniforms(const ShaderProgram& program, const glm::vec3& lightDirection,
                     std::optional<glm::vec3> colourise = std::nullopt, uint32_t partClasses = kAllPartClasses);

} // namespace Ostrel
