#pragma once

#include "Ostrel/geometry/HMesh.h"
#include "Ostrel/geometry/Mesh.h"
#include "Ostrel/stock/EngineLink.h"
#include "Ostrel/stock/StockSurface.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace Ostrel
{

using ExactStockModel = std::shared_ptr<const QRX_API::StockModel::Arrays>;

/// What a worker is asked to build.
struct StockMeshJob
{
    std::shared_ptr<const StockSurface> surface; ///< Null for turned stock, which the engine computes without one.
    EngineLink* engine = nullptr;                ///< Set to have the exact model built; it must outlive the worker.
    ExactStockModel exactModel;                  ///< The engine's answer, if it is already known.
    EngineLink::ColorTable colors{};
    bool fullPipeline = false; ///< Refine the half-edge mesh and report progress, rather than only drop slivers.
    bool simplify = false;
    bool compare = false; ///< Deviations will be shown at the vertices, so flat faces must keep theirs.
    bool singleThreaded = false;
    bool hostTriangles = false; ///< Also list a half-edge mesh as the host's triangles, with its corners' colours.
};

struct StockMeshProduct
{
    std::unique_ptr<Mesh> mesh; ///< Null when nothing is left of the stock, and after an abort or a failure.
    ExactStockModel exactModel; ///< What the mesh was made of, if the engine built it.
    std::vector<SimTriangle> hostTriangles;
};

/// Turns a stock surface into a drawable mesh on a thread of its own: through the engine, or else by cleaning, refining
/// and simplifying a half-edge mesh. It calls neither the view nor the host, so it may be joined under any lock.
class StockMeshWorker
{
public:
    explicit StockMeshWorker(StockMeshJob job);

    /// Aborts and joins.
    ~StockMeshWorker();

    /// The worker stops at its next check and reports no further progress.
    void Abort();

    const StockMeshJob& Job() const { return m_job; }
    bool IsAborted() const { return m_abort; }
    bool IsDone() const { return m_done; }
    /// Joins the worker's thread; an atomic's wait would do, were it not for a lost wake-up in the standard library
    /// of MinGW's GCC 12.
    void WaitUntilDone()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    /// The percentages reported since the last call. They stay below 100: the owner announces the end.
    std::vector<int> TakeProgress();

    /// Only when done.
    StockMeshProduct TakeProduct() { return std::move(m_product); }

private:
    void Run();
    bool BuildWithEngine();
    void BuildWithHalfEdges(bool refine);
    void RefineHalfEdges();
    void ReportProgress(int percent);

    const StockMeshJob m_job;
    HMesh m_halfEdges;
    StockMeshProduct m_product;
    std::mutex m_progressMutex;
    std::vector<int> m_progress;
    std::atomic<bool> m_abort = false;
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

} // namespace Ostrel
