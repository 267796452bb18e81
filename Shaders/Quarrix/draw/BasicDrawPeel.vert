#version 430
// The stock surface for one layer of peeling: each fragment also learns the depth it would have if it stood MaxError
// nearer the viewer, to tell whether it lies clearly behind the previous layer.

layout(location = 0) in vec4 vertex; // Position, and the deviation from the part.

#include "SurfaceClip.glsl"

uniform vec3 CameraPosition;
uniform vec3 LookDirection;
uniform bool IsPerspective;
uniform float MaxError; // In world units.

out vec2 steppedClipDepth; // z and w; clip coordinates interpolate linearly, so the fragment divides.

void main()
{
    gl_Position = SurfaceToClip(vertex.xyz);
    vec3 world = (ModelTransform * vec4(vertex.xyz, 1.0)).xyz;
    vec3 towardsViewer = IsPerspective ? normalize(CameraPosition - world) : -normalize(LookDirection);
    vec4 stepped = vec4(CameraTransform * dvec4(world + MaxError * towardsViewer, 1.0));
    steppedClipDepth = stepped.zw;
}
