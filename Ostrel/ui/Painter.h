#pragma once

#include "Ostrel/host/ProgramCache.h"
#include "Ostrel/ui/toolkit/Surface.h"
#include "Quarrix/Source/gl/VertexArray.h"

namespace Ostrel::UI
{

/// Puts a surface on the screen, as one instanced draw of a unit quad. Owns the GL side of the interface.
class Painter
{
public:
    /// Uploads the surface's icon sheets.
    explicit Painter(const Surface& surface);
    ~Painter();

    /// Takes over the records of a pass, and the glyphs that they show. False when they are those of the last pass.
    bool Upload(const Surface& surface);

    void Paint(float aspectRatio) const;

private:
    static constexpr std::size_t kFontUnit = 0;

    void UploadFont(const UiFont& font);

    ShaderProgram m_program;
    Qrx::VertexArray m_vertexArray;
    Qrx::VertexBuffer m_instanceBuffer;
    std::array<GLuint, 1 + kIconSheetCount> m_textures{}; ///< By texture unit.
    std::vector<Qrx::InstanceVertexData> m_instances;
    std::uint64_t m_fontRevision = 0;
};

} // namespace Ostrel::UI
