// From a definition to a description, and from its model entries to parts.

#include "Ostrel/machine/Machine.h"

#include "Ostrel/camera/AxesIndicator.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/host/Files.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/machine/ModelSource.h"
#include "Ostrel/machine/definition/ReadDefinition.h"
#include "Ostrel/machine/definition/ResolveCollisionPairs.h"
#include "Quarrix/Source/math/Fnv1a.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Ostrel
{
namespace
{

constexpr const char* kDefinitionFile = "Definition.json";
constexpr const char* kUserConfigurationFile = "config.json";
constexpr const char* kDefaultMachineFolder = "Blank";

// From machine coordinates to the scene, whose y is up; column by column.
const glm::mat3 kVerticalOrientation(1, 0, 0, 0, 0, -1, 0, 1, 0);
// Machine y stays up here, which is why Load passes y as the up direction for a horizontal
// machine.
const glm::mat3 kHorizontalOrientation(0, 0, -1, 0, 1, 0, 1, 0, 0);
// The third column sends machine z to scene x, so it lies level, and the first sends machine x to
// scene y, so it points up.
const glm::mat3 kLatheOrientation(0, 1, 0, 0, 0, 1, 1, 0, 0);

// `source` is either a folder or the definition text itself. In the second case the folder stays
// empty, and LoadModelsFromFolder then has no folder of its own to fall back on.
MachineDescription DescribeSource(const std::string& source, DefinitionLayout layout, bool isFolder, MachineUnit unit)
{
    MachineDescription description;
    description.layout = layout;
    description.hostUnit = unit;
    description.folder = isFolder ? source : "";
    description.definitionText = isFolder ? ReadTextFile(ToPath(source + kDefinitionFile)) : source;
    return description;
}

MachinePart MakePart(const MachineModelEntry& entry, const glm::vec3& offset)
{
    MachinePart part;
    part.kind = CollisionSideKind::MachineModel;
    part.id = Qrx::Fnv1a(entry.id);
    part.colour = entry.colour;
    part.unit = entry.unit;
    part.axis = entry.axis;
    // Movable equipment such as a tailstock starts out excluded and takes part in nothing until
    // the host sends a record with another visibility.
    part.visibility = entry.mounting == MountingCode::Fixed ? PartVisibility::Shown : PartVisibility::Excluded;
    part.Place(glm::translate(UnitScale(entry.unit), offset));
    return part;
}

/// Runs `load(i)` for i below `count`, in parallel. A load that throws is reported, and the others go on.
template <class Load>
void LoadInParallel(size_t count, const Load& load)
{
#pragma omp parallel for schedule(dynamic) if (count > 1)
    // Threads take the indices in no fixed order, so `load` may write only to what belongs to its
    // own i.
    for (size_t i = 0; i < count; ++i)
    {
        // An exception must not leave the body of an OpenMP loop, or the program ends; hence the
        // catch sits inside the loop and not around it.
        try
        {
            load(i);
        }
        catch (...)
        {
            AddCurrentException();
        }
    }
}

void LoadHolderMeshes(const ModelSource& source, RevolverHolders& revolver)
{
    LoadInParallel(revolver.holders.size(),
                   [&](size_t i)
                   {
                       // Mounts and holders share their order, so index i names the same holder in
                       // both. The list is emptied first, since loading again would otherwise
                       // append a second copy. If a model throws, the holder keeps the vertices of
                       // the models before it.
                       std::vector<DisplayVertex>& vertices = revolver.mounts.mounts[i].vertices;
                       vertices.clear();
                       for (const HolderModel& model : revolver.holders[i].models)
                       {
                           const std::vector<DisplayVertex> loaded = source.LoadHolder(model);
                           vertices.insert(vertices.end(), loaded.begin(), loaded.end());
                       }
                   });
}

} // namespace

// An empty machine stands upright in the scene. Its orientation, which a definition with an unknown word keeps, is
// the identity until a definition names one.
Machine::Machine() : m_modelMatrix(kVerticalOrientation) {}

void Machine::LoadDefinition(const std::string& source, DefinitionLayout layout, bool sourceIsFolder,
                             MachineUnit hostUnit)
{
    Load(DescribeSource(source, layout, sourceIsFolder, hostUnit), true);
}

void Machine::LoadDefaultDefinition(MachineUnit hostUnit)
{
    MachineDescription source = DescribeSource(kDefaultMachineFolder, DefinitionLayout::Definition, true, hostUnit);
    // Settled before the description is moved from. With an empty text the machine stays without a
    // definition, and no error is reported for it.
    const bool exists = !source.definitionText.empty();
    Load(std::move(source), exists);
}

// Replaces the whole description, so the old parts are retired first. The kinematics are built
// from whichever description results, the one read or the fallback, and the flags at the end make
// shaders, models and slot tools due again.
void Machine::Load(MachineDescription source, bool reportFailure)
{
    RetireParts();
    m_wasGiven = true;
    try
    {
        m_description = ReadDefinition(source);
        ApplyOrientation(m_description.orientation);
        m_hasDefinition = true;
    }
    catch (const std::exception& error)
    {
        if (reportFailure)
        {
            const std::string file = source.folder.empty() ? "" : " \"" + source.folder + kDefinitionFile + "\"";
            AddError("Could not read the machine definition" + file + ": " + error.what());
        }
        // The source was not moved into ReadDefinition, so it is still whole here. The machine
        // falls back to its default axes, while the text, folder and layout remain for a session
        // to record. The orientation stays as it was.
        m_description = std::move(source);
        m_hasDefinition = false;
    }

    // Remembers how many entries came from the definition itself. If it has 5 models and a user
    // configuration adds 2, ReadUserConfiguration cuts the 7 back to 5 before it applies the next
    // one, so additions do not pile up.
    m_definedModels = {m_description.models.size(), {}};
    for (const ToolHolder& holder : m_description.revolver.holders)
        m_definedModels.byHolder.push_back(holder.models.size());

    m_kinematics.Build(m_description.head, m_description.table, m_description.tableCentre);
    const bool horizontal = m_description.orientation == MachineOrientation::Horizontal;
    const glm::dvec3 up = horizontal ? glm::dvec3(0.0, 1.0, 0.0) : glm::dvec3(0.0, 0.0, 1.0);
    m_tailstock = {};
    // Needs the kinematics just built; swapping the two steps would take the direction from the
    // previous machine.
    m_tailstock.direction = m_kinematics.TailstockDirection(m_description.tableCentre, up);

    m_shadersReady = false;
    m_modelsLoaded = false;
    m_slotToolsPending = true;
}

void Machine::ApplyOrientation(MachineOrientation orientation)
{
    m_isometricDirection = glm::vec3(-1.0f);
    switch (orientation)
    {
    case MachineOrientation::Vertical: m_orientation = kVerticalOrientation; break;
    case MachineOrientation::Lathe: m_orientation = kLatheOrientation; break;
    case MachineOrientation::Horizontal:
        m_orientation = kHorizontalOrientation;
        // The view direction is (-1, -1, -1) for the other orientations and (1, -1, -1) for this
        // one.
        m_isometricDirection.x = 1.0f;
        break;
    case MachineOrientation::Unchanged:
        // Another word keeps the last orientation; the first definition that has none takes the identity.
        m_orientation = m_orientation.value_or(glm::mat4(1.0f));
        break;
    }
    // Without this the new orientation would be stored but not yet used for the scene.
    ResetAxisTransformation();
}

void Machine::ResetAxisTransformation()
{
    // Until a definition has set an orientation, the machine stands as the constructor placed it,
    // upright.
    SetAxisTransformation(m_orientation.value_or(glm::mat4(kVerticalOrientation)));
}

void Machine::ReadUserConfiguration(const std::string& source, bool fromFolder)
{
    // The parts are numbered like the entries, which are about to change.
    RetireParts();
    m_description.models.resize(m_definedModels.entries);
    for (size_t i = 0; i < m_description.revolver.holders.size(); ++i)
        m_description.revolver.holders[i].models.resize(m_definedModels.byHolder[i]);

    // The text is kept as well as applied, so the description holds all that it was made from.
    m_description.userConfigurationText = fromFolder ? ReadTextFile(ToPath(source + kUserConfigurationFile)) : source;
    ApplyUserConfiguration(m_description.userConfigurationText, m_description);
    // Pairs are resolved from the names again after the models are complete, so that a name can
    // match an added model. The result replaces the old list, whose pairs were found in the
    // previous set of models.
    m_description.collisionPairs = ResolveCollisionPairs(m_description.collisionPairNames, m_description.models);
}

void Machine::LoadModelsFromFolder(const std::string& folder)
{
    // An empty folder means the definition's own, and is a request to load if needed: it does
    // nothing once models are loaded. A named folder loads again each time.
    if (folder.empty() && (m_modelsLoaded || m_description.folder.empty()))
        return;

    const std::string& chosen = folder.empty() ? m_description.folder : folder;
    ReadUserConfiguration(chosen, true);
    BuildParts(FolderModels(chosen));
}

void Machine::LoadModels(std::span<const HostMachineModel> models)
{
    // The entries are used as they stand; no user configuration is read on this path.
    BuildParts(HostModels(models, m_description.folder));
}

// Turns the model entries into parts in two passes, first the parts and then their meshes. It can
// be called again for the same description.
void Machine::BuildParts(const ModelSource& source)
{
    // The machine's own kinematics may be posed, with a turned spindle.
    Kinematics atRest;
    atRest.Build(m_description.head, m_description.table, m_description.tableCentre);
    const auto origins = atRest.AxisOrigins(m_description.modelOffset);

    RetireParts();
    // Parts are made in the order of the entries, one for each, and much code uses one index for
    // both. The vector is also fully grown before the threads start, so no part moves in memory
    // while another is loading.
    for (const MachineModelEntry& entry : m_description.models)
        m_parts.push_back(MakePart(entry, m_description.modelOffset - origins[entry.axis]));

    LoadInParallel(m_parts.size(),
                   [&](size_t i)
                   {
                       MachinePart& part = m_parts[i];
                       // When this throws, the part remains in the list with no mesh and no name,
                       // which keeps the numbering intact.
                       auto [name, mesh] = source.LoadPart(m_description.models[i].path);
                       part.name = std::move(name);
                       part.sourceMesh = std::move(mesh);
                       // Must follow the mesh assignment, because the matrix is stored in the
                       // meshes and a part without one ignores it.
                       SetModelMatrix(part, m_modelMatrix * part.posedTransform);
                   });
    LoadHolderMeshes(source, m_description.revolver);
    RefreshCollisionPairs();
    m_recordsVersion.Bump();

    // All that was derived from the old parts is due again.
    m_modelsLoaded = true;
    m_slotToolsPending = true;
    m_revolvedMeshesPending = true;
    // New parts stand where the definition puts them. If the last offset were kept, an unchanged
    // stock would give the same target and the new tailstock would not be moved to it.
    ReleaseTailstock();
}

} // namespace Ostrel
