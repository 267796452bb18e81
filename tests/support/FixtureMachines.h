/// The machines that tests load, beside the example's three-axis mill.
#pragma once

#include "examples/Mill.h"

namespace Testing
{

using Example::Along;
using Example::MachineKit;
using Example::MakeMill;
using Example::Solid;

/// X, Y and Z in the head; a C table in an A cradle, whose axis runs 40 below toolpath zero.
inline MachineKit MakeTrunnion()
{
    // The posts' inner faces are at x = -190 and 190, exactly where the cradle's end cylinders
    // stop, and their tops at z = 30 stand above the A axis at z = -40.
    const Solid frame = Solid()
                            .Box({-260, -150, -220}, {260, 150, -190})
                            .Box({-260, -70, -190}, {-190, 70, 30})
                            .Box({190, -70, -190}, {260, 70, 30});
    // Both end cylinders are centred on z = -40, the height of the A axis's "Center" below, so
    // they turn in place. Move one and the other must follow.
    const Solid cradle = Solid()
                             .Box({-170, -70, -110}, {170, 70, -70})
                             .Cylinder(Along::X, {-190, 0, -40}, 60, 40)
                             .Cylinder(Along::X, {150, 0, -40}, 60, 40);
    // The nose starts at the model's zero and the block begins where it ends, at z = 50.
    const Solid ram = Solid().Cylinder(Along::Z, {0, 0, 0}, 35, 50).Box({-50, -50, 50}, {50, 50, 250});
    // Each "Path" or bare model name in the JSON must match a name in the list of meshes after it.
    // The platter rests on the cradle's floor at z = -70. Its rim stays within about 105 of the A
    // axis, while the frame's base lies 150 below that axis, so the platter clears the base at any
    // A angle.
    return {uR"({
        "Models": ["frame.stl"],
        "Head": {"AxisLetter": "X", "AxisType": "Linear", "Direction": [1, 0, 0], "Axis": {
                 "AxisLetter": "Y", "AxisType": "Linear", "Direction": [0, 1, 0], "Axis": {
                 "AxisLetter": "Z", "AxisType": "Linear", "Direction": [0, 0, 1],
                 "Models": [{"Path": "ram.stl", "Color": [0.1, 0.4, 0.6]}]}}},
        "Table": {"AxisLetter": "A", "AxisType": "Rotation", "Direction": [-1, 0, 0], "Center": [0, 0, -40],
                  "Limits": {"Min": -110, "Max": 110}, "Models": [{"Path": "cradle.stl", "Color": [0.8, 0.5, 0.1]}],
                  "Axis": {"AxisLetter": "C", "AxisType": "Rotation", "Direction": [0, 0, -1],
                           "Models": [{"Path": "platter.stl", "Color": [0.4, 0.4, 0.45]}]}}
        })",
            {{u"frame.stl", frame.ToStl()},
             {u"cradle.stl", cradle.ToStl()},
             {u"platter.stl", Solid().Cylinder(Along::Z, {0, 0, -70}, 100, 50, 8).ToStl()},
             {u"ram.stl", ram.ToStl()}}};
}

/// A chuck with one jaw and its face at z = -80, a turret with four slots and two kinds of holder, and a tailstock
/// whose point is its model's zero.
inline MachineKit MakeTurretLathe()
{
    // The second box ends at z = -140, where the chuck begins.
    const Solid bed = Solid().Box({-200, -100, -300}, {-150, 100, 400}).Box({-150, -100, -300}, {110, 100, -140});
    // The body spans z = -140 to -80. The jaw stands 20 proud of that face and reaches x = 70, 10
    // beyond the rim, so the chuck's outline changes as C turns.
    const Solid chuck = Solid().Cylinder(Along::Z, {0, 0, -140}, 60, 60).Box({20, -10, -80}, {70, 10, -60});
    // The body's side at x = -150 meets the face of the bed's upright.
    const Solid tailstock = Solid().Cylinder(Along::Z, {0, 0, 0}, 8, 120).Box({-150, -40, 120}, {30, 40, 220});
    // The slots lie 70 from the turret's centre at x = 200, a quarter turn apart, so slot 1 at x =
    // 130 is nearest the spindle axis. Both mounts share one holder mesh, which is why five meshes
    // serve six model entries.
    return {uR"({
        "Orientation": "Lathe",
        "Models": ["bed.stl", {"Path": "tailstock.stl", "Mounting": "Tailstock", "Color": [0.2, 0.6, 0.3]}],
        "Table": {"AxisLetter": "C", "AxisType": "Rotation", "Direction": [0, 0, -1],
                  "Models": [{"Path": "chuck.stl", "Color": [0.4, 0.4, 0.45]}]},
        "Head": {"AxisLetter": "Z", "AxisType": "Linear", "Direction": [0, 0, 1], "Limits": {"Min": -200, "Max": 400},
                 "Axis": {"AxisLetter": "X", "AxisType": "Linear", "Direction": [1, 0, 0]}},
        "Revolver": {
            "Direction": [0, 0, 1], "Center": [200, 0, 0], "Models": [{"Path": "turret.stl", "Color": [0.1, 0.4, 0.6]}],
            "Slots": [{"Number": 1, "Position": [130, 0, 0]}, {"Number": 2, "Position": [200, 70, 0]},
                      {"Number": 3, "Position": [270, 0, 0]}, {"Number": 4, "Position": [200, -70, 0]}],
            "Mounts": [{"Type": "MILL", "MountPos": [0, 0, -30], "Models": [{"Path": "holder.stl", "Color": [0.8, 0.5, 0.1]}]},
                       {"Type": "TURN_SHANK", "CompatibleSlots": {"Type": "ODD"}, "Models": ["holder.stl"]}]}
        })",
            {{u"bed.stl", bed.ToStl()},
             {u"tailstock.stl", tailstock.ToStl()},
             {u"chuck.stl", chuck.ToStl()},
             {u"turret.stl", Solid().Cylinder(Along::Z, {200, 0, -30}, 75.8f, 60, 8).ToStl()},
             {u"holder.stl", Solid().Box({-20, -20, -30}, {20, 20, 0}).ToStl()}}};
}

} // namespace Testing
