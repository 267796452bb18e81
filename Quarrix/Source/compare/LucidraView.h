#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace QRX_API
{
/// The camera and image size of a view of the stock.
struct CameraView
{
    glm::dmat4 cameraMatrix{1.0}; ///< World to clip space.
    uint32_t width = 0;
    uint32_t height = 0;
    glm::dvec3 position{0.0};
    glm::dvec3 direction{0.0};
    bool perspective = false;

    bool operator==(const CameraView&) const = default;
};

/// What a Lucidra comparison sees, one entry per pixel, bottom row first.
struct LucidraMaps
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> color;  ///< RGBA8.
    std::vector<uint32_t> normal; ///< Four signed bytes.
    std::vector<float> distance;  ///< Depth; 1 where there is no stock.
    std::vector<float> compare;   ///< Signed deviation from the part; empty while the comparison is off.
};
} // namespace QRX_API

namespace Qrx
{
/// The view a Lucidra comparison is made for.
struct LucidraViewRecord
{
    glm::mat4 modelMatrix{1.0f};
    QRX_API::CameraView camera;

    bool operator==(const LucidraViewRecord&) const = default;
};
} // namespace Qrx
