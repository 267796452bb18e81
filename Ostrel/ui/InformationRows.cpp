/*
 * Builds the label and value rows of the position and measurement panels. A writer collects the
 * rows in the order of the calls and converts lengths from millimetres to the display unit. For a
 * position, the coordinates come first, then the rotary axes, the status block and, if asked for,
 * the details of the current move. Which rows appear depends on the record and on the state's
 * switches.
 */
#include "Ostrel/ui/InformationRows.h"

#include "Ostrel/host/UIContext.h"
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/toolpath/MoveGeometry.h"
#include "Ostrel/ui/Format.h"
#include "Ostrel/ui/State.h"

#include <glm/gtc/type_ptr.hpp>

namespace Ostrel::UI
{
namespace
{
constexpr double kNegligible = 1e-9;
constexpr std::uint8_t kMeasurementDecimals = 4;
constexpr std::u16string_view kNoValue = u"-";

// Gathers rows for one panel. It keeps a reference to the labels, so it must not outlive them.
class RowWriter
{
public:
    RowWriter(const UiLabelTable& labels, double unitFactor, std::uint8_t decimals)
        : m_labels(labels), m_unitFactor(unitFactor), m_decimals(decimals)
    {
    }

    void Heading(Label label) { rows.push_back({m_labels[label], {}, true}); }
    void Add(Label label, std::u16string_view value) { rows.push_back({m_labels[label], std::u16string(value)}); }
    void Length(Label label, double millimetres) { Add(label, FormatFixed(millimetres * m_unitFactor, m_decimals)); }

    /// Three rows, under `first` and the two labels after it.
    void Point(Label first, const glm::dvec3& point)
    {
        // Steps through the enumeration by number, so the labels for the second and third
        // coordinate must directly follow `first`. Reordering `Label` would put wrong names on the
        // rows.
        for (int axis = 0; axis < 3; ++axis)
            Length(static_cast<Label>(static_cast<int>(first) + axis), point[axis]);
    }

    void AddIfAny(Label label, const std::u16string& value)
    {
        if (!value.empty())
            Add(label, value);
    }

    // Adds a row with an empty label, which reads as part of the row above. It therefore has to
    // follow the row it continues at once.
    void Continue(const std::u16string& value)
    {
        if (!value.empty())
            rows.push_back({{}, value});
    }

    std::vector<InformationRow> rows;

private:
    const UiLabelTable& m_labels;
    double m_unitFactor;
    std::uint8_t m_decimals;
};

bool IsArcMove(const ToolpathMove& move)
{
    return move.type == MoveType::ArcClockwise || move.type == MoveType::ArcCounterClockwise;
}

void WriteStatus(RowWriter& out, const UiTextRecord& record, const State& state, const UIContext& context)
{
    out.Heading(Label::Status);
    if (context.operationListsEnabled)
    {
        out.Add(Label::Operation, FormatInteger(record.operationNumber));
        out.Continue(record.operationName);
        out.AddIfAny(Label::Cycle, record.cycle);
    }
    // The tool row is written even without a tool, with a dash for its number, while the name
    // needs a tool.
    out.Add(Label::Tool, record.hasTool ? FormatInteger(record.toolNumber) : kNoValue);
    if (record.hasTool)
        out.Continue(record.toolName);
    out.AddIfAny(Label::Coolant, record.coolant);

    // Every other type of move shows the word for rapid in place of a feed rate.
    const bool feeds = record.move.type == MoveType::Feed || IsArcMove(record.move);
    if (record.showFeed)
        out.Add(Label::Feed, feeds ? FormatTrimmed(record.feed, state.decimals) : context.labels[Label::Rapid]);
    // Compared by size, so a negative speed is still listed and a speed of zero leaves the row
    // out.
    if (record.showSpindleSpeed && std::abs(record.spindleSpeed) > kNegligible)
        out.Add(Label::SpindleSpeed, FormatTrimmed(record.spindleSpeed, state.decimals));

    if (state.showDistances)
    {
        out.Length(Label::DistAbbreviated, record.distance);
        out.Length(Label::Total, record.totalDistance);
    }
    else
    {
        out.Add(Label::Time, FormatDuration(record.time));
        out.Add(Label::Total, FormatDuration(record.totalTime));
    }
}

void WriteMove(RowWriter& out, const UiTextRecord& record)
{
    const double length = MoveLength(record.move, record.moveStart);
    // A move without length gets no block at all, not even a heading.
    if (length < kNegligible)
        return;

    const bool arc = IsArcMove(record.move);
    out.Heading(arc ? Label::ArcInformation : Label::LineInformation);
    out.Point(Label::X, glm::make_vec3(record.move.end));
    if (arc)
    {
        // From the axis, not from the centre point: a helix leaves the centre's plane.
        const glm::dvec3 center = glm::make_vec3(record.move.arcCenter);
        const glm::dvec3 axis = glm::make_vec3(record.move.arcAxis);
        const glm::dvec3 spoke = record.position - center;
        out.Point(Label::I, center);
        // Takes away the part of the spoke along the axis, which must have unit length. With the
        // centre at the origin, axis (0, 0, 1) and position (3, 4, 7), this leaves (3, 4, 0) and a
        // radius of 5.
        out.Length(Label::R, glm::length(spoke - axis * glm::dot(spoke, axis)));
    }
    else
    {
        // Dashes fill the rows an arc would use, so the block has the same number of rows for
        // lines and arcs.
        for (const Label label : {Label::I, Label::J, Label::K, Label::R})
            out.Add(label, kNoValue);
    }
    out.Length(Label::Length, length);
}
} // namespace

std::vector<InformationRow> PositionRows(const UiTextRecord& record, const RotaryTransform* rotary, const State& state,
                                         const UIContext& context)
{
    // The writer scales lengths alone. Rotary values, feed and spindle speed are formatted without
    // the unit factor.
    RowWriter out(context.labels, state.unitFactor, state.decimals);
    out.Point(Label::X, record.position);
    // A rotary axis that is not lettered A, B or C has no value of its own in the record: its row would show that of
    // A under a blank label, as if it belonged to the row above.
    if (rotary)
        for (const auto& axis : {rotary->Primary(), rotary->Secondary()})
            if (axis && axis->letter != ' ')
                out.rows.push_back({std::u16string(1, axis->letter),
                                    FormatFixed(glm::degrees(record.rotaryValues[axis->index]), state.decimals)});

    WriteStatus(out, record, state, context);
    if (record.showMoveInfo)
        WriteMove(out, record);
    // `rows` is a member, not a local variable, so without the explicit move it would be copied.
    return std::move(out.rows);
}

std::vector<InformationRow> MeasurementRows(const glm::dvec3& from, const glm::dvec3& to, const State& state,
                                            const UIContext& context)
{
    // Measurements have a fixed number of decimals, whatever the state asks for elsewhere.
    RowWriter out(context.labels, state.unitFactor, kMeasurementDecimals);
    const glm::dvec3 span = to - from;
    out.Point(Label::FromX, from);
    out.Point(Label::ToX, to);
    out.Heading(Label::Distance);
    // From (0, 0, 0) to (3, 4, 12) the three distances are 13, 5 and 12. The last is given without
    // its sign.
    out.Length(Label::Dist, glm::length(span));
    out.Length(Label::DistXY, glm::length(glm::dvec2(span)));
    out.Length(Label::DistZ, std::abs(span.z));
    return std::move(out.rows);
}

} // namespace Ostrel::UI
