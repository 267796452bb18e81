#pragma once

#include "Ostrel/geometry/Mesh.h"

#include <string>

/// Drawable meshes from files and host records. Each function returns null when the source cannot be read.
namespace Ostrel
{

struct HostMachineModel;

/// Null for an empty soup and for one with an incomplete triangle.
std::unique_ptr<Mesh> MakeMeshFromSoup(const TriangleSoup& soup);

/// From the record's triangles when it has any, else from its bytes: an `.idxlist` blob or an STL image.
std::unique_ptr<Mesh> MakeMeshFromData(const HostMachineModel* record);

/// From an `.idxlist` file (by that extension, in lower case) or else an STL file. The path is UTF-8.
std::unique_ptr<Mesh> LoadMeshFile(const std::string& path);

} // namespace Ostrel
