/*
 * Checks the text that the panels show and read, with no window or simulated input. Numbers are
 * formatted and parsed directly, while the rows of the position and measurement panels are joined
 * into one string, so that their order, headings, labels and values are compared together. Lengths
 * go in as millimetres and angles as radians; the unit factor and decimals of the state decide how
 * they are written.
 */
#include "Ostrel/host/Text.h"
#include "Ostrel/host/UIContext.h"
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/ui/Format.h"
#include "Ostrel/ui/InformationRows.h"
#include "Ostrel/ui/State.h"
#include "Ostrel/ui/toolkit/InputField.h"

#include <gtest/gtest.h>

namespace Ostrel::UI
{
namespace
{

std::string Joined(const std::vector<InformationRow>& rows)
{
    std::u16string text;
    // A heading becomes [Status] and other rows become Tool=7. Each is followed by a space, so
    // expected strings end in one.
    for (const InformationRow& row : rows)
        text += (row.heading ? u"[" + row.label + u"]" : row.label + u"=" + row.value) + u" ";
    return WideToMultiByte(text);
}

TEST(Texts, NumbersAreWrittenAsTheUserExpects)
{
    // A negative number that rounds to zero loses its sign, and trimming removes zeros only after
    // the decimal point, so 100 stays 100. Durations are cut to whole seconds, and NAN counts as
    // zero.
    const std::pair<std::u16string, std::string> cases[] = {
        {FormatFixed(12.5, 3), "12.500"},         {FormatFixed(-0.0001, 3), "0.000"},
        {FormatTrimmed(1.5, 3), "1.5"},           {FormatTrimmed(-0.0001, 3), "0"},
        {FormatTrimmed(100, 0), "100"},           {FormatTrimmed(100, 2), "100"},
        {FormatDuration(59.9), "00:00:59"},       {FormatDuration(100000), "27:46:40"},
        {FormatDuration(NAN), "00:00:00"},        {FormatSignificant(0.12346f), "0.1235"},
        {FormatSignificant(123456), "1.235e+05"},
    };
    for (const auto& [written, expected] : cases)
        EXPECT_EQ(WideToMultiByte(written), expected);
    // A sign, 309 digits, the point and 255 decimals make 566 characters, so no short fixed buffer
    // will do.
    EXPECT_EQ(FormatFixed(-1e308, 255).size(), 566u);

    // A deviation below one and a half of its last digit takes one digit more.
    const std::tuple<double, double, std::string> deviations[] = {
        {-0.012, 1.0, "-0.012"}, {0.254, 1.0, "0.25"},   {0.254, 1.0 / 25.4, "0.010"},
        {0.0149, 1.0, "0.015"},  {-0.016, 1.0, "-0.02"}, {0.0254, 1.0 / 25.4, "0.0010"},
    };
    // In millimetres the limit is 0.015: 0.0149 gets three decimals and -0.016 gets two. Inches
    // start with one decimal more, so the limit is 0.0015 and 0.0254 mm, or 0.001 inch, is written
    // with four.
    for (const auto& [millimetres, unitFactor, expected] : deviations)
        EXPECT_EQ(WideToMultiByte(FormatDeviation(millimetres, unitFactor)), expected);
}

TEST(Texts, OnlyFiniteNumbersAreRead)
{
    // Reading stops at the first character that cannot belong to the number, so 3mm gives 3. 1e39
    // fits a double but not a float, and counts as not finite.
    const std::pair<std::u16string_view, double> cases[] = {
        {u"12.5", 12.5}, {u" +3mm", 3}, {u"-.5e1", -5}, {u"", 0},      {u"-", 0},
        {u"abc", 0},     {u"nan", 0},   {u"-inf", 0},   {u"1e400", 0}, {u"1e39", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadNumber(text), value) << WideToMultiByte(text);
}

TEST(Texts, ThePositionPanelListsWhatIsKnown)
{
    UIContext context;
    UiTextRecord record{.position = {25.4, 0, -12.7}, .showMoveInfo = true, .time = 61, .totalTime = 3723};
    // Without a tool or a feed the rows remain, with a dash and Rapid, while coolant and spindle
    // speed have no row.
    EXPECT_EQ(Joined(PositionRows(record, nullptr, {.decimals = 1}, context)),
              "X=25.4 Y=0.0 Z=-12.7 [Status] Operation=0 Tool=- Feed=Rapid Time=00:01:01 Total=01:02:03 ");

    // Half a turn of a helix, in inches; the feed is the host's own number.
    record.moveStart = {0, -25.4, 0};
    record.move = {.type = MoveType::ArcCounterClockwise, .end = {0, 25.4, -25.4}, .arcAxis = {0, 0, 1}};
    record.hasTool = true;
    record.toolNumber = 7;
    record.toolName = u"Drill";
    record.coolant = u"Mist";
    record.feed = 250.5;
    record.spindleSpeed = -900;
    record.totalDistance = 254;
    context.operationListsEnabled = false;
    const State inches{.unitFactor = 1.0 / 25.4, .decimals = 2, .showDistances = true};
    // The radius is 1 inch and the move sinks by 1 inch over half a turn, so its length is the
    // root of pi squared plus 1, or 3.30. Switching off the operation lists removes the Operation
    // row.
    EXPECT_EQ(Joined(PositionRows(record, nullptr, inches, context)),
              "X=1.00 Y=0.00 Z=-0.50 [Status] Tool=7 =Drill Coolant=Mist Feed=250.5 Spindle speed=-900 Dist.=0.00 "
              "Total=10.00 [Arc information] X=0.00 Y=1.00 Z=-1.00 I=0.00 J=0.00 K=0.00 R=1.00 Length=3.30 ");
}

TEST(Texts, ThePositionPanelListsTheLetteredRotaryAxes)
{
    const auto rotary = [](AxisLetterCode letter, glm::dvec3 direction)
    { return MachineAxis{.direction = direction, .type = AxisTypeCode::Rotation, .letter = letter}; };
    // The values belong to the letters A, B and C in this order, whichever part of the machine
    // carries the axis.
    const UiTextRecord record{.rotaryValues = {glm::radians(30.0), glm::radians(-45.0), glm::radians(90.0)}};
    const auto rows = [&](AxisLetterCode head, AxisLetterCode table)
    {
        const RotaryTransform transform({rotary(head, {0, 1, 0})}, {rotary(table, {0, 0, -1})}, false);
        std::string text = Joined(PositionRows(record, &transform, {.decimals = 1}, {}));
        return text.substr(0, text.find(" [Status]"));
    };
    // The table's axis is listed before the head's. A letter other than A, B or C gets no row, as
    // the next two cases show.
    EXPECT_EQ(rows(AxisLetterCode::B, AxisLetterCode::C), "X=0.0 Y=0.0 Z=0.0 C=90.0 B=-45.0");
    EXPECT_EQ(rows(AxisLetterCode::B, AxisLetterCode::U), "X=0.0 Y=0.0 Z=0.0 B=-45.0");
    EXPECT_EQ(rows(AxisLetterCode::W, AxisLetterCode::A), "X=0.0 Y=0.0 Z=0.0 A=30.0");
}

TEST(Texts, AMeasurementGivesThreeDistances)
{
    // The points differ by 3, 4 and -12, giving 5 in the plane and 13 in space. The distance in Z
    // is written without its sign.
    EXPECT_EQ(Joined(MeasurementRows({1, 0, 12}, {4, 4, 0}, {}, {})),
              "From X=1.0000 From Y=0.0000 From Z=12.0000 To X=4.0000 To Y=4.0000 To Z=0.0000 [Distance] "
              "Dist=13.0000 Dist X/Y=5.0000 Dist Z=12.0000 ");
}

} // namespace
} // namespace Ostrel::UI
