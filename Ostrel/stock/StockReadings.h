#pragma once

#include "Ostrel/Stock.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace QRX_API
{
struct LucidraMaps;
}

/// What a stock record shows the host, as readings that a host thread hands out without the view lock: each shares
/// data that the record never changes, only replaces.
namespace Ostrel
{

/// The maps of a record's last comparison, and the value that it was asked with: a reading that a host thread copies
/// out without the view lock.
struct LucidraReading
{
    std::shared_ptr<const QRX_API::LucidraMaps> maps; ///< Null before the first comparison.
    std::uint32_t value = 0;

    /// The same maps, not maps of the same values: a record replaces its maps with each comparison.
    bool operator==(const LucidraReading&) const = default;
};

/// Copies of the maps for the host to own and free; all zero but the value without maps.
LucidraResult CopyLucidraResult(const LucidraReading& reading);

/// The refined mesh as the builder last had it: what a host thread hands out without the view lock.
struct RefinedMeshReading
{
    bool refining = false;
    std::shared_ptr<const std::vector<SimTriangle>> triangles; ///< Null before the first refinement has ended.
    std::shared_ptr<const std::vector<float>> deviations;      ///< Millimetres, one for each corner, once measured.
    StockCompareSettings compare;                              ///< In millimetres.

    /// The same mesh and deviations, which the builder replaces, never changes.
    bool operator==(const RefinedMeshReading&) const = default;
};

/// Hands out the refined mesh of readings to the host: nothing while a refinement is under way, and the deviations,
/// as values within the compare band, only with the first mesh after they were measured. What the result points to
/// stays valid until the next call.
class RefinedMeshHandOut
{
public:
    StockMeshResult Hand(const RefinedMeshReading& reading, const glm::vec3& offset);

private:
    std::mutex m_mutex;
    std::vector<SimTriangle> m_triangles;
    std::vector<double> m_values;
    std::shared_ptr<const std::vector<float>> m_handedDeviations; ///< Kept, so that no later ones are taken for them.
};

} // namespace Ostrel
