#include "Quarrix/Source/gl/Context.h"

#include "Quarrix/Source/gl/ProgramStore.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>

namespace Qrx
{
namespace
{

constexpr int kMajorVersion = 4;
constexpr int kMinorVersion = 3;

void GLAD_API_PTR PrintError(GLenum source, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message, const void*)
{
    // The compiler's complaints are reported with the program's name when it is built.
    if (type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER)
        std::fprintf(stderr, "OpenGL error: %s\n", message);
}

bool LoadEntryPointsOnce()
{
    static std::mutex mutex;
    static bool loaded = false;
    const std::scoped_lock lock(mutex);
    if (!loaded)
        loaded = gladLoadGL(glfwGetProcAddress) >= GLAD_MAKE_VERSION(kMajorVersion, kMinorVersion);
    return loaded;
}

} // namespace

std::recursive_mutex& GlfwMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

bool UsesDebugContexts()
{
    static const bool debug = std::getenv("OSTREL_GL_DEBUG") != nullptr;
    return debug;
}

void SetContextHints()
{
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, kMajorVersion);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, kMinorVersion);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(UsesDebugContexts() ? GLFW_OPENGL_DEBUG_CONTEXT : GLFW_CONTEXT_NO_ERROR, GLFW_TRUE);
}

bool LoadOpenGL()
{
    if (!LoadEntryPointsOnce())
        return false;

    if (UsesDebugContexts())
    {
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(PrintError, nullptr);
    }
    return true;
}

std::size_t MaxStorageBlockSize()
{
    GLint64 bytes = 0;
    glGetInteger64v(GL_MAX_SHADER_STORAGE_BLOCK_SIZE, &bytes);
    return static_cast<std::size_t>(bytes);
}

HiddenContext::HiddenContext(const char* title) : m_previous(glfwGetCurrentContext())
{
    const std::scoped_lock lock(GlfwMutex());
    SetContextHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    m_window = glfwCreateWindow(1, 1, title, nullptr, nullptr);
    if (!m_window)
        return;

    glfwMakeContextCurrent(m_window);
    if (!LoadOpenGL())
        Destroy();
}

HiddenContext::~HiddenContext()
{
    if (!m_window)
        return;
    ProgramStore::ReleaseCurrentContext();
    Destroy();
}

void HiddenContext::Destroy()
{
    const std::scoped_lock lock(GlfwMutex());
    glfwMakeContextCurrent(m_previous);
    glfwDestroyWindow(m_window);
    m_window = nullptr;
}

} // namespace Qrx
