#pragma once

#include "Quarrix/Source/enhance/InitialMaterial.h"

#include <functional>

namespace Qrx
{
/// Where the cells of a part's distance field lie. Cells are cubes; field coordinates count cells, and cell (i, j, k)
/// samples the point at those coordinates.
struct PartFieldGrid
{
    glm::mat4 worldToField{1.0f};
    float cellSize = 0.0f;
    glm::uvec3 counts{0};

    uint32_t CellCount() const { return counts.x * counts.y * counts.z; }
    bool operator==(const PartFieldGrid&) const = default;
};

/// The grid of about 2 x 10^7 cells over a part's bounding box, `margin` cells more along each axis, so that the
/// box's minimum corner lies at (margin / 2, margin / 2, margin / 2). A part that is flat along an axis, or thinner
/// than a cell, still gets a grid of that size.
PartFieldGrid MakePartDistanceFieldGrid(const glm::vec3& minimum, const glm::vec3& maximum, uint32_t margin);

/// The cell size that `MakePartDistanceFieldGrid` gives a box of these extents.
float DistanceFieldCellSize(double ex, double ey, double ez);

/// For every cell, the index of the part's triangle nearest to it, or `kUnreached`. A point far from the part starts
/// from the triangles of the cells around it and walks over the part's surface to its nearest triangle, so its
/// distance is as exact as near the part.
class PartDistanceField
{
public:
    static constexpr uint32_t kUnreached = 0x7FFFFFFF;

    bool IsValid() const { return m_valid; }
    const PartFieldGrid& Grid() const { return m_grid; }
    const SSBO& Cells() const { return m_cells; }

    /// The field no longer belongs to the part it was built for; its storage is freed.
    void Invalidate();

    /// Builds the field of the part unless it is valid, which it is afterwards. Between batches of the propagation
    /// `keepGoing`, if given, may say to stop: the field is then left invalid, and false returned.
    bool Build(const GpuMesh& part, const std::function<bool()>& keepGoing = {});

private:
    PartFieldGrid m_grid;
    SSBO m_cells;
    bool m_valid = false;
};

/// One build of a field, a batch of passes at a time. The wave front starts at the cells next to the triangles and
/// moves one cell a pass; a cell joins the next front when it takes a nearer triangle, so the build ends when a pass
/// changes nothing. Each pass offers the triangles that the front held when it began, and of two at the same distance
/// the lower index wins: the field is the same in every run.
class PartFieldBuild
{
public:
    static constexpr uint32_t kPassesPerBatch = 4;

    /// Sizes `cells` for the grid and seeds it.
    PartFieldBuild(const GpuMesh& part, const PartFieldGrid& grid, SSBO& cells);

    /// Runs up to `passes` passes, then waits for the GPU; true once the field is complete. A batch goes on from the
    /// front that the last one left.
    bool Step(uint32_t passes = kPassesPerBatch);

private:
    const GpuMesh& m_part;
    PartFieldGrid m_grid;
    SSBO& m_cells;
    SSBO m_front;    ///< A ring of cell indices: entry e stands at e % cell count.
    SSBO m_queued;   ///< One bit a cell: it has joined the next front in this pass.
    SSBO m_frontEnd; ///< The running number of entries.
    SSBO m_offered;  ///< The triangle of each entry of the pass's front, as the pass began.
    uint32_t m_begin = 0;
    uint32_t m_end = 0;
};
} // namespace Qrx
