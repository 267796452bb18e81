/*
 * Runs the single GPU passes from which a Lucidra comparison is put together. The render passes
 * draw the stock into a temporary DepthTarget and return a storage buffer: first depths, then the
 * model positions that belong to those depths. The compute passes work on lists of probes, where
 * entry i of the pixel, point and record buffers describes the same probe. Results that cover the
 * whole image are filled with their "no surface" value beforehand, so a pass need only write the
 * pixels that have a probe.
 */
#include "Quarrix/Source/compare/LucidraPasses.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/gl/ProgramCache.h"
#include "Quarrix/Source/gl/ScopedRenderTarget.h"
#include "Quarrix/Source/refine/TriangleAttributes.h"

#include <bit>

namespace Qrx::Lucidra
{
namespace
{
using QRX_API::StockModel::Vertex;

// Buffers are filled with 32-bit words, so the float 1.0 is passed as its bit pattern.
constexpr uint32_t kFarDepth = std::bit_cast<uint32_t>(1.0f);

uint32_t PixelCount(const LucidraViewRecord& view)
{
    // The product is taken in 32 bits; LucidraCompare checks the image size before it runs any
    // pass.
    return view.camera.width * view.camera.height;
}

/// A framebuffer with a 32-bit float depth buffer of the view's size and nothing else, cleared, bound and filling the
/// viewport for as long as it lives.
class DepthTarget
{
public:
    explicit DepthTarget(const LucidraViewRecord& view) : m_width(view.camera.width), m_height(view.camera.height)
    {
        glGenFramebuffers(1, &m_framebuffer);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, GLsizei(m_width), GLsizei(m_height));
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        // With no colour attachment, there is nothing for colour output or colour reads to use.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glViewport(0, 0, GLsizei(m_width), GLsizei(m_height));
        // glClear obeys the depth mask, so a mask left off by earlier drawing would keep old
        // contents in the buffer.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    ~DepthTarget()
    {
        // Callers declare their ScopedRenderTarget before this object. Locals are destroyed in
        // reverse order, so its destructor runs after this unbinding and has the last word.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_depth);
    }

    DepthTarget(const DepthTarget&) = delete;
    DepthTarget& operator=(const DepthTarget&) = delete;

