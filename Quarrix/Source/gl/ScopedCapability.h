#pragma once

#include <glad/gl.h>

namespace Qrx
{

/// Switches a capability for as long as it lives, and puts it back as it was.
class ScopedCapability
{
public:
    ScopedCapability(GLenum capability, bool enabled) : m_capability(capability), m_before(glIsEnabled(capability))
    {
        Set(enabled);
    }
    ~ScopedCapability() { Set(m_before); }
    ScopedCapability(const ScopedCapability&) = delete;
    ScopedCapability& operator=(const ScopedCapability&) = delete;

private:
    void Set(bool enabled) const { enabled ? glEnable(m_capability) : glDisable(m_capability); }

    GLenum m_capability;
    bool m_before;
};

} // namespace Qrx
