#include "Ostrel/Machine.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/host/Folders.h"
#include "Ostrel/host/Text.h"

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

int OSV_CreateMachine(Render* view, const char16_t* definition, DefinitionLayout layout, MachineUnit unit)
{
    return WithView(view, 1, [&] { view->LoadMachine(FromHostText(definition), layout, false, unit); });
}

int OSV_LoadMachine(Render* view, const char16_t* folder, DefinitionLayout layout, MachineUnit unit)
{
    return WithView(view, 1, [&] { view->LoadMachine(FromHostText(folder), layout, true, unit); });
}

int OSV_CreateDefaultMachine(Render* view, MachineUnit unit)
{
    return WithView(view, 1, [&] { view->CreateDefaultMachine(unit); });
}

int OSV_LoadMachineModels(Render* view, HostArray<HostMachineModel> models)
{
    return WithView(view, 1, [&] { view->LoadMachineModels({models.begin(), models.end()}); });
}

int OSV_LoadMachineModelsPath(Render* view, const char16_t* path)
{
    return WithView(view, 1, [&] { view->LoadMachineModelsFromFolder(FromHostText(path)); });
}

int OSV_MountMachineSlots(Render* view, uint32_t count, const uint32_t* holders, const uint32_t* slots)
{
    return WithView(view, -1, [&] { view->MountMachineSlots(HoldersBySlot(count, holders, slots)); });
}

int OSV_SetMachineOrigin(Render* view, const MachineOrigin* origin)
{
    if (!origin)
        return -1;
    return WithView(view, -1, [&] { view->SetMachineOrigin({origin->x, origin->y, origin->z}, true); });
}

MachineOrigin OSV_SuggestMachineOrigin(Render* view)
{
    return WithoutViewLock(view, MachineOrigin(), [&] { return ToHostOrigin(view->Readings().defaultMachineOrigin); });
}

MachineOrigin OSV_GetMachineOrigin(Render* view)
{
    return WithoutViewLock(view, MachineOrigin(), [&] { return ToHostOrigin(view->Readings().machineOrigin); });
}

int OSV_SetAxisTransformation(Render* view, const AxisTransformation* transformation)
{
    if (!transformation)
        return -1;
    const glm::mat3 rotation = glm::transpose(glm::make_mat3(transformation->m));
    return WithView(view, -1, [&] { view->SetAxisTransformation(rotation); });
}

int OSV_SetDataFolder(Render* view, const char16_t* folder)
{
    return WithView(view, -1, [&] { SetDataFolder(ToPath(FromHostText(folder))); });
}
