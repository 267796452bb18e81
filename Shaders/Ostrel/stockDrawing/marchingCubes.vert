#version 430
// One point for each cube record; marchingCubes.geom turns it into triangles.

layout(location = 0) in uint edgeBytes0;
layout(location = 1) in uint edgeBytes1;
layout(location = 2) in uint edgeBytes2;
layout(location = 3) in uint cornerBits;
layout(location = 4) in uint cellIndex;

out Cube
{
    uvec3 edges;
    uint corners;
    uint cell;
}
cube;

void main()
{
    cube.edges = uvec3(edgeBytes0, edgeBytes1, edgeBytes2);
    cube.corners = cornerBits;
    cube.cell = cellIndex;
}
