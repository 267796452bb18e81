#pragma once

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/enhance/ElementColors.h"
#include "Quarrix/Source/refine/StockSurface.h"

// The normal and colour of each triangle of an enhanced surface. `instances` holds an `InstanceData` for each.
namespace Qrx
{
class EnhanceVerticesFromToolsweep;

/// Element colours on the GPU.
class GpuElementColors
{
public:
    explicit GpuElementColors(const ElementColors& colors);

    /// A kernel built on ElementColors.glsl, with the colours bound (storage block 7, uniform block 8) and set.
    ComputeKernel Kernel(std::string_view file) const;

private:
    SSBO m_indexBytes;
    UBO m_table;
    uint32_t m_elementCount;
    uint32_t m_initialColorIndex;
};

/// Sizes the instance records and writes their normals.
void ComputeFaceNormals(const StockSurface& surface, SSBO& instances);

/// Gives a triangle the colour of its vertices, or, where they differ in colour or stand on a crease, the colour of
/// the surface under its centre.
void RecolorTriangles(const EnhanceVerticesFromToolsweep& pipeline, const StockSurface& surface, SSBO& instances);

/// Gives every triangle the colour of the surface under its centre, and sets bit 30 of its normal when its vertex
/// normals are within `tolerance` of that surface's.
void UpdateTriangleAttributes(const EnhanceVerticesFromToolsweep& pipeline, const StockSurface& surface,
                              SSBO& instances, float tolerance);

/// Gives each triangle whose bit is set in `dirtyTriangles` the `VertexData` record of the surface under its centre:
/// from its vertices where it is smooth, otherwise by enhancing the centre. The other records stay.
void UpdateSmoothTriangleRecords(const EnhanceVerticesFromToolsweep& pipeline, const StockSurface& surface,
                                 SSBO& triangleRecords, const SSBO& dirtyTriangles);
} // namespace Qrx
