// The C++ twin is Quarrix/Source/math/PackedNormal.h.

const uint kPackedNormalMask = 0x3FFFFFFFu;

uint PackNormal(vec3 normal)
{
    uvec3 field = uvec3(clamp((normal + 1.0) * 511.5, 0.0, 1023.0));
    return field.x | field.y << 10 | field.z << 20;
}

// Not normalised. Ignores bits 30 and 31.
vec3 UnpackNormal(uint word)
{
    return vec3(uvec3(word, word >> 10, word >> 20) & 1023u) * (2.0 / 1023.0) - 1.0;
}

vec3 UnpackColour(uint word)
{
    return unpackUnorm4x8(word).rgb;
}
