// Which collapses exclude each other in the normal-flow pass. Neighbours do, since they share triangles. So do two
// vertices that would both make the same new edge; the second is then a neighbour of the first one's target.

#include "Corners.glsl"

layout(std430, binding = 1) readonly buffer VertexEdgesBuffer { uint vertexEdges[]; };
layout(std430, binding = 2) buffer ScoresBuffer { uint scores[]; };
layout(std430, binding = 3) buffer MarksBuffer { uint marks[]; };

uniform uint nVertices;

// Defined by the kernel: whether `rival` keeps `vertex` from collapsing.
bool Beats(uint rival, uint vertex);

uint TargetOf(uint vertex)
{
    return NextVertex(vertexEdges[vertex] - 1u);
}

bool AreAdjacent(uint a, uint b)
{
    for (uint corner = firstCorner[a]; corner != kNone; corner = nextCorner[corner])
        if (NextVertex(corner) == b)
            return true;
    return false;
}

bool IsBeaten(uint vertex)
{
    for (uint corner = firstCorner[vertex]; corner != kNone; corner = nextCorner[corner])
        if (Beats(NextVertex(corner), vertex))
            return true;

    uint target = TargetOf(vertex);
    for (uint corner = firstCorner[target]; corner != kNone; corner = nextCorner[corner])
    {
        uint other = NextVertex(corner);
        if (other == vertex || !Beats(other, vertex))
            continue;
        uint otherTarget = TargetOf(other);
        if (otherTarget == target || (AreAdjacent(vertex, otherTarget) && !AreAdjacent(target, otherTarget)))
            return true;
    }
    return false;
}
