#pragma once

#include "Ostrel/camera/OverlayMesh.h"

#include <utility>

namespace Ostrel
{

class Camera;

/// The arrow of a measurement, drawn over the scene: as long as the distance, and of a steady thickness on the screen.
/// Once drawn it must die on the render thread.
class MeasureArrow
{
public:
    /// In the scene.
    struct Span
    {
        glm::dvec3 from{0.0};
        glm::dvec3 to{0.0};

        bool operator==(const Span&) const = default;
    };

    MeasureArrow();

    /// Nothing hides the arrow. Returns whether that changes the picture.
    bool Show(const std::optional<Span>& span) { return std::exchange(m_span, span) != span; }

    /// An arrow that is shorter than its head is left out. Leaves the depth test on.
    void Draw(const Camera& camera);

private:
    std::optional<Span> m_span;
    OverlayMesh m_sphere;
    OverlayMesh m_shaft;
    OverlayMesh m_head;
};

} // namespace Ostrel
