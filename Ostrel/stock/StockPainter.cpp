/*
 * Draws a stock as welded cubes or as a finished mesh, and judges from timed draws whether the
 * cubes are too slow. Both ways of drawing set their uniforms anew and then draw under scoped
 * stencil and culling state. A mesh with deviations is drawn a second time into a framebuffer of
 * one pixel, which yields the value under the cursor. The timer makes no GL calls: its owner notes
 * each grid and passes in the measured times.
 */
#include "Ostrel/stock/StockPainter.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/geometry/Mesh.h"
#include "Ostrel/host/ProgramCache.h"
#include "Ostrel/stock/field/CubeExtractor.h"
#include "Quarrix/Source/gl/ScopedCapability.h"
#include "Quarrix/Source/gl/ScopedRenderTarget.h"

#include <glad/gl.h>

#include <functional>
#include <utility>

namespace Ostrel
{
namespace
{

constexpr std::uint32_t kStockStencilBit = 1;

/// Removes the back faces, unless they show what has been opened.
class ScopedCulling
{
public:
    explicit ScopedCulling(bool cull)
    {
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }
    // Culling is left off whatever it was before, so later code that wants it has to enable it.
    ~ScopedCulling() { glDisable(GL_CULL_FACE); }
};

void SetViewUniforms(const ShaderProgram& program, const Camera& camera)
{
    // An orthographic camera has a direction towards the eye in place of a position.
    const glm::vec3 towardsEye(-camera.pose.forward);
    // `projectionView` tells the shader how to read `camPos`: true for a direction, false for a
    // point. The light comes from the viewer in both cases.
    program.Set("camPos", camera.perspective ? glm::vec3(camera.pose.eye) : towardsEye)
        .Set("projectionView", !camera.perspective)
        .Set("lightDir", towardsEye);
    camera.ApplyCamMatrix(program);
}

void SetColorUniforms(const ShaderProgram& program, const StockStyle& style)
{
    program.Set("useUniformColor", style.inOneColor);
    if (style.inOneColor)
        program.Set("uniformColor", glm::vec4(style.oneColor, 1.0f));
}

} // namespace

/// Reads a program's second output at one pixel. The scene keeps its own, multisampled framebuffer: the probe is a
/// framebuffer of that one pixel, into which the same draw is repeated.
class StockPainter::PixelProbe
{
public:
    PixelProbe()
    {
        const Qrx::ScopedRenderTarget binding;
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        m_value = Attach(GL_COLOR_ATTACHMENT0, GL_R32F);
        m_depth = Attach(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24);
        // Output 0, the colour, is dropped, and output 1 goes to attachment 0. Read therefore
        // clears draw buffer 1, although the value lies in the first attachment.
        const GLenum outputs[] = {GL_NONE, GL_COLOR_ATTACHMENT0};
        glDrawBuffers(2, outputs);
    }

    ~PixelProbe()
    {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_value);
        glDeleteRenderbuffers(1, &m_depth);
    }

