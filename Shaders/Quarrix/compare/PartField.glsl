// The part's triangles as the field sees them. The includer includes MeshTriangle.glsl first.

#include "NearestOnTriangle.glsl"
#include "PartFieldCells.glsl"

uniform mat4 WorldToField;

// The corners in field coordinates, as the columns of a matrix.
mat3 FieldTriangle(uint triangle)
{
    mat3 corners;
    for (uint k = 0u; k < 3u; ++k)
        corners[k] = (WorldToField * vec4(vertices[indices[3u * triangle + k]].position, 1.0)).xyz;
    return corners;
}

// Of two triangles at the same distance the one with the lower index wins, so that the field does not depend on the
// order in which triangles are offered.
bool IsNearer(float squaredDistance, uint triangle, float otherSquaredDistance, uint other)
{
    return squaredDistance < otherSquaredDistance || (squaredDistance == otherSquaredDistance && triangle < other);
}

// The lines of cells that seed a triangle: they run along the axis that it faces most, one through each cell of its
// bounding box across that axis, and one cell beyond it on every side.
struct SeedRays
{
    uint axis;
    uvec2 across; // The other two axes.
    uvec2 first;
    uvec2 count;
};

SeedRays SeedRaysOf(mat3 corners)
{
    vec3 facing = abs(cross(corners[1] - corners[0], corners[2] - corners[0]));
    SeedRays rays;
    rays.axis = facing.z >= max(facing.x, facing.y) ? 2u : facing.y >= facing.x ? 1u : 0u;
    rays.across = uvec2((rays.axis + 1u) % 3u, (rays.axis + 2u) % 3u);

    vec3 low = min(corners[0], min(corners[1], corners[2]));
    vec3 high = max(corners[0], max(corners[1], corners[2]));
    for (uint k = 0u; k < 2u; ++k)
    {
        uint axis = rays.across[k];
        float last = float(Resolution[axis] - 1u);
        uint from = uint(clamp(floor(low[axis]) - 1.0, 0.0, last));
        uint to = uint(clamp(ceil(high[axis]) + 1.0, 0.0, last));
        rays.first[k] = from;
        rays.count[k] = to - from + 1u;
    }
    return rays;
}
