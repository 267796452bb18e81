#version 430
// Offers each triangle to the two cells of each of its seed rays that lie on either side of its plane, kept within
// the triangle's reach along the ray. A first run finds the least distance in every cell; in the choosing run the
// least triangle at that distance takes the cell.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MeshTriangle.glsl"
#include "PartField.glsl"

layout(std430, binding = 0) buffer CellsBuffer { uint cells[]; };
layout(std430, binding = 1) readonly buffer RayPrefixBuffer { uint rayPrefix[]; }; // Inclusive, per triangle.
layout(std430, binding = 5) buffer LeastBuffer { uint leastSquaredDistances[]; };  // Float bits.

uniform uint nTriangles;
uniform uint nRays;
uniform bool choosing;

// The first triangle whose rays reach beyond the given one.
uint TriangleOfRay(uint ray)
{
    uint low = 0u;
    uint high = nTriangles - 1u;
    while (low < high)
    {
        uint middle = (low + high) / 2u;
        if (rayPrefix[middle] > ray)
            high = middle;
        else
            low = middle + 1u;
    }
    return low;
}

void main()
{
    uint ray = InvocationIndex();
    if (ray >= nRays)
        return;
    uint triangle = TriangleOfRay(ray);
    uint local = ray - (triangle == 0u ? 0u : rayPrefix[triangle - 1u]);
    mat3 corners = FieldTriangle(triangle);
    SeedRays seeds = SeedRaysOf(corners);
    uint axis = seeds.axis;

    uvec3 cell;
    cell[seeds.across.x] = seeds.first.x + local % seeds.count.x;
    cell[seeds.across.y] = seeds.first.y + local / seeds.count.x;
    cell[axis] = 0u;

    float low = min(corners[0][axis], min(corners[1][axis], corners[2][axis]));
    float high = max(corners[0][axis], max(corners[1][axis], corners[2][axis]));
    vec3 normal = cross(corners[1] - corners[0], corners[2] - corners[0]);
    float crossing = normal[axis] != 0.0 ? dot(corners[0] - vec3(cell), normal) / normal[axis] : low;
    crossing = clamp(crossing, low, high);
    uint below = uint(clamp(floor(crossing), 0.0, float(Resolution[axis] - 2u)));

    for (uint k = below; k <= below + 1u; ++k)
    {
        cell[axis] = k;
        uint index = CellIndex(cell);
        uint squaredDistance = floatBitsToUint(SquaredDistanceToTriangle(vec3(cell), corners));
        if (!choosing)
            atomicMin(leastSquaredDistances[index], squaredDistance);
        else if (squaredDistance == leastSquaredDistances[index])
            atomicMin(cells[index], triangle);
    }
}
