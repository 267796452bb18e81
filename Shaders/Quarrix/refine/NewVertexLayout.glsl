// Every new vertex has two shots at its place: a bold one on the crease or corner, and a safe one. With K edge vertices
// and C triangle vertices, the buffer holds the K + C bold shots, then the C safe shots of the triangle vertices, and
// then those of the edge vertices, which are on the surface already and are not enhanced again.

uint SafeShotOf(uint vertex, uint edgeVertices, uint triangleVertices)
{
    return vertex < edgeVertices ? edgeVertices + 2u * triangleVertices + vertex : vertex + triangleVertices;
}
