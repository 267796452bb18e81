#pragma once

#include "Ostrel/geometry/Mesh.h"

namespace Ostrel
{

/// The meshes of a machine part or scene geometry; the base of MachinePart.
struct PartMeshes
{
    std::unique_ptr<Mesh> sourceMesh;   ///< as loaded, in part coordinates
    std::unique_ptr<Mesh> revolvedMesh; ///< drawn instead while the part spins
    bool stale = true;                  ///< the revolved mesh no longer matches the source mesh
    std::vector<std::unique_ptr<Mesh>> extraMeshes;
    glm::mat4 localTransform{1.0f}; ///< unit scale and placement on the part's axis
};

/// Rebuilds a missing or stale revolved mesh about the z axis of spin * localTransform; true when it did.
/// Makes no GL call, so different parts may be updated in parallel.
bool UpdateRevolvedMesh(PartMeshes& part, const glm::mat4& spin);

/// Sets the model matrix of every mesh of the part.
void SetModelMatrix(PartMeshes& part, const glm::mat4& model);

} // namespace Ostrel
