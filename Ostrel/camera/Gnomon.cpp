/*
 * Lets the user move a point with arrows that keep their size on the screen. Update turns the
 * cursor into drags, highlights and presses, and Draw paints the handles. Both go through LayOut,
 * which projects the centre and sorts the handles by depth, so what is hit is what is seen on top.
 * Drags use the cursor's motion since the last Update, which is why it has to run in each frame.
 */
#include "Ostrel/camera/Gnomon.h"

#include "Ostrel/camera/CameraModel.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/host/ProgramCache.h"
#include "Ostrel/host/UIContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <utility>

namespace Ostrel
{

namespace
{

// In halves of the window's width.
constexpr float kShaftRadius = 0.00425f;
constexpr float kShaftLength = 0.085f;
constexpr float kConeRadius = 0.0119f;
constexpr float kHandleLength = 0.12155f;
constexpr float kSphereRadius = 1.5f * kShaftRadius;
constexpr float kHoverDistance = 2.0f * kShaftRadius;
constexpr unsigned kFacetDegrees = 15;

/// The centre covers every arrow but one that points almost straight at the viewer.
constexpr float kCentreNearness = 0.9f * kHandleLength;

constexpr float kInactiveAlphaFactor = 0.15f;
constexpr float kCollapsedAlpha = 0.2f;

/// With the right button held as well, a drag goes this much of the way.
constexpr double kFineDragFactor = 0.1;

/// An axis whose unit is shorter on the screen than the root of this points at the viewer.
constexpr double kMinSquaredAxisImage = 1e-7;

// The nearest point is held between the ends: for a segment from (0, 0) to (2, 0) and the point
// (3, 1), the share 6 / 4 becomes 1. A segment without length, as the centre's is, gives along = 0
// and so avoids dividing by zero.
float DistanceToSegment(const glm::vec2& point, const glm::vec2& from, const glm::vec2& to)
{
    const glm::vec2 segment = to - from;
    const float along = glm::dot(point - from, segment);
    const float share = along <= 0.0f ? 0.0f : std::min(along / glm::dot(segment, segment), 1.0f);
    return glm::distance(point, from + share * segment);
}

/// The directions of a placement's axes; those of the scene where it has none.
glm::mat3 AxesOf(const glm::mat4& placement)
{
    const glm::mat3 axes(placement);
    // Also turns down NaN and infinity. A flattened axis could not be normalised.
    if (!std::isnormal(glm::determinant(axes)))
        return glm::mat3(1.0f);
    return {glm::normalize(axes[0]), glm::normalize(axes[1]), glm::normalize(axes[2])};
}

} // namespace

// The cone takes what the shaft leaves of the handle: 0.12155 - 0.085 = 0.03655.
Gnomon::Gnomon(const UIContext& context, Purpose purpose)
    : m_context(context), m_purpose(purpose),
      m_arrow(BuildArrow(kShaftRadius, kShaftLength, kConeRadius, kHandleLength - kShaftLength, kFacetDegrees)),
      m_sphere(BuildSphere(kSphereRadius, kFacetDegrees))
{
}

void Gnomon::Update(const CameraModel& camera, bool takesCursor)
{
    const glm::dvec2 cursor = camera.ToDevice(m_context.cursor);
    // Comes before the release is noticed, so the motion of the last frame still counts.
    if (m_dragged)
        Drag(camera, cursor);
    m_previousCursor = cursor;
    if (!IsDown(m_context.leftButton))
        m_dragged.reset();

    // While a drag goes on nothing is highlighted, even if the cursor runs over another handle.
    m_hovered = takesCursor && !m_dragged ? HandleAt(camera, cursor) : std::nullopt;
    if (m_context.leftButton == InputState::Pressed)
    {
        // Has to be noted before Press makes the handle active. Otherwise one click on a dimmed
        // arrow would both choose and reverse it.
        m_pressedActiveAxis = m_hovered == activeAxis;
        if (m_hovered)
            Press(*m_hovered);
    }
    if (m_purpose == Purpose::Plane && m_context.click && std::exchange(m_pressedActiveAxis, false))
        reversed = !reversed;
}

void Gnomon::LetGo()
{
    m_hovered = m_dragged = std::nullopt;
    // Otherwise a later click could reverse arrows that were pressed before the gizmo was put
    // away.
    m_pressedActiveAxis = false;
}

/// The point's image follows the cursor's motion along the image of the axis.
void Gnomon::Drag(const CameraModel& camera, const glm::dvec2& cursor)
{
    // The owner may change heldPosition during the hold; the point then follows it.
    if (IsHolding())
    {
        position = heldPosition;
        return;
    }

    glm::dvec3 unit(0.0);
    unit[*m_dragged] = 1.0;
    const std::optional<glm::dvec2> here = Project(camera, position);
    const std::optional<glm::dvec2> ahead = Project(camera, glm::dvec3(position) + unit);
    if (!here || !ahead)
        return;

    // How far one unit along the axis reaches on the screen, at the point's present depth.
    const glm::dvec2 image = *ahead - *here;
    // The division below would make the point leap.
    if (glm::dot(image, image) < kMinSquaredAxisImage)
        return;

    const double factor = m_context.rightButton == InputState::Held ? kFineDragFactor : 1.0;
    // Projects the cursor's motion on the image. If a unit's image is (0.2, 0), a motion of (0.05,
    // 0.3) moves the point by 0.01 / 0.04 = 0.25 units, or 0.025 in a fine drag.
    position += glm::vec3(unit * (factor * glm::dot(image, cursor - m_previousCursor) / glm::dot(image, image)));
}

std::optional<Gnomon::Handle> Gnomon::HandleAt(const CameraModel& camera, const glm::vec2& cursor) const
{
    const std::optional<Layout> layout = LayOut(camera);
    if (!layout)
        return std::nullopt;

    std::optional<Handle> hit;
    // Later handles lie nearer to the viewer, so the last hit wins.
    for (const Handle handle : layout->backToFront)
    {
        if (IsShown(handle) && DistanceToSegment(cursor, layout->tips[kCentre], layout->tips[handle]) < kHoverDistance)
            hit = handle;
    }
    return hit;
}

void Gnomon::Press(Handle handle)
{
    // A press on an arrow chooses its axis and starts the drag at once.
    if (handle != kCentre)
        m_dragged = activeAxis = handle;
    else if (m_purpose == Purpose::Plane)
        collapsed = !collapsed;
    else
    {
        m_dragged = kCentre;
        // The hold starts where the point is, so the press itself does not move it.
        heldPosition = position;
    }
}

bool Gnomon::TakeChanged()
{
    // The first call finds no reported look and returns true.
    const Look look{placement, position, activeAxis, reversed, collapsed, m_hovered};
    return std::exchange(m_reportedLook, look) != look;
}

/// Nothing for a point behind the eye.
std::optional<glm::dvec2> Gnomon::Project(const CameraModel& camera, const glm::dvec3& point) const
{
    const glm::dvec4 clip = camera.camMatrix * glm::dmat4(placement) * glm::dvec4(point, 1.0);
    return clip.w > 0.0 ? std::optional(glm::dvec2(clip) / clip.w) : std::nullopt;
}

std::optional<Gnomon::Layout> Gnomon::LayOut(const CameraModel& camera) const
{
    const std::optional<glm::dvec2> centre = Project(camera, position);
    if (!centre)
        return std::nullopt;

    const glm::dmat4 toCentre = glm::translate(glm::dmat4(1.0), glm::dvec3(*centre, 0.0));
    // Takes just the rotation from the view, so the gizmo does not shrink with distance. A unit is
    // half the window's width, hence the stretch in y: at 1600 by 800 pixels, a length of 0.1 is
    // 80 pixels across, and upwards it becomes 0.2 of 400, which is 80 as well.
    Layout layout{.screenMatrix =
                      glm::scale(toCentre, {1.0, camera.Aspect(), 1.0}) * glm::dmat4(glm::dmat3(camera.view)),
                  .tips = {},
                  .backToFront = {0, 1, 2, kCentre}};
    for (Handle arrow = 0; arrow < kCentre; ++arrow)
        layout.tips[arrow] = layout.screenMatrix * HandleMatrix(arrow) * glm::vec4(0.0f, 0.0f, kHandleLength, 1.0f);
    // An arrow's tip has z = 0.12155 times the cosine of its angle to the viewer's direction, so
    // it passes the centre within about 26 degrees.
    layout.tips[kCentre] = {*centre, kCentreNearness};

    std::ranges::stable_sort(layout.backToFront, {}, [&](Handle handle) { return layout.tips[handle].z; });
    return layout;
}

glm::mat4 Gnomon::HandleMatrix(Handle handle) const
{
    // Leaves out the translation and scale of the placement; LayOut's screen matrix puts the
    // handle at the centre.
    return glm::mat4(AxesOf(placement) * (reversed ? -1.0f : 1.0f)) * RotationToAxis(handle);
}

glm::vec4 Gnomon::ColorOf(Handle handle) const
{
    const ColorTheme theme = CurrentTheme();
    // Comes first, so a hovered handle is not dimmed, be it inactive or folded.
    if (handle == m_hovered)
        return theme.gnomonHover;

    glm::vec4 color = std::array{theme.gnomonX, theme.gnomonY, theme.gnomonZ, theme.gnomonCenter}[handle];
    if (m_purpose == Purpose::Plane && handle != kCentre && handle != activeAxis)
        color.a *= kInactiveAlphaFactor;
    if (collapsed)
        color.a = kCollapsedAlpha;
    return color;
}

void Gnomon::Draw(const CameraModel& camera)
{
    const std::optional<Layout> layout = LayOut(camera);
    const ShaderProgram program = ProgramCache::GetGraphicsProgram("Gnomon.vert", "Gnomon.frag");
    if (!layout || !program.Use())
        return;

    program.Set("camMatrix", layout->screenMatrix);
    // Without the depth test the order of drawing decides what covers what, hence back to front.
    glDisable(GL_DEPTH_TEST);
    for (const Handle handle : layout->backToFront)
    {
        if (!IsShown(handle))
            continue;
        program.Set("model", HandleMatrix(handle)).Set("lightColor", ColorOf(handle));
        (handle == kCentre ? m_sphere : m_arrow).Draw();
    }
    glEnable(GL_DEPTH_TEST);
}

} // namespace Ostrel
