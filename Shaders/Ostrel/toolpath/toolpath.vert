#version 430
#include "Camera.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in float colourCode;

// Flat, so that a segment takes the code of its last vertex: that of the move it belongs to.
flat out float code;

// In halves of the window's height: a few pixels.
const float kLift = 0.008;

// The path often lies in the surface it has cut. This brings its depth, and only that, a little towards the eye.
float LiftedDepth(vec4 clip)
{
    mat4 rows = transpose(mat4(camMatrix));
    float lift = kLift * clip.w / length(rows[1].xyz);
    return clip.w * (clip.z - lift * length(rows[2].xyz)) / (clip.w - lift * length(rows[3].xyz));
}

void main()
{
    code = colourCode;
    gl_Position = ToClip(position);
    if (gl_Position.w > 0.0)
        gl_Position.z = LiftedDepth(gl_Position);
}
