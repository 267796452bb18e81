#pragma once

#include <json/value.h>

namespace Ostrel
{

/// Rewrites a document rooted at "MachineDefinitionLocked" or "MachineDefinition" in the layout of Definition.json.
/// The result is null when it has no such object. Throws on values of a shape that neither layout allows.
Json::Value ConvertMachineDefinition(const Json::Value& document);

} // namespace Ostrel
