#pragma once

#include "Quarrix/Source/enhance/StockModel.h"
#include "Quarrix/Source/gl/SSBO.h"

namespace Qrx
{
/// The stock's triangle surface on the GPU, as it passes from extraction through refinement to simplification.
/// The counts are those of the buffers' capacities, so a stage that changes them leaves nothing else to update.
struct StockSurface
{
    SSBO vertices; ///< `QRX_API::StockModel::Vertex`
    SSBO indices;  ///< Three for each triangle, counter-clockwise seen from outside.
    /// A `QRX_API::StockModel::VertexData` for each vertex once the surface is enhanced; empty before. A vertex on a
    /// crease has the record of either side, or a normal between the two; where refinement put it
    /// there, bit 30 of its normal is set.
    SSBO records;

    uint32_t VertexCount() const { return vertices.Count<QRX_API::StockModel::Vertex>(); }
    uint32_t TriangleCount() const { return indices.Count() / 3; }
    bool IsEmpty() const { return VertexCount() == 0 || TriangleCount() == 0; }
};
} // namespace Qrx
