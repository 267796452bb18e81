// The cross-section plane, in world coordinates. Set by SetCuttingPlaneUniforms.

uniform uint cuttingPlaneEnabled;
uniform vec3 cuttingPlaneDirection; // unit normal, towards the side that is taken away
uniform vec3 cuttingPlaneOrigin;

// Fragment shaders discard what this is true for.
bool IsCutAway(vec3 world)
{
    return cuttingPlaneEnabled != 0u && dot(world - cuttingPlaneOrigin, cuttingPlaneDirection) > 0.0;
}
