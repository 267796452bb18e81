#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Ostrel
{

/// A copy of a frame's depth buffer that stays on the GPU, and can be read long after the frame was presented.
/// Pixels are counted from the bottom left. It belongs to the GL context of its first capture.
class DepthSnapshot
{
public:
    DepthSnapshot() = default;
    DepthSnapshot(const DepthSnapshot&) = delete;
    DepthSnapshot& operator=(const DepthSnapshot&) = delete;
    ~DepthSnapshot();

    /// Copies from the framebuffer being drawn, which must have 24 bits of depth and 8 of stencil.
    void Capture(const glm::ivec2& size);

    /// The size of the last capture; zero before the first.
    glm::ivec2 Size() const { return m_size; }

    /// The depth of the nearest surface in a block, which may reach beyond the frame. Nothing over the background.
    std::optional<double> Nearest(const glm::ivec2& corner, const glm::ivec2& size);

private:
    /// A rectangle of pixels, with `max` just outside it.
    struct Block
    {
        glm::ivec2 min{0};
        glm::ivec2 max{0};
    };

    void Fetch(const Block& block);

    uint32_t m_framebuffer = 0;
    uint32_t m_renderbuffer = 0;
    glm::ivec2 m_size{0};

    // The last block read. Those who ask about one cursor position in one frame share a single wait for the GPU.
    Block m_fetched;
    std::vector<float> m_depths;
};

} // namespace Ostrel
