/// Following a new machine, its models or its origin through to everything that depends on them.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/render/steps/Pickups.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

void Render::LoadMachine(const std::string& source, DefinitionLayout layout, bool sourceIsFolder, MachineUnit unit)
{
    m_machine.Model().LoadDefinition(source, layout, sourceIsFolder, unit);
    AdoptMachine();

    if (m_camera)
        m_camera->defaultViewDirection = m_machine.Model().IsometricDirection();
    m_ui->SetHasMachine(false);
}

void Render::CreateDefaultMachine(MachineUnit unit)
{
    m_machine.Model().LoadDefaultDefinition(unit);
    AdoptMachine();
}

void Render::AdoptMachine()
{
    // A toolpath may arrive before the next frame, and its position offsets need the rotary axes.
    m_machine.TakeUpDefinition();
    m_machine.Model().SetToolMountTransforms(Tools().GetToolMountTransforms());
    m_machine.Model().SetCollideHiddenParts(m_collisions->Checker().GetSettings().collideHiddenParts);

    // A toolpath that came first was offset, and its tool vectors and the moves on show turned, along the rotary axes
    // of the machine before.
    if (GetToolpath())
    {
        m_toolpath.FollowRotaryAxes(m_machine.Rotary());
        m_pose.position.reset();
    }

    m_collisions->Checker().Reset();
    m_workspace->InvalidateToolpath();

    // A machine without a definition is the empty machine of a new view, which has no origin.
    const glm::vec3 suggested = m_machine.Model().GetKinematics().SuggestedOrigin();
    FollowMachineOrigin(m_origin.Adopt(m_machine.Model().HasDefinition(), suggested));
}

void Render::LoadMachineModels(std::span<const HostMachineModel> models)
{
    m_machine.Model().LoadModels(models);
    FinishLoadingModels(!models.empty());
}

void Render::LoadMachineModelsFromFolder(const std::string& path)
{
    const std::filesystem::path folder = ToPath(path).replace_extension() / "";
    m_machine.Model().LoadModelsFromFolder(PathToUtf8(folder));
    FinishLoadingModels(!path.empty() && m_machine.Model().HasParts());
}

void Render::FinishLoadingModels(bool hasModels)
{
    MountPendingSlotTools({m_machine.Model(), Tools(), *m_workspace});
    m_collisions->Checker().Reset();
    m_ui->SetHasMachine(hasModels);
    ShowGeometryVisibilityOnToggles();
    ReportTask(m_channels.Sink(), TaskKind::MachineModelsLoaded);
}

void Render::SetMachineOrigin(const glm::vec3& origin, bool inHostUnits)
{
    FollowMachineOrigin(m_origin.Set(inHostUnits ? m_units.ToMillimetres(origin) : origin));
}

void Render::FollowMachineOrigin(bool moved)
{
    m_machine.Model().SetUserOrigin(m_origin.Offset());
    // The cut works relative to the origin.
    if (moved)
        m_workspace->InvalidateToolpath();
    m_collisions->RestartLimitCheck(m_machine.Model());
    RequestRedraw();
}

glm::vec3 Render::GetMachineOrigin() const
{
    return m_units.ToHostUnits(m_origin.Shown(m_machine.Model().GetKinematics().SuggestedOrigin()));
}

glm::vec3 Render::GetDefaultMachineOrigin() const
{
    return m_units.ToHostUnits(m_machine.Model().GetKinematics().SuggestedOrigin());
}

} // namespace Ostrel
