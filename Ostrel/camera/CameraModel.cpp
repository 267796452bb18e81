/*
 * Keeps a camera's pose and derives from it the clip distances and the view, projection, combined
 * and inverse matrices. UpdateMatrices makes all of these, so a changed pose takes effect once it
 * has run. Orbit and PanBy first finish a running animation, work on fresh matrices and then
 * update them again, while the joystick's moves leave the update to their caller. Zoom,
 * ZoomToPoint and SetStandardView store a start and a target pose, which Animate blends frame by
 * frame. They also set pivotDistance, from which the next update takes the near plane.
 */
#include "Ostrel/camera/CameraModel.h"

#include "Quarrix/Source/math/Angles.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace Ostrel
{

namespace
{

/// The up vector of Align Horizon leans a little, so that a view from straight above still has a right and a left.
constexpr double kUpLean = 0.001f;
// Seen from straight above, forward x up is (0.001, 0, 0), so the right axis is +x. Its squared
// length of 1e-6 stays above the limit in AvoidDegeneratePose, which therefore leaves such a view
// alone.
constexpr glm::dvec3 kHorizonUp(0.0, 1.0, -kUpLean);
constexpr glm::dvec3 kVertical(0.0, 1.0, 0.0);
constexpr glm::dvec3 kInitialTarget(0.0, 100.0, 0.0);

constexpr double kDefaultSceneSize = 100.0;
constexpr double kMinOrthoWidth = 0.002;
constexpr double kMinJoystickOrthoWidth = 1.0;
constexpr double kMaxOrthoWidthInSceneSizes = 500.0;
constexpr double kZoomPerStep = 1.1;

/// Progress for each frame.
constexpr double kViewChangeStep = 0.1;
// At the full frame rate the progress runs 0.33, 0.66, 0.99, and the fourth frame lands on the
// target.
constexpr double kZoomStep = 0.33;

// One step in gives 1 / 1.1, about 0.909, and one step out gives 1.1, so equal steps in and out
// cancel.
double ZoomFactor(double steps)
{
    return std::pow(kZoomPerStep, -steps);
}

double ClampDistance(double distance)
{
    return std::clamp(distance, CameraModel::kNearLimit, CameraModel::kFarLimit);
}

// The angle is in radians. The axis need not have unit length, because glm::rotate normalises it.
glm::dmat3 Rotation(double angle, const glm::dvec3& axis)
{
    return glm::rotate(glm::dmat4(1.0), angle, axis);
}

// Normalised because forward and up are not kept orthogonal, which makes their cross product
// shorter than 1. The two must not be parallel.
glm::dvec3 RightOf(const CameraPose& pose)
{
    return glm::normalize(glm::cross(pose.forward, pose.up));
}

// Divides by w, as a perspective matrix requires. A point in the plane of the eye has w = 0 and
// gives a result that is not finite, which PanTo checks for.
glm::dvec3 Project(const glm::dmat4& matrix, const glm::dvec3& point)
{
    const glm::dvec4 projected = matrix * glm::dvec4(point, 1.0);
    return glm::dvec3(projected) / projected.w;
}

/// Fits the near and far distances tightly around the scene, for the sake of depth precision.
std::pair<double, double> ClipDistances(double nearestDistance, double sceneSize, double pivotDistance)
{
    constexpr double kNearPerSceneSize = 0.001;
    constexpr double kNearPerPivotDistance = 0.1f;
    constexpr double kMinFarPerNear = 2.0;
    constexpr double kMaxFarPerNear = 10000.0;
    constexpr double kNearPerBoxDistance = 0.8;
    constexpr double kFarPerBoxDistance = 1.1;

    // Without a known pivot distance the scene's size decides: a size of 100 gives a near distance
    // of 0.1. With a pivot 200 away it is about 20.
    double nearDistance = pivotDistance == 0.0 ? std::max(CameraModel::kNearLimit, kNearPerSceneSize * sceneSize)
                                               : kNearPerPivotDistance * ClampDistance(pivotDistance);
    double farDistance = std::min(sceneSize, kMaxFarPerNear * nearDistance);
    // Outside the box, no part of it is farther than the nearest distance plus the diagonal. With
    // a diagonal of 100, a box 50 away and no known pivot distance, near becomes 40 and far 155,
    // which leaves a margin at both ends.
    if (nearestDistance > 0.0)
    {
        nearDistance = std::max(nearDistance, kNearPerBoxDistance * nearestDistance);
        farDistance = kFarPerBoxDistance * nearestDistance + sceneSize;
    }
    // The far distance must exceed the near one, or the projection would divide by zero or turn
    // inside out.
    return {nearDistance, farDistance > nearDistance ? farDistance : kMinFarPerNear * nearDistance};
}

/// Tips a line of sight that runs along the up vector, which would leave the picture's roll open.
void AvoidDegeneratePose(CameraPose& pose)
{
    // For unit vectors this is an angle of about 0.02 degrees between the line of sight and the up
    // axis.
    constexpr double kMinSquaredSine = 1e-7;
    constexpr double kNudge = 0.0001;

    const glm::dvec3 right = glm::cross(pose.forward, pose.up);
    if (glm::dot(right, right) < kMinSquaredSine)
        pose.forward.z = pose.forward.y > 0.0 ? kNudge : -kNudge;
}

// The orthographic width spans the shorter side. A width of 100 gives half extents of (100, 50) at
// an aspect of 2, and of (50, 100) at 0.5.
glm::dmat4 ProjectionOf(const CameraModel& camera)
{
    const double aspect = camera.Aspect();
    if (camera.perspective)
        return glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearDistance, camera.farDistance);

    // The eye of an orthographic view may sit inside the scene, so what is behind it is shown too.
    const glm::dvec2 half = 0.5 * camera.pose.orthoWidth * glm::dvec2(aspect, 1.0) / std::min(aspect, 1.0);
    return glm::ortho(-half.x, half.x, -half.y, half.y, -camera.farDistance, camera.farDistance);
}

/// Takes a matrix that differs from the stored one, unless a degenerate pose or window has spoilt it.
bool Adopt(glm::dmat4& stored, const glm::dmat4& matrix)
{
    // A determinant that is zero, infinite or not a number fails the test. The last usable matrix
    // then stays, so that UpdateMatrices has something it can invert.
    if (matrix == stored || !std::isnormal(glm::determinant(matrix)))
        return false;
    stored = matrix;
    return true;
}

/// The line of sight and the up vector of a standard view.
std::optional<std::pair<glm::dvec3, glm::dvec3>> OrientationOf(StandardView view, const CameraModel& camera)
{
    // The directions need not have unit length, as SetStandardView normalises them. A value
    // outside the list falls through to nullopt, and the request is ignored.
    switch (view)
    {
    case StandardView::Reset: return {{camera.defaultViewDirection, kVertical}};
    case StandardView::Top: return {{-kVertical, kHorizonUp}};
    // The lean is opposite to that of Top, so that +x is on the right from below as well.
    case StandardView::Bottom: return {{kVertical, {0.0, 1.0, kUpLean}}};
    case StandardView::Front: return {{{0.0, 0.0, -1.0}, kVertical}};
    case StandardView::Back: return {{{0.0, 0.0, 1.0}, kVertical}};
    case StandardView::Left: return {{{1.0, 0.0, 0.0}, kVertical}};
    case StandardView::Right: return {{{-1.0, 0.0, 0.0}, kVertical}};
    case StandardView::Fit:
    case StandardView::FitSmall: return {{camera.pose.forward, kVertical}};
    case StandardView::FromTool: return {{-camera.toolOrientation[2], kVertical}};
    }
    return std::nullopt;
}

/// How many times the fitting distance a standard view keeps from its box.
double DistanceFactor(StandardView view, const Qrx::AABB& box)
{
    constexpr float kTinyDiagonal = 2.0f;
    constexpr double kAroundTinyBox = 5.0;
    constexpr double kAroundSmallBox = 1.5;

    if (view != StandardView::FitSmall)
        return 1.0;
    return box.DiagonalLength() < kTinyDiagonal ? kAroundTinyBox : kAroundSmallBox;
}

} // namespace

