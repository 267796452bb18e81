#pragma once

#include "Quarrix/Source/enhance/StockModel.h"
#include "Quarrix/Source/math/PolygonClipping.h"

#include <glm/glm.hpp>

namespace Qrx
{

/// Decimal places to which profiles are clipped.
inline constexpr int kProfilePrecision = 8;

/// A stock that is a body of revolution about an axis parallel to z, as its section in the half-plane of points
/// (u, v): u along the axis, v >= 0 from it. Outer paths run counter-clockwise, those of cavities clockwise.
struct TurningProfile
{
    TurningProfile() = default;

    /// Uncut material within one path, which may run either way.
    TurningProfile(Clipping::PathD path, const glm::vec3& axisPoint);

    Clipping::PathsD paths;

    /// For each point of each path: the toolpath element that cut the segment starting there, or kUntouched.
    std::vector<std::vector<uint32_t>> sweepIndices;

    glm::vec3 axis{0.0f};     ///< A point of the axis, at z = 0.
    bool approximate = false; ///< The stock is no body of revolution, and this is only the rectangle around it.
};

/// The profile of a bar or tube between the centres of its end faces.
TurningProfile MakeCylinderProfile(const glm::vec3& start, const glm::vec3& end, float radius, float innerRadius);

/// Splits segments into equal parts of at most `longest`, but for those on the axis.
TurningProfile SubdivideProfile(const TurningProfile& profile, double longest);

} // namespace Qrx
