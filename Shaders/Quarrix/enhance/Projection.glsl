// What the enhancement keeps for each point.
//
// The material is the initial stock less all sweeps, so a point's clearance from the air is the least of its depth in
// the stock and its signed distances from the sweeps: positive in material, negative in air. The surface that gives
// the least is the one that bounds the material there. The nearest surface would not do, as a later pass may have
// removed it. A distance word holds a clearance in fixed point, so that atomicMin can find the least.

#include "SurfaceRecord.glsl"

const int kNoSurface = 2140000000;
const float kWordsPerUnit = 1e6;
const uint kUnclaimed = 0xFFFFFFFFu;

// Set in the element of a sweep that counts as a collision. Of surfaces that coincide, the one whose element is least
// as a signed number wins: untouched material, then the first ordinary cut, and a mere grazing collision last.
const uint kCollisionBit = 0x40000000u;

// The surface point is the point moved by `clearance` along `normal`.
struct Projection
{
    int clearance;
    uint normal; // Out of the material; see EncodeDirection.
    uint element;
    uint claim; // While sweeps are applied: the element that is about to take the point.
};

const Projection kNoProjection = Projection(kNoSurface, 0u, kUntouched, kUnclaimed);

int EncodeClearance(float clearance)
{
    return isnan(clearance) ? kNoSurface : int(round(clamp(clearance * kWordsPerUnit, -kNoSurface, kNoSurface)));
}

float DecodeClearance(int word)
{
    return float(word) / kWordsPerUnit;
}

vec2 SignsOf(vec2 v)
{
    return vec2(v.x < 0.0 ? -1.0 : 1.0, v.y < 0.0 ? -1.0 : 1.0);
}

// An octahedral map with 16 bits a coordinate; the six axes are exact.
uint EncodeDirection(vec3 direction)
{
    vec3 v = direction / max(dot(abs(direction), vec3(1.0)), 1e-30);
    return packSnorm2x16(v.z < 0.0 ? (1.0 - abs(v.yx)) * SignsOf(v.xy) : v.xy);
}

vec3 DecodeDirection(uint word)
{
    vec2 v = unpackSnorm2x16(word);
    float z = 1.0 - abs(v.x) - abs(v.y);
    return normalize(vec3(z < 0.0 ? (1.0 - abs(v.yx)) * SignsOf(v) : v, z));
}

Projection MakeProjection(float clearance, vec3 normal, uint element)
{
    return Projection(EncodeClearance(clearance), EncodeDirection(normal), element, kUnclaimed);
}

// Sorted points are padded with +infinity.
bool IsPadding(vec3 point)
{
    return isinf(point.x);
}
