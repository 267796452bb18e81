#pragma once

#include <string>

namespace Ostrel
{

struct UIContext;

/// Takes the toolpath's line widths and point sizes from the text of "custom settings.json". Whatever is missing,
/// malformed, not a number, or not a positive float keeps its value.
void ApplyCustomSettings(const std::string& json, UIContext& context);

} // namespace Ostrel
