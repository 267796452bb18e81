#pragma once

#include "Quarrix/Source/compare/CompareSettings.h"
#include "Quarrix/Source/compare/LucidraView.h"
#include "Quarrix/Source/enhance/StockModel.h"
#include "Quarrix/Source/gl/SSBO.h"

#include <functional>

namespace Qrx
{
class EnhanceVerticesFromToolsweep;

/// Writes the signed deviation from the target part into the fourth component of the 16-byte points, of which the
/// buffer holds `count`.
using DeviationPass = std::function<void(SSBO& points, uint32_t count)>;

struct LucidraJob
{
    const QRX_API::StockModel::Arrays& model; ///< The stock model, whose vertices carry their deviations.
    LucidraViewRecord view;
    QRX_API::CompareSettings compare;
    float cellSize = 0.0f;
    /// Needed while the comparison with the part is on; without it no deviation and no compare map are made.
    DeviationPass deviation;
};

/// Whether a comparison can make an image of that size, which must not be empty, in the current context: its per-pixel
/// buffers must fit a storage block, and its depth buffer a renderbuffer.
bool CanCompareImage(uint32_t width, uint32_t height);

/// The maps of what the view sees of the stock: for every pixel the surface point seen there is moved onto the swept
/// surface that made it, and its normal, depth, element colour and, with a part, deviation are written. When classes
/// of deviation are hidden, each pixel shows the first surface behind it of a shown class. Throws for an image that
/// `CanCompareImage` refuses.
///
/// Uses the worker's context, leaving the depth test and face culling as it needs them.
QRX_API::LucidraMaps LucidraCompare(EnhanceVerticesFromToolsweep& enhancement, const LucidraJob& job);
} // namespace Qrx
