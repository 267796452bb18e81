#pragma once

#include "Ostrel/render/Render.h"
#include "tests/support/Scene.h"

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

} // namespace Testing
