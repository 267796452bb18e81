/// A small vertical mill and its vice. The table moves in X and Y and the head in Z. Toolpath zero lies above the
/// middle of the table, and the head is modelled with the spindle nose there.
#pragma once

#include "examples/MachineKit.h"
#include "examples/Solid.h"

namespace Example
{

// The table's upper face in toolpath coordinates, shared by the table mesh and the foot of the
// vice so that the two meet.
constexpr float kMillTableTop = -80.0f;

// Each "Path" has to match a key of the file map in MakeMill. Both table axes point backwards
// because the table moves instead of the tool: at X = 100 it shifts to x = -100, which brings the
// spindle over x = 100 of the work.
constexpr const char16_t* kMillDefinition = uR"({
    "Unit": "Metric",
    "Orientation": "Vertical",
    "Models": [
        {"Path": "frame.stl", "Color": [0.86, 0.87, 0.88]},
        {"Path": "ways.stl", "Color": [0.45, 0.48, 0.52]}
    ],
    "Head": {
        "AxisLetter": "Z", "AxisType": "Linear", "Direction": [0, 0, 1], "Limits": {"Min": 0, "Max": 320},
        "Models": [
            {"Path": "head.stl", "Color": [0.13, 0.42, 0.62]},
            {"Path": "motor.stl", "Color": [0.24, 0.26, 0.29]}
        ],
        "Axis": {
            "AxisLetter": "S", "AxisType": "Spindle", "Direction": [0, 0, 1], "StockCollisions": true,
            "Models": [{"Path": "spindle.stl", "Color": [0.72, 0.74, 0.77]}]
        }
    },
    "Table": {
        "AxisLetter": "Y", "AxisType": "Linear", "Direction": [0, -1, 0], "Limits": {"Min": -110, "Max": 110},
        "Models": [{"Path": "saddle.stl", "Color": [0.13, 0.42, 0.62]}],
        "Axis": {
            "AxisLetter": "X", "AxisType": "Linear", "Direction": [-1, 0, 0], "Limits": {"Min": -160, "Max": 160},
            "Models": [{"Path": "table.stl", "Color": [0.62, 0.65, 0.69]}]
        }
    }
})";

inline Solid MillFrame()
{
    Solid frame;
    frame.Prism(Along::X, {{-250, -300}, {460, -300}, {460, -190}, {-220, -190}, {-250, -220}}, -170, 170);
    frame.Prism(Along::X, {{250, -190}, {460, -190}, {390, 560}, {360, 590}, {250, 590}}, -110, 110);
    for (const float x : {-135.0f, 135.0f})
        for (const float y : {-205.0f, 415.0f})
            frame.Cylinder(Along::Z, {x, y, -320}, 28, 20);
    return frame;
}

inline Solid MillWays()
{
    Solid ways;
    for (const float side : {-1.0f, 1.0f})
    {
        ways.Box({side * 110 - 14, -210, -190}, {side * 110 + 14, 250, -172});
        // The top must exceed the reach of the head's back plate, which ends at z = 250 and rises
        // by up to 320, to 570.
        ways.Box({side * 65 - 12, 234, -20}, {side * 65 + 12, 250, 575});
    }
    return ways;
}

inline Solid MillSaddle()
{
    // Along Y the pairs are (z, x). Moved to its Y limits the saddle reaches y = -200 or 200,
    // still on ways that run from -210 to 250.
    return Solid().Prism(Along::Y, {{-172, -150}, {-150, -200}, {-120, -200}, {-120, 200}, {-150, 200}, {-172, 150}},
                         -90, 90);
}

inline Solid MillTable()
{
    constexpr float kSlotBottom = kMillTableTop - 12.0f;
    Solid table;
    table.Box({-250, -110, -120}, {250, 110, kSlotBottom});
    // Strips 46 wide at a pitch of 58 leave three slots of 12 between them, and the last ends at
    // 64 + 46 = 110, the table's edge.
    for (const float y : {-110.0f, -52.0f, 6.0f, 64.0f})
        table.Box({-250, y, kSlotBottom}, {250, y + 46, kMillTableTop});
    return table;
}

inline Solid MillHead()
{
    Solid head;
    head.Prism(Along::Z, {{-45, -75}, {45, -75}, {75, -45}, {75, 210}, {-75, 210}, {-75, -45}}, 70, 230);
    return head.Box({-95, 210, 50}, {95, 234, 250});
}

inline MachineKit MakeMill()
{
    // The parts stack along z: the spindle ends at 70, where the head begins, and the motor starts
    // at 230, the head's upper face.
    const Solid spindle = Solid().Cylinder(Along::Z, {0, 0, 0}, 36, 30).Cylinder(Along::Z, {0, 0, 30}, 52, 40);
    const Solid motor = Solid().Cylinder(Along::Z, {0, 0, 230}, 55, 110).Cylinder(Along::Z, {0, 0, 340}, 40, 15);
    return {kMillDefinition,
            {{u"frame.stl", MillFrame().ToStl()},
             {u"ways.stl", MillWays().ToStl()},
             {u"saddle.stl", MillSaddle().ToStl()},
             {u"table.stl", MillTable().ToStl()},
             {u"head.stl", MillHead().ToStl()},
             {u"motor.stl", motor.ToStl()},
             {u"spindle.stl", spindle.ToStl()}}};
}

/// A vice on the mill's table that grips, along y, the lowest 6 mm of the block from `low` to `high`.
inline Solid MakeVice(const Point& low, const Point& high)
{
    const float x = 0.5f * (low[0] + high[0]);
    // The block's underside must lie more than 18 above the table, or the base turns inside out.
    // With low z = -20 the bed is at -38 and the jaws end at -14.
    const float bed = low[2] - 18.0f;
    const float jawTop = low[2] + 6.0f;

    Solid vice;
    vice.Box({x - 50, low[1] - 60, kMillTableTop}, {x + 50, high[1] + 30, bed});
    vice.Box({x - 45, high[1], bed}, {x + 45, high[1] + 30, jawTop});
    vice.Box({x - 45, low[1] - 26, bed}, {x + 45, low[1], jawTop});
    vice.Box({x - 22, low[1] - 60, bed}, {x + 22, low[1] - 44, jawTop - 2});
    // The screw runs at half the height of the piece that carries it (22, from bed to jawTop - 2)
    // and ends at the back of the jaw, 26 before the block.
    vice.Cylinder(Along::Y, {x, low[1] - 70, bed + 11}, 6, 44);
    vice.Cylinder(Along::Y, {x, low[1] - 84, bed + 11}, 9, 14, 6);
    for (const float y : {low[1], high[1] - 4}) // The parallels under the block.
        vice.Box({x - 45, y, bed}, {x + 45, y + 4, low[2]});
    return vice;
}

} // namespace Example
