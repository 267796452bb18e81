#pragma once

#include "Ostrel/machine/MachineDescription.h"

namespace Ostrel
{

/// Completes a description of which only the source fields (layout, host unit, text and folder) are set. Ids that
/// the text does not give are derived from the folder, or from the text when there is none, so they are the same at
/// every load. Throws std::exception, with a message for the user, when the text is not a definition.
MachineDescription ReadDefinition(MachineDescription description);

/// Adds the models of a user configuration to the base, the axes and the holders whose ids it names. Text that is not
/// such a configuration adds nothing.
void ApplyUserConfiguration(const std::string& text, MachineDescription& description);

} // namespace Ostrel
