// The distance field of the target part holds, for each grid point, the number of its nearest triangle.
// C++ twin: PartField. The includer declares `uint nearestTriangles[]` and includes Model.glsl.

#include "NearestOnTriangle.glsl"

const uint kNoTriangle = 0x7FFFFFFFu;

/// Gives a point the triangle if that is nearer than the one it has; true if so.
bool OfferTriangle(uint index, vec3 point, uint triangle, float squaredDistance, mat4 transform)
{
    // A gain that is lost in rounding would only keep the wave front alive.
    const float kLeastGain = 0.99999;

    uint seen = nearestTriangles[index];
    uint expected;
    bool taken = false;
    do
    {
        expected = seen;
        if (seen != triangle &&
            (seen == kNoTriangle ||
             squaredDistance < kLeastGain * SquaredDistanceToTriangle(point, ModelTriangle(seen, transform))))
        {
            seen = atomicCompSwap(nearestTriangles[index], expected, triangle);
            taken = taken || seen == expected;
        }
    } while (seen != expected);
    return taken;
}
