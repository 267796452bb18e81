#pragma once

#include "Quarrix/Source/compute/ComputeKernel.h"

namespace Qrx
{
/// For each point of a buffer, the surface that bounds the material there, as far as it is known yet.
/// The encodings are in Projection.glsl.
struct PointProjections
{
    /// The contents are undefined until the points are projected onto the initial material.
    PointProjections(const SSBO& pointBuffer, uint32_t pointCount)
        : points(pointBuffer), count(pointCount), distances(BytesOf(count)), projections(BytesOf<glm::uvec4>(count))
    {
    }

    const SSBO& points;
    uint32_t count;
    SSBO distances;
    SSBO projections;
};
} // namespace Qrx
