// Where the vertex shaders of the stock's depth, peel and pixel-position passes place a point. They must agree to the
// bit, so that a pass finds again the depths that another one wrote: hence one function, and invariance.

uniform mat4 ModelTransform;
uniform dmat4 CameraTransform;
uniform vec2 Offset; // Shifts the image, in normalised device coordinates.

invariant gl_Position;

vec4 SurfaceToClip(vec3 position)
{
    vec4 clip = vec4(CameraTransform * dvec4(ModelTransform * vec4(position, 1.0)));
    clip.xy += Offset * clip.w;
    return clip;
}
