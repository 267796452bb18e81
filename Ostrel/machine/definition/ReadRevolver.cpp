/*
 * Reads the turret with its models and tool holders, and works out which holder serves which slot.
 * ReadRevolver continues the head chain: the id of its last axis seeds the model ids, and the
 * turret is then pushed behind it. The turret's slots decide what the holders can be indexed by,
 * so ReadTurret has to come before ReadToolHolders. Holders and mounts grow in step, and one index
 * serves both lists.
 */
#include "Ostrel/machine/definition/ReadRevolver.h"

#include "Ostrel/geometry/ParseUnsignedList.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/host/Identifiers.h"
#include "Ostrel/machine/definition/JsonFields.h"
#include "Ostrel/machine/definition/ReadAxisChain.h"
#include "Ostrel/machine/definition/ReadModelEntries.h"

#include <algorithm>
#include <string>

namespace Ostrel
{
namespace
{

// The identity: tools keep the orientation they are modelled in.
constexpr HostMatrix3 kAxialOrientation = {1, 0, 0, 0, 1, 0, 0, 0, 1};

MachineAxis ReadTurret(const Json::Value& object, float unitFactor)
{
    MachineAxis turret = ReadAxisLine(object, unitFactor);
    turret.type = AxisTypeCode::Turret;
    turret.letter = AxisLetterCode::T;

    for (const Json::Value& slot : ElementsOf(object["Slots"]))
    {
        const std::optional<glm::vec3> position = TripleOf(slot["Position"]);
        // A number written 3.0 counts as integral, 3.5 and -1 are skipped, and one beyond the
        // range of int throws. Of two slots with the same number the later wins.
        if (position && slot["Number"].isIntegral() && slot["Number"].asInt() >= 0)
            turret.slots[slot["Number"].asInt()] = *position;
    }
    // The slots are ordered by number, so the first and last give the range: slots 1, 2 and 8 give
    // limits of 1 to 8. Without slots the turret has no limits from here.
    if (!turret.slots.empty())
        turret.limits = {static_cast<double>(turret.slots.begin()->first),
                         static_cast<double>(turret.slots.rbegin()->first)};
    return turret;
}

MachineModelEntry MakeToolsEntry(const std::string& ownerId)
{
    MachineModelEntry entry;
    // A reserved name in place of a path; SideNamed recognises the same name and gives
    // RevolverTools.
    entry.path = kRevolverToolsName;
    entry.colour = glm::vec3(1.0f);
    entry.id = MakeNameGuid(entry.path, ownerId);
    entry.group = MachineGroup::Head;
    entry.axis = AxisLetterCode::T;
    return entry;
}

MountType ReadHolderType(const Json::Value& holder)
{
    // A missing key reads as an empty string, so a holder without "Orientation" is not facing and
    // one without "Type" is of the Other kind.
    const bool facing = holder["Orientation"].asString() == "FACE";
    const std::string type = holder["Type"].asString();
    if (type == "MILL")
        return facing ? MountType::MillFacing : MountType::Mill;
    if (type == "TURN_SHANK")
        return facing ? MountType::TurnShankFacing : MountType::TurnShank;
    return facing ? MountType::OtherFacing : MountType::Other;
}

/// The slots that a custom rule lists: "1 2 5", as the guide writes them, or "1, 2, 5". A piece that is no slot
/// number would silently take a tool's placement in that slot away, so it is reported.
std::vector<uint32_t> ReadCustomSlots(const Json::Value& rule, const std::string& holderId)
{
    const std::string text = StringOf(rule["CUSTOM"]).value_or("");
    const UnsignedWords listed = ParseUnsignedWords(text);
    if (listed.rejected > 0)
        AddError("The revolver holder \"" + holderId + "\" lists the slots \"" + text + "\", of which " +
                 std::to_string(listed.rejected) + " are no slot numbers: separate the numbers by spaces or commas");
    // The numbers that could be read are used even when others were reported.
    return listed.values;
}

/// The slots of `turret` that a holder fits. Slot 0 never takes one.
std::vector<uint32_t> ReadCompatibleSlots(const Json::Value& rule, const std::string& holderId,
                                          const MachineAxis& turret)
{
    // A holder without a rule, or with a rule that names no type, fits all slots. An unknown type
    // matches none of the tests below and fits no slot.
    const std::string type = rule.isObject() ? StringOf(rule["Type"]).value_or("ALL") : "ALL";
    const std::vector<uint32_t> listed = type == "CUSTOM" ? ReadCustomSlots(rule, holderId) : std::vector<uint32_t>();

    std::vector<uint32_t> slots;
    // Going through the turret's slots, not the listed numbers, drops those the turret lacks: with
    // slots 0 to 3, "0 2 9" gives 2, and "ODD" gives 1 and 3.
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
        ToolHolder holder{.id = StringOf(element["GUID"]).value_or("")};
        // The size of the list before the push below is the index this holder will get. When two
        // holders of one type fit the same slot, the later takes it over.
        for (const uint32_t slot : ReadCompatibleSlots(element["CompatibleSlots"], holder.id, turret))
            revolver.mounts.indexBySlot[{type, slot}] = static_cast<int32_t>(revolver.holders.size());
        for (const Json::Value& model : ElementsOf(element["Models"]))
            holder.models.push_back(ReadHolderModel(model));
        revolver.holders.push_back(std::move(holder));

        // One mount for each holder, in the same order, so that the index stored above finds both.
        ToolMeshSource& mount = revolver.mounts.mounts.emplace_back();
        mount.offset = unitFactor * TripleOf(element["MountPos"]).value_or(glm::vec3(0.0f));
        mount.matrix = type == MountType::MillFacing ? kAxialOrientation : kDefaultMountOrientation;
    }
    return revolver;
}

} // namespace

void ReadRevolver(const Json::Value& object, float unitFactor, MachineDescription& description)
{
    // Taken before the turret is pushed, after which head.back() would be the turret itself.
    const std::string ownerId = description.head.back().id;
    ReadModelEntries(object["Models"], {MachineGroup::Head, AxisLetterCode::T, ownerId}, description.models);
    description.models.push_back(MakeToolsEntry(ownerId));

    description.head.push_back(ReadTurret(object, unitFactor));
    // Replaces the whole revolver, so the default orientation has to be set after it or it would
    // be lost.
    description.revolver = ReadToolHolders(object["Mounts"], unitFactor, description.head.back());
    if (object["MountAxis"] == "Z")
        description.revolver.mounts.defaultOrientation = kAxialOrientation;
}

} // namespace Ostrel
