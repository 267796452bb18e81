/*
 * Copies a surface's instance records and glyph coverage to the GPU and draws them as instances of
 * one quad. The constructor fixes the vertex layout, fills the icon sheets and reserves a font
 * texture with no content yet. Upload brings glyphs and records up to date and keeps its own copy
 * of the records; Paint draws from that copy, so nothing is drawn until a non-empty surface has
 * been uploaded.
 */
#include "Ostrel/ui/Painter.h"

#include "Quarrix/Source/gl/ScopedCapability.h"

#include <cstddef>

namespace Ostrel::UI
{
namespace
{
using Instance = Qrx::InstanceVertexData;

// The two triangles share the diagonal from (1, 0) to (0, 1) and wind in opposite directions, so
// face culling would drop one half of each quad.
constexpr std::array<glm::vec2, 6> kUnitQuad = {{{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}}};

/// Components and offset of attributes 1 to 7.
constexpr std::pair<GLint, std::size_t> kInstanceAttributes[] = {
    {2, offsetof(Instance, position)},    {2, offsetof(Instance, size)},      {4, offsetof(Instance, color)},
    {4, offsetof(Instance, secondColor)}, {1, offsetof(Instance, roundness)}, {1, offsetof(Instance, textureSelector)},
    {4, offsetof(Instance, textureRect)},
};

void FillTexture(GLuint texture, GLint internalFormat, GLenum format, glm::ivec2 size, const void* texels)
{
    // Null texels reserve the storage and leave its content undefined. Without mipmaps the
    // minifying filter has to be changed from its default, or the texture would be incomplete.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size.x, size.y, 0, format, GL_UNSIGNED_BYTE, texels);
}

} // namespace

Painter::Painter(const Surface& surface) : m_program(ProgramCache::GetGraphicsProgram("uielem.vert", "uielem.frag"))
{
    m_vertexArray.Bind();
    m_vertexArray.SetVertexBuffer(kUnitQuad);
    m_vertexArray.Layout(0, 2, GL_FLOAT, sizeof(glm::vec2), 0);
    GLuint attribute = 1;
    for (const auto& [components, offset] : kInstanceAttributes)
        m_vertexArray.LinkAttribute(m_instanceBuffer, attribute++, components, GL_FLOAT, sizeof(Instance), offset, 1);
    m_vertexArray.Unbind();

    glGenTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
    FillTexture(m_textures[kFontUnit], GL_R8, GL_RED, UiFont::kAtlasSize, nullptr);
    for (std::size_t sheet = 0; sheet < kIconSheetCount; ++sheet)
    {
        const IconAtlas& atlas = surface.atlases[sheet];
        FillTexture(m_textures[sheet + 1], GL_RGBA8, GL_RGBA, atlas.sheetSize, atlas.pixels.data());
    }
}

Painter::~Painter()
{
    glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
}

void Painter::UploadFont(const UiFont& font)
{
    m_fontRevision = font.Revision();
    // Coverage holds one byte per texel, so its size divided by the atlas width is the number of
    // rows to send; rows below them keep their old content.
    const auto rows = static_cast<GLsizei>(font.Coverage().size() / UiFont::kAtlasSize.x);
    glBindTexture(GL_TEXTURE_2D, m_textures[kFontUnit]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, UiFont::kAtlasSize.x, rows, GL_RED, GL_UNSIGNED_BYTE,
                    font.Coverage().data());
}

bool Painter::Upload(const Surface& surface)
{
    // Glyphs follow their own revision, ahead of the record comparison, so they reach the texture
    // even when the records are equal and the result is false.
    if (surface.font.Revision() != m_fontRevision)
        UploadFont(surface.font);
    if (surface.instances == m_instances)
        return false;
    m_instances = surface.instances;
    m_instanceBuffer.UpdateData(m_instances);
    return true;
}

void Painter::Paint(float aspectRatio) const
{
    if (m_instances.empty() || !m_program.Use())
        return;
    m_program.Set("aspectRatio", aspectRatio);

    // The scene's renderers use the same units.
    for (std::size_t unit = m_textures.size(); unit-- > 0;)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, m_textures[unit]);
    }

    GLint sourceFactor = 0;
    GLint destinationFactor = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &sourceFactor);
    glGetIntegerv(GL_BLEND_DST_RGB, &destinationFactor);
    // This blend takes colours as already multiplied by alpha: (0.5, 0.5, 0.5, 0.5) over black
    // gives 0.5 grey.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Qrx::ScopedCapability blend(GL_BLEND, true);
    const Qrx::ScopedCapability depthTest(GL_DEPTH_TEST, false);
    const Qrx::ScopedCapability culling(GL_CULL_FACE, false);
    const Qrx::ScopedCapability multisampling(GL_MULTISAMPLE, false); // every edge lies on the pixel grid

    m_vertexArray.Bind();
    glDrawArraysInstanced(GL_TRIANGLES, 0, kUnitQuad.size(), static_cast<GLsizei>(m_instances.size()));
    m_vertexArray.Unbind();
    glBlendFunc(static_cast<GLenum>(sourceFactor), static_cast<GLenum>(destinationFactor));
}

} // namespace Ostrel::UI
