// The machine's exports check and copy what the host passes and leave a task (HostRequests) for the next frame; those
// that read a definition or load models wait for their task alone, holding no lock, so that their faults are in the
// error list when they return. The origins' getters wait for the tasks that change them, then read the readings. None
// takes the view lock.

#include "Ostrel/Machine.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/host/Folders.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/render/ViewMachine.h"
#include "Ostrel/render/ViewTools.h"

#include <glm/gtc/type_ptr.hpp>

using namespace Ostrel;

namespace
{

MachineOrigin ToHostOrigin(const glm::vec3& origin)
{
    return {origin.x, origin.y, origin.z};
}

std::map<uint32_t, uint32_t> HoldersBySlot(uint32_t count, const uint32_t* holders, const uint32_t* slots)
{
    std::map<uint32_t, uint32_t> assignments;
    for (uint32_t i = 0; holders && slots && i < count; ++i)
        assignments[slots[i]] = holders[i];
    return assignments;
}

} // namespace

// A definition is read in the frame, and what it fails with is in the error list when the call returns: these wait.

int OSV_CreateMachine(Render* view, const char16_t* definition, DefinitionLayout layout, MachineUnit unit)
{
    const auto load = [text = FromHostText(definition), layout, unit](Render& target)
    { target.LoadMachine(text, layout, false, unit); };
    return WithoutViewLock(view, 1, [&] { return view->AskFrame(load) ? 0 : 1; });
}

int OSV_LoadMachine(Render* view, const char16_t* folder, DefinitionLayout layout, MachineUnit unit)
{
    const auto load = [path = FromHostText(folder), layout, unit](Render& target)
    { target.LoadMachine(path, layout, true, unit); };
    return WithoutViewLock(view, 1, [&] { return view->AskFrame(load) ? 0 : 1; });
}

int OSV_CreateDefaultMachine(Render* view, MachineUnit unit)
{
    const auto load = [unit](Render& target) { target.CreateDefaultMachine(unit); };
    return WithoutViewLock(view, 1, [&] { return view->AskFrame(load) ? 0 : 1; });
}

int OSV_LoadMachineModels(Render* view, HostArray<HostMachineModel> models)
{
    // The call returns once the models are parsed, so the view reads them where the host keeps them.
    const auto load = [&](Render& target) { target.LoadMachineModels({models.begin(), models.end()}); };
    return WithoutViewLock(view, 1, [&] { return view->AskFrame(load) ? 0 : 1; });
}

int OSV_LoadMachineModelsPath(Render* view, const char16_t* path)
{
    // As from memory, the call returns once the folder is read: the host may change it afterwards.
    const auto load = [folder = FromHostText(path)](Render& target) { target.LoadMachineModelsFromFolder(folder); };
    return WithoutViewLock(view, 1, [&] { return view->AskFrame(load) ? 0 : 1; });
}

int OSV_MountMachineSlots(Render* view, uint32_t count, const uint32_t* holders, const uint32_t* slots)
{
    const auto mount = [assignments = HoldersBySlot(count, holders, slots)](const SlotMounting& slots)
    { slots.Mount(assignments); };
    const uint8_t changes = Changes::Tools | Changes::Geometries;
    return WithoutViewLock(view, -1, [&] { view->LeaveTask(TaskOn<SlotMounting>(mount, changes)); });
}

int OSV_SetMachineOrigin(Render* view, const MachineOrigin* origin)
{
    if (!origin)
        return -1;
    const auto apply = [at = glm::vec3(origin->x, origin->y, origin->z)](Render& target)
    { target.SetMachineOrigin(at, true); };
    return WithoutViewLock(view, -1, [&] { view->LeaveTask({apply, {}, Changes::Origins | Changes::Geometries}); });
}

MachineOrigin OSV_SuggestMachineOrigin(Render* view)
{
    const auto read = [&]
    {
        return view->AwaitTasks(Changes::Origins) ? ToHostOrigin(view->Host().Readings().defaultMachineOrigin)
                                                  : MachineOrigin();
    };
    return WithoutViewLock(view, MachineOrigin(), read);
}

MachineOrigin OSV_GetMachineOrigin(Render* view)
{
    const auto read = [&] {
        return view->AwaitTasks(Changes::Origins) ? ToHostOrigin(view->Host().Readings().machineOrigin)
                                                  : MachineOrigin();
    };
    return WithoutViewLock(view, MachineOrigin(), read);
}

int OSV_SetAxisTransformation(Render* view, const AxisTransformation* transformation)
{
    if (!transformation)
        return -1;
    const glm::mat3 rotation = glm::transpose(glm::make_mat3(transformation->m));
    const auto apply = [rotation](ViewMachine& machine) { machine.SetAxisTransformation(rotation); };
    const uint8_t changes = Changes::Origins | Changes::Geometries;
    return WithoutViewLock(view, -1, [&] { view->LeaveTask(TaskOn<ViewMachine>(apply, changes)); });
}

int OSV_SetDataFolder(Render* view, const char16_t* folder)
{
    return WithoutViewLock(view, -1, [&] { SetDataFolder(ToPath(FromHostText(folder))); });
}
