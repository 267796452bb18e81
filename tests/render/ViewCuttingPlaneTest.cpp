// The view's cross-section plane: what the host reads back of it, and where it stands when it starts or stops following
// the tool; no window is needed.

#include "Ostrel/render/ViewCuttingPlane.h"

#include "Ostrel/host/UIContext.h"
#include "Ostrel/ui/State.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace Ostrel
{
namespace
{

TEST(ViewCuttingPlane, TheHostReadsBackThePlanesModeAndTheInterfacesOptions)
{
    // The two options are set to opposite values, so that a mix-up of the fields would show.
    UI::State options;
    options.planeClipsWorkpiece = false;
    options.planeFollowsTool = true;
    ViewCuttingPlane part;
    // Before Create there is no plane to ask, so the mode falls back to Off, while the options are
    // still reported as they stand.
    const HostCuttingPlane hidden = part.Settings(options);
    EXPECT_EQ(hidden.mode, CuttingPlaneMode::Off) << "a hidden view has no plane";
    EXPECT_EQ(hidden.clipGeometries, 0);
    EXPECT_EQ(hidden.followTool, 1);

    const UIContext context;
    part.Create(context);
    part.Plane()->SetMode(CuttingPlaneMode::ZMinus);
    EXPECT_EQ(part.Settings(options).mode, CuttingPlaneMode::ZMinus);
}

TEST(ViewCuttingPlane, APlaneThatStartsOrStopsFollowingTheToolKeepsItsPlaceThenMovesWithItsFrame)
{
    const UIContext context;
    ViewCuttingPlane part;
    part.Create(context);
    // A reference to the part's own plane, so each later read of the origin sees the latest
    // placement.
    const CuttingPlane& plane = *part.Plane();
    const glm::mat4 workpiece(1.0f);
    const auto toolAt = [](float x) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, 0.0f)); };

    part.Place(0.1, false, workpiece, workpiece);
    const glm::vec3 start = plane.Origin();
    // When the followed frame changes, the plane stays put and only later motion of that frame
    // carries it. At 0.2 it switches to the tool at x = 10 and stays; at 0.3 the tool has gone
    // from 10 to 25, so it moves by 15; at 0.4 it switches back to the workpiece and keeps that
    // place, and at 0.5 the workpiece has not moved.
    const struct
    {
        double position;
        bool followsTool;
        glm::mat4 frame;
        glm::vec3 origin;
    } frames[] = {{0.2, true, toolAt(10.0f), start},
                  {0.3, true, toolAt(25.0f), start + glm::vec3(15.0f, 0.0f, 0.0f)},
                  {0.4, false, workpiece, start + glm::vec3(15.0f, 0.0f, 0.0f)},
                  {0.5, false, workpiece, start + glm::vec3(15.0f, 0.0f, 0.0f)}};
    for (const auto& [position, followsTool, frame, origin] : frames)
    {
        part.Place(position, followsTool, frame, workpiece);
        EXPECT_EQ(part.PlacedAt(), position);
        const glm::vec3 placed = plane.Origin();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(placed[axis], origin[axis], 1e-4f) << "at " << position << ", axis " << axis;
    }
}

} // namespace
} // namespace Ostrel
