#pragma once

#include "Ostrel/ui/UiTextRecord.h"

#include <string>
#include <vector>

namespace Ostrel
{
class RotaryTransform;
struct UIContext;
} // namespace Ostrel

// The texts of the position and measurement panels.
namespace Ostrel::UI
{
struct State;

/// A row without a label continues the row before it.
struct InformationRow
{
    std::u16string label;
    std::u16string value;
    bool heading = false;

    bool operator==(const InformationRow&) const = default;
};

/// `rotary` names the rotary axes to list; it may be null.
std::vector<InformationRow> PositionRows(const UiTextRecord& record, const RotaryTransform* rotary, const State& state,
                                         const UIContext& context);

/// The points are in millimetres.
std::vector<InformationRow> MeasurementRows(const glm::dvec3& from, const glm::dvec3& to, const State& state,
                                            const UIContext& context);

} // namespace Ostrel::UI
