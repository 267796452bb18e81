// Every new vertex has two shots at its place: a bold one on the crease or corner, and a safe one. With K edge vertices
// and C triangle vertices, the buffer holds the K + C bold shots, then the C safe shots of the triangle vertices, and
// then those of the edge vertices, which are on the surface already and are not enhanced again.

uniform uint nNewEdgeVertices;
uniform uint nNewTriangleVertices;

uint SafeShotOf(uint vertex)
{
    return vertex + nNewTriangleVertices + (vertex < nNewEdgeVertices ? nNewEdgeVertices + nNewTriangleVertices : 0u);
}
