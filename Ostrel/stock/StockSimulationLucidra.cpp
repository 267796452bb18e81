/// The Lucidra comparison of a stock record: the engine's image of the exact stock, for the screen and for the host.
#include "Ostrel/stock/StockSimulation.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/stock/EngineLink.h"

#include <cstring>

namespace Ostrel
{
namespace
{
QRX_API::CameraView ToCameraView(const LucidraParameters& parameters)
{
    // The matrix is copied byte for byte, so the host must supply sixteen floats in the column
    // order of glm. Only then is it widened to doubles.
    glm::mat4 matrix;
    std::memcpy(&matrix, parameters.cameraMatrix, sizeof matrix);
    const auto vector = [](const float(&v)[3]) { return glm::dvec3(v[0], v[1], v[2]); };
    return {.cameraMatrix = glm::dmat4(matrix),
            .width = parameters.width,
            .height = parameters.height,
            .position = vector(parameters.cameraPosition),
            .direction = vector(parameters.viewDirection),
            .perspective = parameters.perspective == 1};
}

/// A copy for the host to own; null for an empty map.
template <class Host, class Map>
std::unique_ptr<Host[]> HostCopy(const Map& map)
{
    if (map.empty())
        return nullptr;
    // The count is in elements of `Host`, not of the map: 100 map elements of three bytes each
    // give 300 `std::uint8_t`.
    const size_t count = std::span(map).size_bytes() / sizeof(Host);
    auto copy = std::make_unique_for_overwrite<Host[]>(count);
    std::memcpy(copy.get(), map.data(), count * sizeof(Host));
    return copy;
}
} // namespace

bool StockSimulation::RenderLucidraView(const Camera& camera, bool clipping)
{
    // Cleared before the early return, so that a frame the engine does not draw never keeps the
    // answer of the last one.
    m_lucidra.drawn = false;
    if (!m_link || clipping)
        return false;
    // Position and direction as the shaders will see them, so that a still camera is the same view every frame.
    const QRX_API::CameraView view{.cameraMatrix = camera.camMatrix,
                                   .width = static_cast<uint32_t>(camera.viewport.x),
                                   .height = static_cast<uint32_t>(camera.viewport.y),
                                   .position = glm::dvec3(glm::vec3(camera.pose.eye)),
                                   .direction = glm::dvec3(glm::vec3(camera.pose.forward)),
                                   .perspective = camera.perspective};
    m_lucidra.drawn = QRX_API::RenderView(m_link->Handle(), view);
    return m_lucidra.drawn;
}

void StockSimulation::CalculateLucidra(const LucidraParameters& parameters, std::uint32_t value)
{
    if (!m_link)
        return;
    // Assigning to a thread that is still joinable would end the program. The earlier comparison
    // is not cancelled here, so the caller waits for the rest of it.
    if (m_lucidra.collector.joinable())
        m_lucidra.collector.join();

    // The thread keeps the handle itself, so the link has to stay until the collector is joined.
    const QRX_API::EngineHandle engine = m_link->Handle();
    QRX_API::SetLucidraView(engine, ToCameraView(parameters));
    // Set before the thread starts; set afterwards, it could overwrite the `false` of a run that
    // is already over.
    m_lucidra.running = true;
    m_lucidra.collector = std::thread(
        [this, engine, value]
        {
            // The host hears of a failure too, with maps that are empty.
            std::shared_ptr<const QRX_API::LucidraMaps> maps;
            // An exception that left the thread's function would end the program. Caught here, it
            // leaves `maps` null, and the steps below still run.
            try
            {
                QRX_API::RunLucidraCompare(engine);
                maps = QRX_API::GetLucidraMaps(engine);
            }
            catch (...)
            {
                AddCurrentException();
            }
            {
                // Both are stored under one lock, so that `GetLucidraReading` cannot pair the maps
                // of one run with the value of another.
                const std::lock_guard lock(m_lucidra.mutex);
                m_lucidra.maps = maps;
                m_lucidra.value = value;
            }
            // Comes after the maps are stored, since it announces them, and is set after a failure
            // as well.
            m_lucidra.ready = true;
            m_lucidra.running = false;
        });
}

void StockSimulation::FinishLucidraRun()
{
    // A collector that has finished its work stays joinable until it is joined, so the cancel
    // below may also reach a comparison that is already over. The link is used unchecked: a
    // collector exists only if there was a link, which must not be given up before this call.
    if (!m_lucidra.collector.joinable())
        return;
    QRX_API::CancelLucidraCompare(m_link->Handle());
    m_lucidra.collector.join();
}

LucidraReading StockSimulation::GetLucidraReading() const
{
    // The reading shares ownership of the maps, so they outlive the lock and a later run that
    // replaces them.
    const std::lock_guard lock(m_lucidra.mutex);
    return {m_lucidra.maps, m_lucidra.value};
}

LucidraResult CopyLucidraResult(const LucidraReading& reading)
{
    LucidraResult result{.value = reading.value};
    if (!reading.maps)
        return result;
    const QRX_API::LucidraMaps& maps = *reading.maps;
    result.width = maps.width;
    result.height = maps.height;
    // All four copies are made before any is released. If an allocation throws, the earlier copies
    // are still owned here and are freed; from `release` on, the host has to free them as arrays.
    auto distance = HostCopy<float>(maps.distance);
    auto normal = HostCopy<std::uint8_t>(maps.normal);
    auto color = HostCopy<std::uint8_t>(maps.color);
    auto compare = HostCopy<float>(maps.compare);
    result.distance = distance.release();
    result.normal = normal.release();
    result.color = color.release();
    result.compare = compare.release();
    return result;
}

std::optional<float> StockSimulation::LucidraValueAt(std::uint32_t x, std::uint32_t y) const
{
    // This asks the engine directly and does not look at the stored maps.
    float value = 0.0f;
    if (m_link && QRX_API::GetLucidraCompareValue(m_link->Handle(), x, y, &value))
        return value;
    return std::nullopt;
}
} // namespace Ostrel
