#pragma once

#include <glm/mat4x4.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace Ostrel
{

class Camera;

/// Draws line segments in one colour: the toolpath's bounding box and the outlines of tool parts.
///
/// GL objects are made by Draw, so it may be built and filled on any thread. Once drawn it must die on the render
/// thread.
class BoxRenderer
{
public:
    BoxRenderer();
    ~BoxRenderer();

    /// Three floats for each vertex and two vertices for each segment, as AABB::EdgeVertices gives them.
    void SetVertices(const std::vector<float>& coordinates);

    /// Leaves the line width at 1.
    void Draw(const Camera& camera, float lineWidth);

    std::optional<glm::vec4> ownColour; ///< without one, the theme's box colour
    glm::mat4 model{1.0f};
    bool visible = false;
    bool changed = true; ///< set by whoever changes the fields above; the frame loop clears it

private:
    struct GpuObjects;

    std::vector<glm::vec3> m_vertices;
    bool m_ready = false; ///< the buffer holds m_vertices
    std::unique_ptr<GpuObjects> m_gpu;
};

} // namespace Ostrel
