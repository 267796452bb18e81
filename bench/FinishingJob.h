#pragma once

/// The job that the view's benchmarks share: a ball mill finishes a sculpted 100 x 100 x 50 block, through the
/// interface as a host would have it done.

#include "Ostrel/Ostrel.h"
#include "tests/support/HostToolpath.h"
#include "tests/support/HostTools.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <semaphore>
#include <string>
#include <vector>

namespace Bench
{

using namespace Ostrel;

inline constexpr glm::vec3 kBlockMinimum{0.0f, 0.0f, -50.0f};
inline constexpr glm::vec3 kBlockMaximum{100.0f, 100.0f, 0.0f};
inline constexpr float kQuality = 0.5f;
inline constexpr float kToolRadius = 3.0f;
inline constexpr float kToolLength = 25.0f;
/// Well above the block, so that a collision run has the holder to test at every move and nothing to report.
inline constexpr float kHolderRadius = 12.0f;
inline constexpr float kHolderTop = 60.0f;

/// Zigzag passes with square steps, so that more moves finish the same surface more finely.
inline std::vector<glm::dvec3> FinishingPath(std::int64_t moves)
{
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(moves))));
    std::vector<glm::dvec3> points;
    for (int pass = 0; pass < side; ++pass)
        for (int step = 0; step < side; ++step)
        {
            const double x = 100.0 * (pass % 2 == 0 ? step : side - 1 - step) / (side - 1);
            const double y = 100.0 * pass / (side - 1);
            points.emplace_back(x, y, -8.0 + 4.0 * std::sin(x / 9.0) * std::cos(y / 13.0) + 2.0 * std::sin(y / 7.0));
        }
    return points;
}

template <class Work>
double Seconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A view that runs the job. A hidden one only computes; a shown one has a window of its own, 1600 x 900.
class Job final : public CallbackListener
{
public:
    explicit Job(bool hidden = true)
    {
        OSV_Hint(Hint::HiddenWindow, hidden);
        m_view = OSV_CreateView(nullptr);
        OSV_SetCallbackListener(m_view, this);
        OSV_Command(m_view, Command::RunSimulation);
    }
    ~Job() { OSV_CloseView(m_view); }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    Render* View() const { return m_view; }

    /// What the driver calls itself, in ASCII.
    std::string Renderer() const
    {
        const char16_t* name = OSV_GetGLInfo(m_view).renderer;
        std::string ascii;
        for (; name && *name; ++name)
            ascii += *name < 0x80 ? static_cast<char>(*name) : '?';
        return ascii;
    }

    /// Ends with the uncut stock, and with the kernels compiled.
    void Load(const std::vector<glm::dvec3>& points)
    {
        Testing::ToolpathBuilder path;
        path.Tool("T1", points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            path.Feed(points[i]);

        const HostToolpath toolpath = path.Host();
        SetTools();
        OSV_SetToolpath(m_view, &toolpath);
        OSV_SetStockRemovalSettings(m_view, {.gridSurfaceOnly = true});
        OSV_CreateStock(m_view, {.kind = StockKind::BoxByCorners,
                                 .boxMinimum = {kBlockMinimum.x, kBlockMinimum.y, kBlockMinimum.z},
                                 .boxMaximum = {kBlockMaximum.x, kBlockMaximum.y, kBlockMaximum.z},
                                 .quality = kQuality});
        CutTo(0.001);
        BuildExactModel();
        RunCollisionDetection();
        CutTo(0.0);
    }

    /// Tools that are set anew make the stock be cut anew, also the collision run's own field.
    void SetTools()
    {
        Testing::HostTools tools{Testing::BallMill(kToolRadius, kToolLength).WithHolder(kHolderRadius, kHolderTop)};
        const HostToolTable table = tools.Table();
        OSV_SetToolTable(m_view, &table);
    }

    void CutTo(double position)
    {
        Await(m_stockFinished, [&] { OSV_SetProgress(m_view, position, ProgressMode::TimeFraction); });
    }

    /// Waits until no cut has ended for a second: a cut that the playback asked for may still be under way when it
    /// stops, and its end would otherwise stand in for the end of the next cut.
    void Settle()
    {
        using namespace std::chrono_literals;
        while (m_stockFinished.try_acquire_for(1s))
            ;
    }

    void BuildExactModel()
    {
        Await(m_meshFinished, [&] { OSV_RunMeshRefinement(m_view); });
    }

    /// False when the run was cut short.
    bool RunCollisionDetection()
    {
        m_aborted = false;
        Await(m_collisionFinished, [&] { OSV_RunCollisionDetection(m_view); });
        return !m_aborted;
    }

    /// A comparison of the whole block seen from above, as a host asks for it, up to its result.
    void RunLucidra(std::uint32_t width, std::uint32_t height)
    {
        // The world has y up: the block's z is the world's y, and its y the world's -z.
        constexpr float kEye = 100.0f;
        const glm::mat4 camera = glm::ortho(-5.0f, 105.0f, -105.0f, 5.0f, 1.0f, 200.0f) *
                                 glm::lookAt(glm::vec3(0, kEye, 0), glm::vec3(0.0f), glm::vec3(0, 0, -1));
        LucidraParameters parameters{
            .width = width, .height = height, .cameraPosition = {0, kEye, 0}, .viewDirection = {0, -1, 0}};
        std::memcpy(parameters.cameraMatrix, glm::value_ptr(camera), sizeof parameters.cameraMatrix);
        Await(m_lucidraReady, [&] { OSV_CalculateLucidra(m_view, &parameters, 1); });
        OSV_DeleteLucidraResult(OSV_GetLucidraResult(m_view));
    }

private:
    using Signal = std::counting_semaphore<>;

    /// Starts the work and waits for its end, which no earlier event may stand in for.
    template <class Start>
    static void Await(Signal& finished, Start&& start)
    {
        while (finished.try_acquire())
            ;
        start();
        finished.acquire();
    }

    void Notify(ListenerCode code, std::int32_t) override
    {
        if (code == ListenerCode::CollisionAborted)
            m_aborted = true;
        if (code == ListenerCode::StockFinished)
            m_stockFinished.release();
        if (code == ListenerCode::StockMeshFinished)
            m_meshFinished.release();
        if (code == ListenerCode::CollisionFinished)
            m_collisionFinished.release();
        if (code == ListenerCode::LucidraReady)
            m_lucidraReady.release();
    }

    Render* m_view = nullptr;
    Signal m_stockFinished{0};
    Signal m_meshFinished{0};
    Signal m_collisionFinished{0};
    Signal m_lucidraReady{0};
    std::atomic<bool> m_aborted = false;
};

} // namespace Bench
