#pragma once

#include "Quarrix/Source/turning/TurningProfile.h"

#include <map>

namespace Qrx
{

/// An area that a toolpath element sweeps in the profile plane, counter-clockwise. An element may have several.
struct SweepContour
{
    uint32_t element = 0;
    Clipping::PathD path;
};

/// The sweep index of each segment of the last profile, by its midpoint: what survives a cut needs no search.
using SegmentCache = std::map<std::pair<int64_t, int64_t>, uint32_t>;

/// What is left of the profile after the sweeps, each segment with the element that cut it. Where the old outline and
/// a sweep coincide, the old one keeps the segment; among sweeps, the earlier does. Replaces the cache.
TurningProfile ComputeProfile(const TurningProfile& profile, std::vector<SweepContour> sweeps, SegmentCache& cache);

} // namespace Qrx
