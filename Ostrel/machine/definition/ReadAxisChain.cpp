/*
 * Walks nested axis objects from the outermost inwards and turns each into a MachineAxis, while
 * the models found on the way are appended to a list shared by all chains. Each axis is built in
 * steps that depend on one another: the line first, then type, limits and letter, and the final
 * direction after the letter. The id of one axis is the parent id of the next, so derived ids
 * build on those above them.
 */
#include "Ostrel/machine/definition/ReadAxisChain.h"

#include "Ostrel/host/Identifiers.h"
#include "Ostrel/machine/definition/JsonFields.h"
#include "Ostrel/machine/definition/ReadModelEntries.h"

#include <cmath>

namespace Ostrel
{
namespace
{

// Compared before the conversion to millimetres, so it is in the unit of the document.
constexpr float kMinimumTravel = 1e-7f;
// The cosine of about 0.0026 degrees; a direction closer than that to its coordinate axis is
// snapped to it.
constexpr double kSnapCosine = 0.999999999;

constexpr std::pair<const char*, AxisTypeCode> kAxisTypes[] = {
    {"Linear", AxisTypeCode::Linear},       {"Translation", AxisTypeCode::Linear}, {"Rotation", AxisTypeCode::Rotation},
    {"Turret", AxisTypeCode::Turret},       {"Revolver", AxisTypeCode::Turret},    {"Spindle", AxisTypeCode::Spindle},
    {"Collinear", AxisTypeCode::Collinear},
};

AxisTypeCode ReadAxisType(const Json::Value& value)
{
    // A missing key is null, which equals none of the words, and ends as Unspecified.
    for (const auto& [word, type] : kAxisTypes)
        if (value == word)
            return type;
    return AxisTypeCode::Unspecified;
}

std::optional<AxisLimitRecord> ReadLimits(const Json::Value& limits, float factor)
{
    if (!limits.isObject() || !limits["Min"].isNumeric() || !limits["Max"].isNumeric())
        return std::nullopt;
    const float lower = FiniteFloat(limits["Min"]);
    const float upper = FiniteFloat(limits["Max"]);
    // Equal or reversed bounds mean an axis without limits, not one that cannot move: Min 0 and
    // Max 0 give nullopt. For large bounds the margin vanishes in float rounding, but equal ones
    // are still caught by the <=.
    if (upper <= lower + kMinimumTravel)
        return std::nullopt;
    return AxisLimitRecord{lower * factor, upper * factor};
}

/// The unit direction. An X, Y or Z that lies along its own coordinate axis gets the sign that moves the tool the
/// positive way relative to the workpiece, whichever sign was written.
glm::dvec3 UnitDirection(const MachineAxis& axis, MachineGroup group)
{
    // Normalizing a zero vector would divide by zero and fill the direction with NaN.
    if (axis.direction == glm::dvec3(0.0))
        return axis.direction;

    const glm::dvec3 direction = glm::normalize(axis.direction);
    const std::optional<int> coordinate = CoordinateOf(axis.letter);
    if (!coordinate || std::abs(direction[*coordinate]) < kSnapCosine)
        return direction;

    glm::dvec3 snapped(0.0);
    // The workpiece rides the table, so its axes point the other way: an X written as (1, 0, 0) or
    // (-1, 0, 0) becomes (-1, 0, 0) on the table and (1, 0, 0) on the head.
    snapped[*coordinate] = group == MachineGroup::Table ? -1.0 : 1.0;
    return snapped;
}

MachineAxis ReadMachineAxis(const Json::Value& object, MachineGroup group, const std::string& parentId,
                            float unitFactor)
{
    MachineAxis axis = ReadAxisLine(object, unitFactor);
    axis.type = ReadAxisType(object["AxisType"]);
    // Lengths are converted for the Linear type; limits of the other types are kept as written.
    axis.limits = ReadLimits(object["Limits"], axis.type == AxisTypeCode::Linear ? unitFactor : 1.0f);
    axis.stockCollisions = object["StockCollisions"] == true;

    const std::optional<std::string> letter = StringOf(object["AxisLetter"]);
    axis.letter = AxisLetterCodeFromText(letter.value_or(""));
    // Needs axis.letter, which tells the coordinate to compare with, so it cannot move above the
    // line before.
    axis.direction = UnitDirection(axis, group);
    // Without a letter there is no name to derive an id from, and the axis shares its parent's.
    if (axis.id.empty())
        axis.id = letter ? MakeNameGuid(parentId, *letter) : parentId;
    return axis;
}

} // namespace

MachineAxis ReadAxisLine(const Json::Value& object, float unitFactor)
{
    MachineAxis axis;
    axis.direction = TripleOf(object["Direction"]).value_or(glm::vec3(0.0f));
    axis.centre = unitFactor * TripleOf(object["Center"]).value_or(glm::vec3(0.0f));
    axis.id = StringOf(object["GUID"]).value_or("");
    if (object["Offset"].isNumeric())
        axis.offset = object["Offset"].asDouble();
    return axis;
}

AxisChain ReadAxisChain(const Json::Value& root, MachineGroup group, std::string parentId, float unitFactor,
                        std::vector<MachineModelEntry>& entries)
{
    AxisChain chain;
    // Looking up an absent "Axis" in a const value gives a null, which ends the loop after the
    // innermost axis.
    for (const Json::Value* object = &root; object->isObject(); object = &(*object)["Axis"])
    {
        const MachineAxis& axis = chain.emplace_back(ReadMachineAxis(*object, group, parentId, unitFactor));
        ReadModelEntries((*object)["Models"], {group, axis.letter, parentId}, entries);
        // Moves on after the models are read, because their ids derive from the id above this
        // axis.
        parentId = axis.id;
    }
    return chain;
}

} // namespace Ostrel
