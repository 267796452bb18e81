#pragma once

#include <string>

namespace Ostrel
{

struct UIContext;

/// Takes the toolpath's line widths and point sizes from the text of "custom settings.json". Whatever is missing,
/// malformed or not a number keeps its value.
void ApplyCustomSettings(const std::string& json, UIContext& context);

} // namespace Ostrel
