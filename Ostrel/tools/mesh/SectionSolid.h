#pragma once

/// The solids of tool sections, as triangle lists in the tool frame, wound counter-clockwise seen from outside.
/// Display meshes and collision meshes are both made from these.

#include "Ostrel/tools/ToolSection.h"

namespace Ostrel
{

struct SolidVertex
{
    glm::vec3 position;
    glm::vec3 normal;
    bool onEllipticFace = false;
};

using Solid = std::vector<SolidVertex>;

/// Turns profile points about a section's axis, in equal steps.
class Lathe
{
public:
    /// `inset` pulls every point towards the axis, but not across it.
    Lathe(const ToolSection& section, int stepCount, float inset = 0.0f);

    int StepCount() const { return static_cast<int>(m_spokes.size()); }

    /// Steps count modulo a full turn, so a ring closes exactly; a point on the axis is the same at every step.
    glm::vec3 Point(glm::vec2 point, int step) const;
    glm::vec3 Direction(glm::vec2 direction, int step) const;

private:
    glm::vec3 At(float along, float beside, int step) const;

    glm::vec2 m_origin;
    glm::vec2 m_axis;
    float m_lateralOffset;
    float m_inset;
    std::vector<glm::vec3> m_spokes; ///< Unit vectors across the axis.
};

/// Smooth around the axis and along arcs, which are followed in steps of 6 degrees; profile corners stay sharp.
Solid BuildRevolvedSolid(const Profile& profile, const Lathe& lathe);

/// A flat-shaded prism; between equal bounds, just one face.
Solid BuildExtrudedSolid(const ToolSection& section);

/// A prism between a flat face and half an elliptic cylinder.
Solid BuildEllipticSolid(const ToolSection& section);

} // namespace Ostrel