    /// `cursor` is in pixels of the viewport, with y from the top.
    std::optional<float> Read(const glm::dvec2& cursor, const std::function<void()>& draw) const
    {
        const Qrx::ScopedRenderTarget binding;
        const glm::ivec2 size(binding.viewport[2], binding.viewport[3]);
        // Written as a negation so that a cursor that is not a number is turned away as well.
        if (!(cursor.x >= 0.0 && cursor.y >= 0.0 && cursor.x < size.x && cursor.y < size.y))
            return std::nullopt;

        // A float holds this number exactly, so comparing the value read back with it for equality
        // is reliable.
        constexpr float kNothingDrawn = -1'000'000.0f;
        constexpr float kFarthest = 1.0f;
        const glm::vec4 cleared(kNothingDrawn);
        const glm::ivec2 pixel(cursor);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        // Shifts the scene so that the cursor's pixel lands on pixel (0, 0), turning y over on the
        // way. In a viewport of 800 by 600, pixel (120, 40) lies in row 599 - 40 = 559 from the
        // bottom, and the origin becomes (-120, -559).
        glViewport(-pixel.x, pixel.y + 1 - size.y, size.x, size.y);
        glClearBufferfv(GL_COLOR, 1, &cleared.x);
        glClearBufferfv(GL_DEPTH, 0, &kFarthest);
        // Blending would mix the deviation with the cleared value.
        glDisablei(GL_BLEND, 1);
        draw();

        float value = kNothingDrawn;
        // Waits until the GPU has finished the repeated draw.
        glReadPixels(0, 0, 1, 1, GL_RED, GL_FLOAT, &value);
        return value == kNothingDrawn ? std::nullopt : std::optional(value);
    }

private:
    // Attaches to the framebuffer that is bound at the time, so the constructor binds its own
    // first.
    static GLuint Attach(GLenum attachment, GLenum format)
    {
        GLuint name = 0;
        glGenRenderbuffers(1, &name);
        glBindRenderbuffer(GL_RENDERBUFFER, name);
        glRenderbufferStorage(GL_RENDERBUFFER, format, 1, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
        return name;
    }

    GLuint m_framebuffer = 0;
    GLuint m_value = 0;
    GLuint m_depth = 0;
};

// Defined here, where PixelProbe is complete, as the unique_ptr to it requires.
StockPainter::StockPainter() = default;
StockPainter::~StockPainter() = default;

void StockPainter::PrepareCubes(const CubeExtractor& cubes, const FieldGrid& grid)
{
    // The exchange returns the former id while storing the new one, so the weld runs once for each
    // change of records. A different grid with the same id does not cause one.
    if (std::exchange(m_cubeMeshRecords, cubes.RecordsId()) != cubes.RecordsId())
        m_cubeMesh.Build(cubes, grid.CellCounts());
}

void StockPainter::ReleaseCubes()
{
    m_cubeMesh.Release();
    // Back to the initial value, so that the same records count as new when they are next drawn.
    m_cubeMeshRecords = 0;
}

void StockPainter::DrawCubes(const CubeExtractor& cubes, const FieldGrid& grid, const StockStyle& style,
                             const Camera& camera, const std::optional<SectionPlane>& section)
{
    PrepareCubes(cubes, grid);
    const ShaderProgram program =
        ProgramCache::GetGraphicsProgram("cubeMesh.vert", section ? "cubeMeshSection.frag" : "cubeMesh.frag");
    if (!program.Use())
        return;

    // All stocks of a context share the programs, so every draw sets everything.
    if (section)
        SetCuttingPlaneUniforms(program, true, section->direction, section->origin);
    SetViewUniforms(program, camera);
    // The cube mesh is in grid coordinates: the inverse takes it to the world, and the style's
    // matrix then places it.
    program.Set("model", style.model * glm::inverse(grid.gridFromWorld))
        .Set("Colors", std::span<const glm::vec4>(style.colors));
    SetColorUniforms(program, style);

    const ScopedSectionStencil stencil(section.has_value(), kStockStencilBit);
    // Through the cut one looks at the inside of the surface, which culling would remove.
    const ScopedCulling culling(!section);
    // The stock is opaque: blending its fragments, whose alpha is 1, would only read every sample back to keep it.
    const Qrx::ScopedCapability opaque(GL_BLEND, false);
    m_cubeMesh.Draw();
}

std::optional<float> StockPainter::DrawMesh(Mesh& mesh, std::optional<float> deviationUnit, const StockStyle& style,
                                            const Camera& camera, const std::optional<SectionPlane>& section)
{
    const ShaderProgram program = ProgramCache::GetGraphicsProgram("solid.vert", "solid.frag");
    if (!program.Use())
        return std::nullopt;

    mesh.Upload();
    mesh.model = style.model;
    SetSectionPlane(mesh, section);
    SetViewUniforms(program, camera);
    program.Set("HasVertexNormals", mesh.idVertices).Set("UseStockCompareColors", deviationUnit.has_value());
    SetColorUniforms(program, style);
    if (deviationUnit)
    {
        // The shader compares in units of the vertices' values. With 0.5 mm per unit, a tolerance
        // of 0.1 mm becomes 0.2, and a value of 0.3 under the cursor is returned as 0.15 mm.
        program.Set("MinColor", style.minColor)
            .Set("GoodColor", style.goodColor)
            .Set("MaxColor", style.maxColor)
            .Set("StockCompareVisibility", glm::ivec3(style.classesShown))
            .Set("Tolerance", style.tolerance / *deviationUnit)
            .Set("StockOffset", style.offset / *deviationUnit);
    }

    const ScopedSectionStencil stencil(section.has_value(), kStockStencilBit);
    // A hidden class leaves holes in the surface, through which back faces show just as they do at
    // a section.
    const ScopedCulling culling(!section && (!deviationUnit || glm::all(style.classesShown)));
    const auto draw = [&] { mesh.Draw(program, camera.Uniforms(), true); };
    draw();
    if (!deviationUnit)
        return std::nullopt;

    if (!m_probe)
        m_probe = std::make_unique<PixelProbe>();
    const std::optional<float> value = m_probe->Read(camera.cursor, draw);
    return value ? std::optional(*value * *deviationUnit) : std::nullopt;
}

void CubeDrawTimer::NoteGrid(std::uint64_t pointCount)
{
    // A slow verdict still holds for a larger grid and a quick one for a smaller, so only a change
    // the other way is timed again. The comparison is with the last grid noted, not with the one
    // that was timed.
    if (m_slow ? pointCount < m_pointCount : pointCount > m_pointCount)
    {
        *this = {};
        m_measuring = true;
    }
    // Comes after the reset, which would otherwise wipe the count.
    m_pointCount = pointCount;
}

void CubeDrawTimer::Record(std::chrono::milliseconds drawTime)
{
    using namespace std::chrono_literals;
    constexpr auto kSurelyQuick = 8ms;
    constexpr auto kSlowAverage = 22ms;
    constexpr int kDrawsForVerdict = 3;

    ++m_draws;
    m_total += drawTime;
    // One draw under 8 ms settles the matter as quick; otherwise it takes three.
    m_measuring = drawTime >= kSurelyQuick && m_draws < kDrawsForVerdict;
    // Relies on the new `m_measuring`. The division drops fractions: three draws totalling 68 ms
    // average 22 and pass, while 69 ms gives 23 and is slow.
    m_slow = !m_measuring && drawTime >= kSurelyQuick && m_total / m_draws > kSlowAverage;
}

} // namespace Ostrel
