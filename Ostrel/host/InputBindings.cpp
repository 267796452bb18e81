#include "Ostrel/host/InputBindings.h"

#include "Ostrel/host/UIContext.h"

#include <bit>

namespace Ostrel
{
namespace
{

constexpr uint32_t kEventBits = 7;
constexpr uint32_t kControl = 8;
constexpr uint32_t kShift = 16;
constexpr uint32_t kAlt = 32;

uint32_t EventBit(InputEvent event)
{
    return event <= InputEvent::Released ? 1u << static_cast<uint32_t>(event) : 0u;
}

uint32_t ModifierBits(bool control, bool shift, bool alt)
{
    return (control ? kControl : 0) | (shift ? kShift : 0) | (alt ? kAlt : 0);
}

/// A modifier that went down in this very frame does not count yet.
uint32_t HeldModifiers(const UIContext& context)
{
    const auto held = [](InputState left, InputState right)
    { return left == InputState::Held || right == InputState::Held; };
    return ModifierBits(held(context.leftControl, context.rightControl), held(context.leftShift, context.rightShift),
                        held(context.leftAlt, context.rightAlt));
}

} // namespace

bool InputBindings::AddBinding(const KeyBinding& binding)
{
    const auto source = static_cast<size_t>(binding.source);
    const auto action = static_cast<size_t>(binding.action);
    const uint32_t mask = EventBit(binding.event) | ModifierBits(binding.control, binding.shift, binding.alt);
    if (source >= kSourceCount || action >= kActionCount || mask == 0)
        return false;

    m_bound.set(action);
    m_actions[source][mask] = binding.action;
    return true;
}

void InputBindings::Evaluate(const UIContext& context)
{
    m_fired.reset();
    const uint32_t modifiers = HeldModifiers(context);

    for (const auto& [source, state] : {std::pair(InputSource::LeftButton, context.leftButton),
                                        std::pair(InputSource::MiddleButton, context.middleButton),
                                        std::pair(InputSource::RightButton, context.rightButton)})
    {
        // The three events are numbered like the states that cause them.
        if (state != InputState::Up)
            Fire(source, EventBit(static_cast<InputEvent>(state)) | modifiers);
    }

    if (context.wheelDelta != 0.0)
        Fire(InputSource::Wheel,
             EventBit(context.wheelDelta > 0.0 ? InputEvent::Pressed : InputEvent::Released) | modifiers);
}

void InputBindings::Fire(InputSource source, uint32_t mask)
{
    if (const InputAction action = m_actions[static_cast<size_t>(source)][mask]; action != InputAction::Nothing)
        m_fired.set(static_cast<size_t>(action));
}

std::vector<KeyBinding> InputBindings::List() const
{
    std::vector<KeyBinding> bindings;
    for (uint32_t source = 0; source < kSourceCount; ++source)
    {
        for (uint32_t mask = 0; mask < kMaskCount; ++mask)
        {
            const InputAction action = m_actions[source][mask];
            if (action == InputAction::Nothing || (mask & kEventBits) == 0)
                continue;
            bindings.push_back({.source = static_cast<InputSource>(source),
                                .event = static_cast<InputEvent>(std::countr_zero(mask)),
                                .control = (mask & kControl) != 0,
                                .shift = (mask & kShift) != 0,
                                .alt = (mask & kAlt) != 0,
                                .action = action});
        }
    }
    return bindings;
}

} // namespace Ostrel
