#version 430

// One rectangle of the interface an instance; the attributes are those of Qrx::InstanceVertexData.
layout(location = 0) in vec2 corner;
layout(location = 1) in vec2 position;
layout(location = 2) in vec2 size;
layout(location = 3) in vec4 color;
layout(location = 4) in vec4 secondColor;
layout(location = 5) in float roundness;
layout(location = 6) in float textureSelector;
layout(location = 7) in vec4 textureRect; // left, top, right, bottom

uniform float aspectRatio;

out vec4 tint;
out vec2 textureCoordinate;
out vec2 fromCenter; // this and the next two are in window heights, so that corners are round on the screen
flat out vec2 halfSize;
flat out float cornerRadius;
flat out int selector;

void main()
{
    gl_Position = vec4(2.0 * (position + corner * size) - 1.0, 0.0, 1.0);

    tint = mix(color, secondColor, corner.y);
    textureCoordinate = mix(textureRect.xw, textureRect.zy, corner);
    halfSize = 0.5 * abs(size) * vec2(aspectRatio, 1.0);
    fromCenter = (2.0 * corner - 1.0) * halfSize;
    cornerRadius = clamp(roundness, 0.0, 1.0) * min(halfSize.x, halfSize.y);
    selector = int(textureSelector + 0.5);
}
