/*
 * Builds the meshes of an axis tripod and draws them with one shader program, either in a small
 * viewport at the window's corner or at a frame in the scene. The constructors fix a nominal size,
 * and both ways of drawing divide by it, so the picture's size does not hang on the units of the
 * meshes. Draw chooses the model matrix and the camera, then paints without a depth test, so the
 * order of its calls decides what covers what. At the end it restores the state that later drawing
 * relies on.
 */
#include "Ostrel/camera/AxesIndicator.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/OverlayMesh.h"
#include "Ostrel/host/ColorTheme.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Ostrel
{

namespace
{

/// In the scene an indicator's nominal size is this much of what the view shows.
constexpr float kShareOfView = 0.1f;

constexpr int kCornerPixels = 100;
constexpr int kCornerMarginDivisor = 100; // of the window's shorter side

// Counted from the tripod's centre in mesh units. ForView's shaft and cone add up to 70 + 30 =
// 100, so its letters are placed 10 beyond that.
constexpr float kLetterDistance = 110.0f;
constexpr float kLetterGap = 20.0f;
constexpr float kLetterLineWidth = 2.0f;
constexpr unsigned kLoneSphereStep = 10;

constexpr int kX = 0, kY = 1, kZ = 2;

/// The corner has a camera of its own, which looks down on the tripod from a little above and to the right.
glm::dmat4 CornerCamMatrix(double size, bool perspective)
{
    constexpr double kFieldOfView = 45.0;
    constexpr double kOrthographicShrink = 0.85;
    constexpr double kPerspectiveShift = -20.0;
    constexpr double kOrthographicShift = -10.0;
    constexpr double kHalf = kCornerPixels / 2.0;

    // The orthographic volume runs from -50 to 50 over 100 pixels, so one unit is one pixel.
    const glm::dmat4 projection = perspective ? glm::perspective(glm::radians(kFieldOfView), 1.0, 1.0, size + 1.0)
                                              : glm::ortho(-kHalf, kHalf, -kHalf, kHalf, 1.0, size + 1.0);
    const double shift = perspective ? kPerspectiveShift : kOrthographicShift;
    // Brings the nominal size to 100 units. ForView's size is 2 * (30 + 70 + 20 + 30) = 300, which
    // gives 0.333 in perspective and 0.283 in orthographic; the shift then puts the centre at
    // depth 150, midway between the planes at 1 and 301.
    const double scale = kCornerPixels / size * (perspective ? 1.0 : kOrthographicShrink);
    return glm::scale(glm::translate(projection, {shift, shift, -size / 2.0}), glm::dvec3(scale));
}

float SceneScale(const Camera& camera, float size)
{
    // The perspective measure is the eye's distance from the world's origin, not from the
    // indicator. The orthographic width is raised to 1 first and capped last, so the cap wins. A
    // width of 600 and a size of 300 give 600 / 300 * 0.1 = 0.2, so the tripod spans 60 units, a
    // tenth of the width.
    const double shown = camera.perspective ? glm::length(camera.pose.eye)
                                            : std::min(std::max(camera.pose.orthoWidth, 1.0), camera.maxOrthoWidth);
    return static_cast<float>(shown) / size * kShareOfView;
}

} // namespace

struct AxesIndicator::Meshes
{
    void DrawLetter(const ShaderProgram& program, int axis, const glm::mat4& model);

    OverlayMesh sphere;
    OverlayMesh arrow;
    std::array<OverlayMesh, 3> letters;
};

/// Upright beyond the arrow's tip, unless the arrow points along the line of sight.
void AxesIndicator::Meshes::DrawLetter(const ShaderProgram& program, int axis, const glm::mat4& model)
{
    constexpr float kEndOn = 0.0001f;

    // The corner's model matrix has no translation, so its column is the axis as the view sees it.
    // Only this place goes into the letter's own matrix, without the rotation, which keeps the
    // letter facing the viewer.
    const glm::vec3 place = kLetterDistance * glm::vec3(model[axis]);
    if (std::abs(place.x) < kEndOn && std::abs(place.y) < kEndOn)
        return;

    program.Set("model", glm::translate(glm::mat4(1.0f), place));
    glLineWidth(kLetterLineWidth);
    letters[axis].Draw(GL_LINES);
    glLineWidth(1.0f);
}

AxesIndicator::AxesIndicator(double shaftRadius, double shaftLength, double coneRadius, double coneLength,
                             unsigned step, unsigned letterWidth, int letterHeight)
    : m_size(static_cast<float>(2.0 * (coneLength + shaftLength + kLetterGap + letterHeight))),
      m_meshes(std::make_unique<Meshes>())
{
    m_meshes->sphere = OverlayMesh(BuildSphere(1.5 * shaftRadius, step));
    m_meshes->arrow = OverlayMesh(BuildArrow(shaftRadius, shaftLength, coneRadius, coneLength, step));
    for (const int axis : {kX, kY, kZ})
    {
        m_meshes->letters[axis] =
            OverlayMesh(BuildLetter("XYZ"[axis], static_cast<float>(letterWidth), static_cast<float>(letterHeight)));
    }
}

AxesIndicator::AxesIndicator(double shaftRadius, double shaftLength, double coneRadius, double coneLength,
                             unsigned step)
    : m_size(static_cast<float>(5.0 * shaftLength + coneLength)), m_meshes(std::make_unique<Meshes>())
{
    m_meshes->sphere = OverlayMesh(BuildSphere(2.0 * shaftRadius, step));
    m_meshes->arrow = OverlayMesh(BuildArrow(shaftRadius, shaftLength, coneRadius, coneLength, step));
}

AxesIndicator::AxesIndicator(double sphereRadius)
    : m_size(static_cast<float>(20.0 * sphereRadius)), m_meshes(std::make_unique<Meshes>())
{
    m_meshes->sphere = OverlayMesh(BuildSphere(sphereRadius, kLoneSphereStep));
}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// Meshes.
AxesIndicator::AxesIndicator(AxesIndicator&&) noexcept = default;
AxesIndicator& AxesIndicator::operator=(AxesIndicator&&) noexcept = default;
AxesIndicator::~AxesIndicator() = default;

void AxesIndicator::Draw(const Camera& camera, bool corner)
{
    const ShaderProgram program = ProgramCache::GetGraphicsProgram("axesIndicator.vert", "axesIndicator.frag");
    if (!program.Use())
        return;

    // Cutting down to 3x3 drops the translations of view and placement, so the corner tripod turns
    // with the camera but stays put.
    const glm::mat4 model = corner ? glm::mat4(glm::mat3(glm::mat4(camera.view) * m_placement))
                                   : glm::scale(m_placement, glm::vec3(SceneScale(camera, m_size)));
    program.Set("camMatrix", corner ? CornerCamMatrix(m_size, camera.perspective) : camera.camMatrix);
    if (corner)
    {
        // Integer division: a window of 1920 x 1080 gets a margin of 10 pixels, and one with a
        // side below 100 gets none.
        const int margin = std::min(camera.viewport.x, camera.viewport.y) / kCornerMarginDivisor;
        glViewport(margin, margin, kCornerPixels, kCornerPixels);
    }
    glDisable(GL_DEPTH_TEST);

    const ColorTheme theme = CurrentTheme();
    program.Set("lightColor", theme.axesCenter).Set("model", model);
    m_meshes->sphere.Draw();

    const std::array colours{theme.axesX, theme.axesY, theme.axesZ};
    // Without a depth test a later arrow covers an earlier one, so Y ends up on top and Z at the
    // bottom.
    for (const int axis : {kZ, kX, kY})
    {
        // The letter inherits this colour, as DrawLetter sets only the model matrix; that matrix
        // is set anew for the next arrow.
        program.Set("lightColor", colours[axis]).Set("model", model * RotationToAxis(axis));
        m_meshes->arrow.Draw();
        if (corner)
            m_meshes->DrawLetter(program, axis, model);
    }

    if (corner)
        glViewport(0, 0, camera.viewport.x, camera.viewport.y);
    glEnable(GL_DEPTH_TEST);
}

} // namespace Ostrel
