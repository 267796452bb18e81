#pragma once

#include "Ostrel/stock/field/TADF.h"
#include "Quarrix/Source/compare/PartDistanceField.h"

#include <cstdint>
#include <optional>

namespace Ostrel
{

struct GPUModel;

/// The target part's distance field on the stock grid: for every grid point, the nearest triangle of the part. It is
/// the engine's field (`Qrx::PartFieldBuild`), built a few passes a frame. Render thread only.
class PartField
{
public:
    PartField() = default;
    PartField(const PartField&) = delete; // The build refers to the part.
    PartField& operator=(const PartField&) = delete;

    /// Seeds the points next to the part. `worldFromPart` takes the model into the grid's world.
    void Begin(const FieldGrid& grid, const GPUModel& part, const glm::mat4& worldFromPart);

    /// Moves the front on by a few passes; true when the field is complete.
    bool Propagate();

    /// Writes into the fourth float of each vertex its distance from the part in cells, positive outside the part.
    /// `vertexBuffer` is the name of a GL buffer whose vertices begin with their world position.
    void WriteSignedDistances(std::uint32_t vertexBuffer, std::uint32_t vertexCount, std::uint32_t vertexStride) const;

    const FieldGrid& Grid() const { return m_grid; }

private:
    FieldGrid m_grid;
    std::optional<Qrx::GpuMesh> m_part; ///< In the grid's world.
    Qrx::PartFieldGrid m_cellGrid;
    Qrx::SSBO m_cells;
    std::optional<Qrx::PartFieldBuild> m_build;
};

} // namespace Ostrel
