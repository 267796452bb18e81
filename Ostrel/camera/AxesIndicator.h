#pragma once

#include <glm/mat4x4.hpp>

#include <memory>

namespace Ostrel
{

class Camera;

/// An axis tripod of constant size on screen, drawn over the scene: in the window's corner, or at its frame's place.
///
/// GL objects are made by Draw, so it may be built on any thread. Once drawn it must die on the render thread.
class AxesIndicator
{
public:
    /// Three arrows, a sphere and, in the corner, the letters. `step` is the angle of a facet in degrees.
    AxesIndicator(double shaftRadius, double shaftLength, double coneRadius, double coneLength, unsigned step,
                  unsigned letterWidth, int letterHeight);

    /// Three arrows and a sphere.
    AxesIndicator(double shaftRadius, double shaftLength, double coneRadius, double coneLength, unsigned step);

    /// A sphere alone.
    explicit AxesIndicator(double sphereRadius);

    /// The proportions of the view's corner, origin and workpiece indicators.
    static AxesIndicator ForView() { return {5.0, 70.0, 12.0, 30.0, 10, 20, 30}; }

    AxesIndicator(AxesIndicator&&) noexcept;
    AxesIndicator& operator=(AxesIndicator&&) noexcept;
    ~AxesIndicator();

    /// The frame to show, in world coordinates. In the corner only its orientation counts.
    void SetTransform(const glm::mat4& placement) { m_placement = placement; }

    /// Leaves the depth test on.
    void Draw(const Camera& camera, bool corner);

private:
    struct Meshes;

    float m_size; ///< nominal extent, in the units of the meshes
    glm::mat4 m_placement{1.0f};
    std::unique_ptr<Meshes> m_meshes;
};

} // namespace Ostrel
