// What lies under the cursor, by the depth of the last frame.

#include "Ostrel/camera/Camera.h"

#include <algorithm>

namespace Ostrel
{

namespace
{

/// Sides of the square blocks that are searched, in pixels.
constexpr int kCursorBlock = 32;
constexpr int kWideCursorBlock = 256;
constexpr int kSampleBlock = 16;

/// In an orthographic view this is the plane of the eye.
constexpr double kMiddleDepth = 0.5;

/// A toolpath point often lies on the surface that it made, and must not count as hidden by it.
constexpr double kOcclusionMargin = 1.02;

bool IsHidden(const glm::dvec3& point, const glm::dvec3& surface, const glm::dvec3& eye)
{
    return glm::distance(eye, point) >= kOcclusionMargin * glm::distance(eye, surface);
}

} // namespace

void Camera::CaptureDepth()
{
    m_depth.Capture(viewport);
    m_depthToWorld = inverseCamMatrix;
    ++m_depthCaptures;
}

bool Camera::DepthMatchesView() const
{
    return m_depthToWorld == inverseCamMatrix && m_depth.Size() == viewport;
}

std::optional<double> Camera::ReadDepthUnderCursor(bool wide, bool estimate)
{
    const glm::ivec2 pixel = FramebufferPixel(cursor);
    const auto nearestWithin = [&](int side) { return m_depth.Nearest(pixel - side / 2, glm::ivec2(side)); };

    std::optional<double> depth = nearestWithin(wide ? kCursorBlock : 1);
    if (!depth && wide)
        depth = nearestWithin(kWideCursorBlock);
    if (!depth && estimate)
        depth = EstimatedDepth();
    return depth;
}

double Camera::ReadDepthAt(double x, double y)
{
    return m_depth.Nearest(FramebufferPixel({x, y}), glm::ivec2(kSampleBlock)).value_or(kMiddleDepth);
}

glm::vec3 Camera::ScreenToWorld(double x, double y, double depth) const
{
    const glm::dvec4 point =
        m_depthToWorld.value_or(inverseCamMatrix) * glm::dvec4(ToDevice({x, y}), 2.0 * depth - 1.0, 1.0);
    return point / point.w;
}

glm::dvec3 Camera::FindPivot(const HoveredPoint& hovered)
{
    // The surface under the cursor, or over the background the point on the cursor's ray at the depth where the scene
    // is reckoned to lie; a hovered move's tool point in front of either is nearer to what the user points at.
    const glm::dvec3 surface = ScreenToWorld(cursor.x, cursor.y, *ReadDepthUnderCursor(!hovered, true));
    if (!hovered || IsHidden(ToolPoint(*hovered), surface, pose.eye))
        return surface;
    return ToolPoint(*hovered);
}

glm::dvec3 Camera::FindPointUnderCursor(const HoveredPoint& hovered)
{
    // A measure ends on what is there: a hovered move's tool point that no surface hides, never a reckoned depth.
    if (hovered && !IsMoveOccluded(hovered))
        return ToolPoint(*hovered);
    const std::optional<double> depth = ReadDepthUnderCursor(false, false);
    if (!depth)
        return FindPivot(hovered);

    const glm::dvec2 pixelCentre = glm::floor(cursor + 0.5) + 0.5;
    return ScreenToWorld(pixelCentre.x, pixelCentre.y, *depth);
}

glm::dvec3 Camera::SetPivotUnderCursor(const HoveredPoint& hovered)
{
    pivot = FindPivot(hovered);
    return *pivot;
}

bool Camera::IsMoveOccluded(const HoveredPoint& hovered)
{
    if (!hovered)
        return true;
    const std::optional<double> depth = ReadDepthUnderCursor(false, false);
    return depth && IsHidden(ToolPoint(*hovered), ScreenToWorld(cursor.x, cursor.y, *depth), pose.eye);
}

void Camera::ZoomToRectangle(const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 extent = glm::abs(b - a);
    const double fraction = std::max(extent.x, extent.y);
    if (!(fraction > 0.0))
        return;

    const glm::dvec2 middle = 0.5 * (a + b);
    const glm::dvec2 centre = glm::dvec2(middle.x, 1.0 - middle.y) * glm::dvec2(viewport);
    double depth = ReadDepthAt(centre.x, centre.y);
    if (perspective)
    {
        // Here the depth decides where the eye goes, so it stays in front of all in the rectangle's central half.
        const glm::ivec2 size = glm::max(glm::ivec2(0.5 * extent * glm::dvec2(viewport)), 1);
        depth = m_depth.Nearest(FramebufferPixel(centre) - size / 2, size).value_or(depth);
    }
    ZoomToPoint(ScreenToWorld(centre.x, centre.y, depth), fraction);
}

/// Rows are counted from the bottom.
glm::ivec2 Camera::FramebufferPixel(const glm::dvec2& windowPixel) const
{
    return glm::floor(glm::dvec2(windowPixel.x + 0.5, viewport.y - (windowPixel.y + 0.5)));
}

glm::dvec3 Camera::ToolPoint(const glm::dvec3& toolpathPoint) const
{
    return toolpathModel * glm::dvec4(toolpathPoint, 1.0);
}

} // namespace Ostrel
