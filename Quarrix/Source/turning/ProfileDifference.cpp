/*
 * Cuts the contours swept by tools out of a turning profile and records which element made each
 * segment of the result. Sweeps that cannot touch the profile are dropped, the rest are subtracted
 * in batches, and slivers and tiny steps are removed. Each new segment then gets its source from
 * the cache or, failing that, from the old profile and the sweeps by distance. Segments are merged
 * only after that, because merging has to know their sources. The cache is replaced on each call,
 * so a caller passes the same one along from step to step.
 */
#include "Quarrix/Source/turning/ProfileDifference.h"

#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/math/ParallelFor.h"

#include <algorithm>
#include <cfloat>

namespace Qrx
{
namespace
{

using Clipping::PathD;
using Clipping::PathsD;

/// Many overlapping contours in one operation cross each other far more often than they cross the profile.
constexpr std::size_t kSweepsPerBatch = 16;

/// Toolpaths and tools come in single precision, so features smaller than this are rounding, not shape.
constexpr double kNoise = 2e-5;

// About 2.6 degrees between the directions of two segments.
constexpr double kCollinearCosine = 0.999;

// The bounds of a set of points. Without points its minimum is above its maximum, so it touches
// nothing.
struct Box
{
    void Extend(const PathD& path)
    {
        for (const glm::dvec2& point : path)
        {
            min = glm::min(min, point);
            max = glm::max(max, point);
        }
    }

    bool Touches(const Box& other) const
    {
        // The margin lets boxes count as touching when only rounding separates them.
        return glm::all(glm::lessThanEqual(min, other.max + kNoise)) &&
               glm::all(glm::lessThanEqual(other.min, max + kNoise));
    }