    /// The depth buffer, copied on the GPU into a storage buffer.
    SSBO ReadDepth() const
    {
        SSBO image(BytesOf<float>(size_t{m_width} * m_height), kFarDepth);
        // While a pack buffer is bound, the null pointer given to glReadPixels means offset 0 in
        // that buffer, not client memory. It must be unbound again, or later pixel reads would
        // land in it too.
        glBindBuffer(GL_PIXEL_PACK_BUFFER, image.Name());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GLsizei(m_width), GLsizei(m_height), GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        return image;
    }

private:
    uint32_t m_width;
    uint32_t m_height;
    GLuint m_framebuffer = 0;
    GLuint m_depth = 0;
};

// Both render passes take their transforms from here. They must agree, because
// RenderPixelPositions looks for the surfaces whose depths RenderPeelLayer produced.
const Program& Place(const Program& program, const LucidraViewRecord& view)
{
    return program.Set("ModelTransform", view.modelMatrix)
        .Set("CameraTransform", view.camera.cameraMatrix)
        .Set("Offset", glm::vec2(0.0f))
        .Set("Width", view.camera.width);
}

void DrawFrontFaces()
{
    // Sets every state that the pass depends on, so that nothing left over from earlier drawing
    // matters.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
}

// Sets the uniforms that the view-dependent kernels share; the caller still binds the buffers and
// dispatches.
ComputeKernel ViewKernel(std::string_view file, uint32_t count, const LucidraViewRecord& view)
{
    ComputeKernel kernel(file);
    kernel.Set("vertexCount", count)
        .Set("isPerspective", uint32_t{view.camera.perspective})
        .Set("cameraPosition", view.camera.position)
        .Set("cameraLookDir", glm::vec3(view.camera.direction))
        .Set("modelMatrix", view.modelMatrix);
    return kernel;
}
} // namespace

SurfaceDrawing::SurfaceDrawing(const QRX_API::StockModel::Arrays& model)
{
    m_vertexArray.Bind();
    m_vertexArray.SetVertexBuffer(model.vertices);
    m_vertexArray.Layout(0, 4, GL_FLOAT, sizeof(Vertex), 0);
    // Created in the body so that it comes after Bind: the element buffer binding is part of the
    // vertex array's state. This is why the member is optional.
    m_indices.emplace(model.indices);
    m_vertexArray.Unbind();
}

void SurfaceDrawing::Draw() const
{
    // The count is of indices, three to a triangle. The caller must have the program in use and
    // the target bound.
    if (m_indices->Count() == 0)
        return;
    m_vertexArray.Bind();
    m_indices->Bind();
    glDrawElements(GL_TRIANGLES, m_indices->Count(), GL_UNSIGNED_INT, nullptr);
    m_vertexArray.Unbind();
}

SSBO RenderNearestDepth(const SurfaceDrawing& surface, const LucidraViewRecord& view)
{
    return RenderPeelLayer(surface, view, nullptr, 0.0f);
}

SSBO RenderPeelLayer(const SurfaceDrawing& surface, const LucidraViewRecord& view, const SSBO* previous, float maxError)
{
    const ScopedRenderTarget restore;
    const DepthTarget target(view);
    DrawFrontFaces();
    const Program program = GetGraphicsProgram("BasicDrawPeel.vert", "BasicDrawPeel.frag");
    // If the program cannot be used, nothing is drawn and the result is the cleared depth: 1.0
    // everywhere, as for a view without stock.
    if (program.Use())
    {
        if (previous)
            previous->BindShaderLayout(0);
        // The shader is told whether binding 0 holds a layer, since without a previous one nothing
        // is bound there.
        Place(program, view)
            .Set("HasPreviousLayer", previous != nullptr)
            .Set("CameraPosition", glm::vec3(view.camera.position))
            .Set("LookDirection", glm::vec3(view.camera.direction))
            .Set("IsPerspective", view.camera.perspective)
            .Set("MaxError", maxError);
        surface.Draw();
    }
    return target.ReadDepth();
}

SSBO RenderPixelPositions(const SurfaceDrawing& surface, const LucidraViewRecord& view, const SSBO& depthImage)
{
    SSBO positions(BytesOf<glm::vec4>(PixelCount(view)), 0u);
    const ScopedRenderTarget restore;
    // Serves only for its size and viewport here; its depths are neither tested nor read.
    const DepthTarget target(view);
    // Every fragment must run: the one that made a depth may lie behind another of this pass.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const Program program = GetGraphicsProgram("GetPixelCoords.vert", "GetPixelCoords.frag");
    if (program.Use())
    {
        depthImage.BindShaderLayout(0);
        positions.BindShaderLayout(1);
        Place(program, view);
        surface.Draw();
    }
    // Shader writes to storage buffers are not ordered with later commands by themselves. Without
    // the barrier, the next kernel or a buffer copy could still see the zeros.
    glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_BUFFER_UPDATE_BARRIER_BIT);
    return positions;
}

SSBO FilterBackFacingPoints(const SSBO& probes, const SSBO& records, uint32_t count, const LucidraViewRecord& view)
{
    SSBO list;
    if (count == 0)
        return list;
    SSBO prefix(BytesOf(count));
    ViewKernel("FlagBackFacingNormals.comp", count, view).Bind(probes, records, prefix).Dispatch(count);
    // The sum gives the length of the list before it is allocated: with probes 1, 2 and 4 of five
    // flagged, the total is 3 and the second kernel writes those three indices. With none flagged
    // the list stays empty, which the caller tests by its count.
    const uint32_t total = PrefixSum::RunAndTotal(prefix);
    if (total == 0)
        return list;
    list.SetCapacity(BytesOf(total));
    // Starting at 2 keeps the prefix buffer in the place it had as third buffer of the flagging
    // kernel.
    ViewKernel("FilterBackFacingNormals.comp", count, view).BindFrom(2, prefix, list).Dispatch(count);
    return list;
}

