#pragma once

#include "Ostrel/Tools.h"

#include <glm/vec3.hpp>

namespace Ostrel
{

/// The two bits above a display vertex's normal. The tool program colourises by class.
enum class PartClass : uint32_t
{
    Cutter = 0,
    Holder = 1,
    Shaft = 2,
    Shoulder = 3,
};

struct PartAppearance
{
    glm::vec3 colour;
    float gloss;
    PartClass partClass;
};

/// How a part looks in the current colour theme; an unknown part looks like the cutter.
PartAppearance GetPartAppearance(ToolPart part);

/// Whether the part is drawn in the holder's mesh rather than the tool's.
constexpr bool BelongsToHolder(ToolPart part)
{
    return part == ToolPart::Holder || part == ToolPart::Adapter;
}

} // namespace Ostrel
