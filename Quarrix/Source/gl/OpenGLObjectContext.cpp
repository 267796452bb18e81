/*
 * Asks the platform which window's context is current, and reports a mismatch when an object is
 * captured without one.
 */
#include "Quarrix/Source/gl/OpenGLObjectContext.h"

#include "Platform/GlWindow.h"

namespace Qrx
{

const Platform::GlWindow* OpenGLObjectContext::CurrentContext()
{
    return Platform::CurrentGlWindow();
}

void OpenGLObjectContext::RecaptureContext(const ContextAssertion& where)
{
    m_context = CurrentContext();
    if (!m_context)
        BreakOnContextMismatch(where);
}

} // namespace Qrx
