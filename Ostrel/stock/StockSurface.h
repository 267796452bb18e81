#pragma once

#include "Ostrel/stock/field/CubeRecord.h"
#include "Ostrel/stock/field/TADF.h"

namespace Ostrel
{

/// One extraction of a stock field, read back. It never changes, so the mesh workers and the host share it.
struct StockSurface
{
    FieldGrid grid;
    CutPosition position;
    std::vector<std::uint32_t> cubeWords;

    glm::mat4 WorldFromGrid() const { return glm::inverse(grid.gridFromWorld); }

    /// Negative when the grid's placement mirrors.
    double VolumeInWorld() const
    {
        return CubeVolume(grid.CellCounts(), cubeWords) * glm::determinant(glm::dmat3(WorldFromGrid()));
    }

    CubeTriangles DecodeInWorld() const
    {
        CubeTriangles triangles = DecodeCubeTriangles(grid.CellCounts(), cubeWords);
        TransformPositionsToWorld(WorldFromGrid(), triangles.positions);
        return triangles;
    }
};

} // namespace Ostrel
