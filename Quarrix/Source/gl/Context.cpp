#include "Quarrix/Source/gl/Context.h"

#include "Platform/GlWindow.h"
#include "Quarrix/Source/gl/ProgramStore.h"

#include <algorithm>
#include <cstdint>

namespace Qrx
{

std::size_t MaxStorageBlockSize()
{
    // A shader counts the elements of a block, and its offsets, in 32-bit integers: whatever a driver promises beyond
    // their range, no shader of ours could address.
    GLint64 bytes = 0;
    glGetInteger64v(GL_MAX_SHADER_STORAGE_BLOCK_SIZE, &bytes);
    return static_cast<std::size_t>(std::clamp<GLint64>(bytes, 0, INT32_MAX));
}

HiddenContext::HiddenContext(const char* title)
    : m_previous(Platform::CurrentGlWindow()), m_window(Platform::GlWindow::Create({.title = title}))
{
    if (m_window && !m_window->MakeCurrent())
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
    m_window.reset();
    if (m_previous)
        m_previous->MakeCurrent();
}

} // namespace Qrx
