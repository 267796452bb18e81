#pragma once

#include "Ostrel/Machine.h"
#include "Ostrel/kinematics/Kinematics.h"
#include "Ostrel/machine/CollisionPair.h"
#include "Ostrel/tools/RevolverMounts.h"
#include "Quarrix/Source/math/UnitScale.h"

#include <string>
#include <vector>

namespace Ostrel
{

/// The path of the model entry that stands for the tools in the revolver, and their name in a collision pair.
constexpr std::string_view kRevolverToolsName = "RevolverTools";

/// Millimetres for each length of `unit`.
constexpr float UnitFactor(MachineUnit unit)
{
    return unit == MachineUnit::Metric ? 1.0f : static_cast<float>(Qrx::kMillimetresPerInch);
}

/// Takes a mesh in `unit` to millimetres.
inline const glm::mat4& UnitScale(MachineUnit unit)
{
    return Qrx::GetUnitScaleMatrix(unit != MachineUnit::Metric);
}

/// A mesh file and its colour.
struct HolderModel
{
    std::string path;
    glm::vec3 colour{0.0f};
    MachineUnit unit = MachineUnit::Metric;
};

/// One visible part of a machine.
struct MachineModelEntry : HolderModel
{
    std::string id;
    MachineGroup group = MachineGroup::Base;
    MountingCode mounting = MountingCode::Fixed;
    AxisLetterCode axis = AxisLetterCode::None;
    glm::vec3 origin{0.0f}; ///< The point of the model that a placement moves, in the model's unit.
};

/// What a revolver holder's mesh is made from.
struct ToolHolder
{
    std::string id;
    std::vector<HolderModel> models;
};

/// The holders that carry tools in the revolver's slots.
struct RevolverHolders
{
    std::vector<ToolHolder> holders;
    RevolverMounts mounts; ///< The same holders, in the same order, as the tool table needs them.
};

/// The two names of an element of "CollisionPairs": axis letters, model paths or the words for the other solids.
struct CollisionPairNames
{
    std::string first;
    std::string second;
};

enum class MachineOrientation
{
    Vertical,
    Horizontal,
    Lathe,
    Unchanged ///< An unknown word: as the machine before.
};

/// All that a machine definition says. Lengths are millimetres unless stated.
struct MachineDescription
{
    // The source, as a session records it.
    DefinitionLayout layout = DefinitionLayout::Definition;
    MachineUnit hostUnit = MachineUnit::Metric;
    std::string definitionText;
    std::string userConfigurationText;
    std::string folder; ///< Empty when the text was given directly.

    MachineUnit unit = MachineUnit::Metric;
    MachineOrientation orientation = MachineOrientation::Vertical;
    std::string baseId;
    AxisChain head{MachineAxis{}};  ///< Never empty; it ends in the revolver, when there is one.
    AxisChain table{MachineAxis{}}; ///< Never empty.
    std::vector<MachineModelEntry> models;
    glm::vec3 modelOffset{0.0f}; ///< Shifts each model, but not along the travel of its own axes.
    glm::vec3 tableCentre = Kinematics::kDefaultOrigin;
    std::vector<CollisionPairNames> collisionPairNames; ///< Kept because the user configuration adds models.
    std::vector<CollisionPair> collisionPairs;
    RevolverHolders revolver;
};

} // namespace Ostrel
