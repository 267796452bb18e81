#pragma once

#include "Ostrel/stock/SectionPlane.h"
#include "Ostrel/stock/field/TADF.h"
#include "Ostrel/stock/field/WeldedCubeMesh.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>

namespace Ostrel
{

class Camera;
class CubeExtractor;
class Mesh;

/// How a stock looks.
struct StockStyle
{
    glm::mat4 model{1.0f};
    std::array<glm::vec4, 8> colors{}; ///< By the colour index that the field carries.
    bool inOneColor = false;           ///< Draws every cut in `oneColor` in place of `colors`.
    glm::vec3 oneColor{0.0f};

    // The comparison with the part. Its three classes lie below, inside and above the tolerance band.
    glm::vec3 minColor{0.0f};
    glm::vec3 goodColor{0.0f};
    glm::vec3 maxColor{0.0f};
    glm::bvec3 classesShown{true};
    float tolerance = 0.0f; ///< Millimetres, as is the offset.
    float offset = 0.0f;

    bool operator==(const StockStyle&) const = default;
};

/// Draws a stock, as the cubes of an extraction or as a finished mesh. Where a section plane opens the stock, bit 0 of
/// the stencil buffer is set for the plane to fill. Render thread only; GL objects are made on first use.
class StockPainter
{
public:
    StockPainter();
    ~StockPainter();

    /// Draws the triangles of the cube records, which are welded into a mesh once for each extraction.
    void DrawCubes(const CubeExtractor& cubes, const FieldGrid& grid, const StockStyle& style, const Camera& camera,
                   const std::optional<SectionPlane>& section);

    /// Welds the triangles of new cube records, as `DrawCubes` would do first.
    void PrepareCubes(const CubeExtractor& cubes, const FieldGrid& grid);

    /// Frees the mesh of the cube records, until they are drawn again.
    void ReleaseCubes();

    /// With a `deviationUnit`, the millimetres per unit of the vertices' values, the mesh is coloured by them, and the
    /// result is the deviation under the cursor.
    std::optional<float> DrawMesh(Mesh& mesh, std::optional<float> deviationUnit, const StockStyle& style,
                                  const Camera& camera, const std::optional<SectionPlane>& section);

private:
    class PixelProbe;

    std::unique_ptr<PixelProbe> m_probe;
    WeldedCubeMesh m_cubeMesh;
    std::uint64_t m_cubeMeshRecords = 0; ///< The records that the mesh was welded from.
};

/// Decides from a few timed draws whether the cubes of a grid are too slow to draw, so that only meshes are shown.
class CubeDrawTimer
{
public:
    /// To be called for each field; times again when the verdict may no longer hold.
    void NoteGrid(std::uint64_t pointCount);

    bool IsMeasuring() const { return m_measuring; }
    void Record(std::chrono::milliseconds drawTime);
    bool CubesAreSlow() const { return m_slow; }

private:
    std::uint64_t m_pointCount = 0;
    bool m_measuring = false;
    bool m_slow = false;
    int m_draws = 0;
    std::chrono::milliseconds m_total{0};
};

} // namespace Ostrel
