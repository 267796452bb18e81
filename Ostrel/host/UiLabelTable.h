#pragma once

#include "Ostrel/Interface.h"

#include <array>
#include <string>

namespace Ostrel
{

/// The labels, named for their English texts. The order is that of the host's table and of session files.
enum class Label
{
    X,
    Y,
    Z,
    I,
    J,
    K,
    R,
    SelectedPosition,
    ToolPosition,
    Status,
    Operation,
    Cycle,
    Tool,
    Feed,
    SpindleSpeed,
    Coolant,
    Rapid,
    DistAbbreviated,
    Total,
    ArcInformation,
    LineInformation,
    Length,
    Time,
    Millimetres,
    Inch,
    Measure,
    FromX,
    FromY,
    FromZ,
    ToX,
    ToY,
    ToZ,
    Distance,
    Dist,
    DistXY,
    DistZ,
    CrossSectionPlane,
    XMinus,
    XPlus,
    YMinus,
    YPlus,
    ZMinus,
    ZPlus,
    WorkpiecePosition,
    MachineOrigin,
    AxisControl,
    MachinePosition,
    Stopped,
    Collision,
    Limit,
    ToolChange,
    OperationChange,
    OptionalStop,
    ToolHolder,
    Stock,
    RapidMove,
    StoppedSpindle,
    CompareVisibility,
    Less,
    Range,
    Greater,
    All,
    Operations,
    Axis,
    From,
    To,
    Workpiece,
    Fixture,
    Turret,
    Spindle,
    BaseModel,
    AAxis,
    BAxis,
    CAxis,
    XAxis,
    YAxis,
    ZAxis,
    CompareRange,
    StockToLeave,
    ToolPlane,
    Low,
    High,
    Refine,
    Simplify,
    Quality,
    ColorLoop,
    ToolShaft,
    ToolShoulder,
    Lucidra,
    CompareColors
};
static_assert(static_cast<size_t>(Label::CompareColors) + 1 == kUiLabelCount);

/// The texts of the interface that the host may translate.
struct UiLabelTable
{
    /// The English defaults.
    UiLabelTable();

    const std::u16string& operator[](Label label) const { return texts[static_cast<size_t>(label)]; }

    std::array<std::u16string, kUiLabelCount> texts;
};

/// A copy of the process-wide table, which every view takes once, when it is created.
UiLabelTable ProcessLabels();

/// Pointers into the process-wide table; each is valid until that label changes.
UiStringTable GetProcessLabels();

/// Null entries keep their labels. Entries may point into the table itself.
void SetProcessLabels(const UiStringTable& labels);

} // namespace Ostrel
