// The line of sight through a probe, for the kernels that look at probes from the camera.

uniform uint vertexCount;
uniform uint isPerspective;
uniform dvec3 cameraPosition;
uniform vec3 cameraLookDir;
uniform mat4 modelMatrix;

// From the viewer into the scene, in world coordinates.
vec3 ViewDirectionAt(vec3 world)
{
    return isPerspective != 0u ? normalize(vec3(dvec3(world) - cameraPosition)) : normalize(cameraLookDir);
}
