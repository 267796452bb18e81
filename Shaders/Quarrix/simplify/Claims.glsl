// How the threshold pass keeps its merges apart: each claims its core and all neighbours with its priority, and goes
// ahead only where no higher claim has reached its core. So no triangle is changed by two.

#include "Contraction.glsl"

layout(std430, binding = 2) buffer MarksBuffer { uint marks[]; };

void ClaimIfSound(uvec3 core, vec3 point, uint priority)
{
    if (!KeepsManifold(core) || !KeepsOrientation(core, point))
        return;
    for (uint k = 0u; k < CoreSize(core); ++k)
        for (uint corner = firstCorner[core[k]]; corner != kNone; corner = nextCorner[corner])
            atomicMax(marks[NextVertex(corner)], priority);
}
