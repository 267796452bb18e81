#pragma once

#include <glad/gl.h>

namespace Qrx
{

/// Puts both framebuffer bindings and the viewport back when it goes.
class ScopedRenderTarget
{
public:
    ScopedRenderTarget()
    {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }

    ~ScopedRenderTarget()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    ScopedRenderTarget(const ScopedRenderTarget&) = delete;
    ScopedRenderTarget& operator=(const ScopedRenderTarget&) = delete;

    // As they were found.
    GLint draw = 0;
    GLint read = 0;
    GLint viewport[4] = {};
};

} // namespace Qrx
