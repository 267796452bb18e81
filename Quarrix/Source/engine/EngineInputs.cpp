/*
 * Works out a stock's turning profile once, when the stock is built, and answers questions about
 * the inputs from it, the tools and the toolpath.
 */
#include "Quarrix/Source/engine/EngineInputs.h"

#include "Quarrix/Source/turning/MeshProfile.h"

namespace Qrx
{
namespace
{
bool IsAlongZ(const CylinderStock& cylinder)
{
    // The sideways lean must stay below 1/100000 of the height: under 0.001 for a bar 100 high. A
    // bar with no extent along z fails, since no length is less than 0.
    constexpr float kLargestSlope = 1e-5f;
    const glm::vec3 axis = cylinder.end - cylinder.start;
    return glm::length(glm::vec2(axis)) < kLargestSlope * std::abs(axis.z);
}
} // namespace

EngineStock::EngineStock(InitialStock initial) : shape(std::move(initial))
{
    if (const auto* bar = std::get_if<CylinderStock>(&shape); bar && IsAlongZ(*bar))
        exactProfile = MakeCylinderProfile(bar->start, bar->end, bar->radius, bar->innerRadius);
    else if (const auto* mesh = std::get_if<PlacedMesh>(&shape))
        exactProfile = GetMeshTurningProfile(mesh->View(), mesh->transform);
}

bool EngineInputs::IsTurning() const
{
    return stock->exactProfile && !tools->AnyNonTurningLink() && !tools->ProfileTools().empty();
}

bool EngineInputs::AwaitsToolpath() const
{
    return elements->empty() && position > ToolpathPosition{0, 0.0f};
}

bool EngineInputs::HasSameCut(const EngineInputs& other) const
{
    // Pointers are compared, so equal contents that were set anew count as another cut.
    return tools == other.tools && elements == other.elements && position == other.position;
}

EngineInputs EngineInputs::WithoutField() const
{
    EngineInputs copy = *this;
    copy.field.reset();
    return copy;
}
} // namespace Qrx
