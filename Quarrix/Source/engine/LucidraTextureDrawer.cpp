/*
 * Shows a set of maps by drawing one textured quad with a shader that receives normals, depths and
 * either colours or deviations. `Draw` decides which of the last two is shown, lets `Upload`
 * refresh the three textures if needed, then binds them to their units and draws. The textures and
 * the quad belong to one GL context, which has to be current whenever an object of this class is
 * made, used or destroyed.
 */
#include "Quarrix/Source/engine/LucidraTextureDrawer.h"

#include "Quarrix/Source/gl/ProgramCache.h"

#include <glm/vec4.hpp>

namespace Qrx
{
namespace
{
/// Texture units of the normal, depth and colour maps.
constexpr GLint kNormalUnit = 10;
constexpr GLint kDepthUnit = 11;
constexpr GLint kColorUnit = 12;

/// Two triangles over the viewport: x, y, u, v.
constexpr std::array<glm::vec4, 6> kQuad{
    {{-1, 1, 0, 1}, {-1, -1, 0, 0}, {1, 1, 1, 1}, {-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}}};

// The arguments of `glTexImage2D` that tell how GL stores a map and how the data handed in is laid
// out.
struct MapFormat
{
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

// Leaves `unit` active, so the caller has to select unit 0 again.
void UploadMap(GLuint texture, GLint unit, const QRX_API::LucidraMaps& maps, const void* data, MapFormat form)
{
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    // Each of the map formats used here takes 4 bytes a pixel, so rows have no padding under this
    // alignment. It is set anew because it is context state that other code may have changed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, form.internalFormat, GLsizei(maps.width), GLsizei(maps.height), 0, form.format,
                 form.type, data);
    // A pixel is one texel: sampling between two would blend the stock's depth with the background's.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
} // namespace

LucidraTextureDrawer::LucidraTextureDrawer()
{
    glGenTextures(GLsizei(m_textures.size()), m_textures.data());
    m_quad.Bind();
    m_quad.SetVertexBuffer(kQuad);
    m_quad.Layout(0, 2, GL_FLOAT, sizeof(glm::vec4), 0);
    // The second half of each `vec4` is the texture coordinate, 8 bytes in.
    m_quad.Layout(1, 2, GL_FLOAT, sizeof(glm::vec4), 2 * sizeof(float));
    m_quad.Unbind();
}

LucidraTextureDrawer::~LucidraTextureDrawer()
{
    glDeleteTextures(GLsizei(m_textures.size()), m_textures.data());
}

void LucidraTextureDrawer::Upload(const std::shared_ptr<const QRX_API::LucidraMaps>& shared, bool compare)
{
    // The flag counts as well as the pointer, because the third texture holds deviations or
    // colours of the same maps depending on it.
    if (shared == m_uploaded && compare == m_uploadedCompare)
        return;
    const QRX_API::LucidraMaps& maps = *shared;
    UploadMap(m_textures[0], kNormalUnit, maps, maps.normal.data(), {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE});
    UploadMap(m_textures[1], kDepthUnit, maps, maps.distance.data(), {GL_R32F, GL_RED, GL_FLOAT});
    if (compare)
        UploadMap(m_textures[2], kColorUnit, maps, maps.compare.data(), {GL_R32F, GL_RED, GL_FLOAT});
    else
        UploadMap(m_textures[2], kColorUnit, maps, maps.color.data(), {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE});
    glActiveTexture(GL_TEXTURE0);
    // Holding the maps keeps their address from being reused by new ones, which the test above
    // would take for these.
    m_uploaded = shared;
    m_uploadedCompare = compare;
}

void LucidraTextureDrawer::Draw(const std::shared_ptr<const QRX_API::LucidraMaps>& maps, const glm::mat4& model,
                                const QRX_API::CameraView& camera, const QRX_API::CompareSettings& compare)
{
    const Program program = GetGraphicsProgram("TextureDraw.vert", "Lucidra.frag");
    if (!program.Use())
        return;
    // Deviations are shown only if there is one for every distance: 480000 of each for 800 by 600
    // pixels. Otherwise the colours are drawn, even with the comparison on.
    const bool showsDeviation = compare.active && maps->compare.size() == maps->distance.size();
    Upload(maps, showsDeviation);
    // Bound on every draw, since `Upload` may have returned early and the units may have been
    // given other textures since.
    for (const auto& [unit, texture] : {std::pair{kNormalUnit, m_textures[0]}, std::pair{kDepthUnit, m_textures[1]},
                                        std::pair{kColorUnit, m_textures[2]}})
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glActiveTexture(GL_TEXTURE0);

    program.Set("normalMap", kNormalUnit)
        .Set("depthMap", kDepthUnit)
        .Set("colorMap", kColorUnit)
        .Set("model", model)
        .Set("lookDir", glm::vec3(camera.direction))
        .Set("useDepth", 1)
        .Set("compareActive", int32_t{showsDeviation})
        .Set("compareTolerance", compare.tolerance)
        .Set("compareOffset", compare.offset)
        .Set("minColor", compare.minColor)
        .Set("goodColor", compare.goodColor)
        .Set("maxColor", compare.maxColor);
    m_quad.Bind();
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(kQuad.size()));
    m_quad.Unbind();
}
} // namespace Qrx
