#pragma once

/// A view as a host has it, through the public interface alone:
///
///     Scene scene;                        // hidden; Scene scene(Placement::Offscreen) shows a picture
///     scene.Set(HostTools{FlatMill(5, 30)});
///     scene.Set(path);
///     scene.Seek(1.0);
///     ASSERT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));

#include "Ostrel/Ostrel.h"
#include "tests/support/HostToolpath.h"
#include "tests/support/HostTools.h"
#include "tests/support/HostWindow.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

namespace Testing
{

/// Records what a view tells its listener.
class EventLog final : public CallbackListener
{
public:
    void Notify(ListenerCode code, int32_t value) override;

    /// The value of the first event of this code that no earlier call has returned; nothing when none comes.
    std::optional<int32_t> WaitFor(ListenerCode code);

    /// The values of all events of this code so far.
    std::vector<int32_t> Values(ListenerCode code) const;

    /// Called inside each notification, before it is recorded. Set it before the work starts.
    std::function<void(ListenerCode code, int32_t value)> onEvent;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    mutable std::map<ListenerCode, std::vector<int32_t>> m_values;
    std::map<ListenerCode, size_t> m_returned;
};

enum class Placement
{
    Hidden,
    Offscreen,
    Embedded,
    Standalone
};

/// Empties the library's error list, and gives its messages in ASCII.
std::vector<std::string> TakeErrorMessages();

/// Starts the library and opens a view. An error that the test has not taken by the end fails it.
class Scene
{
public:
    explicit Scene(Placement placement = Placement::Hidden, int width = 480, int height = 360);
    ~Scene();

    /// Closes the view before the end.
    void Close();

    void Set(HostTools tools);
    void Set(const ToolpathBuilder& path);

    /// OSV_SetProgress with a share of the toolpath's time.
    int32_t Seek(double position);

    /// Returns when a whole frame has run that began after the call, by asking again for the position of the last
    /// Seek. It needs a toolpath.
    void RunFrame();

    /// The picture, once it satisfies `ready`; the test fails if it never does.
    Picture WaitForPicture(const std::function<bool(const Picture&)>& ready);

    /// The picture once animations have ended. It needs a toolpath.
    Picture SettledPicture();

    /// The window that shows the view.
    WindowHandle ViewWindow() const;

    HostWindow window; ///< A standalone view is not in it.
    EventLog events;
    Render* view = nullptr;

private:
    double m_position = 0.0;
};

} // namespace Testing
