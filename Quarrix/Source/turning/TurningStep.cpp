/*
 * Keeps one profile cut to the last position asked for and advances it on demand. Both the mesh
 * and the lookup get their profile from GetCurrentProfile, so they share its progress, and a
 * request for either moves the state. The mesh path then splits the profile if asked, revolves it
 * and colours the triangles; the lookup path sorts its segments into equal partitions along the
 * axis.
 */
#include "Quarrix/Source/turning/TurningStep.h"

#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/math/AABB.h"
#include "Quarrix/Source/math/PackedNormal.h"
#include "Quarrix/Source/turning/RevolveProfile.h"

#include <algorithm>

namespace Qrx
{
namespace
{

using QRX_API::StockModel::Arrays;

/// A turned triangle has no face normal, since its vertices' normals are exact.
constexpr uint32_t kNoFaceNormal = 0x80000000;
constexpr uint32_t kTurnedAlpha = 127u << 24;

/// Axial in x, radial in y.
AABB BoundsOf(const TurningProfile& profile)
{
    AABB bounds;
    for (const Clipping::PathD& path : profile.paths)
        for (const glm::dvec2& point : path)
            bounds.Extend(glm::vec3(point, 0.0f));
    return bounds;
}

void BuildTurnedInstanceData(Arrays& model, const TurningState::ElementColor& color)
{
    // Three vertices in a row are one triangle and carry the same element, so the first corner
    // speaks for all, and each triangle gets one entry.
    for (std::size_t corner = 0; corner < model.vertexData.size(); corner += 3)
        model.instanceData.push_back(
            {kNoFaceNormal, PackColour(color(model.vertexData[corner].element)) | kTurnedAlpha});
}

// Appends the segments whose axial extent, widened by the margin, meets [low, high]. One that
// spans several partitions is listed in each, so a reader needs to look at only one partition.
void ListSegments(TurnedMaterialLookup& lookup, const TurningProfile& profile, float low, float high)
{
    for (std::size_t p = 0; p < profile.paths.size(); ++p)
    {
        const Clipping::PathD& path = profile.paths[p];
        for (std::size_t k = 0; k < path.size(); ++k)
        {
            const glm::vec4 segment(path[k], path[(k + 1) % path.size()]);
            if (low > std::max(segment.x, segment.z) + lookup.kMargin ||
                std::min(segment.x, segment.z) - lookup.kMargin > high)
                continue;
            lookup.segments.push_back(segment);
            lookup.sweepIndices.push_back(profile.sweepIndices[p][k]);
        }
    }
}

} // namespace

// m_profile copies the member m_initial, as the parameter has been moved from by then; this relies
// on m_initial being declared first.
TurningState::TurningState(TurningProfile initial, bool exactMesh)
    : m_initial(std::move(initial)), m_exactMesh(exactMesh), m_profile(m_initial)
{
}

const TurningProfile& TurningState::GetCurrentProfile(const TurningJob& job)
{
    // Pairs compare by element first, then by fraction, so (5, 0.2) after (5, 0.7) is a step back.
    // The new state also starts with an empty segment cache.
    if (std::pair(job.element, job.fraction) < std::pair(m_element, m_fraction))
        *this = TurningState(std::move(m_initial), m_exactMesh);

    // An element cut only in part is swept again from its start: after (7, 0.4) the next call
    // begins at 7, after (7, 1.0) at 8.
    const uint32_t firstElement = m_element + (m_fraction == 1.0f ? 1 : 0);
    m_profile = ComputeProfile(m_profile, GetToolsweepCountours(job, m_profile.axis.x, firstElement), m_segments);
    m_element = job.element;
    m_fraction = job.fraction;
    return m_profile;
}

Arrays TurningState::ComputeTurnedStockModel(const TurningJob& job, const ElementColor& color, const CellSize& cellSize)
{
    // A copy, so that the points added by splitting stay out of the profile that the next cut
    // starts from.
    TurningProfile profile = GetCurrentProfile(job);
    if (const AABB bounds = BoundsOf(profile); cellSize && bounds.IsValid())
        profile = SubdivideProfile(profile, cellSize({2.0 * bounds.max.y, 2.0 * bounds.max.y, bounds.Size().x}));

    Arrays model;
    for (std::size_t p = 0; p < profile.paths.size(); ++p)
        RevolveAndTriangulateMeshFromContour(profile.paths[p], profile.sweepIndices[p], profile.axis, model);
    // Needs the vertices of all paths, since it walks the whole of vertexData.
    BuildTurnedInstanceData(model, color);
    return model;
}

TurnedMaterialLookup TurningState::GetTurnedmaterialProfile(const TurningJob& job)
{
    const ScopedGpuTimer timer("GetTurnedmaterialProfile");
    const TurningProfile& profile = GetCurrentProfile(job);
    const AABB bounds = BoundsOf(profile);
    if (!bounds.IsValid())
        return {};

    const ScopedGpuTimer binningTimer("Make 1D lookup");
    TurnedMaterialLookup lookup{.profileApplies = m_exactMesh,
                                .minAxial = bounds.min.x - TurnedMaterialLookup::kMargin,
                                .maxAxial = bounds.max.x + TurnedMaterialLookup::kMargin,
                                .axis = profile.axis};
    const float width = (lookup.maxAxial - lookup.minAxial) / lookup.kPartitions;
    for (int partition = 0; partition < lookup.kPartitions; ++partition)
    {
        const float low = static_cast<float>(partition) * width + lookup.minAxial;
        ListSegments(lookup, profile, low, low + width);
        // The index of the last segment, inclusive: partitions that list 2, 0 and 3 segments end
        // at 1, 1 and 4. An empty first partition ends at -1.
        lookup.partitionEnds[partition] = static_cast<int32_t>(lookup.segments.size()) - 1;
    }
    return lookup;
}

} // namespace Qrx
