#include "Ostrel/machine/definition/ReadRevolver.h"

#include "Ostrel/geometry/ParseUnsignedList.h"
#include "Ostrel/host/Identifiers.h"
#include "Ostrel/machine/definition/JsonFields.h"
#include "Ostrel/machine/definition/ReadAxisChain.h"
#include "Ostrel/machine/definition/ReadModelEntries.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

constexpr HostMatrix3 kAxialOrientation = {1, 0, 0, 0, 1, 0, 0, 0, 1};

MachineAxis ReadTurret(const Json::Value& object, float unitFactor)
{
    MachineAxis turret = ReadAxisLine(object, unitFactor);
    turret.type = AxisTypeCode::Turret;
    turret.letter = AxisLetterCode::T;

    for (const Json::Value& slot : ElementsOf(object["Slots"]))
    {
        const std::optional<glm::vec3> position = TripleOf(slot["Position"]);
        if (position && slot["Number"].isIntegral() && slot["Number"].asInt() >= 0)
            turret.slots[slot["Number"].asInt()] = *position;
    }
    if (!turret.slots.empty())
        turret.limits = {static_cast<double>(turret.slots.begin()->first),
                         static_cast<double>(turret.slots.rbegin()->first)};
    return turret;
}

MachineModelEntry MakeToolsEntry(const std::string& ownerId)
{
    MachineModelEntry entry;
    entry.path = kRevolverToolsName;
    entry.colour = glm::vec3(1.0f);
    entry.id = MakeNameGuid(entry.path, ownerId);
    entry.group = MachineGroup::Head;
    entry.axis = AxisLetterCode::T;
    return entry;
}

MountType ReadHolderType(const Json::Value& holder)
{
    const bool facing = holder["Orientation"].asString() == "FACE";
    const std::string type = holder["Type"].asString();
    if (type == "MILL")
        return facing ? MountType::MillFacing : MountType::Mill;
    if (type == "TURN_SHANK")
        return facing ? MountType::TurnShankFacing : MountType::TurnShank;
    return facing ? MountType::OtherFacing : MountType::Other;
}

/// The slots of `turret` that a holder fits. Slot 0 never takes one.
std::vector<uint32_t> ReadCompatibleSlots(const Json::Value& rule, const MachineAxis& turret)
{
    const std::string type = rule.isObject() ? StringOf(rule["Type"]).value_or("ALL") : "ALL";
    const std::vector<uint32_t> listed =
        ParseUnsignedList(type == "CUSTOM" ? StringOf(rule["CUSTOM"]).value_or("") : "");

    std::vector<uint32_t> slots;
    for (const auto& [number, position] : turret.slots)
    {
        const uint32_t slot = static_cast<uint32_t>(number);
        const bool fits = type == "ALL" || type == (slot % 2 ? "ODD" : "EVEN") || std::ranges::count(listed, slot) > 0;
        if (slot > 0 && fits)
            slots.push_back(slot);
    }
    return slots;
}

RevolverHolders ReadToolHolders(const Json::Value& mounts, float unitFactor, const MachineAxis& turret)
{
    RevolverHolders revolver;
    for (const Json::Value& element : ElementsOf(mounts))
    {
        const MountType type = ReadHolderType(element);
        for (const uint32_t slot : ReadCompatibleSlots(element["CompatibleSlots"], turret))
            revolver.mounts.indexBySlot[{type, slot}] = static_cast<int32_t>(revolver.holders.size());

        ToolHolder& holder = revolver.holders.emplace_back();
        holder.id = StringOf(element["GUID"]).value_or("");
        for (const Json::Value& model : ElementsOf(element["Models"]))
            holder.models.push_back(ReadHolderModel(model));

        ToolMeshSource& mount = revolver.mounts.mounts.emplace_back();
        mount.offset = unitFactor * TripleOf(element["MountPos"]).value_or(glm::vec3(0.0f));
        mount.matrix = type == MountType::MillFacing ? kAxialOrientation : kDefaultMountOrientation;
    }
    return revolver;
}

} // namespace

void ReadRevolver(const Json::Value& object, float unitFactor, MachineDescription& description)
{
    const std::string ownerId = description.head.back().id;
    ReadModelEntries(object["Models"], {MachineGroup::Head, AxisLetterCode::T, ownerId}, description.models);
    description.models.push_back(MakeToolsEntry(ownerId));

    description.head.push_back(ReadTurret(object, unitFactor));
    description.revolver = ReadToolHolders(object["Mounts"], unitFactor, description.head.back());
    if (object["MountAxis"] == "Z")
        description.revolver.mounts.defaultOrientation = kAxialOrientation;
}

} // namespace Ostrel
