#pragma once

#include "Ostrel/Machine.h"

#include <glm/vec3.hpp>

namespace Ostrel
{

/// The unit in which the host gives lengths and reads them back, and the precision at which the view meshes tools and
/// geometries, which the host gives in a unit of its own choice: the part of a view that the unit's and the precision's
/// setters change. The view keeps every length in millimetres; this turns the host's lengths into those and back, by
/// the rules that the host's readings follow too (HostShared.h). Used under the view lock.
class HostUnits
{
public:
    /// Any unit but metric is inches.
    void Set(MachineUnit units);
    MachineUnit Units() const { return m_units; }

    /// Millimetres in one unit of the host.
    double MillimetresPerUnit() const { return m_millimetresPerUnit; }

    glm::vec3 ToMillimetres(const glm::vec3& length) const;
    glm::vec3 ToHostUnits(const glm::vec3& millimetres) const;

    void SetGeometryPrecision(double precision, bool inInches);

    /// In the unit that it was given in, as the host reads it back.
    double GeometryPrecision() const { return m_geometryPrecision; }
    double GeometryPrecisionInMillimetres() const;

private:
    MachineUnit m_units = MachineUnit::Metric;
    double m_millimetresPerUnit = 1.0;
    double m_geometryPrecision = 0.02;
    bool m_geometryPrecisionInInches = false;
};

} // namespace Ostrel
