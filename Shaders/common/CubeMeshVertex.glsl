// A vertex of the welded cube mesh (weldCubeTriangles.comp, cubeLastCorners.comp). C++ twin: WeldedCubeMesh::Vertex.

struct CubeMeshVertex
{
    float x, y, z; // in cells
    uint tag;      // the colour index in the low kColourBits bits; above them, in a triangle's own vertex, the triangle
};

const uint kColourBits = 3u; // C++ twin: WeldedCubeMesh::kColourBits

uint TagColour(uint tag)
{
    return tag & ((1u << kColourBits) - 1u);
}

uint TagTriangle(uint tag)
{
    return tag >> kColourBits;
}
