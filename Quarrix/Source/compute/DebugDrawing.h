#pragma once

#include <glm/vec3.hpp>

#include <array>

namespace Qrx
{
/// A line that the engine draws over the stock, in model coordinates.
struct DebugLine
{
    glm::vec3 start;
    glm::vec3 startColor;
    glm::vec3 end;
    glm::vec3 endColor;
};

/// Colours that are easy to tell apart.
inline const std::array<glm::vec3, 21> DebugColorTable{{
    {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 0.5f, 0.0f},
    {0.5f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.5f},
    {0.0f, 0.5f, 0.5f}, {0.8f, 0.2f, 0.5f}, {0.2f, 0.8f, 0.5f}, {0.7f, 0.4f, 0.1f}, {0.3f, 0.6f, 0.9f},
    {0.4f, 0.2f, 0.8f}, {0.9f, 0.6f, 0.2f}, {0.5f, 0.3f, 0.7f}, {0.1f, 0.7f, 0.9f}, {0.6f, 0.1f, 0.8f},
    {0.8f, 0.8f, 0.2f},
}};
} // namespace Qrx
