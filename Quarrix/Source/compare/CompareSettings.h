#pragma once

#include <glm/vec3.hpp>

namespace QRX_API
{
/// How the stock is compared with the target part. The tolerance band is `offset` ± `tolerance`.
struct CompareSettings
{
    bool active = false;
    bool showBelow = true;
    bool showInside = true;
    bool showAbove = true;
    float offset = 0.0f;
    float tolerance = 0.0f;
    glm::vec3 goodColor{0.0f, 0.82f, 0.0f};
    glm::vec3 minColor{0.82f, 0.0f, 0.0f};
    glm::vec3 maxColor{0.0f, 0.0f, 0.82f};
};

static_assert(sizeof(CompareSettings) == 48);
} // namespace QRX_API
