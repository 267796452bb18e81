/*
 * Holds one part's mesh and distance field on the GPU for the deviation pass.
 */
#include "Quarrix/Source/compare/TargetPart.h"

namespace Qrx
{
bool TargetPart::Use(const std::shared_ptr<const PlacedMesh>& part)
{
    if (!part || part->indices.size() < 3)
        return false;
    if (part != m_source)
    {
        m_mesh.emplace(*part);
        // A field still marked valid would skip its rebuild and keep the old part's cells.
        m_field.Invalidate();
        m_source = part;
    }
    return true;
}

bool TargetPart::WriteDeviations(SSBO& vertices, float searchRadius, const std::function<bool()>& keepGoing)
{
    return ComputePartDeviation(vertices, searchRadius, *m_mesh, m_field, keepGoing);
}
} // namespace Qrx
