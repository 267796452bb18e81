/*
 * Runs the compute kernels that give each triangle of an enhanced surface its face normal, colour
 * or record. What a triangle gets comes either from its vertices or from its centre, which first
 * has to pass through the enhancement pipeline. Two of the functions therefore flag the triangles
 * that need a centre, turn the flags into a prefix sum and enhance a compact list of just those
 * centres. `ComputeFaceNormals` sizes the instance buffer; the other functions that take
 * `instances` write to it at the size they find, so it must have run for the same surface before
 * them.
 */
#include "Quarrix/Source/refine/TriangleAttributes.h"

#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/enhance/EnhanceVerticesFromToolsweep.h"

namespace Qrx
{
namespace
{
using QRX_API::StockModel::InstanceData;

// `BindFrom` counts up from here, so a kernel made by `GpuElementColors::Kernel` has the blocks
// below 7 for its own buffers.
constexpr GLuint kColorIndicesBinding = 7;
constexpr uint32_t kRecordWords = 2;

void ForEachTriangle(const ComputeKernel& kernel, uint32_t count)
{
    kernel.Set("nTriangles", count).Dispatch(count);
}

SSBO ComputeTriangleCenters(const StockSurface& surface)
{
    SSBO centers(BytesOf<glm::vec4>(surface.TriangleCount()));
    ForEachTriangle(ComputeKernel("ComputeTriangleCenters.comp").Bind(surface.indices, surface.vertices, centers),
                    surface.TriangleCount());
    return centers;
}

// The triangles whose colour cannot be read from their vertices, as a compact list: entry i of
// `centers` belongs to the triangle in entry i of `indices`.
struct MixedTriangles
{
    SSBO prefix; ///< Of the flags of all triangles.
    SSBO centers;
    SSBO indices;
};

MixedTriangles FindMixedTriangles(const StockSurface& surface, const GpuElementColors& colors)
{
    const uint32_t triangles = surface.TriangleCount();
    MixedTriangles mixed;
    // The flags go straight into the buffer that the prefix sum then overwrites, so one allocation
    // serves both.
    mixed.prefix.SetCapacity(BytesOf(triangles));
    ForEachTriangle(
        colors.Kernel("FlagMixedTriangles.comp").Bind(surface.indices, surface.vertices, surface.records, mixed.prefix),
        triangles);

    // The total is the number of flagged triangles: flags 0, 1, 1, 0 make room for two centres and
    // two indices.
    const uint32_t count = PrefixSum::RunAndTotal(mixed.prefix);
    mixed.centers.SetCapacity(BytesOf<glm::vec4>(count));
    mixed.indices.SetCapacity(BytesOf(count));
    const ComputeKernel filter("FilterMixedTriangles.comp");
    filter.Bind(surface.indices, surface.vertices).BindFrom(3, mixed.prefix, mixed.centers, mixed.indices);
    ForEachTriangle(filter, triangles);
    return mixed;
}
} // namespace

GpuElementColors::GpuElementColors(const ElementColors& colors)
    : m_elementCount(static_cast<uint32_t>(colors.indexOfElement.size())), m_initialColorIndex(colors.initialColorIndex)
{
    std::vector<uint8_t> wholeWords = colors.indexOfElement;
    // The bytes are read on the GPU as whole words. The one added before rounding leaves at least
    // one padding byte and keeps the buffer from being empty: 0 elements take 4 bytes, 3 take 4,
    // and 4 take 8.
    wholeWords.resize(Utils::RoundUpToMultiple(m_elementCount + 1, sizeof(uint32_t)));
    m_indexBytes.SetData(wholeWords);

    // An index is one byte, so 256 entries cover whatever value it has.
    std::array<glm::vec4, 256> table;
    for (uint32_t index = 0; index < table.size(); ++index)
        table[index] = colors.ColorOfIndex(index);
    m_table.SetDataRaw(table);
}

ComputeKernel GpuElementColors::Kernel(std::string_view file) const
{
    return ComputeKernel(file)
        .BindFrom(kColorIndicesBinding, m_indexBytes, m_table)
        .Set("nColoredElements", m_elementCount)
        .Set("initialColorIndex", m_initialColorIndex);
}

void ComputeFaceNormals(const StockSurface& surface, SSBO& instances)
{
    instances.SetCapacity(BytesOf<InstanceData>(surface.TriangleCount()));
    ForEachTriangle(ComputeKernel("ComputeTriangleFaceNormals.comp").Bind(surface.indices, surface.vertices, instances),
                    surface.TriangleCount());
}

void RecolorTriangles(const EnhanceVerticesFromToolsweep& pipeline, const StockSurface& surface, SSBO& instances)
{
    const GpuElementColors colors(pipeline.Colors());
    MixedTriangles mixed = FindMixedTriangles(surface, colors);

    SSBO centerRecords;
    SSBO centerElements;
    // Only the elements are used below; the records are a by-product of the call.
    pipeline.Enhance(mixed.centers, centerRecords, mixed.indices.Count(), {.elementIndices = &centerElements});
    ForEachTriangle(colors.Kernel("RecolorMixedTriangles.comp").Bind(instances, mixed.indices, centerElements),
                    mixed.indices.Count());
    // The prefix is bound again because the sum has replaced the flags, and nothing else on the
    // GPU still tells mixed triangles from uniform ones.
    ForEachTriangle(
        colors.Kernel("RecolorUniformTriangles.comp").Bind(instances, surface.indices, surface.records, mixed.prefix),
        surface.TriangleCount());
}

void UpdateTriangleAttributes(const EnhanceVerticesFromToolsweep& pipeline, const StockSurface& surface,
                              SSBO& instances, float tolerance)
{
    SSBO centers = ComputeTriangleCenters(surface);
    SSBO centerRecords;
    // Unlike `RecolorTriangles`, this enhances the centre of each triangle, since the normals
    // under all of them are compared.
    pipeline.Enhance(centers, centerRecords, surface.TriangleCount());

    const GpuElementColors colors(pipeline.Colors());
    const ComputeKernel kernel = colors.Kernel("UpdateTriangleAttributes.comp");
    kernel.Bind(instances).BindFrom(3, centerRecords, surface.indices, surface.records).Set("tolerance", tolerance);
    ForEachTriangle(kernel, surface.TriangleCount());
}

void UpdateSmoothTriangleRecords(const EnhanceVerticesFromToolsweep& pipeline, const StockSurface& surface,
                                 SSBO& triangleRecords, const SSBO& dirtyTriangles)
{
    // Starts all clear. The kernel writes the records of smooth triangles itself and leaves in
    // this field the ones that still need a centre.
    const SSBO rough = MakeBitField(surface.TriangleCount(), false);
    const GpuElementColors colors(pipeline.Colors());
    const ComputeKernel kernel = colors.Kernel("MarkSmoothTriangles.comp");
    kernel.Bind(surface.indices, surface.vertices, surface.records, rough, triangleRecords, dirtyTriangles);
    kernel.Set("Invert", true).Set("ExportSmoothNormals", true).Set("DirtyTriangles", true);
    ForEachTriangle(kernel, surface.TriangleCount());

    SSBO roughPrefix;
    PrefixSum::RunPopCount(rough, roughPrefix);
    // The last element of the prefix sum is the number of set bits; when it is zero the kernel has
    // already done all the work.
    const uint32_t roughCount = roughPrefix.GetLastElement();
    if (roughCount == 0)
        return;

    // Only the rough triangles need a centre: after the first iteration they are a few of those that changed.
    SSBO centers(BytesOf<glm::vec4>(roughCount));
    ForEachTriangle(ComputeKernel("ComputeSelectedTriangleCenters.comp")
                        .Bind(surface.indices, surface.vertices, centers, rough, roughPrefix),
                    surface.TriangleCount());
    SSBO centerRecords;
    pipeline.Enhance(centers, centerRecords, roughCount);
    // Scatters the compact records back to the triangles whose bit is set, in the same order in
    // which the prefix sum packed their centres.
    Kernels::ReverseFilterBitField(rough, roughPrefix, centerRecords, triangleRecords, kRecordWords);
}
} // namespace Qrx
