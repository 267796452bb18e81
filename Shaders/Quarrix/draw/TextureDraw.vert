#version 430
// A quad over the whole viewport, with texture coordinates from 0 to 1.

layout(location = 0) in vec2 position;
layout(location = 1) in vec2 textureCoordinate;

out vec2 uv;

void main()
{
    gl_Position = vec4(position, 0.0, 1.0);
    uv = textureCoordinate;
}
