// Placement in the scene, for vertex and geometry shaders. Set by Camera::ApplyCamMatrix and Mesh::Draw.

uniform dmat4 camMatrix; // projection * view
uniform mat4 model;

vec3 ToWorld(vec3 position)
{
    return (model * vec4(position, 1.0)).xyz;
}

// Right for the rotations, mirrors and uniform scales that model matrices are made of. Not normalised.
vec3 NormalToWorld(vec3 normal)
{
    return mat3(model) * normal;
}

// In double precision throughout, so that a close-up far from the origin does not jitter.
vec4 WorldToClip(vec3 world)
{
    return vec4(camMatrix * dvec4(world, 1.0));
}

vec4 ToClip(vec3 position)
{
    return vec4(camMatrix * (dmat4(model) * dvec4(position, 1.0)));
}

// The unit vector against the line of sight. The rows that give x and y are the camera's right and up, scaled.
vec3 TowardsViewer()
{
    mat4 rows = transpose(mat4(camMatrix));
    return cross(normalize(rows[0].xyz), normalize(rows[1].xyz));
}
