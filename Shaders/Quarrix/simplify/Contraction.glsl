// When two or three mutually adjacent vertices, the core, may be merged into one. An edge's core repeats a vertex.

#include "Corners.glsl"

layout(std430, binding = 1) readonly buffer VerticesBuffer { vec4 vertices[]; };

// Cores with more neighbours are left alone, which also keeps the valence of the vertices down.
const uint kLongestRim = 24u;

uint CoreSize(uvec3 core)
{
    return core.y == core.z ? 2u : 3u;
}

// Whether the corner's triangle outlives the merge: only the corner itself is in the core.
bool Survives(uint corner, uvec3 core)
{
    return !any(equal(core, uvec3(NextVertex(corner)))) && !any(equal(core, uvec3(PreviousVertex(corner))));
}

// The link condition: the surviving triangles' outer edges make a rim that meets no vertex twice. Otherwise the merge
// would pinch the surface, or flatten a tetrahedron.
bool KeepsManifold(uvec3 core)
{
    uint rim[kLongestRim];
    uint count = 0u;
    uint openEnds = 0u;
    for (uint k = 0u; k < CoreSize(core); ++k)
    {
        for (uint corner = firstCorner[core[k]]; corner != kNone; corner = nextCorner[corner])
        {
            if (!Survives(corner, core))
                continue;
            uint start = NextVertex(corner);
            for (uint i = 0u; i < count; ++i)
                if (rim[i] == start)
                    return false;
            if (count == kLongestRim)
                return false;
            rim[count++] = start;
            openEnds ^= start ^ PreviousVertex(corner);
        }
    }
    return count >= 3u && openEnds == 0u;
}

// Whether no triangle turns over when the core moves to `point`.
bool KeepsOrientation(uvec3 core, vec3 point)
{
    for (uint k = 0u; k < CoreSize(core); ++k)
    {
        vec3 before = vertices[core[k]].xyz;
        for (uint corner = firstCorner[core[k]]; corner != kNone; corner = nextCorner[corner])
        {
            vec3 a = vertices[NextVertex(corner)].xyz;
            vec3 b = vertices[PreviousVertex(corner)].xyz;
            if (Survives(corner, core) && dot(cross(a - before, b - before), cross(a - point, b - point)) < 0.0)
                return false;
        }
    }
    return true;
}
