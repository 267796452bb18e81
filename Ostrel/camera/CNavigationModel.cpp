/*
 * Presents the camera to a 3D mouse driver as a table of named properties, each with a getter, a
 * setter or both. Getters compute their answers from the camera's present state, while setters
 * check the value, change the camera and rebuild its matrices before they report success. Driver
 * events take the same road and end in the signals, whose handlers run inside the driver's call.
 * Transactions and motion also feed a frame rate printout.
 */
#include "Ostrel/camera/CNavigationModel.h"

#include "Ostrel/camera/CameraModel.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstdio>
#include <numbers>

namespace Ostrel
{

using namespace Platform::Mouse3d;

namespace
{

constexpr int32_t kFramesPerRateReport = 60;

// Copies column by column, as glm stores it, so the translation lands in the last four values.
Matrix ToMatrix(const glm::dmat4& matrix)
{
    Matrix values;
    std::copy_n(glm::value_ptr(matrix), values.size(), values.begin());
    return values;
}

Point ToPoint(const glm::dvec3& point)
{
    return {point.x, point.y, point.z};
}

auto Always(Answer answer)
{
    return [answer] { return answer; };
}

// A setter that ignores the written value and gives a fixed result.
auto Reply(Result result)
{
    return [result](const Value&) { return result; };
}

/// Hands the setter the values that are of its kind.
template <class Content>
auto Taking(CNavigationModel* model, Result (CNavigationModel::*setter)(const Content&))
{
    // The kind must match exactly: a double sent to an int32_t setter is not converted but
    // answered with InvalidArgument.
    return [=](const Value& value)
    {
        const Content* content = std::get_if<Content>(&value);
        return content ? (model->*setter)(*content) : Result::InvalidArgument;
    };
}

// Handlers run in the order of the list and get the same arguments by reference, so one can see
// what an earlier one wrote into an event.
void Raise(const auto& signal, auto&... arguments)
{
    for (const auto& handler : signal)
        handler(arguments...);
}

} // namespace

CNavigationModel::CNavigationModel(CameraModel& camera) : m_camera(camera), m_selectionAffine(ToMatrix(glm::dmat4(1.0)))
{
    m_camera.mouse3dActive = true;
}

std::vector<Property> CNavigationModel::Properties()
{
    using enum Platform::Mouse3d::Result;
    using Model = CNavigationModel;
    // The setter's parameter type picks the kind of value that Taking lets through, so a new row
    // needs only a setter with the right signature.
    const auto read = [this](Answer (Model::*getter)() const) { return std::bind_front(getter, this); };
    const auto write = [this](auto setter) { return Taking(this, setter); };
    const glm::dmat3 halfTurnAboutY(-1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, -1.0);

    // A null getter or setter marks a direction that the property does not offer, whereas Always
    // and Reply do answer, if only with a refusal.
    return {
        {"coordinateSystem", Always(ToMatrix(glm::dmat4(1.0))), nullptr},
        {"views.front", Always(ToMatrix(halfTurnAboutY)), nullptr},

        {"view.affine", read(&Model::GetAffine), write(&Model::SetAffine)},
        {"view.target", Always(NoData), Reply(NotSupported)},
        {"pointer.position", read(&Model::GetPointerPosition), Reply(NotSupported)},
        {"view.constructionPlane", Always(NoData), nullptr},
        {"view.extents", read(&Model::GetExtents), write(&Model::SetExtents)},
        {"view.focusDistance", Always(NoData), nullptr},
        {"view.fov", read(&Model::GetFieldOfView), write(&Model::SetFieldOfView)},
        {"view.frustum", read(&Model::GetFrustum), Reply(NotSupported)},
        {"view.perspective", [this] { return m_camera.perspective; }, nullptr},
        {"view.rotatable", Always(true), nullptr},

        // The whole scene counts as the selection.
        {"model.extents", read(&Model::GetSceneBox), nullptr},
        {"selection.extents", read(&Model::GetSceneBox), nullptr},
        {"selection.affine", read(&Model::GetSelectionAffine), write(&Model::SetSelectionAffine)},
        {"selection.empty", [this] { return !m_camera.sceneBox.IsValid(); }, nullptr},
        {"model.unitsToMeters", Always(NotSupported), nullptr},
        {"model.floorPlane", Always(NotSupported), nullptr},

        {"pivot.position", read(&Model::GetSceneCentre), Reply(NoData)},
        {"pivot.user", Always(false), nullptr},
        {"pivot.visible", Always(true), Reply(NoData)},

        {"hit.lookat", read(&Model::GetSceneCentre), nullptr},
        {"hit.aperture", nullptr, Reply(Success)},
        {"hit.direction", nullptr, Reply(Success)},
        {"hit.lookfrom", nullptr, Reply(Success)},
        {"hit.selectionOnly", nullptr, Reply(Success)},

        {"commands.activeCommand", nullptr, write(&Model::SetActiveCommand)},
        {"settings.changed", nullptr, write(&Model::SetSettingsChanged)},
        {"events.keyPress", nullptr, write(&Model::SetKeyPress)},
        {"events.keyRelease", nullptr, write(&Model::SetKeyRelease)},

        {"transaction", nullptr, write(&Model::SetTransaction)},
        {"motion", nullptr, write(&Model::SetMotion)},
    };
}

// ---- The view

Answer CNavigationModel::GetAffine() const
{
    const glm::vec3 forward = glm::normalize(glm::vec3(m_camera.pose.forward));
    const glm::vec3 up = glm::normalize(glm::vec3(m_camera.pose.up));
    // The columns are right, up, backward and eye, since a camera looks down its own negative z
    // axis. Forward (0, 0, -1) with up (0, 1, 0) gives right (1, 0, 0), and so no rotation.
    glm::mat4 toScene = glm::mat3(glm::normalize(glm::cross(forward, up)), up, -forward);
    toScene[3] = {m_camera.pose.eye, 1.0f};
    return ToMatrix(toScene);
}

// The inverse of GetAffine. The right column is not read, as it follows from the other two.
Result CNavigationModel::SetAffine(const Matrix& matrix)
{
    const glm::mat4 toScene = glm::make_mat4(matrix.data());
    const glm::vec3 up = glm::normalize(glm::vec3(toScene[1]));
    const glm::vec3 forward = glm::normalize(-glm::vec3(toScene[2]));
    const glm::vec3 eye = toScene[3];
    // One sum tests all components, since an infinity or NaN in any of them survives the addition.
    // A zero column is caught too, because normalizing it gives NaN.
    if (!std::isfinite(glm::dot(up + forward + eye, glm::vec3(1.0f))))
        return Result::InvalidArgument;

    // The matrix says nothing about zoom, so the orthographic width is carried over.
    m_camera.pose = {eye, forward, up, m_camera.pose.orthoWidth};
    m_camera.UpdateMatrices();
    m_camera.changed = true;
    return Result::Success;
}

/// The middle of the view.
Answer CNavigationModel::GetPointerPosition() const
{
    // The last column is the inverse matrix times (0, 0, 0, 1), the centre of clip space. In
    // perspective its w is not 1, hence the division.
    const glm::dvec4 point = m_camera.inverseCamMatrix[3];
    return ToPoint(point / point.w);
}

Answer CNavigationModel::GetExtents() const
{
    // A width of 200 at an aspect of 2 gives x from -100 to 100 and y from -50 to 50.
    const double halfWidth = m_camera.pose.orthoWidth / 2.0;
    const double halfHeight = halfWidth / m_camera.Aspect();
    return Box{{-halfWidth, -halfHeight, -m_camera.farDistance}, {halfWidth, halfHeight, m_camera.nearDistance}};
}

Result CNavigationModel::SetExtents(const Box& extents)
{
    // Only the width is taken, and the height follows from the window's aspect: x from -50 to 50
    // sets 100, whatever y says.
    const double width = extents.max.x - extents.min.x;
    if (m_camera.perspective)
        return Result::NotPermitted;
    if (!std::isfinite(width) || width <= 0.0)
        return Result::InvalidArgument;

    m_camera.pose.orthoWidth = width;
    m_camera.UpdateMatrices();
    return Result::Success;
}

Answer CNavigationModel::GetFieldOfView() const
{
    // The camera keeps degrees and the driver speaks radians, so 45 goes out as about 0.785.
    return m_camera.perspective ? Answer(glm::radians(m_camera.fieldOfView)) : Result::NotPermitted;
}

Result CNavigationModel::SetFieldOfView(const double& radians)
{
    if (!m_camera.perspective)
        return Result::NotPermitted;
    // Written as a negation so that NaN, which fails both comparisons, is refused as well.
    if (!(radians > 0.0 && radians < std::numbers::pi))
        return Result::InvalidArgument;

    m_camera.fieldOfView = glm::degrees(radians);
    m_camera.UpdateMatrices();
    return Result::Success;
}

Answer CNavigationModel::GetFrustum() const
{
    if (!m_camera.perspective)
        return Result::NotPermitted;

    // The field of view is vertical. With the near plane at 1, 90 degrees and an aspect of 2, top
    // is 1 and right is 2.
    const double top = m_camera.nearDistance * std::tan(glm::radians(m_camera.fieldOfView) / 2.0);
    const double right = m_camera.Aspect() * top;
    return Frustum{-right, right, -top, top, m_camera.nearDistance, m_camera.farDistance};
}

// ---- The scene

Answer CNavigationModel::GetSceneBox() const
{
    const Qrx::AABB& box = m_camera.sceneBox;
    return box.IsValid() ? Answer(Box{ToPoint(box.min), ToPoint(box.max)}) : Result::NoData;
}

Answer CNavigationModel::GetSceneCentre() const
{
    return m_camera.sceneBox.IsValid() ? Answer(ToPoint(m_camera.sceneBox.Center())) : Result::NoData;
}

Answer CNavigationModel::GetSelectionAffine() const
{
    return m_camera.sceneBox.IsValid() ? Answer(m_selectionAffine) : Result::NoData;
}

Result CNavigationModel::SetSelectionAffine(const Matrix& matrix)
{
    if (!m_camera.sceneBox.IsValid())
        return Result::NotPermitted;
    // Stored only to be read back by GetSelectionAffine; neither the scene nor the camera moves.
    m_selectionAffine = matrix;
    return Result::Success;
}

// ---- Events

Result CNavigationModel::SetActiveCommand(const std::string& command)
{
    // The event starts unhandled, so a command without handlers ends as InvalidFunction.
    CommandEvent event{command};
    Raise(onCommand, event);
    return event.handled ? Result::Success : Result::InvalidFunction;
}

Result CNavigationModel::SetSettingsChanged(const int32_t& count)
{
    // The count grows until it overflows to a negative number: after 2147483647 comes -2147483648,
    // which is smaller but still news. As the stored count starts at -1, a first count of 0 raises
    // the signal, while a repeated count does not.
    const bool wrapped = count < 0 && m_settingsChanges > 0;
    if (count > m_settingsChanges || wrapped)
    {
        m_settingsChanges = count;
        Raise(onSettingsChanged);
    }
    return Result::Success;
}

Result CNavigationModel::SetKeyPress(const int32_t& key)
{
    Raise(onKeyDown, key);
    return Result::Success;
}

Result CNavigationModel::SetKeyRelease(const int32_t& key)
{
    Raise(onKeyUp, key);
    return Result::Success;
}

/// Each frame of a motion ends with transaction 0.
Result CNavigationModel::SetTransaction(const int32_t& transaction)
{
    if (transaction != 0)
        return Result::Success;

    const auto now = std::chrono::steady_clock::now();
    // The first frame only starts the clock, so the counter holds intervals, not frames. The first
    // report comes 60 frames later; if that took 2 seconds, it prints 30.
    if (!m_motionStart)
    {
        m_motionStart = now;
        m_transactions = 0;
    }
    else if (++m_transactions % kFramesPerRateReport == 0)
        std::printf("Average FPS %.4g\n", m_transactions / std::chrono::duration<double>(now - *m_motionStart).count());
    return Result::Success;
}

Result CNavigationModel::SetMotion(const bool& moving)
{
    std::puts(moving ? "Navigation started..." : "Navigation ended!");
    // Cleared at the start and at the end, so the pause between two motions does not lower the
    // rate.
    m_motionStart.reset();

    // The device rolls the view freely.
    if (moving)
        m_camera.alignHorizon = false;
    return Result::Success;
}

} // namespace Ostrel
