/*
 * Derives the type of revolver mount that a tool needs from its orientation mode, its holder
 * sections and whether it turns, and looks up the mount for a type and slot number.
 */
#include "Ostrel/tools/RevolverMounts.h"

#include "Ostrel/tools/profile/HostProfile.h"
#include "Ostrel/tools/profile/ProfileMath.h"

namespace Ostrel
{
namespace
{

/// Where a holder's profile ends. Of two ends that are equally far, the last one counts here.
glm::vec2 HolderEnd(std::span<const ProfileSegment> profile, bool revolved)
{
    return revolved ? FarEnd(std::array{profile.back(), profile.front()}) : UpperCorner(profile);
}

} // namespace

MountType ClassifyMountType(const ToolTableEntry& entry)
{
    // An explicit facing mode settles this at once. In `FromHolder` mode each holder section with
    // a profile overwrites it, so the last one decides.
    bool facing = entry.orientationMode == OrientationMode::Facing;
    bool hasRoundShank = false;
    for (const HostToolSection& section : HostSpan(entry.sections, entry.sectionCount))
    {
        if (section.part != ToolPart::Holder)
            continue;

        const bool revolved = section.kind == SectionKind::Revolved;
        // One revolved holder section is enough, wherever it stands in the list.
        hasRoundShank |= revolved;
        const auto profile = HostSpan(section.segments, section.segmentCount);
        if (entry.orientationMode == OrientationMode::FromHolder && !profile.empty())
        {
            const glm::vec2 end = HolderEnd(profile, revolved);
            // A holder that ends farther out in x than in y is facing: an end at (40, 25) is, one
            // at (20, 100) is not.
            facing = end.y < end.x;
        }
    }

    if (!entry.turning)
        return facing ? MountType::MillFacing : MountType::Mill;
    if (hasRoundShank)
        return facing ? MountType::TurnShankFacing : MountType::TurnShank;
    return facing ? MountType::OtherFacing : MountType::Other;
}

const ToolMeshSource* RevolverMounts::Find(MountType type, uint32_t slot) const
{
    const auto found = indexBySlot.find({type, slot});
    // An index may be negative or too large; the comparison handles the mixed signs. The result
    // points into `mounts` and is valid only while that vector is unchanged.
    if (found == indexBySlot.end() || found->second < 0 || std::cmp_greater_equal(found->second, mounts.size()))
        return nullptr;
    return &mounts[found->second];
}

} // namespace Ostrel
