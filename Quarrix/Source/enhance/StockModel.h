#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace QRX_API
{
namespace StockModel
{
/// Element index of a surface that no tool has produced.
inline constexpr uint32_t kUntouched = 0xFFFFFFFF;

/// Any index with the top bit set means the same; on a mesh stock the other bits may name the triangle.
constexpr bool IsUntouched(uint32_t element)
{
    return element >> 31 != 0;
}

struct Vertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    /// In a result, while the comparison is on and the target part has triangles: the signed distance to the part,
    /// positive outside it (excess material) and negative inside it (a gouge), in model units.
    /// In a `MeshView`: the bits of the vertex's packed normal.
    float w = 0.0f;
};

/// The surface a point lies on.
struct VertexData
{
    uint32_t normal = 0;           ///< Packed 10:10:10; points out of the material.
    uint32_t element = kUntouched; ///< The toolpath element whose sweep produced the surface.
};

/// How a triangle is drawn.
struct InstanceData
{
    uint32_t normal = 0; ///< Face normal packed 10:10:10; bit 31 is set.
    uint32_t color = 0;  ///< RGBA8, red in the low byte.
};

static_assert(sizeof(Vertex) == 16 && sizeof(VertexData) == 8 && sizeof(InstanceData) == 8);

/// A finished stock model.
struct Arrays
{
    std::vector<Vertex> vertices;
    std::vector<VertexData> vertexData;     ///< One per vertex, or none.
    std::vector<uint32_t> indices;          ///< Three per triangle, counter-clockwise seen from outside.
    std::vector<InstanceData> instanceData; ///< One per triangle.
};
} // namespace StockModel

/// A closed mesh in the caller's memory; the engine copies it.
struct MeshView
{
    std::span<const StockModel::Vertex> vertices;
    std::span<const uint32_t> indices;
    /// Optional, one per index: the triangle beyond the edge that starts at that corner, 0xFFFFFFFF for none.
    std::span<const uint32_t> neighbors;
};

/// Colours the elements from the end of the previous run up to, not including, `endElement`.
struct ElementColorRun
{
    uint32_t colorIndex = 0;
    uint32_t endElement = 0;

    bool operator==(const ElementColorRun&) const = default;
};
} // namespace QRX_API