// The width stays 0 until the first UpdateMatrices replaces it with the scene's size. The eye must
// not lie on the initial target, since the direction between them could not be normalised.
CameraModel::CameraModel(const glm::ivec2& viewportSize, const glm::vec3& eye, double fieldOfViewDegrees)
    : pose{.eye = eye, .forward = glm::normalize(kInitialTarget - glm::dvec3(eye)), .up = kHorizonUp},
      viewport(viewportSize), fieldOfView(fieldOfViewDegrees)
{
}

void CameraModel::UpdateMatrices(float nearestDistance, float sceneSize)
{
    const double size = sceneSize > 0.0f ? sceneSize : kDefaultSceneSize;
    // Only the first update sets the zoom-out limit, at 50000 for a size of 100. Later changes of
    // the scene leave it as it is.
    if (initialSize == 0.0)
    {
        initialSize = size;
        maxOrthoWidth = kMaxOrthoWidthInSceneSizes * size;
    }
    if (pose.orthoWidth == 0.0)
        pose.orthoWidth = size;

    // The order matters: the projection needs the new clip distances, and lookAt needs a line of
    // sight that is not parallel to the up vector.
    std::tie(nearDistance, farDistance) = ClipDistances(nearestDistance, size, pivotDistance);
    AvoidDegeneratePose(pose);

    // Both results are taken before they are combined. With the calls inside the ||, a new view
    // would keep the projection from being updated.
    const bool newView = Adopt(view, glm::lookAt(pose.eye, pose.eye + pose.forward, pose.up));
    const bool newProjection = Adopt(projection, ProjectionOf(*this));
    if (newView || newProjection)
    {
        camMatrix = projection * view;
        inverseCamMatrix = glm::inverse(camMatrix);
        changed = true;
    }
}

