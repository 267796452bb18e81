/*
 * Draws a measured span as a sphere at its start, a shaft, and a cone whose tip touches its end.
 * The meshes are built once in a small unit of their own; Draw scales that unit by what the view
 * shows at the start point, which keeps the thickness steady while zooming. The length comes from
 * the span alone.
 */
#include "Ostrel/camera/MeasureArrow.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ColorTheme.h"
#include "Quarrix/Source/math/Bases.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Ostrel
{

namespace
{

// In the arrow's own unit, which is a share of what the view shows.
constexpr float kShaftRadius = 0.2f;
constexpr float kHeadLength = 1.0f;
constexpr float kHeadRadius = 0.4f;
constexpr float kSphereRadius = 0.3f;
constexpr double kUnitPerViewScale = 0.01;
constexpr unsigned kFacetDegrees = 10;

/// About how much of the scene the view shows at the point.
double ViewScaleAt(const Camera& camera, const glm::dvec3& point)
{
    // With a field of view of 90 degrees and the eye 300 away, this is 300 / 3 / 1 = 100, and the
    // arrow's unit becomes 1.
    if (camera.perspective)
        return glm::distance(camera.pose.eye, point) / 3.0 / std::tan(glm::radians(camera.fieldOfView) / 2.0);
    return std::min(std::max(camera.pose.orthoWidth, 1.0), camera.maxOrthoWidth);
}

} // namespace

// The shaft is one long, so that its stretch in Draw is its length in the scene.
MeasureArrow::MeasureArrow()
    : m_sphere(BuildSphere(kSphereRadius, kFacetDegrees)), m_shaft(BuildShaft(kShaftRadius, 1.0, kFacetDegrees)),
      m_head(BuildCone(kHeadRadius, 0.0, kHeadLength, kFacetDegrees))
{
}

void MeasureArrow::Draw(const Camera& camera)
{
    if (!m_span)
        return;

    const auto [from, to] = *m_span;
    const auto unit = static_cast<float>(kUnitPerViewScale * ViewScaleAt(camera, from));
    // The head takes its share of the distance: with 50 and a unit of 1, the shaft ends at 49 and
    // the tip is at 50.
    const float shaftLength = static_cast<float>(glm::distance(from, to)) - unit * kHeadLength;
    const ShaderProgram program = ProgramCache::GetGraphicsProgram("axesIndicator.vert", "axesIndicator.frag");
    // Written so that NaN is turned down too. Equal ends also stop here, before a zero vector
    // would be normalised.
    if (!(shaftLength > 0.0f) || !program.Use())
        return;

    const glm::vec3 direction = glm::normalize(to - from);
    const auto [u, v] = Qrx::MakeOrthonormalBasis(direction);
    const glm::mat4 start = glm::translate(glm::mat4(1.0f), glm::vec3(from)) * glm::mat4(glm::mat3(u, v, direction));
    // Thickness goes by the unit, while the stretch along the arrow is given apart.
    const auto draw = [&](OverlayMesh& mesh, float offset, float stretch)
    {
        program.Set("model", glm::scale(glm::translate(start, {0.0f, 0.0f, offset}), {unit, unit, stretch}));
        mesh.Draw();
    };

    program.Set("lightColor", CurrentTheme().measureArrow);
    camera.ApplyCamMatrix(program);
    glDisable(GL_DEPTH_TEST);
    draw(m_sphere, 0.0f, unit);
    draw(m_shaft, 0.0f, shaftLength);
    draw(m_head, shaftLength, unit);
    glEnable(GL_DEPTH_TEST);
}

} // namespace Ostrel
