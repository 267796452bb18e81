/*
 * One worker thread turns the inputs into published results, while callers on other threads store
 * inputs, queue requests and wait. All of them share one mutex and one condition variable, so a
 * change to the state is made under the lock and then announced where someone may be waiting for
 * it. The worker picks one job at a time, copies what the job needs, computes with the lock
 * released and publishes after taking it again. Results are shared snapshots, so readers and the
 * drawing code keep theirs while newer ones are made.
 */
#include "Quarrix/Source/engine/Quarrix.h"

#include "Quarrix/Source/engine/DebugRecorder.h"
#include "Quarrix/Source/engine/EnginePipelines.h"
#include "Quarrix/Source/gl/Context.h"
#include "Quarrix/Source/gl/Diagnostics.h"

#include <utility>

namespace Qrx
{
namespace
{
using QRX_API::LucidraMaps;
using QRX_API::UpdateOutcome;

/// How often the worker looks whether the camera has come to rest.
constexpr std::chrono::milliseconds kGatePollTime{30};
constexpr float kDebugLineWidth = 5.0f;

/// Runs a job; one that throws is reported and gives false.
bool Attempt(const std::function<void()>& job)
{
    try
    {
        job();
        return true;
    }
    catch (const std::exception& error)
    {
        ReportError(std::string("The exact stock model failed: ") + error.what());
        return false;
    }
}

// Expects the lock to be held and holds it again on return. Other threads may change any member in
// between, so jobs work on copies taken before the call.
bool AttemptUnlocked(std::unique_lock<std::mutex>& lock, const std::function<void()>& job)
{
    lock.unlock();
    const bool succeeded = Attempt(job);
    lock.lock();
    return succeeded;
}
} // namespace

// The thread starts in the initialiser of the member declared last, so the worker finds all other
// members constructed. The model and the requested maps begin as empty objects, which keeps their
// getters from returning null.
Quarrix::Quarrix()
    : m_model(std::make_shared<QRX_API::StockModel::Arrays>()), m_requestedMaps(std::make_shared<LucidraMaps>()),
      m_worker(&Quarrix::WorkerMain, this)
{
}

Quarrix::~Quarrix()
{
    Stop();
}

// The flag is set under the lock so that a worker about to wait cannot miss the wake-up. The join
// needs the lock released, because the worker takes it once more on its way out. A second call
// finds nothing to join.
void Quarrix::Stop()
{
    {
        const Lock lock(m_mutex);
        m_stopped = true;
        FinishRequests(UpdateOutcome::Failed, [](const UpdateRequest&) { return true; });
    }
    if (m_worker.joinable())
        m_worker.join();
    m_lineDrawer.reset();
    m_lucidraDrawer.reset();
}

// ---- Inputs

EngineInputs Quarrix::Inputs() const
{
    const Lock lock(m_mutex);
    return m_inputs;
}

// The edit runs under the lock, which is not recursive, so it must not call back into this object.
void Quarrix::EditInputs(const std::function<void(EngineInputs&)>& edit)
{
    const Lock lock(m_mutex);
    const auto previousField = m_inputs.field;
    edit(m_inputs);
    // An extraction that is still queued survives an edit that leaves the field alone.
    m_fieldQueued = m_fieldQueued || m_inputs.field != previousField;
    m_changed.notify_all();
}

void Quarrix::SetCompareSettings(const QRX_API::CompareSettings& settings)
{
    const Lock lock(m_mutex);
    m_inputs.compare = settings;
    m_gate.ModelChanged();
    m_changed.notify_all();
}

// ---- The stock model

UpdateOutcome Quarrix::UpdateStockModel(const std::function<void(int)>& progress, const std::atomic<bool>* abort)
{
    Lock lock(m_mutex);
    if (m_stopped)
        return UpdateOutcome::Failed;
    // Once the request is queued, the flag is read only when `CancelStockModelUpdate` runs;
    // setting it alone wakes nobody.
    if (abort && *abort)
        return UpdateOutcome::Cancelled;

    // The list holds the address of this local. The loop below returns only with an outcome, and
    // by then `FinishRequests` has dropped the pointer.
    UpdateRequest request;
    request.abort = abort;
    m_requests.push_back(&request);
    m_changed.notify_all();

    while (true)
    {
        m_changed.wait(lock, [&] { return request.outcome || !request.unreportedProgress.empty(); });
        // Progress is delivered before the outcome: with 40 and 80 still queued when the model is
        // published, the callback runs twice and then the call returns.
        if (request.unreportedProgress.empty())
            return *request.outcome;

        const int percent = request.unreportedProgress.front();
        request.unreportedProgress.pop_front();
        if (progress)
            AttemptUnlocked(lock, [&] { progress(percent); });
    }
}

void Quarrix::CancelStockModelUpdate()
{
    const Lock lock(m_mutex);
    FinishRequests(UpdateOutcome::Cancelled,
                   [](const UpdateRequest& request) { return !request.abort || *request.abort; });
}

void Quarrix::FinishRequests(UpdateOutcome outcome, const std::function<bool(const UpdateRequest&)>& which)
{
    for (UpdateRequest* request : m_requests)
        if (which(*request))
            request->outcome = outcome;
    // A caller may return as soon as it sees its outcome, so its pointer has to leave the list
    // under the same lock.
    std::erase_if(m_requests, [](const UpdateRequest* request) { return request->outcome.has_value(); });
    m_changed.notify_all();
}

std::shared_ptr<const QRX_API::StockModel::Arrays> Quarrix::StockModel() const
{
    const Lock lock(m_mutex);
    return m_model;
}

// Goes false as soon as an edit changes the cut, although `StockModel` still hands out the old
// arrays.
bool Quarrix::ModelExists() const
{
    return m_inputsOfModel && m_inputsOfModel->HasSameCut(m_inputs);
}

// ---- Drawing

bool Quarrix::RenderView(const QRX_API::CameraView& camera)
{
    // Runs first, so the gate learns of a moved camera even in a frame that draws no maps.
    const auto maps = MapsForScreen(camera);
    DrawDebugLines(camera.cameraMatrix);
    if (!maps || maps->distance.empty())
        return false;

    Lock lock(m_mutex);
    const glm::mat4 model = m_inputs.modelTransform;
    const QRX_API::CompareSettings compare = m_inputs.compare;
    lock.unlock();
    if (!m_lucidraDrawer)
        m_lucidraDrawer.emplace();
    m_lucidraDrawer->Draw(maps, model, camera, compare);
    return true;
}

void Quarrix::DrawDebugLines(const glm::dmat4& camera)
{
    Lock lock(m_mutex);
    const EngineLineDrawer::Lines lines = m_debugLines;
    const glm::mat4 model = m_inputs.modelTransform;
    lock.unlock();

    if (!lines || lines->empty())
        return;
    if (!m_lineDrawer)
        m_lineDrawer.emplace();
    m_lineDrawer->Draw(lines, model, camera, kDebugLineWidth);
}

// ---- Lucidra

void Quarrix::SetLucidraView(const QRX_API::CameraView& camera)
{
    const Lock lock(m_mutex);
    // The transform is captured now, so moving the stock later does not alter this view. Nobody is
    // woken, since a stored view is no work until `RunLucidraCompare` asks for it.
    m_requestedView = {m_inputs.modelTransform, camera};
}

std::shared_ptr<const LucidraMaps> Quarrix::MapsForScreen(const QRX_API::CameraView& camera)
{
    const Lock lock(m_mutex);
    if (!m_inputs.lucidraMode)
        return nullptr;

    // The transform is part of the view, so moving the stock counts as a change just as moving the
    // camera does.
    const LucidraViewRecord view{m_inputs.modelTransform, camera};
    if (view != m_screenView)
    {
        m_screenView = view;
        m_gate.ViewChanged(LucidraGate::Clock::now());
        m_changed.notify_all();
    }
    return ScreenMapsAreCurrent() ? m_screenMaps : nullptr;
}

void Quarrix::RunLucidraCompare()
{
    Lock lock(m_mutex);
    // One comparison can answer several callers: with tickets 4 and 5 open, serving up to 5 wakes
    // both.
    const uint64_t ticket = ++m_lucidraRequests;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_stopped || m_lucidraRequestsServed >= ticket; });
    if (m_lucidraRequestsServed < ticket)
        m_requestedMaps = std::make_shared<LucidraMaps>();
}

