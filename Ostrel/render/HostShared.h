#pragma once

#include "Ostrel/Camera.h"
#include "Ostrel/Collision.h"
#include "Ostrel/Interface.h"
#include "Ostrel/Stock.h"
#include "Ostrel/Toolpath.h"

#include <glm/vec3.hpp>

#include <array>
#include <mutex>

/// What host threads and the render thread share without the view lock: small records, each under a mutex of its own
/// that no one holds for longer than a copy.
namespace Ostrel
{

/// A value that exports set and read, and the frame reads where it needs it.
template <class Value>
class SharedValue
{
public:
    Value Get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_value;
    }

    void Set(const Value& value)
    {
        const std::lock_guard lock(m_mutex);
        m_value = value;
    }

    /// Changes the value in place, so that no other change comes in between.
    template <class Change>
    void Update(Change&& change)
    {
        const std::lock_guard lock(m_mutex);
        change(m_value);
    }

private:
    mutable std::mutex m_mutex;
    Value m_value{};
};

/// What the host's questions and getters read, as the view was last left: by the render thread at the end of each
/// frame, and by each export that changed the view under its lock, before it let go of it. So a reading is never older
/// than the last frame, and what a setter set reads back at once.
struct ViewReadings
{
    static constexpr uint32_t kQuestionCount = static_cast<uint32_t>(Question::CollisionPanelShown) + 1;

    /// No for a question that does not exist.
    bool Answer(Question question) const
    {
        const auto id = static_cast<uint32_t>(question);
        return id < kQuestionCount && answers[id];
    }

    std::array<bool, kQuestionCount> answers{};
    std::array<bool, kQuestionCount> switches{}; ///< Whether a switch of the view stands behind the answer.
    StockRemovalSettings removal;
    StockCompareSettings compare; ///< In the host's units.
    CollisionDetectionSettings collisionDetection;
    CollisionHighlightSettings collisionHighlight;
    HostCuttingPlane cuttingPlane;
    ToolpathMode toolpathMode = ToolpathMode::All;
    double geometryPrecision = 0.0;
    glm::vec3 machineOrigin{0.0f};        ///< In the host's units.
    glm::vec3 defaultMachineOrigin{0.0f}; ///< In the host's units.
    double unitFactor = 1.0;              ///< Millimetres in the host's unit of length.
};

/// The comparison settings that the view keeps, in millimetres, for settings that the host gives in its units.
inline StockCompareSettings CompareInMillimetres(const StockCompareSettings& settings, double unitFactor)
{
    return {settings.enabled, static_cast<float>(settings.tolerance * unitFactor),
            static_cast<float>(settings.offset * unitFactor)};
}

/// The comparison settings in the host's units, for settings that the view keeps in millimetres.
inline StockCompareSettings CompareInHostUnits(const StockCompareSettings& settings, double unitFactor)
{
    return {settings.enabled, static_cast<float>(settings.tolerance / unitFactor),
            static_cast<float>(settings.offset / unitFactor)};
}

} // namespace Ostrel
