#pragma once

#include "Quarrix/Source/engine/EngineInputs.h"
#include "Quarrix/Source/engine/EngineLineDrawer.h"
#include "Quarrix/Source/engine/LucidraGate.h"
#include "Quarrix/Source/engine/LucidraTextureDrawer.h"
#include "Quarrix/Source/engine/QRX_API.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Qrx
{
class EnginePipelines;

/// The engine behind a handle: the inputs, the published results, and the worker that makes one from the other on a
/// hidden GL context. QRX_API.h has the contracts.
///
/// One mutex guards all of it and is held only to exchange snapshots, never while computing or calling out.
class Quarrix
{
public:
    /// Starts the worker without waiting for it.
    Quarrix();
    ~Quarrix();

    /// Releases all waiting callers, joins the worker and frees the drawing objects. Later requests fail.
    void Stop();

    EngineInputs Inputs() const;
    void EditInputs(const std::function<void(EngineInputs&)>& edit);
    void SetCompareSettings(const QRX_API::CompareSettings& settings);

    QRX_API::UpdateOutcome UpdateStockModel(const std::function<void(int)>& progress, const std::atomic<bool>* abort);
    void CancelStockModelUpdate();
    std::shared_ptr<const QRX_API::StockModel::Arrays> StockModel() const;

    void SetLucidraView(const QRX_API::CameraView& camera);
    bool RenderView(const QRX_API::CameraView& camera);
    void RunLucidraCompare();
    void CancelLucidraCompare();
    bool AcknowledgeResults();
    std::optional<float> LucidraCompareValue(uint32_t x, uint32_t y) const;
    std::shared_ptr<const QRX_API::LucidraMaps> RequestedMaps() const;

private:
    using Lock = std::unique_lock<std::mutex>;

    /// One call of `UpdateStockModel`.
    struct UpdateRequest
    {
        const std::atomic<bool>* abort = nullptr;
        bool beingServed = false;
        std::deque<int> unreportedProgress;
        std::optional<QRX_API::UpdateOutcome> outcome;
    };

    /// Follows the camera of the screen, and returns the maps to draw for it if there are any.
    std::shared_ptr<const QRX_API::LucidraMaps> MapsForScreen(const QRX_API::CameraView& camera);
    void DrawDebugLines(const glm::dmat4& camera);

    void WorkerMain();
    void WorkerLoop(EnginePipelines& pipelines);
    void ExtractQueuedField(EnginePipelines& pipelines, Lock& lock);
    void Step(EnginePipelines& pipelines, Lock& lock);
    void ReportProgress(int percent);
    void ServeLucidraRequests(EnginePipelines& pipelines, Lock& lock);
    void RefreshScreenMaps(EnginePipelines& pipelines, Lock& lock);
    std::shared_ptr<const QRX_API::LucidraMaps> CompareStep(EnginePipelines& pipelines, LucidraViewRecord view,
                                                            Lock& lock);

    // These expect the lock to be held.
    void FinishRequests(QRX_API::UpdateOutcome outcome, const std::function<bool(const UpdateRequest&)>& which);
    bool ModelExists() const;
    bool CanCompare() const;
    bool ScreenMapsAreCurrent() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed; ///< Wakes the worker and the waiting callers alike.
    std::atomic<bool> m_stopped = false;

    EngineInputs m_inputs;
    bool m_fieldQueued = false;

    std::vector<UpdateRequest*> m_requests; ///< Those without an outcome; each lives in its waiting call.
    std::shared_ptr<const QRX_API::StockModel::Arrays> m_model;
    std::optional<EngineInputs> m_inputsOfModel;
    EngineLineDrawer::Lines m_debugLines;

    /// The host's view is kept apart from the screen's, which changes with every frame.
    LucidraViewRecord m_requestedView;
    uint64_t m_lucidraRequests = 0;
    uint64_t m_lucidraRequestsServed = 0;
    std::shared_ptr<const QRX_API::LucidraMaps> m_requestedMaps;

    LucidraGate m_gate;
    LucidraViewRecord m_screenView;
    std::shared_ptr<const QRX_API::LucidraMaps> m_screenMaps;
    bool m_newResults = false;

    /// Made on first use, and touched only by the thread that draws.
    std::optional<EngineLineDrawer> m_lineDrawer;
    std::optional<LucidraTextureDrawer> m_lucidraDrawer;

    std::thread m_worker;
};
} // namespace Qrx