void CameraModel::UpdateMatrices()
{
    UpdateMatrices(sceneBox.DistanceTo(pose.eye), sceneBox.DiagonalLength());
}

void CameraModel::SetSceneBox(const Qrx::AABB& box)
{
    sceneBox = box;
    UpdateMatrices();
}

// The matrices keep the old aspect until the next UpdateMatrices. The |= preserves a change that
// has not been taken yet.
void CameraModel::SetViewport(int width, int height)
{
    changed |= std::exchange(viewport, {width, height}) != glm::ivec2(width, height);
}

bool CameraModel::TakeChanged()
{
    return std::exchange(changed, false);
}

void CameraModel::SetAlignHorizon(bool on)
{
    if (on == alignHorizon)
        return;
    alignHorizon = on;
    if (on)
        pose.up = NearestHorizonUp(pose.up);
    changed = true;
}

// A camera that is upside down stays so, which avoids a sudden half turn. An up vector exactly at
// right angles to the horizon's counts as upside down.
glm::dvec3 CameraModel::NearestHorizonUp(const glm::dvec3& up)
{
    return glm::dot(up, kHorizonUp) > 0.0 ? kHorizonUp : -kHorizonUp;
}

// Without a pivot and without a valid scene box this is the world's origin.
glm::dvec3 CameraModel::EffectivePivot() const
{
    return pivot.value_or(sceneBox.IsValid() ? glm::dvec3(sceneBox.Center()) : glm::dvec3(0.0));
}

