#pragma once

#include "Ostrel/machine/MachineDescription.h"

#include <json/forwards.h>

namespace Ostrel
{

/// Reads the "Revolver" object: appends the turret to the head chain, its models and the entry for its tools to the
/// models, and replaces the holders. Slot positions are taken as written, in millimetres.
void ReadRevolver(const Json::Value& object, float unitFactor, MachineDescription& description);

} // namespace Ostrel
