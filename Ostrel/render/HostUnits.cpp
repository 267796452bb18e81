/*
 * Turns lengths between the host's unit and millimetres with one factor, set together with the
 * unit.
 */
#include "Ostrel/render/HostUnits.h"

#include "Ostrel/render/HostShared.h"
#include "Quarrix/Source/math/UnitScale.h"

#include <glm/vec3.hpp>

namespace Ostrel
{

void HostUnits::Set(MachineUnit units)
{
    m_units = KeptUnits(units);
    m_millimetresPerUnit = Ostrel::MillimetresPerUnit(units);
}

glm::vec3 HostUnits::ToMillimetres(const glm::vec3& length) const
{
    // Multiplied in double and narrowed to float only at the end.
    return glm::dvec3(length) * m_millimetresPerUnit;
}

glm::vec3 HostUnits::ToHostUnits(const glm::vec3& millimetres) const
{
    return PointInHostUnits(millimetres, m_millimetresPerUnit);
}

void HostUnits::SetGeometryPrecision(double precision, bool inInches)
{
    m_geometryPrecision = precision;
    m_geometryPrecisionInInches = inInches;
}

// The precision carries its own unit, so Set leaves it alone: 0.001 given in inches is 0.0254 mm.
double HostUnits::GeometryPrecisionInMillimetres() const
{
    return m_geometryPrecision * (m_geometryPrecisionInInches ? Qrx::kMillimetresPerInch : 1.0);
}

} // namespace Ostrel