void CameraModel::Zoom(double steps)
{
    if (steps == 0.0 || !std::isfinite(steps))
        return;
    // Steps that arrive during an animation build on its target, not on a pose halfway there, so
    // none of the zoom is lost.
    FinishAnimation();

    const glm::dvec3 centre = EffectivePivot();
    const double distance = glm::distance(pose.eye, centre);
    // An eye exactly on the pivot has no direction away from it, so it backs out along the line of
    // sight.
    const glm::dvec3 away = distance > 0.0 ? (pose.eye - centre) / distance : -pose.forward;
    const double factor = ZoomFactor(steps);

    CameraPose target = pose;
    // Not std::clamp, which requires ordered bounds: maxOrthoWidth is 0 before the first update.
    target.orthoWidth = std::min(std::max(pose.orthoWidth * factor, kMinOrthoWidth), maxOrthoWidth);
    if (perspective)
    {
        pivotDistance = ClampDistance(distance);
        const double targetDistance = ClampDistance(pivotDistance * factor);
        target.eye = centre + away * targetDistance;
        // When the distance is stuck at a limit the width stays too, so the orthographic zoom does
        // not run on unseen.
        if (targetDistance == pivotDistance)
            target.orthoWidth = pose.orthoWidth;
    }
    else
    {
        pivotDistance = distance;
        if (steps > 0.0 ? pose.orthoWidth <= kMinOrthoWidth : pose.orthoWidth >= maxOrthoWidth)
            return;

        // Scaling the eye's offset like the width keeps the pivot's place on the screen.
        target.eye = centre + away * (distance * target.orthoWidth / pose.orthoWidth);
    }
    animation = Animation{pose, target, kZoomStep};
}

void CameraModel::Orbit(double aboutRight, double aboutUp)
{
    if (!std::isfinite(aboutRight) || !std::isfinite(aboutUp))
        return;
    FinishAnimation();
    // The view must match the pose here, since the pivot's place and the right axis are read from
    // it below.
    UpdateMatrices();

    const glm::dvec3 centre = EffectivePivot();
    const glm::dvec3 centreInView = glm::dmat3(view) * (centre - pose.eye);
    const glm::dvec3 right = glm::row(view, 0);
    const glm::dvec3 forward = glm::normalize(pose.forward);
    // The matrix on the right acts first: the tilt about the present right axis, then the turn
    // about the up axis.
    const glm::dmat3 turn = Rotation(glm::radians(aboutUp), pose.up) * Rotation(glm::radians(aboutRight), right);

    // A positive turn about the right axis brings forward closer to up. From 10 degrees, a turn of
    // 15 gives -5, whose sine is negative: the view has passed the pole, and up must flip to keep
    // the picture continuous.
    const double angleFromUp = Qrx::AngleBetween(forward, pose.up) - glm::radians(aboutRight);
    pose.forward = turn * forward;
    // right x forward is the up vector made orthogonal to the line of sight, so the free orbit
    // carries the roll along.
    if (!alignHorizon)
        pose.up = turn * glm::cross(right, forward);
    else if (std::sin(angleFromUp) < 0.0)
        pose.up = -pose.up; // over a pole

    // Put the eye where it sees the pivot just as before.
    UpdateMatrices();
    // The transpose undoes the view's rotation. The update before this line supplies the new
    // rotation, and the one after it takes in the moved eye.
    pose.eye = centre - glm::transpose(glm::dmat3(view)) * centreInView;
    UpdateMatrices();
}

void CameraModel::PanTo(double x, double y, bool normalized)
{
    const glm::dvec3 centre = EffectivePivot();
    const glm::dvec2 onScreen = normalized ? glm::dvec2(x, y) : ToDevice({x, y});
    // The target is unprojected at the pivot's own depth, so the shift is parallel to the screen
    // and the distance along the line of sight does not change.
    const glm::dvec3 shift = centre - Project(inverseCamMatrix, {onScreen, Project(camMatrix, centre).z});
    if (!std::isfinite(glm::length(shift)))
        return;
    pose.eye += shift;
    UpdateMatrices();
}

void CameraModel::PanBy(double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    FinishAnimation();
    UpdateMatrices();
    // With w = 0 the vector is a direction, so the eye's position does not enter into it. In an
    // orthographic view with half extents of (100, 50), a dy of -0.1 moves the eye 10 units to the
    // right.
    pose.eye += glm::dvec3(inverseCamMatrix * glm::dvec4(-dy, dx, 0.0, 0.0));
    UpdateMatrices();
}

