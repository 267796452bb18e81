#pragma once

#include "Ostrel/machine/MachineDescription.h"

#include <json/forwards.h>

namespace Ostrel
{

/// What a "Models" array rides.
struct ModelOwner
{
    MachineGroup group;
    AxisLetterCode axis;
    std::string id; ///< With its path, it gives a model its id.
};

/// One element of a "Models" array: a path, or an object with "Path", "Unit" and "Color".
HolderModel ReadHolderModel(const Json::Value& element);

/// Appends an entry for each element of `models`, when that is an array.
void ReadModelEntries(const Json::Value& models, const ModelOwner& owner, std::vector<MachineModelEntry>& entries);

} // namespace Ostrel
