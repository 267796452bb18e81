/*
 * Gives each tool part its colour from the current theme, a fixed gloss and its class.
 */
#include "Ostrel/tools/PartAppearance.h"

#include "Ostrel/host/ColorTheme.h"

namespace Ostrel
{

PartAppearance GetPartAppearance(ToolPart part)
{
    const ColorTheme theme = CurrentTheme();
    switch (part)
    {
    case ToolPart::Shaft: return {theme.toolPart1And4, 1.0f, PartClass::Shaft};
    case ToolPart::Shoulder: return {theme.toolPart2, 0.5f, PartClass::Shoulder};
    case ToolPart::Holder: return {theme.toolPart3, 3.0f, PartClass::Holder};
    // An adapter has the shaft's colour and gloss but counts as a holder.
    case ToolPart::Adapter: return {theme.toolPart1And4, 1.0f, PartClass::Holder};
    default: return {theme.toolCutter, 0.8f, PartClass::Cutter};
    }
}

} // namespace Ostrel