void MarchAlongRay(const SSBO& in, SSBO& out, uint32_t count, const LucidraViewRecord& view, float distance)
{
    ViewKernel("MarchAlongRay.comp", count, view).Bind(in, out).Set("fixedDistance", distance).Dispatch(count);
}

void WorldToDepth(SSBO& depthImage, const SSBO& pixels, const SSBO& probes, uint32_t count,
                  const LucidraViewRecord& view)
{
    // Multiplied in double precision and only then narrowed, so that large translations that
    // cancel out do not cost accuracy. Pixels without a probe keep their rendered depth.
    const glm::mat4 modelToClip(view.camera.cameraMatrix * glm::dmat4(view.modelMatrix));
    ComputeKernel("WorldToDepth.comp")
        .Bind(depthImage, pixels, probes)
        .Set("cameraMatrix", modelToClip)
        .Set("indexBufferLen", count)
        .Dispatch(count);
}

SSBO BuildCandidateRecords(const SSBO& coarsePixels, const SSBO& coarseRecords, uint32_t coarseCount,
                           const LucidraViewRecord& view, uint32_t modulus)
{
    const uint32_t pixelCount = PixelCount(view);
    // First the coarse probes are spread out to their pixels, then every pixel collects from the
    // corners of its cell. With a modulus of 2, the pixel at column 5, row 3 looks at columns 4
    // and 6 in rows 2 and 4. The zeros matter: a corner that shows no stock has no probe to write
    // it and must read as "none".
    const SSBO coarseWords(BytesOf(pixelCount), 0u);
    ComputeKernel("PrepareCandidateBuffer.comp")
        .Bind(coarseWords, coarsePixels, coarseRecords)
        .Set("indexCount", coarseCount)
        .Dispatch(coarseCount);
    // Needs no fill, as the kernel runs for every pixel. The result is indexed by pixel;
    // AssignProbeCandidates gathers it into probe order.
    SSBO candidates(BytesOf<glm::uvec4>(pixelCount));
    ComputeKernel("AssignCandidateSweeps.comp")
        .Bind(candidates, coarseWords)
        .Set("width", view.camera.width)
        .Set("pixelModulus", modulus)
        .Set("bufferLen", pixelCount)
        .Dispatch(pixelCount);
    return candidates;
}

SSBO WriteCompareTextureMap(const SSBO& pixels, const SSBO& probes, uint32_t count, uint32_t pixelCount)
{
    // A 0 can also be a true deviation, so this map alone does not tell whether a pixel shows
    // stock.
    SSBO values(BytesOf<float>(pixelCount), 0u);
    ComputeKernel("WriteCompareTextureMap.comp").Bind(pixels, probes, values).Set("indexCount", count).Dispatch(count);
    return values;
}

TextureMaps WriteTextureMaps(const SSBO& pixels, const SSBO& records, const SSBO& depthImage,
                             const GpuElementColors& colors, uint32_t count, uint32_t pixelCount)
{
    TextureMaps maps{.normals = SSBO(BytesOf(pixelCount), 0u),
                     .distances = SSBO(BytesOf<float>(pixelCount), kFarDepth),
                     .colors = SSBO(BytesOf(pixelCount), 0u)};
    // The inputs take places 0 to 2 and the outputs 4 to 6; place 3 is not bound here.
    // WorldToDepth must have run on the depth image before, or the distances would be those of the
    // mesh and not of the moved probes.
    colors.Kernel("WriteTextureMaps.comp")
        .Bind(pixels, records, depthImage)
        .BindFrom(4, maps.normals, maps.distances, maps.colors)
        .Set("indexCount", count)
        .Dispatch(count);
    return maps;
}
} // namespace Qrx::Lucidra
