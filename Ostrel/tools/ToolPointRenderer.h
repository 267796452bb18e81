#pragma once

#include "Ostrel/host/ProgramCache.h"
#include "Quarrix/Source/gl/VertexArray.h"

namespace Ostrel
{

class Camera;
class Mesh;

/// The GPU side of one `ToolAssembly`. It lives and dies on the render thread.
class ToolPointRenderer
{
public:
    ToolPointRenderer();

    /// Draws one of the tool's meshes, lit from the viewer, uploading it first if need be.
    void DrawMesh(Mesh& mesh, const Camera& camera) const;

    /// Marks the origin of the tool frame `model` on top of the scene; `withAxis` adds a short line along its z.
    void DrawToolPoint(const glm::mat4& model, const Camera& camera, bool withAxis) const;

private:
    ShaderProgram m_toolProgram;
    ShaderProgram m_pointProgram;
    Qrx::VertexArray m_axis;
};

} // namespace Ostrel
