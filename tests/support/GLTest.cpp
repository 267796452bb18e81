/*
 * Gives each test a fresh hidden OpenGL context and turns errors reported by the driver or the
 * engine into test failures. The context and the handler to restore are file-wide, which works
 * because only one fixture is alive at a time. A canvas needs that context for its whole life, so
 * it must be gone before the fixture's destructor runs; locals of a test body are.
 */
#include "tests/support/GLTest.h"

#include "Platform/WindowSystem.h"
#include "Quarrix/Source/gl/Diagnostics.h"
#include "tests/support/Png.h"

#include <memory>
#include <stdexcept>

namespace Testing
{
namespace
{

std::unique_ptr<Qrx::HiddenContext> context;
Qrx::ErrorHandler previousErrorHandler = nullptr;

void GLAD_API_PTR FailOnError(GLenum source, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message, const void*)
{
    // Warnings and performance notes pass, and so do messages from the shader compiler.
    if (type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER)
        ADD_FAILURE() << "OpenGL error: " << message;
}

} // namespace

GLTest::GLTest()
{
    // The window system is started only when it is not running yet, so later tests reuse it.
    if (Platform::IsWindowSystemRunning() || Platform::StartWindowSystem())
        context = std::make_unique<Qrx::HiddenContext>();
    // This comes before any handler is installed, because a constructor that throws gets no
    // destructor call to restore them.
    if (!context || !*context)
        throw std::runtime_error("No OpenGL 4.3 context could be made. Is there a display?");

    glDebugMessageCallback(FailOnError, nullptr);
    previousErrorHandler =
        Qrx::SetErrorHandler([](const std::string& message, const std::source_location& where)
                             { ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message; });
    Qrx::SetContextMismatchHandler([](const Qrx::ContextAssertion& where)
                                   { ADD_FAILURE() << where.function_name() << " was called outside its context"; });
}

GLTest::~GLTest()
{
    // The context goes first, while the handlers are still in place, so that errors raised during
    // its teardown still count against the test.
    context.reset();
    Qrx::SetErrorHandler(previousErrorHandler);
    Qrx::SetContextMismatchHandler(nullptr);
}

Canvas::Canvas(int width, int height, const glm::vec4& background) : m_size(width, height), m_background(background)
{
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glGenRenderbuffers(2, m_renderbuffers);
    const auto attach = [&](GLuint renderbuffer, GLenum format, GLenum attachment)
    {
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
    };
    attach(m_renderbuffers[0], GL_RGBA8, GL_COLOR_ATTACHMENT0);
    // Depth and stencil share this one renderbuffer.
    attach(m_renderbuffers[1], GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
    Clear();
}

Canvas::~Canvas()
{
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(2, m_renderbuffers);
}

void Canvas::Clear()
{
    // Binding and viewport are set anew, so drawing returns to this canvas after another was used.
    // The clear obeys the scissor and write masks in force.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_size.x, m_size.y);
    glClearColor(m_background.r, m_background.g, m_background.b, m_background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

std::vector<std::uint8_t> Canvas::Pixels() const
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_size.x * m_size.y) * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    // Rows are packed without padding, as the buffer's size assumes. With the default alignment of
    // 4, a canvas 5 wide and 2 high would take 31 bytes instead of 30.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_size.x, m_size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

glm::ivec3 Canvas::At(int x, int y) const
{
    std::uint8_t pixel[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2]};
}

void Canvas::Save(const std::string& name) const
{
    SavePng(name, m_size.x, m_size.y, Pixels(), RowOrder::BottomFirst);
}

} // namespace Testing