void Quarrix::CancelLucidraCompare()
{
    const Lock lock(m_mutex);
    if (m_lucidraRequestsServed == m_lucidraRequests)
        return;
    m_lucidraRequestsServed = m_lucidraRequests;
    m_requestedMaps = std::make_shared<LucidraMaps>();
    m_changed.notify_all();
}

bool Quarrix::AcknowledgeResults()
{
    const Lock lock(m_mutex);
    return std::exchange(m_newResults, false);
}

// Callers count rows from the top, the maps from the bottom. In maps of 800 by 600 pixels, x = 10
// and y = 0 read index 800 * 599 + 10 = 479,210.
std::optional<float> Quarrix::LucidraCompareValue(uint32_t x, uint32_t y) const
{
    const Lock lock(m_mutex);
    if (!ScreenMapsAreCurrent())
        return std::nullopt;
    const LucidraMaps& maps = *m_screenMaps;
    if (maps.compare.empty() || x >= maps.width || y >= maps.height)
        return std::nullopt;
    // Where no stock is seen the map holds 0, which is no deviation of anything.
    const size_t pixel = size_t{maps.width} * (maps.height - 1 - y) + x;
    if (maps.distance[pixel] >= 1.0f)
        return std::nullopt;
    return maps.compare[pixel];
}

