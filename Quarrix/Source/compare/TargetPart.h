#pragma once

#include "Quarrix/Source/compare/PartDeviation.h"

#include <memory>
#include <optional>

namespace Qrx
{
/// The part that the stock is compared with, on the GPU with its distance field. Both are made the first time a
/// comparison needs them and kept until another part is given.
class TargetPart
{
public:
    /// Uploads the part when it is not the one held. False when it has no triangles, so that there is nothing to
    /// compare with.
    bool Use(const std::shared_ptr<const PlacedMesh>& part);

    /// Those of the part last used; call `Use` first.
    const GpuMesh& Mesh() const { return *m_mesh; }
    PartDistanceField& Field() { return m_field; }

    /// `ComputePartDeviation` against the part last used.
    bool WriteDeviations(SSBO& vertices, float searchRadius, const std::function<bool()>& keepGoing = {});

private:
    std::shared_ptr<const PlacedMesh> m_source;
    std::optional<GpuMesh> m_mesh;
    PartDistanceField m_field;
};
} // namespace Qrx
