#version 430

#include "Camera.glsl"

layout(location = 0) in vec3 position;

out vec3 worldPosition;

// How far a line is lifted towards the viewer, in half window heights: a pixel or two, at any zoom and depth range.
const float kLift = 0.004;

void main()
{
    worldPosition = ToWorld(position);
    vec4 clip = ToClip(position);

    mat4 rows = transpose(mat4(camMatrix));
    vec3 lift = TowardsViewer() * (kLift * abs(clip.w) / length(rows[1].xyz));

    // Only the depth takes the lift, so the line stays exactly on its edge and still wins against both faces.
    vec2 lifted = clip.zw + vec2(dot(rows[2].xyz, lift), dot(rows[3].xyz, lift));
    gl_Position = vec4(clip.xy, clip.w > 0.0 ? lifted.x / lifted.y * clip.w : clip.z, clip.w);
}
