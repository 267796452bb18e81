/*
 * Makes and refines closed outlines in which sweepIndices runs parallel to paths: entry k belongs
 * to the segment from point k to the next, and the last segment returns to point 0. Whatever adds,
 * drops or reorders points must do the same to the indices.
 */
#include "Quarrix/Source/turning/TurningProfile.h"

#include <algorithm>

namespace Qrx
{

TurningProfile::TurningProfile(Clipping::PathD path, const glm::vec3& axisPoint) : axis(axisPoint)
{
    if (Clipping::Area(path) < 0.0)
        std::ranges::reverse(path);
    // Must come before the move below, which takes the points out of path.
    sweepIndices.emplace_back(path.size(), QRX_API::StockModel::kUntouched);
    paths.push_back(std::move(path));
}

TurningProfile MakeCylinderProfile(const glm::vec3& start, const glm::vec3& end, float radius, float innerRadius)
{
    // Counter-clockwise if start.z < end.z; otherwise the constructor reverses it.
    return {{{start.z, innerRadius}, {end.z, innerRadius}, {end.z, radius}, {start.z, radius}},
            {start.x, start.y, 0.0f}};
}

TurningProfile SubdivideProfile(const TurningProfile& profile, double longest)
{
    // Written as a negation so that NaN also returns the profile unsplit.
    if (!(longest > 0.0))
        return profile;

    TurningProfile result = profile;
    for (std::size_t p = 0; p < profile.paths.size(); ++p)
    {
        const Clipping::PathD& path = profile.paths[p];
        result.paths[p].clear();
        result.sweepIndices[p].clear();
        for (std::size_t k = 0; k < path.size(); ++k)
        {
            const glm::dvec2 a = path[k];
            const glm::dvec2 b = path[(k + 1) % path.size()];
            const bool onAxis = a.y == 0.0 && b.y == 0.0;
            // A length of 10 with longest = 4 gives 3 parts; the minimum of 1 keeps the point of a
            // zero-length segment.
            const int parts = onAxis ? 1 : std::max(static_cast<int>(std::ceil(glm::distance(a, b) / longest)), 1);
            for (int j = 0; j < parts; ++j)
            {
                result.paths[p].push_back(a + (b - a) * (static_cast<double>(j) / parts));
                result.sweepIndices[p].push_back(profile.sweepIndices[p][k]);
            }
        }
    }
    return result;
}

} // namespace Qrx