// The eye's offset, forward and up share one turn, so the box centre keeps its place on the
// screen. The turn is complete before the pose changes, because its axes come from the old pose.
void CameraModel::RotateAboutBoxCentre(double aboutUp, double aboutRight, double aboutBack)
{
    const glm::dvec3 centre = sceneBox.Center();
    const glm::dmat3 turn =
        Rotation(aboutUp, pose.up) * Rotation(aboutRight, RightOf(pose)) * Rotation(aboutBack, -pose.forward);
    pose.eye = centre + turn * (pose.eye - centre);
    pose.forward = turn * pose.forward;
    pose.up = turn * pose.up;
}

void CameraModel::Translate(double alongRight, double alongForward, double alongUp)
{
    pose.eye += alongRight * RightOf(pose) + alongForward * pose.forward + alongUp * pose.up;
}

void CameraModel::ZoomAboutBoxCentre(double steps)
{
    // The width's limits stop the move in a perspective view as well, although the width does not
    // show there.
    if (steps > 0.0 ? pose.orthoWidth <= kMinJoystickOrthoWidth : pose.orthoWidth >= maxOrthoWidth)
        return;

    const glm::dvec3 centre = sceneBox.Center();
    const double factor = ZoomFactor(steps);
    pose.eye = centre + (pose.eye - centre) * factor;
    pose.orthoWidth = std::min(std::max(pose.orthoWidth * factor, kMinJoystickOrthoWidth), maxOrthoWidth);
}

void CameraModel::SetStandardView(StandardView standardView, const Qrx::AABB& box, bool animate)
{
    const auto orientation = OrientationOf(standardView, *this);
    if (!box.IsValid() || !orientation || !std::isnormal(glm::length(orientation->first)))
        return;

    // A point has no size to fit, so it is centred at the present zoom.
    double side = std::max({box.Size().x, box.Size().y, box.Size().z});
    if (side < kMinOrthoWidth)
        side = pose.orthoWidth > 0.0 ? pose.orthoWidth : kDefaultSceneSize;

    const glm::dvec3 forward = glm::normalize(orientation->first);
    // The distance at which the longest side fills the vertical field of view: a side of 100 at 90
    // degrees gives 50. The same side becomes the orthographic width, while DistanceFactor moves
    // only the eye.
    const double distance = ClampDistance(0.5 * side / std::tan(0.5 * glm::radians(fieldOfView)));
    const glm::dvec3 eye = glm::dvec3(box.Center()) - distance * DistanceFactor(standardView, box) * forward;
    animation = Animation{pose, {eye, forward, orientation->second, side}, kViewChangeStep};
    pivotDistance = 0.0; // that of a distant zoom would put the near plane behind the box
    if (!animate)
        FinishAnimation();
}

void CameraModel::ZoomToPoint(const glm::dvec3& point, double fraction)
{
    CameraPose target = pose;
    target.eye = point;
    target.orthoWidth = std::min(std::max(pose.orthoWidth * fraction, kMinOrthoWidth), maxOrthoWidth);
    pivotDistance = glm::distance(pose.eye, point);
    if (perspective)
    {
        const glm::dvec3 forward = glm::normalize(pose.forward);
        // What a perspective view shows grows with the depth along the line of sight, so that
        // depth is scaled and not the straight distance. A point at depth 200 with a fraction of
        // 0.25 ends up 50 in front of the eye.
        pivotDistance = ClampDistance(glm::dot(point - pose.eye, forward) * fraction);
        target.eye -= forward * pivotDistance;
    }
    animation = Animation{pose, target, kZoomStep};
    UpdateMatrices();
}

