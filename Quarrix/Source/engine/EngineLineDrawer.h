#pragma once

#include "Quarrix/Source/compute/DebugDrawing.h"
#include "Quarrix/Source/gl/VertexArray.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

namespace Qrx
{
/// Draws an engine's debug lines in the GL context it was made in.
class EngineLineDrawer
{
public:
    using Lines = std::shared_ptr<const std::vector<DebugLine>>;

    /// Uploads the lines if they are not those of the last call.
    void Draw(const Lines& lines, const glm::mat4& model, const glm::dmat4& camera, float lineWidth);

private:
    VertexArray m_vertexArray;
    Lines m_uploaded;
};
} // namespace Qrx
