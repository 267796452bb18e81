#pragma once

#include "Ostrel/machine/MachineDescription.h"

#include <json/forwards.h>

namespace Ostrel
{

/// Reads an axis object and those nested below its "Axis", and appends the models that ride them to `entries`.
/// An axis without a "GUID" derives its id from its parent's.
AxisChain ReadAxisChain(const Json::Value& root, MachineGroup group, std::string parentId, float unitFactor,
                        std::vector<MachineModelEntry>& entries);

/// The keys that an axis and the revolver share: "Direction" as written, "Center", "GUID" and "Offset".
MachineAxis ReadAxisLine(const Json::Value& object, float unitFactor);

} // namespace Ostrel
