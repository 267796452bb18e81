/*
 * Stores a machine as its definition texts and settings, plus one named .idxlist mesh for each
 * part that has a source mesh.
 */
#include "Ostrel/geometry/IdxList.h"
#include "Ostrel/geometry/Mesh.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/session/Capture.h"

namespace Ostrel
{

SessionMachine CaptureMachine(const Machine& machine)
{
    using enum MachineAttribute::Id;
    const MachineDescription& description = machine.Description();

    SessionMachine record;
    // Each id goes with either a text or a one-byte value, and only that member is set.
    record.attributes = {{.id = Definition, .text = description.definitionText},
                         {.id = HostUnit, .value = static_cast<std::uint8_t>(description.hostUnit)},
                         {.id = Layout, .value = static_cast<std::uint8_t>(description.layout)},
                         {.id = UserConfiguration, .text = description.userConfigurationText}};
    // Parts without a source mesh are skipped, so a model's index need not be its part's index.
    // The name stored with it is the link.
    for (const MachinePart& part : machine.Parts())
        if (part.sourceMesh)
            record.models.push_back({{{.text = part.name}}, WriteIdxList(part.sourceMesh->indexedMesh)});
    return record;
}

} // namespace Ostrel