void CameraModel::Animate()
{
    if (!animation)
        return;

    // Shorter frames advance less, so the duration does not depend on the frame rate: at a factor
    // of 0.5 a zoom advances by 0.165.
    animation->progress += frameFactor * animation->step;
    if (const double t = animation->progress; t < 1.0)
    {
        const CameraPose& from = animation->start;
        const CameraPose& to = animation->target;
        // Opposite up vectors cancel out halfway, and a zero vector cannot be normalised. The
        // blended forward is not brought back to unit length, which is why Orbit and ZoomToPoint
        // normalise it.
        const glm::dvec3 up = glm::mix(from.up, to.up, t);
        pose = {.eye = glm::mix(from.eye, to.eye, t),
                .forward = glm::mix(from.forward, to.forward, t),
                .up = up != glm::dvec3(0.0) ? glm::normalize(up) : to.up,
                .orthoWidth = glm::mix(from.orthoWidth, to.orthoWidth, t)};
    }
    else
        FinishAnimation();
    UpdateMatrices();
}

// Leaves the matrices as they were, so a caller that reads them next must update them first.
void CameraModel::FinishAnimation()
{
    if (animation)
        pose = animation->target;
    animation.reset();
}

Qrx::AABB CameraModel::ProjectBox(const Qrx::AABB& box) const
{
    // Where an edge passes the eye, a point this far along it into the visible part stands in for the hidden end.
    constexpr double kIntoView = 0.05;
    constexpr double kMinW = 1e-9;

    std::array<glm::dvec4, 8> corners;
    std::ranges::transform(box.Corners(), corners.begin(),
                           [&](const glm::vec3& corner) { return camMatrix * glm::dvec4(corner, 1.0); });

    Qrx::AABB covered;
    const auto cover = [&](const glm::dvec4& clip) { covered.Extend(glm::vec3(glm::dvec2(clip) / clip.w, 0.0)); };
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const glm::dvec4& corner = corners[i];
        // In a perspective view w is the depth in front of the eye, and a corner behind it would
        // project mirrored. In an orthographic view w is 1, so the edges below are skipped.
        if (corner.w > 0.0)
            cover(corner);

        // Flipping one bit of the index must lead to the corner at the other end of an edge, so
        // this relies on the order of Corners().
        for (const size_t axisBit : {1, 2, 4})
        {
            const glm::dvec4& neighbour = corners[i ^ axisBit];
            // Starting from the hidden end alone handles each crossing edge once.
            if (corner.w >= 0.0 || neighbour.w < 0.0)
                continue;
            // With w = -1 here and 3 at the neighbour, the edge crosses at 0.25. The point at 0.30
            // has w = 0.2 and can be divided.
            const double t = std::min(corner.w / (corner.w - neighbour.w) + kIntoView, 1.0);
            if (const glm::dvec4 point = glm::mix(corner, neighbour, t); point.w > kMinW)
                cover(point);
        }
    }

    const auto limit = [](const glm::vec3& v) { return glm::vec3(glm::clamp(glm::vec2(v), -1.0f, 1.0f), 0.0f); };
    return {limit(covered.min), limit(covered.max)};
}

double CameraModel::EstimatedDepth() const
{
    constexpr double kAtFar = 0.5;
    constexpr double kAtNear = 0.99;

    // Both distances are 0 before the first update, and the division below would fail.
    if (farDistance <= nearDistance)
        return kAtFar;
    const double nearness =
        (farDistance - std::clamp(pivotDistance, nearDistance, farDistance)) / (farDistance - nearDistance);
    return std::lerp(kAtFar, kAtNear, nearness);
}

// In a window of 800 x 600, pixel (200, 150) becomes (-0.5, 0.5). A side of 0 counts as 1 to avoid
// a division by zero.
glm::dvec2 CameraModel::ToDevice(const glm::dvec2& pixel) const
{
    const glm::dvec2 fraction = pixel / glm::dvec2(glm::max(viewport, 1));
    return {2.0 * fraction.x - 1.0, 1.0 - 2.0 * fraction.y};
}

// An empty window counts as square, since ProjectionOf divides by the aspect.
double CameraModel::Aspect() const
{
    return viewport.x < 1 || viewport.y < 1 ? 1.0 : static_cast<double>(viewport.x) / viewport.y;
}

} // namespace Ostrel
