#pragma once

#include "Ostrel/Camera.h"
#include "Ostrel/Collision.h"
#include "Ostrel/Interface.h"
#include "Ostrel/Machine.h"
#include "Ostrel/Stock.h"
#include "Ostrel/Toolpath.h"
#include "Ostrel/render/HostRecord.h"
#include "Ostrel/stock/StockDefinition.h"
#include "Ostrel/stock/StockReadings.h"
#include "Quarrix/Source/math/UnitScale.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <mutex>
#include <optional>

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

    /// Sets the value when it differs from `value`; true when it did.
    bool Replace(const Value& value)
    {
        const std::lock_guard lock(m_mutex);
        if (m_value == value)
            return false;
        m_value = value;
        return true;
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

/// What the stock's getters read. The render thread publishes it also in the middle of a frame, before it tells the
/// host of what a getter reads here, so that a getter that the listener calls finds it.
struct StockReadings
{
    /// The definition that waits to be applied, else the setup's; null without either.
    std::shared_ptr<const StockDefinition> definition;
    bool definitionWaits = false;

    /// Of the setup while it has a stock.
    std::optional<double> initialVolume;
    std::optional<double> finalVolume;
    std::optional<LucidraReading> lucidra;

    /// Of the setup, with a stock or without.
    RefinedMeshReading refined;

    /// Makes these the readings of a view without a stock: the definition that waits, else the empty one of a setup
    /// (none without a setup), and nothing measured of a stock. A setup without a stock reads so, however it lost it;
    /// readings whose record says the stock is gone are made so.
    void ShowNoStock()
    {
        if (definition && !definitionWaits)
            definition = std::make_shared<const StockDefinition>();
        initialVolume.reset();
        finalVolume.reset();
        lucidra.reset();
        refined.triangles.reset();
        refined.deviations.reset();
    }

    /// The definition is compared by its pointer: a new one is published only when it differs from the last.
    bool operator==(const StockReadings&) const = default;
};

/// What the host's questions and getters read, as the view was last left: by the render thread at the end of each
/// frame, and by each export that changed the view under its lock, before it let go of it, each publishing only
/// readings that differ from those published. So a reading is never older than the last frame, an idle view copies
/// nothing, and what a setter set reads back at once.
struct ViewReadings
{
    /// No for a question that does not exist.
    bool Answer(Question question) const { return commands.Answer(question); }

    /// Sets the unit of the host, and gives the lengths that the view keeps in millimetres in it, as the view does.
    void ShowInUnits(double millimetresPerUnit);

    CommandRecord commands; ///< The answers to the questions, and what the view is where a command depends on it.
    StockRemovalSettings removal;
    StockCompareSettings compare;                  ///< In the host's units.
    CollisionDetectionSettings collisionDetection; ///< In the host's units.
    CollisionHighlightSettings collisionHighlight;
    HostCuttingPlane cuttingPlane;
    ToolpathMode toolpathMode = ToolpathMode::All;
    double geometryPrecision = 0.0;
    glm::vec3 machineOrigin{0.0f};        ///< In the host's units.
    glm::vec3 defaultMachineOrigin{0.0f}; ///< In the host's units.
    double unitFactor = 1.0;              ///< Millimetres in the host's unit of length.
    MachineUnit units = MachineUnit::Metric;

    /// The lengths above as the view keeps them, from which a change of unit gives them anew.
    struct Millimetres
    {
        StockCompareSettings compare;
        float collisionTolerance = 0.0f;
        glm::vec3 machineOrigin{0.0f};
        glm::vec3 defaultMachineOrigin{0.0f};

        bool operator==(const Millimetres&) const = default;
    } millimetres;

    StockReadings stock;

    /// What a getter reads is the same: the view publishes readings only when they are not.
    bool operator==(const ViewReadings&) const = default;
};

// The rules by which the view keeps what the host gives it. A setter's readings follow them at once, and the frame
// applies what they keep, so that the host reads back what the view has.

/// The unit that the view keeps of the host's: any but metric is inches.
inline MachineUnit KeptUnits(MachineUnit units)
{
    return units == MachineUnit::Metric ? MachineUnit::Metric : MachineUnit::Imperial;
}

/// Millimetres in the unit that the view keeps of `units`.
inline double MillimetresPerUnit(MachineUnit units)
{
    return KeptUnits(units) == MachineUnit::Metric ? 1.0 : Qrx::kMillimetresPerInch;
}

/// The cross-section plane that the view keeps of the host's settings, while its plane's mode is `current`: an unknown
/// mode leaves that mode, a view without a plane keeps it off, and each option is a yes or a no.
inline HostCuttingPlane KeptCuttingPlane(const HostCuttingPlane& settings, CuttingPlaneMode current, bool hasPlane)
{
    const bool knownMode = settings.mode <= CuttingPlaneMode::Off;
    return {.mode = !hasPlane   ? CuttingPlaneMode::Off
                    : knownMode ? settings.mode
                                : current,
            .clipGeometries = settings.clipGeometries != 0,
            .followTool = settings.followTool != 0};
}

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

/// The collision settings that the view keeps, with the tolerance in millimetres, for settings that the host gives in
/// its units.
inline CollisionDetectionSettings CollisionInMillimetres(CollisionDetectionSettings settings, double unitFactor)
{
    settings.tolerance *= static_cast<float>(unitFactor);
    return settings;
}

/// A collision tolerance that the view keeps in millimetres, in the host's units.
inline float ToleranceInHostUnits(float millimetres, double unitFactor)
{
    return millimetres / static_cast<float>(unitFactor);
}

/// A point that the view keeps in millimetres, in the host's units.
inline glm::vec3 PointInHostUnits(const glm::vec3& millimetres, double unitFactor)
{
    return glm::dvec3(millimetres) / unitFactor;
}

inline void ViewReadings::ShowInUnits(double millimetresPerUnit)
{
    unitFactor = millimetresPerUnit;
    compare = CompareInHostUnits(millimetres.compare, unitFactor);
    collisionDetection.tolerance = ToleranceInHostUnits(millimetres.collisionTolerance, unitFactor);
    machineOrigin = PointInHostUnits(millimetres.machineOrigin, unitFactor);
    defaultMachineOrigin = PointInHostUnits(millimetres.defaultMachineOrigin, unitFactor);
}

} // namespace Ostrel