std::shared_ptr<const LucidraMaps> Quarrix::RequestedMaps() const
{
    const Lock lock(m_mutex);
    return m_requestedMaps;
}

bool Quarrix::CanCompare() const
{
    return ModelExists() && !m_inputs.IsTurning();
}

bool Quarrix::ScreenMapsAreCurrent() const
{
    return m_screenMaps && m_gate.IsCurrent() && CanCompare();
}

// ---- The worker

void Quarrix::WorkerMain()
{
    // An exception that left the thread function would end the process, so the whole run is
    // wrapped.
    Attempt(
        [this]
        {
            const HiddenContext context("Render");
            if (!context)
                return;
            // Declared after the context and so destroyed before it, while GL is still there to
            // release what the pipelines own.
            EnginePipelines pipelines;
            WorkerLoop(pipelines);
        });

    // However the worker ends, nobody may go on waiting for it.
    const Lock lock(m_mutex);
    // This also covers a context that could not be made: later updates fail at once, and waiting
    // comparisons return with empty maps.
    m_stopped = true;
    FinishRequests(UpdateOutcome::Failed, [](const UpdateRequest&) { return true; });
}

// The order of the branches is a priority. A new field is extracted before the step that uses it,
// and steps precede comparisons, so the maps show the newest model. A request that still awaits
// its toolpath does not block the comparisons. The gate comes due by time alone, without a
// notification, hence the timed wait.
void Quarrix::WorkerLoop(EnginePipelines& pipelines)
{
    Lock lock(m_mutex);
    while (!m_stopped)
    {
        const bool keepsScreenMaps = m_inputs.lucidraMode && CanCompare();
        if (m_fieldQueued)
            ExtractQueuedField(pipelines, lock);
        else if (!m_requests.empty() && !m_inputs.AwaitsToolpath())
            Step(pipelines, lock);
        else if (m_lucidraRequestsServed != m_lucidraRequests)
            ServeLucidraRequests(pipelines, lock);
        else if (keepsScreenMaps && m_gate.IsDue(LucidraGate::Clock::now()))
            RefreshScreenMaps(pipelines, lock);
        else if (keepsScreenMaps && m_gate.IsWaiting())
            m_changed.wait_for(lock, kGatePollTime);
        else
            m_changed.wait(lock);
    }
}

