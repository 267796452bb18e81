/*
 * Keeps a copy of the depth of the framebuffer being drawn, and later finds the nearest surface in
 * a block of it. Capture copies on the GPU and drops the block read before. Nearest clips its
 * block to the frame, and calls Fetch to read pixels back when the last block does not cover them.
 */
#include "Ostrel/camera/DepthSnapshot.h"

#include "Quarrix/Source/gl/ScopedRenderTarget.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace Ostrel
{

namespace
{

/// Surfaces lie strictly between these depths.
constexpr float kMinDepth = 0.01f;
constexpr float kBackgroundDepth = 1.0f;

} // namespace

DepthSnapshot::~DepthSnapshot()
{
    // Without a capture there is nothing to free, and no GL call is made.
    if (m_framebuffer == 0)
        return;
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(1, &m_renderbuffer);
}

void DepthSnapshot::Capture(const glm::ivec2& size)
{
    // A frame without pixels leaves the last capture in place.
    if (size.x < 1 || size.y < 1)
        return;
    if (m_framebuffer == 0)
    {
        glGenFramebuffers(1, &m_framebuffer);
        glGenRenderbuffers(1, &m_renderbuffer);
    }

    const Qrx::ScopedRenderTarget bindings;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    if (size != m_size)
    {
        m_size = size;
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_renderbuffer);
        // There is no colour attachment to draw to or read from.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }

    // The bind above took both targets, so reading has to go back to the framebuffer that was
    // being drawn.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, bindings.draw);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // An empty block covers no query, so the next one reads the new depths.
    m_fetched = {};
}

std::optional<double> DepthSnapshot::Nearest(const glm::ivec2& corner, const glm::ivec2& size)
{
    // Empty before the first capture too, since m_size is then zero.
    const Block block{glm::max(corner, 0), glm::min(corner + size, m_size)};
    if (block.min.x >= block.max.x || block.min.y >= block.max.y)
        return std::nullopt;
    if (glm::min(block.min, m_fetched.min) != m_fetched.min || glm::max(block.max, m_fetched.max) != m_fetched.max)
        Fetch(block);

    const size_t rowLength = m_fetched.max.x - m_fetched.min.x;
    float nearest = kBackgroundDepth;
    for (int y = block.min.y; y < block.max.y; ++y)
    {
        for (int x = block.min.x; x < block.max.x; ++x)
        {
            // With a fetched block from (10, 20) to (15, 25), pixel (12, 21) is at 1 * 5 + 2 = 7.
            const float depth = m_depths[(y - m_fetched.min.y) * rowLength + (x - m_fetched.min.x)];
            if (depth > kMinDepth)
                nearest = std::min(nearest, depth);
        }
    }
    return nearest < kBackgroundDepth ? std::optional<double>(nearest) : std::nullopt;
}

void DepthSnapshot::Fetch(const Block& block)
{
    const glm::ivec2 size = block.max - block.min;
    m_fetched = block;
    // Should the read fail, this leaves background instead of the last block's depths.
    m_depths.assign(static_cast<size_t>(size.x) * size.y, kBackgroundDepth);

    const Qrx::ScopedRenderTarget bindings;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glReadPixels(block.min.x, block.min.y, size.x, size.y, GL_DEPTH_COMPONENT, GL_FLOAT, m_depths.data());
}

} // namespace Ostrel
