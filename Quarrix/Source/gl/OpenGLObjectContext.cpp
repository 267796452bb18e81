#include "Quarrix/Source/gl/OpenGLObjectContext.h"

#include <GLFW/glfw3.h>

namespace Qrx
{

GLFWwindow* OpenGLObjectContext::CurrentContext()
{
    return glfwGetCurrentContext();
}

void OpenGLObjectContext::RecaptureContext(const ContextAssertion& where)
{
    m_context = CurrentContext();
    if (!m_context)
        BreakOnContextMismatch(where);
}

} // namespace Qrx
