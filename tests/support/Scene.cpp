#include "tests/support/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ranges>
#include <span>
#include <sstream>
#include <stdexcept>

namespace Testing
{
namespace
{

/// How long a test waits for an event before it calls the view hung. The heaviest cuts of the suite take about three
/// minutes on an idle machine and past eight under a load of seventy on fifteen cores, where lines that the driver
/// stopped are cut again: only a view that hangs outlasts this.
constexpr std::chrono::minutes kPatience{12};

/// Easing hesitates for a few frames before it moves.
constexpr int kStillFrames = 10;

/// How many of a picture's colours its description names.
constexpr int kColoursDescribed = 4;

/// The size of a picture and its most common colours, which tell an empty view from a stale or a wrong one.
std::string Describe(const Picture& picture)
{
    std::map<Rgb, int> counts;
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
            ++counts[picture.At(x, y)];
    }
    std::vector<std::pair<int, Rgb>> common;
    for (const auto& [color, count] : counts)
        common.emplace_back(count, color);
    std::ranges::sort(common, std::greater{});

    std::ostringstream text;
    text << "the last picture, " << picture.width << " x " << picture.height << ", has";
    for (const auto& [count, color] : common | std::views::take(kColoursDescribed))
        text << " " << count << " of (" << color[0] << ", " << color[1] << ", " << color[2] << ")";
    return text.str();
}

} // namespace

void EventLog::Notify(ListenerCode code, int32_t value)
{
    if (onEvent)
        onEvent(code, value);

    const std::lock_guard lock(m_mutex);
    m_values[code].push_back(value);
    m_changed.notify_all();
}

std::optional<int32_t> EventLog::WaitFor(ListenerCode code)
{
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, kPatience, [&] { return m_values[code].size() > m_returned[code]; }))
        return std::nullopt;
    return m_values[code][m_returned[code]++];
}

std::vector<int32_t> EventLog::Values(ListenerCode code) const
{
    const std::lock_guard lock(m_mutex);
    return m_values[code];
}

std::vector<std::string> TakeErrorMessages()
{
    const ErrorArray errors = OSV_GetErrors();
    std::vector<std::string> messages;
    for (const ErrorRecord& error : std::span(errors.items, errors.count))
    {
        const std::u16string_view message = error.message;
        messages.emplace_back(message.begin(), message.end());
    }
    OSV_DestroyErrors(errors);
    return messages;
}

Scene::Scene(Placement placement, int width, int height) : window(width, height)
{
    OSV_Hint(Hint::HiddenWindow, placement == Placement::Hidden);
    OSV_Hint(Hint::OffscreenPresentation, placement == Placement::Offscreen);
    if (OSV_InitOpenGL())
        view = OSV_CreateView(placement == Placement::Standalone ? nullptr : window.Handle());
    if (!view)
        throw std::runtime_error("No view: " + testing::PrintToString(TakeErrorMessages()));
    OSV_SetCallbackListener(view, &events);
}

Scene::~Scene()
{
    Close();
    OSV_TerminateOpenGL();
    EXPECT_EQ(TakeErrorMessages(), std::vector<std::string>());
}

void Scene::Close()
{
    OSV_CloseView(view);
    view = nullptr;
}

void Scene::Set(HostTools tools)
{
    const HostToolTable table = tools.Table();
    EXPECT_EQ(OSV_SetToolTable(view, &table), 0);
}

void Scene::Set(const ToolpathBuilder& path)
{
    const HostToolpath toolpath = path.Host();
    EXPECT_EQ(OSV_SetToolpath(view, &toolpath), 0);
}

int32_t Scene::Seek(double position)
{
    m_position = position;
    return OSV_SetProgress(view, position, ProgressMode::TimeFraction);
}

void Scene::RunFrame()
{
    // The first request is taken early in a frame, and the second one early in a later frame.
    Seek(m_position);
    Seek(m_position);
}

Picture Scene::WaitForPicture(const std::function<bool(const Picture&)>& ready)
{
    Picture picture;
    EXPECT_TRUE(Eventually([&] { return ready(picture = window.Capture()); }))
        << "The picture never came: " << Describe(picture);
    return picture;
}

Picture Scene::SettledPicture()
{
    Picture previous;
    int stillFrames = 0;
    return WaitForPicture(
        [&](const Picture& picture)
        {
            stillFrames = std::exchange(previous, picture) == picture ? stillFrames + 1 : 0;
            RunFrame();
            return stillFrames == kStillFrames;
        });
}

WindowHandle Scene::ViewWindow() const
{
    WindowHandle handle = nullptr;
    OSV_GetWindowHandle(view, &handle);
    return handle;
}

} // namespace Testing
