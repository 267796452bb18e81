#pragma once

#include "Ostrel/stock/field/ModelBuffers.h"
#include "Ostrel/stock/field/TADF.h"
#include "Quarrix/Source/gl/AtomicCounters.h"

#include <cstdint>

namespace Ostrel
{

/// For every point of the stock grid, the nearest triangle of the target part. A wave front carries the triangles
/// outwards from the part's surface, over several frames. Render thread only.
class PartField
{
public:
    /// Seeds the points next to the part. `worldFromPart` takes the model into the grid's world.
    void Begin(const FieldGrid& grid, const GPUModel& part, const glm::mat4& worldFromPart);

    /// Moves the front on by a few rounds; true when the field is complete.
    bool Propagate();

    /// Writes into the fourth float of each vertex its distance from the part in cells, positive outside the part.
    /// `vertexBuffer` is the name of a GL buffer whose vertices begin with their world position.
    void WriteSignedDistances(std::uint32_t vertexBuffer, std::uint32_t vertexCount, std::uint32_t vertexStride) const;

    const FieldGrid& Grid() const { return m_grid; }

private:
    FieldGrid m_grid;
    glm::mat4 m_gridFromPart{1.0f};
    ModelBuffers m_part;
    Qrx::SSBO m_neighbours;
    Qrx::SSBO m_nearestTriangles;
    Qrx::SSBO m_waveFront;
    Qrx::SSBO m_queuedBits;
    Qrx::AtomicCounters m_frontCounter;
    std::uint32_t m_frontBegin = 0;
};

} // namespace Ostrel
