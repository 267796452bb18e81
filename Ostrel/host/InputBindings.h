#pragma once

#include "Ostrel/Interface.h"

#include <array>
#include <bitset>
#include <vector>

namespace Ostrel
{

struct UIContext;

/// The host's mapping of mouse gestures to camera actions, and which of those actions fire in this frame.
class InputBindings
{
public:
    /// False for an unknown source or action, and for a binding with neither a known event nor a modifier.
    bool AddBinding(const KeyBinding& binding);
    void Clear() { *this = {}; }

    /// Decides which actions fire; once a frame, after the input was polled.
    void Evaluate(const UIContext& context);

    bool IsBound(InputAction action) const { return m_bound[static_cast<size_t>(action)]; }
    bool HasFired(InputAction action) const { return m_fired[static_cast<size_t>(action)]; }

    /// Whether to carry the action out: by its binding when it has one, else by its built-in gesture.
    bool IsTriggered(InputAction action, bool builtInGesture) const
    {
        return IsBound(action) ? HasFired(action) : builtInGesture;
    }

    /// The bindings that have an event and an action: by source, then modifiers (Alt, Shift, Control), then event.
    std::vector<KeyBinding> List() const;

private:
    static constexpr size_t kSourceCount = 5;
    static constexpr size_t kMaskCount = 256;
    static constexpr size_t kActionCount = 10;

    void Fire(InputSource source, uint32_t mask);

    std::array<std::array<InputAction, kMaskCount>, kSourceCount> m_actions{}; ///< By source and event-modifier mask.
    std::bitset<kActionCount> m_bound;
    std::bitset<kActionCount> m_fired;
};

} // namespace Ostrel
