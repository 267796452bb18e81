#version 430

// Twin of UI::TextureSelector.
const int kFont = 2;
const int kToolbarIcon = 3;
const int kNavigationIcon = 4;

layout(binding = 0) uniform sampler2D fontTexture;  // coverage
layout(binding = 1) uniform sampler2D iconTexture1; // premultiplied
layout(binding = 2) uniform sampler2D iconTexture2;

in vec4 tint;
in vec2 textureCoordinate;
in vec2 fromCenter;
flat in vec2 halfSize;
flat in float cornerRadius;
flat in int selector;

out vec4 fragmentColor; // premultiplied

// Icons are drawn at other sizes than their cells. A shrunk one averages four taps over the pixel. An enlarged one
// narrows the blend between texels, halfway to one pixel: sharper than linear filtering, without showing blocks.
vec4 SampleIcon(sampler2D sheet, vec2 pixelStep)
{
    vec2 sheetSize = vec2(textureSize(sheet, 0));
    float texelsPerPixel = pixelStep.x * sheetSize.x;
    if (texelsPerPixel > 1.01)
    {
        vec2 reach = 0.25 * pixelStep * min(texelsPerPixel - 1.0, 1.0);
        return 0.25 * (textureLod(sheet, textureCoordinate + reach, 0.0) +
                       textureLod(sheet, textureCoordinate - reach, 0.0) +
                       textureLod(sheet, textureCoordinate + vec2(reach.x, -reach.y), 0.0) +
                       textureLod(sheet, textureCoordinate - vec2(reach.x, -reach.y), 0.0));
    }

    vec2 texel = textureCoordinate * sheetSize;
    vec2 seam = round(texel);
    vec2 blend = clamp((texel - seam) / (0.5 + 0.5 * texelsPerPixel), -0.5, 0.5);
    return textureLod(sheet, (seam + blend) / sheetSize, 0.0);
}

float RoundedBoxCoverage(float pixelSize)
{
    vec2 beyondCore = max(abs(fromCenter) - (halfSize - cornerRadius), 0.0);
    if (cornerRadius <= 0.0 || min(beyondCore.x, beyondCore.y) <= 0.0)
        return 1.0;
    return clamp(0.5 - (length(beyondCore) - cornerRadius) / pixelSize, 0.0, 1.0);
}

void main()
{
    vec2 pixelStep = fwidth(textureCoordinate);
    float pixelSize = fwidth(fromCenter.y);

    fragmentColor = vec4(tint.rgb * tint.a, tint.a);
    if (selector == kFont)
        fragmentColor *= textureLod(fontTexture, textureCoordinate, 0.0).r;
    else if (selector == kToolbarIcon)
        fragmentColor *= SampleIcon(iconTexture1, pixelStep);
    else if (selector == kNavigationIcon)
        fragmentColor *= SampleIcon(iconTexture2, pixelStep);
    else
        fragmentColor *= RoundedBoxCoverage(pixelSize);
}
