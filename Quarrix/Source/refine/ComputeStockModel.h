#pragma once

#include "Quarrix/Source/compute/DebugDrawing.h"
#include "Quarrix/Source/refine/StockSurface.h"

#include <functional>
#include <optional>

namespace Qrx
{
class EnhanceVerticesFromToolsweep;

struct StockModelOptions
{
    float tolerance = 0.0f; ///< How far the surface may be from the true one: the cell size of its grid.
    int32_t rounds = 5;     ///< Of refinement.
    bool compare = false;   ///< Deviations will be shown at the vertices.
    /// Above 0, the result has vertex data, and triangles whose vertex normals agree that closely are flagged smooth.
    float attributeTolerance = 0.0f;
    std::vector<DebugLine>* debugLines = nullptr;   ///< Receives a line along the normal of every vertex.
    std::function<void(int)> progress = [](int) {}; ///< In percent.
    std::function<bool()> keepGoing = [] { return true; };
};

/// Turns the surface of a cut grid into the exact stock model: moves its vertices onto the true surface, refines it
/// there in rounds of shrinking tolerance, simplifies it and colours it. `surface` holds the same model afterwards.
/// Gives nothing when it was told to stop.
std::optional<QRX_API::StockModel::Arrays> ComputeStockModel(EnhanceVerticesFromToolsweep& pipeline,
                                                             StockSurface& surface, const StockModelOptions& options);

/// The vertices and indices of a surface, with instance data of zeros.
QRX_API::StockModel::Arrays ReadBackStockSurface(const StockSurface& surface);
} // namespace Qrx
