// The one lighting model of the scene, so that stock, tools, fixtures and machine look as if they share a room.
// Directions are in world coordinates, with y up, and point away from the surface; they need not be unit vectors.

const float kAmbientLight = 0.18;
const float kSkyLight = 0.32;  // from above: tells apart faces that the headlight strikes alike
const float kSideLight = 0.12; // from the viewer's left, for the same reason
const float kHeadLight = 0.52;
const float kShininess = 40.0;
const float kHighlight = 0.30;
const float kDefaultGloss = 0.5;

// Lights both sides of a surface. `toLight` is the "lightDir" uniform; `gloss` runs from 0 (matt) to 1.
vec3 Shade(vec3 colour, vec3 normal, vec3 toLight, vec3 toEye, float gloss)
{
    vec3 light = normalize(toLight);
    vec3 eye = normalize(toEye);
    vec3 n = normalize(dot(normal, eye) < 0.0 ? -normal : normal);
    vec3 left = vec3(-light.z, 0.0, light.x);

    float diffuse = kAmbientLight + kSkyLight * (0.5 + 0.5 * n.y) + kSideLight * dot(n, left) +
                    kHeadLight * max(dot(n, light), 0.0);
    float specular = kHighlight * gloss * pow(max(dot(n, normalize(light + eye)), 0.0), kShininess);
    return colour * diffuse + specular;
}

// For programs that know the light alone: it sits behind the viewer.
vec3 Shade(vec3 colour, vec3 normal, vec3 toLight)
{
    return Shade(colour, normal, toLight, toLight, kDefaultGloss);
}
