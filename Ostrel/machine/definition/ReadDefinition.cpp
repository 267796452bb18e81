/*
 * Builds a MachineDescription from definition text and can add a user configuration to it
 * afterwards. ReadDefinition parses the text, converts the grouped layout, and then fills the
 * description in an order in which later steps use earlier results: the unit before lengths, the
 * base id before the chains, and the models of both chains and the base before the collision
 * pairs, which refer to them by index. ApplyUserConfiguration finds its targets by the ids that
 * ReadDefinition has set, so it has to run after it.
 */
#include "Ostrel/machine/definition/ReadDefinition.h"

#include "Ostrel/host/Identifiers.h"
#include "Ostrel/machine/definition/ConvertMachineDefinition.h"
#include "Ostrel/machine/definition/JsonFields.h"
#include "Ostrel/machine/definition/ReadAxisChain.h"
#include "Ostrel/machine/definition/ReadModelEntries.h"
#include "Ostrel/machine/definition/ReadRevolver.h"
#include "Ostrel/machine/definition/ResolveCollisionPairs.h"

#include <map>
#include <stdexcept>

namespace Ostrel
{
namespace
{

Json::Value ParseDefinition(const MachineDescription& source)
{
    if (source.definitionText.empty())
        throw std::runtime_error("The definition is missing or empty");

    Json::Value root = ParseJson(source.definitionText);
    // The conversion is for objects; an array or a bare number skips it and is rejected by the
    // check below.
    if (root.isObject() && source.layout == DefinitionLayout::MachineDefinition)
        root = ConvertMachineDefinition(root);
    // A grouped document without its machine object converts to null, which reads as a definition without keys: an
    // empty machine, as an empty object gives.
    if (!root.isObject() && !root.isNull())
        throw std::runtime_error("The document is not a definition of the layout asked for");
    return root;
}

MachineUnit ReadUnit(const Json::Value& value, MachineUnit fallback)
{
    // A missing or unknown unit falls back to the one passed in, which for a definition is the
    // host's.
    if (value == "Metric")
        return MachineUnit::Metric;
    return value == "Imperial" ? MachineUnit::Imperial : fallback;
}

MachineOrientation ReadOrientation(const Json::Value& value)
{
    // A missing value and an unknown word differ: no "Orientation", or a number, gives Vertical,
    // while a word that is none of the three gives Unchanged.
    if (!value.isString() || value == "Vertical")
        return MachineOrientation::Vertical;
    if (value == "Horizontal")
        return MachineOrientation::Horizontal;
    return value == "Lathe" ? MachineOrientation::Lathe : MachineOrientation::Unchanged;
}

void ReadChain(const Json::Value& root, const std::string& name, MachineGroup group, MachineDescription& description)
{
    // A definition may lack a head or a table; that chain then stays as it was and adds no models.
    if (!root[name].isObject())
        return;
    // The key is "HeadGUID" or "TableGUID". The fallback uses description.baseId, which must be
    // set by now.
    const std::string parentId = StringOf(root[name + "GUID"]).value_or(MakeNameGuid(name, description.baseId));
    (group == MachineGroup::Head ? description.head : description.table) =
        ReadAxisChain(root[name], group, parentId, UnitFactor(description.unit), description.models);
}

void ReadCollisionPairs(const Json::Value& pairs, MachineDescription& description)
{
    // Without an array, collisionPairs stays as it came. An empty array goes on and still yields
    // the two tool pairs that ResolveCollisionPairs puts in by itself.
    if (!pairs.isArray())
        return;
    // Malformed pairs are skipped one by one, so the others still count.
    for (const Json::Value& pair : pairs)
        if (pair.isObject() && pair["First"].isString() && pair["Second"].isString())
            description.collisionPairNames.push_back({pair["First"].asString(), pair["Second"].asString()});
    description.collisionPairs = ResolveCollisionPairs(description.collisionPairNames, description.models);
}

/// The "Geometry" arrays of a user configuration, by the id of what they are added to.
std::map<std::string, Json::Value> ReadUserGeometries(const std::string& text)
{
    const Json::Value root = ParseJson(text);
    std::map<std::string, Json::Value> geometries;
    for (const Json::Value& element : ElementsOf(root["UserConfiguration"]["Models"]))
        if (element.isObject() && element["GUID"].isString() && element["Geometry"].isArray())
            geometries[element["GUID"].asString()] = element["Geometry"];
    return geometries;
}

} // namespace

MachineDescription ReadDefinition(MachineDescription description)
{
    const Json::Value root = ParseDefinition(description);

    // The unit comes first, since the factor for the lengths below and in ReadChain depends on it.
    description.unit = ReadUnit(root["Unit"], description.hostUnit);
    description.orientation = ReadOrientation(root["Orientation"]);
    const float unitFactor = UnitFactor(description.unit);
    description.tableCentre = unitFactor * TripleOf(root["CenterTable"]).value_or(glm::vec3(0.0f));
    description.modelOffset = unitFactor * TripleOf(root["ModelOffset"]).value_or(glm::vec3(0.0f));

    const std::string& source = description.folder.empty() ? description.definitionText : description.folder;
    // Seeds the derived ids of the chains and of the base models, so a different folder changes
    // them unless the text gives its own.
    description.baseId = StringOf(root["BaseGUID"]).value_or(MakeNameGuid(source, ""));

    // This is also the order of the model entries.
    ReadChain(root, "Head", MachineGroup::Head, description);
    ReadChain(root, "Table", MachineGroup::Table, description);
    const ModelOwner base{MachineGroup::Base, AxisLetterCode::None, MakeNameGuid("Base", description.baseId)};
    ReadModelEntries(root["Models"], base, description.models);
    ReadCollisionPairs(root["CollisionPairs"], description);
    if (root["Revolver"].isObject())
        ReadRevolver(root["Revolver"], unitFactor, description);
    return description;
}

void ApplyUserConfiguration(const std::string& text, MachineDescription& description)
{
    // Read into copies, so that a fault half-way through adds nothing.
    std::vector<MachineModelEntry> models = description.models;
    // Holders are copied too, because their model lists grow in the loop below.
    std::vector<ToolHolder> holders = description.revolver.holders;
    try
    {
        std::map<std::string, Json::Value> geometries = ReadUserGeometries(text);
        // The owner's id is both the key of the lookup and the seed of the new model ids. For an
        // id that the configuration does not name, the map's operator[] inserts a null, which adds
        // no entries. New entries go to the end, so model indices held by collisionPairs stay
        // valid.
        const auto addModels = [&](const ModelOwner& owner) { ReadModelEntries(geometries[owner.id], owner, models); };

        addModels({MachineGroup::Base, AxisLetterCode::None, description.baseId});
        for (const MachineAxis& axis : description.head)
            addModels({MachineGroup::Head, axis.letter, axis.id});
        for (const MachineAxis& axis : description.table)
            addModels({MachineGroup::Table, axis.letter, axis.id});
        for (ToolHolder& holder : holders)
            for (const Json::Value& model : geometries[holder.id])
                holder.models.push_back(ReadHolderModel(model));
    }
    catch (const std::exception&)
    {
        // Text that does not parse, a root that is an array, or an oversized number all end here,
        // with the description untouched.
        return;
    }
    description.models = std::move(models);
    description.revolver.holders = std::move(holders);
}

} // namespace Ostrel
