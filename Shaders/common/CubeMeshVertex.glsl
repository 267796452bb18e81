// A vertex of the welded cube mesh (weldCubeTriangles.comp, cubeLastCorners.comp). C++ twin: WeldedCubeMesh::Vertex.

struct CubeMeshVertex
{
    float x, y, z; // in cells
    uint colour;   // the colour index of the edge's inside end
};