/// A failure here shows in the step, which then tries again.
void Quarrix::ExtractQueuedField(EnginePipelines& pipelines, Lock& lock)
{
    // Cleared before the lock is released, so a field that arrives during the extraction is queued
    // again.
    m_fieldQueued = false;
    const EngineInputs inputs = m_inputs;
    AttemptUnlocked(lock, [&] { pipelines.ExtractField(inputs); });
}

/// Serves the requests made so far. One that arrives meanwhile may have brought new inputs and waits for the next step.
void Quarrix::Step(EnginePipelines& pipelines, Lock& lock)
{
    for (UpdateRequest* request : m_requests)
        request->beingServed = true;
    const EngineInputs inputs = m_inputs;
    // The capture takes the previous model while the lock is still held. A recording that fails is
    // reported and the step goes on.
    if (inputs.recordSteps)
        AttemptUnlocked(lock, [&, previous = m_model] { DebugRecorder::WriteStep("test.bin", inputs, *previous); });

    std::shared_ptr<const QRX_API::StockModel::Arrays> model;
    const auto compute = [&]
    {
        auto arrays = pipelines.Step(
            inputs, [this](int percent) { ReportProgress(percent); }, [this] { return !m_stopped; });
        if (arrays)
            model = std::make_shared<QRX_API::StockModel::Arrays>(std::move(*arrays));
    };
    const bool succeeded = AttemptUnlocked(lock, compute);

    m_debugLines = std::make_shared<std::vector<DebugLine>>(pipelines.TakeDebugLines());
    // After an empty or failed step the old model stays readable but no longer counts as the model
    // of the inputs, which stops comparisons with it.
    m_inputsOfModel.reset();
    if (model)
    {
        m_model = model;
        // These are the inputs the step used, not the current ones, so an edit made meanwhile
        // shows up in `ModelExists`.
        m_inputsOfModel = inputs.WithoutField();
        m_gate.ModelChanged();
    }
    const UpdateOutcome outcome = model       ? UpdateOutcome::Published
                                  : succeeded ? UpdateOutcome::Empty
                                              : UpdateOutcome::Failed;
    FinishRequests(outcome, &UpdateRequest::beingServed);
}

// Called by the running step with the lock released; calling it with the lock held would deadlock.
void Quarrix::ReportProgress(int percent)
{
    const Lock lock(m_mutex);
    for (UpdateRequest* request : m_requests)
        if (request->beingServed)
            request->unreportedProgress.push_back(percent);
    m_changed.notify_all();
}

/// Every model that was on its way has been made by now, so without one the maps are empty.
void Quarrix::ServeLucidraRequests(EnginePipelines& pipelines, Lock& lock)
{
    // Read before the lock is released: if this is 3 and a fourth request arrives during the
    // comparison, 3 is stored and the loop serves the fourth.
    const uint64_t requests = m_lucidraRequests;
    m_requestedMaps = CanCompare() ? CompareStep(pipelines, m_requestedView, lock) : std::make_shared<LucidraMaps>();
    m_lucidraRequestsServed = requests;
    m_changed.notify_all();
}

/// Maps that were overtaken while they were made are not shown, and the gate asks for new ones.
void Quarrix::RefreshScreenMaps(EnginePipelines& pipelines, Lock& lock)
{
    // The gate is told before the lock is released, so a change of view or model during the
    // comparison reaches it afterwards.
    m_gate.BeginComparison();
    m_screenMaps.reset();
    m_screenMaps = CompareStep(pipelines, m_screenView, lock);
    m_newResults = m_newResults || ScreenMapsAreCurrent();
}

// The view is taken by value because the member may change while the lock is released. A failed
// comparison gives empty maps, not null.
std::shared_ptr<const LucidraMaps> Quarrix::CompareStep(EnginePipelines& pipelines, LucidraViewRecord view, Lock& lock)
{
    const EngineInputs inputs = m_inputs;
    const auto model = m_model;
    auto maps = std::make_shared<LucidraMaps>();
    AttemptUnlocked(lock, [&] { *maps = pipelines.CompareStep(inputs, *model, view); });
    return maps;
}
} // namespace Qrx
