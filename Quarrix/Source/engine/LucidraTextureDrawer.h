#pragma once

#include "Quarrix/Source/compare/CompareSettings.h"
#include "Quarrix/Source/compare/LucidraView.h"
#include "Quarrix/Source/gl/VertexArray.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <memory>

namespace Qrx
{
/// Draws Lucidra maps over the whole viewport of the GL context it was made in, writing their depths, so that what the
/// scene draws afterwards hides behind the stock or before it as it should.
class LucidraTextureDrawer
{
public:
    LucidraTextureDrawer();
    ~LucidraTextureDrawer();
    LucidraTextureDrawer(const LucidraTextureDrawer&) = delete;
    LucidraTextureDrawer& operator=(const LucidraTextureDrawer&) = delete;

    /// The maps must be those of the viewport's size. They are uploaded when they are not those of the last call.
    void Draw(const std::shared_ptr<const QRX_API::LucidraMaps>& maps, const glm::mat4& model,
              const QRX_API::CameraView& camera, const QRX_API::CompareSettings& compare);

private:
    void Upload(const std::shared_ptr<const QRX_API::LucidraMaps>& maps, bool compare);

    VertexArray m_quad;
    std::array<GLuint, 3> m_textures{};
    std::shared_ptr<const QRX_API::LucidraMaps> m_uploaded;
    bool m_uploadedCompare = false;
};
} // namespace Qrx
