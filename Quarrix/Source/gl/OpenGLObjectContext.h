#pragma once

#include "Quarrix/Source/gl/Diagnostics.h"

#include <glad/gl.h>

#include <utility>

namespace Platform
{
class GlWindow;
}

namespace Qrx
{

/// Base of every GL object wrapper: remembers the context that was current when the object was made.
///
/// Views and engines each have a context and share nothing, so a name means something else in any other. The check is
/// an aid for finding such mistakes: it reports (see BreakOnContextMismatch) and the call goes ahead.
class OpenGLObjectContext
{
public:
    static const Platform::GlWindow* CurrentContext();

    bool IsContextCurrent() const { return m_context == CurrentContext(); }

protected:
    OpenGLObjectContext() { RecaptureContext(); }
    explicit OpenGLObjectContext(std::nullptr_t) {}
    OpenGLObjectContext(OpenGLObjectContext&& other) noexcept : m_context(std::exchange(other.m_context, nullptr)) {}
    ~OpenGLObjectContext() { CheckContext(); }

    /// An object without a context is never checked.
    void CheckContext(const ContextAssertion& where = ContextAssertion::current()) const
    {
        if (m_context && !IsContextCurrent())
            BreakOnContextMismatch(where);
    }

    void RecaptureContext(const ContextAssertion& where = ContextAssertion::current());
    void Swap(OpenGLObjectContext& other) noexcept { std::swap(m_context, other.m_context); }

private:
    const Platform::GlWindow* m_context = nullptr;
};

} // namespace Qrx
