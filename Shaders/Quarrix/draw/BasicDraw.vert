#version 430
// Plain geometry in model coordinates.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;

uniform mat4 ModelTransform;
uniform dmat4 CameraTransform;
uniform vec2 Offset; // Shifts the image, in normalised device coordinates.

out vec3 vertexColor;

void main()
{
    gl_Position = vec4(CameraTransform * dvec4(ModelTransform * vec4(position, 1.0)));
    gl_Position.xy += Offset * gl_Position.w;
    vertexColor = color;
}