    glm::dvec2 min{DBL_MAX};
    glm::dvec2 max{-DBL_MAX};
};

Box BoxOf(const PathD& path)
{
    Box box;
    box.Extend(path);
    return box;
}

/// Drops the sweeps that cannot reach the profile. The others stay whole: moving a corner would tilt its edges.
void ClipSweepsToBounds(std::vector<SweepContour>& sweeps, const PathsD& profile)
{
    Box bounds;
    for (const PathD& path : profile)
        bounds.Extend(path);
    std::erase_if(sweeps, [&](const SweepContour& sweep) { return !BoxOf(sweep.path).Touches(bounds); });
}

/// The path without the steps that rounding leaves where two sweeps meet; empty when it is only a sliver.
PathD WithoutNoise(const PathD& path)
{
    PathD kept;
    double perimeter = 0.0;
    for (std::size_t k = 0; k < path.size(); ++k)
    {
        const glm::dvec2& next = path[(k + 1) % path.size()];
        perimeter += glm::distance(path[k], next);
        // Points on or below the axis, or within the noise above it, are put exactly on it.
        const glm::dvec2 point(path[k].x, path[k].y > kNoise ? path[k].y : 0.0);
        if (kept.empty() || glm::distance(kept.back(), point) > kNoise)
            kept.push_back(point);
    }
    // The path is closed without repeating its first point, so the last must not coincide with it.
    if (kept.size() > 1 && glm::distance(kept.back(), kept.front()) <= kNoise)
        kept.pop_back();
    // For a thin strip, half the perimeter is about its length, so this asks for a mean width
    // above `kNoise`. A strip 10 long and 1e-5 wide has an area of 1e-4 against a limit of 2e-4
    // and is dropped. The absolute value keeps holes, whose area is negative.
    return std::abs(Clipping::Area(kept)) > 0.5 * perimeter * kNoise ? kept : PathD{};
}

PathsD SubtractSweeps(PathsD profile, std::span<const SweepContour> sweeps)
{
    const ScopedGpuTimer timer("Clipper2 Difference");
    for (std::size_t first = 0; first < sweeps.size(); first += kSweepsPerBatch)
    {
        PathsD batch;
        // The last batch may be short: 40 sweeps go in batches of 16, 16 and 8.
        for (const SweepContour& sweep : sweeps.subspan(first, std::min(kSweepsPerBatch, sweeps.size() - first)))
            batch.push_back(sweep.path);
        profile = Clipping::Difference(profile, batch, kProfilePrecision);
    }

    // Runs even when there are no sweeps, so the result is cleaned in either case.
    std::ranges::transform(profile, profile.begin(), WithoutNoise);
    std::erase(profile, PathD{});
    return profile;
}

glm::dvec2 Midpoint(const PathD& path, std::size_t segment)
{
    // The segment after the last point leads back to the first. A midpoint identifies its segment,
    // where a corner would belong to two.
    return 0.5 * (path[segment] + path[(segment + 1) % path.size()]);
}

double SegmentDistance(const glm::dvec2& point, const PathD& path, std::size_t segment)
{
    const glm::dvec2 edge = path[(segment + 1) % path.size()] - path[segment];
    const glm::dvec2 offset = point - path[segment];
    // Clamping keeps the nearest point between the ends; a segment without length counts as its
    // start, which avoids dividing by zero.
    const double t =
        edge == glm::dvec2(0.0) ? 0.0 : std::clamp(glm::dot(offset, edge) / glm::dot(edge, edge), 0.0, 1.0);
    return glm::distance(offset, t * edge);
}

/// The sweep index of the old segment, or the element of the sweep, that passes through `point`, or nearest to it.
uint32_t FindSource(const glm::dvec2& point, const TurningProfile& old, std::span<const SweepContour> sweeps,
                    std::span<const Box> sweepBoxes)
{
    double nearest = DBL_MAX;
    uint32_t source = QRX_API::StockModel::kUntouched;
    const auto consider = [&](const PathD& path, auto sourceOfSegment)
    {
        // The search ends at the first segment within the noise. As the old profile is considered
        // first, a surface that a sweep merely grazes keeps its earlier source.
        for (std::size_t k = 0; k < path.size() && nearest > kNoise; ++k)
        {
            if (const double distance = SegmentDistance(point, path, k); distance < nearest)
            {
                nearest = distance;
                source = sourceOfSegment(k);
            }
        }
    };

    for (std::size_t p = 0; p < old.paths.size(); ++p)
        consider(old.paths[p], [&](std::size_t k) { return old.sweepIndices[p][k]; });
    for (std::size_t s = 0; s < sweeps.size() && nearest > kNoise; ++s)
        if (sweepBoxes[s].Touches({point, point}))
            consider(sweeps[s].path, [&](std::size_t) { return sweeps[s].element; });
    return source;
}

/// Fills the sweep indices of `profile`, and returns them as the next cache.
SegmentCache MapProfilesegmentsToSweepIndices(TurningProfile& profile, const TurningProfile& old,
                                              std::span<const SweepContour> sweeps, const SegmentCache& oldCache)
{
    const ScopedGpuTimer timer("MapProfilesegmentsToSweepIndices");
    std::vector<Box> sweepBoxes;
    for (const SweepContour& sweep : sweeps)
        sweepBoxes.push_back(BoxOf(sweep.path));

    SegmentCache cache;
    profile.sweepIndices.clear();
    for (const PathD& path : profile.paths)
    {
        const auto key = [&](std::size_t k) { return Clipping::PointKey(Midpoint(path, k), kProfilePrecision); };
        std::vector<uint32_t>& indices = profile.sweepIndices.emplace_back(path.size());
        // Each call writes only its own element and only reads the old cache, so no locking is
        // needed. The new cache is filled afterwards, on one thread.
        ParallelFor(path.size(),
                    [&](std::size_t k)
                    {
                        const auto known = oldCache.find(key(k));
                        indices[k] = known != oldCache.end() ? known->second
                                                             : FindSource(Midpoint(path, k), old, sweeps, sweepBoxes);
                    });
        // Where two segments round to the same key, the first keeps its entry.
        for (std::size_t k = 0; k < path.size(); ++k)
            cache.emplace(key(k), indices[k]);
    }
    return cache;
}

/// Joins consecutive segments of one source that lie on one line.
void MergeCollinearSegments(PathD& path, std::vector<uint32_t>& indices)
{
    // `last` is the last point kept, and `indices[i]` is the source of the segment that starts at
    // point i. The first point and the last are kept, so nothing merges across the start of the
    // path. There must be at least two points.
    std::size_t last = 1;
    for (std::size_t k = 2; k < path.size(); ++k)
    {
        const double cosine =
            glm::dot(glm::normalize(path[last] - path[last - 1]), glm::normalize(path[k] - path[last]));
        // Without a step, `path[k]` overwrites the shared corner. Points (0, 5), (4, 5), (10, 5),
        // (10, 0) with sources 7, 7, 3, 9 become (0, 5), (10, 5), (10, 0) with 7, 3, 9. The
        // negated comparison keeps the corner when a segment without length makes the cosine NaN.
        if (indices[last - 1] != indices[last] || !(std::abs(cosine) >= kCollinearCosine))
            ++last;
        path[last] = path[k];
        indices[last] = indices[k];
    }
    path.resize(last + 1);
    indices.resize(last + 1);
}

} // namespace

TurningProfile ComputeProfile(const TurningProfile& profile, std::vector<SweepContour> sweeps, SegmentCache& cache)
{
    const ScopedGpuTimer timer("Compute Profile");
    ClipSweepsToBounds(sweeps, profile.paths);

    // The copy carries over the other fields of the profile; paths and sources are replaced below.
    TurningProfile result = profile;
    result.paths = SubtractSweeps(profile.paths, sweeps);
    // The old cache is read to the end before it is overwritten, and entries of segments that are
    // gone do not pile up.
    cache = MapProfilesegmentsToSweepIndices(result, profile, sweeps, cache);
    for (std::size_t p = 0; p < result.paths.size(); ++p)
        MergeCollinearSegments(result.paths[p], result.sweepIndices[p]);
    return result;
}

} // namespace Qrx
