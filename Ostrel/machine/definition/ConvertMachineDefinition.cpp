/*
 * Rewrites a machine definition from one JSON layout into another, with nested "Axis" chains,
 * "Models" lists, and arrays in place of objects with X, Y, Z or R, G, B members. The entry point
 * picks the source object and fills one result with the header fields, axis chains, revolver,
 * table centre and collision pairs. The chains must be converted before the table centre, which
 * may read the table's axes back from the result.
 */
#include "Ostrel/machine/definition/ConvertMachineDefinition.h"

#include "Ostrel/machine/definition/JsonFields.h"

#include <array>
#include <utility>

namespace Ostrel
{
namespace
{

using Json::Value;
using ComponentNames = std::array<const char*, 3>;
using TypeTest = bool (Value::*)() const;

constexpr ComponentNames kXyz = {"X", "Y", "Z"};
constexpr ComponentNames kRgb = {"R", "G", "B"};

// Leaves `key` absent when the type does not match, where a plain assignment would store a null.
void CopyIf(TypeTest hasType, const Value& source, Value& object, const char* key)
{
    if ((source.*hasType)())
        object[key] = source;
}

/// Writes the components of `source` that are numbers into the array at `key`, and leaves the others as they are.
void CopyComponents(const Value& source, const ComponentNames& names, Value& object, const char* key)
{
    if (!source.isObject())
        return;
    // The first number written creates the array if there is none, so without any number the key
    // stays absent. Given only Y as 5, a new array reads null, 5; an existing 0, 0, 0 becomes 0,
    // 5, 0.
    for (Json::ArrayIndex i = 0; i < names.size(); ++i)
        if (source[names[i]].isNumeric())
            object[key][i] = source[names[i]].asDouble();
}

/// An array of all three components, 0 where one is absent.
Value WholeVector(const Value& source)
{
    Value vector(Json::arrayValue);
    // `source` must be an object or null; null gives 0, 0, 0.
    for (const char* name : kXyz)
        vector.append(source.get(name, 0.0));
    return vector;
}

/// Writes `source` at `key` when it is an array, else the components that it names.
void CopyTriple(const Value& source, const ComponentNames& names, Value& object, const char* key)
{
    if (source.isArray())
        object[key] = source;
    else
        CopyComponents(source, names, object, key);
}

/// Models as the other layout has them: a bare path, or an object with a path, and triples in either form.
Value ConvertModelList(const Value& geometry)
{
    Value models(Json::arrayValue);
    for (const Value& source : ElementsOf(geometry))
    {
        if (source.isString())
            models.append(source);
        // A bare path was added above and is skipped here, since a string is not an object.
        if (!source.isObject() || !source["Path"].isString())
            continue;
        // The reference is to the element within the list, so the fields below fill it in place.
        Value& model = models.append(Value());
        model["Path"] = source["Path"];
        model["Unit"] = source["Unit"];
        CopyTriple(source["Color"], kRgb, model, "Color");
        CopyIf(&Value::isString, source["Mounting"], model, "Mounting");
        CopyTriple(source["Origin"], kXyz, model, "Origin");
    }
    return models;
}

// Converts an axis and, by recursion, the axes nested below it. The recursion ends at the first
// "Axis" that is not an object; it returns null, so the innermost axis holds a null "Axis".
Value ConvertAxis(const Value& source)
{
    Value axis;
    if (!source.isObject())
        return axis;

    axis["Axis"] = ConvertAxis(source["Axis"]);
    axis["Models"] = ConvertModelList(source["Geometry"]);
    axis["AxisType"] = source["Type"];
    axis["AxisLetter"] = source["Name"];
    // These are copied unchecked, so one that the source lacks becomes a null member.
    for (const char* key : {"Limits", "Offset", "GUID", "StockCollisions"})
        axis[key] = source[key];
    CopyComponents(source["Vector"], kXyz, axis, "Direction");
    CopyComponents(source["Center"], kXyz, axis, "Center");
    return axis;
}

/// A root axis that does not move, with the group's axes below it.
Value ConvertChain(const Value& group)
{
    Value root;
    root["Axis"] = ConvertAxis(group["Axis"]);
    return root;
}

// Base models go to the top level of the result, while a head or table becomes a chain under its
// own key. Other types are ignored. A second group of the same type replaces the models or chain
// of the first.
void ConvertPartGroup(const Value& group, Value& result)
{
    if (group["Type"] == "Base")
    {
        result["Models"] = ConvertModelList(group["Geometry"]);
        CopyIf(&Value::isString, group["GUID"], result, "BaseGUID");
    }
    else if (group["Type"] == "Head")
    {
        result["Head"] = ConvertChain(group);
        CopyIf(&Value::isString, group["GUID"], result, "HeadGUID");
    }
    else if (group["Type"] == "Table")
    {
        result["Table"] = ConvertChain(group);
        result["Table"]["Models"] = ConvertModelList(group["Geometry"]);
        CopyIf(&Value::isString, group["GUID"], result, "TableGUID");
    }
}

void ConvertChains(const Value& source, Value& result)
{
    // Once there is a list of part groups, even an empty one, "Head" and "Table" at the top of the
    // source are not read.
    if (source["MachinePartGroups"].isArray())
    {
        for (const Value& group : source["MachinePartGroups"])
            ConvertPartGroup(group, result);
        return;
    }
    for (const char* key : {"Head", "Table"})
        if (source[key].isObject())
            result[key] = ConvertChain(source[key]);
}

Value ConvertSlot(const Value& source)
{
    Value slot;
    slot["Number"] = source.get("Number", 0);
    // An absent position stays absent, so that it can be told from one at the origin.
    if (source["Position"].isObject())
        slot["Position"] = WholeVector(source["Position"]);
    return slot;
}

Value ConvertHolder(const Value& source)
{
    Value holder;
    holder["GUID"] = source["GUID"];
    holder["Orientation"] = source["ToolOrientation"];
    holder["Type"] = source["ToolType"];
    holder["CompatibleSlots"] = source["CompatibleSlots"];
    holder["Models"] = ConvertModelList(source["Geometry"]);
    if (source["ToolMountPos"].isObject())
        holder["MountPos"] = WholeVector(source["ToolMountPos"]);
    return holder;
}

Value ConvertRevolver(const Value& source)
{
    Value revolver;
    // The centre and direction are always written, as zeros if need be, whereas "Slots" and
    // "Mounts" appear only once an element is appended.
    revolver["Center"] = WholeVector(source["Center"]);
    revolver["Direction"] = WholeVector(source["Direction"]);
    revolver["MountAxis"] = source["MountAxis"];
    revolver["GUID"] = source["GUID"];
    revolver["Models"] = ConvertModelList(source["Geometry"]);
    for (const Value& slot : ElementsOf(source["Slots"]))
        revolver["Slots"].append(ConvertSlot(slot));
    for (const Value& holder : ElementsOf(source["Holders"]))
        revolver["Mounts"].append(ConvertHolder(holder));
    return revolver;
}

/// The given transformation, else the negated centre of the last table axis.
void ConvertTableCentre(const Value& transformation, Value& result)
{
    // Starting from zeros also fills in what the transformation lacks: one with only Z as 5 gives
    // 0, 0, 5.
    result["CenterTable"] = WholeVector(Value());
    if (transformation.isObject())
    {
        CopyComponents(transformation, kXyz, result, "CenterTable");
        return;
    }

    // Reading through a const reference matters: the non-const operator would add a null member to
    // the result for each key it does not find.
    const Value* last = &std::as_const(result)["Table"]["Axis"];
    while ((*last)["Axis"].isObject())
        last = &(*last)["Axis"];
    // A centre of 0, 50, -120 becomes 0, -50, 120.
    if (const std::optional<glm::vec3> centre = TripleOf((*last)["Center"]))
        for (int i = 0; i < 3; ++i)
            result["CenterTable"][i] = -(*centre)[i];
}

// Capitalizes these three names and passes every other name through unchanged.
std::string NormalizePartKindName(const std::string& name)
{
    if (name == "workpiece")
        return "Workpiece";
    if (name == "tool")
        return "Tool";
    return name == "fixture" ? "Fixture" : name;
}

// Pairs each name of the first group with each of the second: A, B against tool, fixture gives
// A-Tool, A-Fixture, B-Tool and B-Fixture. Entries that are not strings are skipped, and repeated
// pairs are kept.
Value ConvertCollisionGroups(const Value& groups)
{
    Value pairs(Json::arrayValue);
    for (const Value& group : ElementsOf(groups))
        for (const Value& first : ElementsOf(group["GroupOne"]))
            for (const Value& second : ElementsOf(group["GroupTwo"]))
                if (first.isString() && second.isString())
                {
                    Value& pair = pairs.append(Value());
                    pair["First"] = NormalizePartKindName(first.asString());
                    pair["Second"] = NormalizePartKindName(second.asString());
                }
    return pairs;
}

} // namespace

Value ConvertMachineDefinition(const Value& document)
{
    // The locked definition wins when both are present. If it is not an object, the result is
    // null, and the other one is not tried.
    const bool locked = document.isMember("MachineDefinitionLocked");
    const Value& source = document[locked ? "MachineDefinitionLocked" : "MachineDefinition"];
    Value result;
    if (!source.isObject())
        return result;

    if (source["Header"].isObject())
        for (const char* key : {"Unit", "Orientation"})
            result[key] = source["Header"][key];
    CopyComponents(source["ModelOffset"], kXyz, result, "ModelOffset");
    ConvertChains(source, result);
    if (!source["Revolver"].isNull())
        result["Revolver"] = ConvertRevolver(source["Revolver"]);
    ConvertTableCentre(source["WorkpieceTransformation"], result);
    result["CollisionPairs"] = ConvertCollisionGroups(source["Collision"]);
    return result;
}

} // namespace Ostrel
