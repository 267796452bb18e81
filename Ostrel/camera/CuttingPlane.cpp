/*
 * Places a movable clipping plane across the stock and the geometry, and draws its rectangle, its
 * gizmo and the coloured cut faces. The gizmo holds the plane's state: axis, direction, position
 * and frame. WorkingBox brings both boxes into that frame, ClampPosition keeps the plane inside
 * the result, and PlaneMatrix turns it all into the transform used for drawing, bounds and change
 * detection. DrawSections needs the stencil marks of the solids to be in place already.
 */
#include "Ostrel/camera/CuttingPlane.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ColorTheme.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <utility>

namespace Ostrel
{

namespace
{

constexpr int kFirstAxis = 1;

/// The margin around a box, as a share of its longest side.
constexpr float kMarginShare = 0.25f;

/// What the renderers leave in the stencil buffer where the inside of their solid shows.
constexpr GLint kInsideStock = 1;
constexpr GLint kInsideWorkpiece = 2;
// The marks are separate bits, so a pixel inside both solids holds 1 | 2 = 3.
constexpr GLint kInsideBoth = kInsideStock | kInsideWorkpiece;
constexpr GLuint kAllStencilBits = 0xFF;

Qrx::AABB WithMargin(const Qrx::AABB& box)
{
    if (!box.IsValid())
        return {};
    const glm::vec3 size = box.Size();
    const float margin = kMarginShare * std::max({size.x, size.y, size.z});
    return {box.min - margin, box.max + margin};
}

// The corners run in a Z, the order in which a triangle strip of four vertices makes a full
// square.
OverlayShape BuildSquare()
{
    OverlayShape strip;
    for (const float y : {-1.0f, 1.0f})
        for (const float x : {-1.0f, 1.0f})
            strip.push_back({.position = {x, y, 0.0f}});
    return strip;
}

} // namespace

CuttingPlane::CuttingPlane(const UIContext& context) : m_gizmo(context, Gnomon::Purpose::Plane), m_square(BuildSquare())
{
    m_gizmo.activeAxis = kFirstAxis;
}

// The mode's value packs the axis and the direction: 3 means axis 1, reversed, and Mode() rebuilds
// it as 2 * 1 + 1. Off must stay the highest value. Turning the plane off keeps the axis.
void CuttingPlane::SetMode(CuttingPlaneMode mode)
{
    if (mode > CuttingPlaneMode::Off)
        return;

    enabled = mode != CuttingPlaneMode::Off;
    if (enabled)
    {
        m_gizmo.activeAxis = static_cast<int>(mode) / 2;
        m_gizmo.reversed = static_cast<int>(mode) % 2 != 0;
    }
}

CuttingPlaneMode CuttingPlane::Mode() const
{
    return enabled ? static_cast<CuttingPlaneMode>(2 * m_gizmo.activeAxis + m_gizmo.reversed) : CuttingPlaneMode::Off;
}

void CuttingPlane::ApplySettings(CuttingPlaneMode mode, bool startAtFrameOrigin)
{
    const bool wasEnabled = enabled;
    SetMode(mode);

    // The plane gets a starting position only when it is switched on, so changing the axis does
    // not discard where the user put it.
    if (enabled && !wasEnabled && !m_gizmo.IsDragging())
    {
        const Qrx::AABB box = WorkingBox();
        m_gizmo.position = startAtFrameOrigin || !box.IsValid() ? glm::vec3(0.0f) : box.Center();
    }
    SetPosition(m_gizmo.position);
    m_gizmo.collapsed = false;
}

glm::vec3 CuttingPlane::ClampPosition(const glm::vec3& point) const
{
    const Qrx::AABB box = WorkingBox();
    if (!box.IsValid())
        return point;

    const int axis = m_gizmo.activeAxis;
    glm::vec3 clamped = box.Center();
    // Only the coordinate along the axis is free. In a box from 0 to 100 with axis 0, the point
    // (130, 20, 7) becomes (100, 50, 50).
    clamped[axis] = std::clamp(point[axis], box.min[axis], box.max[axis]);
    return clamped;
}

void CuttingPlane::SetFrames(const glm::mat4& planeFrame, const glm::mat4& boxFrame, bool keepPlace)
{
    // Goes from the old frame to the world and on into the new frame, so it must run before the
    // placement is overwritten.
    if (keepPlace)
        m_gizmo.position = glm::inverse(planeFrame) * m_gizmo.placement * glm::vec4(m_gizmo.position, 1.0f);
    m_gizmo.placement = planeFrame;
    m_boxFrame = boxFrame;
}

void CuttingPlane::SetStockBox(const Qrx::AABB& box)
{
    const Qrx::AABB grown = WithMargin(box);
    // Passing the same box again leaves the plane where it is; a new valid one centres it.
    if (std::exchange(m_stockBox, grown) != grown && grown.IsValid())
        m_gizmo.position = WorkingBox().Center();
}

void CuttingPlane::SetGeometryBox(const Qrx::AABB& box)
{
    m_geometryBox = WithMargin(box);
}

void CuttingPlane::Update(const CameraModel& camera, bool takesCursor)
{
    const bool wasDragging = m_gizmo.IsDragging();
    if (IsClipping())
        m_gizmo.Update(camera, takesCursor);
    else
        m_gizmo.LetGo();

    // The gizmo follows the cursor beyond the box, and springs back to the rectangle when it is let go.
    if (wasDragging && !m_gizmo.IsDragging())
        SetPosition(m_gizmo.position);
}

bool CuttingPlane::TakeChanged()
{
    // No matrix stands for no clipping, so switching the plane on or off counts as a change.
    const std::optional<glm::mat4> matrix = IsClipping() ? std::optional(PlaneMatrix()) : std::nullopt;
    const bool gizmoChanged = m_gizmo.TakeChanged() && IsClipping();
    // The exchange comes first because || could otherwise skip it, and the same matrix would be
    // reported again next time.
    return std::exchange(m_reportedMatrix, matrix) != matrix || gizmoChanged;
}

Qrx::AABB CuttingPlane::WorkingBox() const
{
    Qrx::AABB box = m_stockBox;
    box.Extend(m_geometryBox);
    return box.Transformed(glm::inverse(glm::dmat4(m_gizmo.placement)) * glm::dmat4(m_boxFrame));
}

glm::mat4 CuttingPlane::PlaneMatrix() const
{
    const Qrx::AABB box = WorkingBox();
    glm::vec3 halfSize = box.IsValid() ? 0.5f * box.Size() : glm::vec3(0.0f);
    // The square is flat, so the scale along the axis serves only to give the direction by its
    // sign. A 0 there would make the matrix singular.
    halfSize[m_gizmo.activeAxis] = m_gizmo.reversed ? -1.0f : 1.0f;

    const glm::mat4 placed = glm::translate(m_gizmo.placement, ClampPosition(m_gizmo.position));
    return glm::scale(placed, halfSize) * RotationToAxis(m_gizmo.activeAxis);
}

Qrx::AABB CuttingPlane::GetBounds() const
{
    return Qrx::AABB{{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}.Transformed(PlaneMatrix());
}

void CuttingPlane::DrawSections(const Camera& camera)
{
    if (!IsClipping())
        return;

    const ColorTheme theme = CurrentTheme();
    const std::pair<GLint, glm::vec4> fills[] = {{kInsideBoth, theme.cuttingPlaneSection3},
                                                 {kInsideStock, theme.cuttingPlaneSection1},
                                                 {kInsideWorkpiece, theme.cuttingPlaneSection2}};
    glEnable(GL_STENCIL_TEST);
    // The fills must not alter the marks that the next fill tests. The full mask is restored
    // afterwards because it also governs glClear.
    glStencilMask(0);
    for (const auto& [mark, color] : fills)
    {
        // Both bits are compared, so a pixel marked 3 fails the tests for 1 and 2 and gets one
        // colour.
        glStencilFunc(GL_EQUAL, mark, kInsideBoth);
        DrawRectangle(camera, color);
    }
    glStencilMask(kAllStencilBits);
    glDisable(GL_STENCIL_TEST);
}

void CuttingPlane::Draw(const Camera& camera)
{
    if (!IsClipping())
        return;

    DrawRectangle(camera, CurrentTheme().cuttingPlane);
    m_gizmo.Draw(camera);
}

void CuttingPlane::DrawRectangle(const Camera& camera, const glm::vec4& color)
{
    const ShaderProgram program = ProgramCache::GetGraphicsProgram("CuttingPlane.vert", "CuttingPlane.frag");
    if (!program.Use())
        return;

    program.Set("model", PlaneMatrix()).Set("Color", color);
    camera.ApplyCamMatrix(program);
    m_square.Draw(GL_TRIANGLE_STRIP);
}

} // namespace Ostrel
