/*
 * Keeps a part's placement, selection and drawing matrix in step across its source mesh and the
 * revolved mesh swept from it. Place marks the part stale when its transform changes,
 * UpdateRevolvedMesh then sweeps anew and clears the mark, and DisplayMesh picks which of the two
 * is seen.
 */
#include "Ostrel/machine/MachinePart.h"

#include "Ostrel/geometry/Revolution.h"

namespace Ostrel
{

void MachinePart::Place(const glm::mat4& transform)
{
    // Compared before the assignment below overwrites the old transform; an earlier mark is kept.
    stale = stale || transform != localTransform;
    localTransform = baseTransform = posedTransform = transform;
}

bool MachinePart::Select(bool selected)
{
    const bool changes = sourceMesh && sourceMesh->selected != selected;
    for (Mesh* mesh : {sourceMesh.get(), revolvedMesh.get()})
        if (mesh)
            mesh->selected = selected;
    return changes;
}

Mesh* MachinePart::DisplayMesh(bool spinning) const
{
    return spinning && revolvedMesh ? revolvedMesh.get() : sourceMesh.get();
}

bool UpdateRevolvedMesh(MachinePart& part, const glm::mat4& spin)
{
    if (!part.sourceMesh || (part.revolvedMesh && !part.stale))
        return false;

    IndexedMesh swept = part.sourceMesh->indexedMesh;
    MakeRevolvedMesh(swept, spin * part.localTransform);

    auto revolved = std::make_unique<Mesh>(std::move(swept));
    revolved->model = part.sourceMesh->model;
    revolved->selected = part.sourceMesh->selected;
    // The new mesh takes over the old one, so its GL objects are not destroyed here.
    revolved->Retire(std::move(part.revolvedMesh));
    part.revolvedMesh = std::move(revolved);
    part.stale = false;
    return true;
}

void SetModelMatrix(MachinePart& part, const glm::mat4& matrix)
{
    for (Mesh* mesh : {part.sourceMesh.get(), part.revolvedMesh.get()})
        if (mesh)
            mesh->model = matrix;
}

} // namespace Ostrel
