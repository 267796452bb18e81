#pragma once

#include "Ostrel/render/Render.h"
#include "tests/support/Scene.h"

#include <future>
#include <latch>

namespace Testing
{

/// Returns when `count` whole frames have run that began after the call. Unlike Scene::RunFrame it asks for nothing.
inline void AwaitFrames(const Scene& scene, uint64_t count = 1)
{
    FrameSignals& signals = scene.view->Signals();
    signals.WaitForFrameAfter(signals.FinishedFrames() + count);
}

/// The result of `read`, called with the view under its lock. As in an export, the requests that the host left come
/// first, and the questions are answered afterwards from what `read` left.
auto Inside(const Scene& scene, auto read)
{
    struct Publish
    {
        Render& view;
        ~Publish() { view.PublishReadings(); }
    };
    const std::lock_guard lock(scene.view->Lock());
    const Publish publish{*scene.view};
    scene.view->ApplyHostRequests();
    return read(*scene.view);
}

/// Holds the view under its lock on a thread of its own, as a frame or an export would, from construction until
/// Release (or the end of its life): what the test calls meanwhile finds the view busy.
class HeldView
{
public:
    explicit HeldView(const Scene& scene)
    {
        std::latch held(1);
        m_holder = std::async(std::launch::async,
                              [&scene, &held, released = m_release.get_future()]
                              {
                                  Inside(scene,
                                         [&](Render&)
                                         {
                                             held.count_down();
                                             released.wait();
                                         });
                              });
        held.wait();
    }
    ~HeldView() { Release(); }

    HeldView(const HeldView&) = delete;
    HeldView& operator=(const HeldView&) = delete;

    void Release()
    {
        if (!m_holder.valid())
            return;
        m_release.set_value();
        m_holder.get();
    }

private:
    std::promise<void> m_release;
    std::future<void> m_holder;
};

} // namespace Testing
