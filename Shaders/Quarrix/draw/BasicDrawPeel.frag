#version 430
// Keeps the fragments that lie more than MaxError behind the previous layer. The first layer has none before it.

in vec2 steppedClipDepth;

layout(std430, binding = 0) readonly buffer PreviousLayerBuffer { float previousLayer[]; };

uniform uint Width;
uniform bool HasPreviousLayer;

void main()
{
    if (!HasPreviousLayer)
        return;
    uint pixel = uint(gl_FragCoord.y) * Width + uint(gl_FragCoord.x);
    float steppedDepth = 0.5 * steppedClipDepth.x / steppedClipDepth.y + 0.5;
    if (steppedDepth <= previousLayer[pixel])
        discard;
}
