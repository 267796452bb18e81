#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>

namespace Ostrel
{

/// Where and how a tool sits in the tool mount of the head.
struct ToolMountTransform
{
    glm::dvec3 offset{0.0};
    glm::dmat4 orientation{1.0};

    bool operator==(const ToolMountTransform&) const = default;
};

/// By tool number.
using ToolMountTransformMap = std::map<int32_t, ToolMountTransform>;

} // namespace Ostrel
