#pragma once

#include "Quarrix/Source/compare/LucidraView.h"
#include "Quarrix/Source/enhance/StockModel.h"
#include "Quarrix/Source/gl/ElementBuffer.h"
#include "Quarrix/Source/gl/SSBO.h"
#include "Quarrix/Source/gl/VertexArray.h"

#include <optional>

// The GPU passes of a Lucidra comparison. Images are W x H, row 0 at the bottom as GL reads them back; pixel p is
// row x W + column. Depth images hold the depth buffer's values: 0 near, 1 far or no surface.
namespace Qrx
{
class GpuElementColors;
}

namespace Qrx::Lucidra
{

/// The stock surface as the render passes draw it: attribute 0 is each 16-byte vertex whole.
class SurfaceDrawing
{
public:
    explicit SurfaceDrawing(const QRX_API::StockModel::Arrays& model);

    void Draw() const;

private:
    VertexArray m_vertexArray;
    std::optional<ElementBuffer> m_indices;
};

/// The depth of the front faces nearest the camera.
SSBO RenderNearestDepth(const SurfaceDrawing& surface, const LucidraViewRecord& view);

/// The front faces nearest the camera that lie more than `maxError` (world units) behind the depths of `previous`.
/// Without a previous layer, the nearest front faces.
SSBO RenderPeelLayer(const SurfaceDrawing& surface, const LucidraViewRecord& view, const SSBO* previous,
                     float maxError);

/// For each pixel of a depth image, the model position of the surface seen there, with 1 in the fourth component;
/// all zero where there is none.
SSBO RenderPixelPositions(const SurfaceDrawing& surface, const LucidraViewRecord& view, const SSBO& depthImage);

/// The indices of the probes whose surface, by its record, turns away from the camera.
SSBO FilterBackFacingPoints(const SSBO& probes, const SSBO& records, uint32_t count, const LucidraViewRecord& view);

/// Moves points `distance` model units along their lines of sight, away from the camera. `in` may be `out`.
void MarchAlongRay(const SSBO& in, SSBO& out, uint32_t count, const LucidraViewRecord& view, float distance);

/// Writes the depth of every probe at its pixel.
void WorldToDepth(SSBO& depthImage, const SSBO& pixels, const SSBO& probes, uint32_t count,
                  const LucidraViewRecord& view);

/// For every pixel, four elements whose sweeps its surface point may lie on: those of the coarse probes at the corners
/// of its cell of the grid of every `modulus`-th column and row. 0 names none.
SSBO BuildCandidateRecords(const SSBO& coarsePixels, const SSBO& coarseRecords, uint32_t coarseCount,
                           const LucidraViewRecord& view, uint32_t modulus);

/// W x H floats: each probe's fourth component at its pixel, 0 elsewhere.
SSBO WriteCompareTextureMap(const SSBO& pixels, const SSBO& probes, uint32_t count, uint32_t pixelCount);

/// The normal, distance and colour maps on the GPU.
struct TextureMaps
{
    SSBO normals;   ///< Four signed bytes a pixel: the unit normal in model coordinates; 0 where no stock is seen.
    SSBO distances; ///< The depth; 1.0 where no stock is seen.
    SSBO colors;    ///< RGBA8 of the element that cut the surface; 0 where no stock is seen.
};

TextureMaps WriteTextureMaps(const SSBO& pixels, const SSBO& records, const SSBO& depthImage,
                             const GpuElementColors& colors, uint32_t count, uint32_t pixelCount);
} // namespace Qrx::Lucidra
