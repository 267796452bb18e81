/*
 * Turns the elements of a "Models" array into entries that know their path, look and owner.
 * ReadHolderModel reads what the models of a tool holder and of the machine have in common;
 * ReadModelEntries adds id, group, axis, mounting and origin, and appends, so earlier entries keep
 * their indices.
 */
#include "Ostrel/machine/definition/ReadModelEntries.h"

#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/host/Identifiers.h"
#include "Ostrel/machine/definition/JsonFields.h"

#include <array>

namespace Ostrel
{
namespace
{

/// A triple written as an array, or as an object that gives some of the components by name.
glm::vec3 ReadComponents(const Json::Value& value, const std::array<const char*, 3>& names, glm::vec3 fallback)
{
    // Components that are absent keep the fallback: {"X": 5} with a fallback of zeros gives (5, 0,
    // 0). TripleOf then finds no array and hands that back.
    if (value.isObject())
        for (int i = 0; i < 3; ++i)
            if (value[names[i]].isNumeric())
                fallback[i] = FiniteFloat(value[names[i]]);
    return TripleOf(value).value_or(fallback);
}

MachineUnit ReadModelUnit(const Json::Value& value)
{
    // A missing unit means Metric, but a word outside the list below means Imperial.
    const std::string word = StringOf(value).value_or("Metric");
    return word == "Metric" || word == "mm" || word == "Millimeters" ? MachineUnit::Metric : MachineUnit::Imperial;
}

MountingCode ReadMounting(const Json::Value& value)
{
    if (value == "Adjustable")
        return MountingCode::Adjustable;
    return value == "Tailstock" ? MountingCode::Tailstock : MountingCode::Fixed;
}

} // namespace

HolderModel ReadHolderModel(const Json::Value& element)
{
    const glm::vec3 themeColour = CurrentTheme().machine;
    if (!element.isObject())
        return {StringOf(element).value_or(""), themeColour, MachineUnit::Metric};
    return {StringOf(element["Path"]).value_or(""), ReadComponents(element["Color"], {"R", "G", "B"}, themeColour),
            ReadModelUnit(element["Unit"])};
}

void ReadModelEntries(const Json::Value& models, const ModelOwner& owner, std::vector<MachineModelEntry>& entries)
{
    for (const Json::Value& element : ElementsOf(models))
    {
        MachineModelEntry entry;
        // Assigns just the HolderModel part of the entry; the other fields are set below.
        static_cast<HolderModel&>(entry) = ReadHolderModel(element);
        // The same path under the same owner gives the same id.
        entry.id = MakeNameGuid(entry.path, owner.id);
        entry.group = owner.group;
        entry.axis = owner.axis;
        // A bare path has no keys, and looking one up in a string would throw; such an entry keeps
        // its default mounting and origin.
        if (element.isObject())
        {
            entry.mounting = ReadMounting(element["Mounting"]);
            entry.origin = ReadComponents(element["Origin"], {"X", "Y", "Z"}, glm::vec3(0.0f));
        }
        entries.push_back(std::move(entry));
    }
}

} // namespace Ostrel
