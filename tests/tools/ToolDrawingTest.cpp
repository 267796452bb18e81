/*
 * Draws tool assemblies into a canvas and checks the colour of single pixels. A fixed projection
 * ties millimetres to pixels, so tools can be posed side by side along x and then probed at a
 * point given in millimetres. The tests cover the shading of each kind of solid, and what stays
 * visible when the tool or its holder is switched off. The canvas is also saved under a name for
 * each test.
 */
#include "Ostrel/camera/Camera.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "tests/support/GLTest.h"
#include "tests/tools/ProfileChecks.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace Testing;

namespace
{

/// Looks at upright tools from the side, at four pixels to the millimetre, with the origin near the bottom left.
class ToolDrawing : public GLTest
{
protected:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 400;
    static constexpr glm::ivec3 kBackground{255};

    ToolDrawing()
    {
        m_camera.pose = {.eye = {100, 40, 500}, .orthoWidth = 1000};
        m_camera.sceneBox = {{0, 0, -100}, {200, 80, 100}};

        // 250 by 100 millimetres on 1000 by 400 pixels make four pixels to the millimetre. At()
        // relies on the same scale and margins, so the two must change together: the origin is at
        // pixel (100, 40).
        m_camera.camMatrix = glm::ortho(-25.0, 225.0, -10.0, 90.0, -100.0, 100.0);
        glEnable(GL_DEPTH_TEST);
    }

    // Turning by -90 degrees about x takes the tool's axis from z to the screen's y. A positive
    // tilt leans the top towards the viewer. The shift comes after the turn, so each tool turns
    // about its own origin.
    static glm::mat4 Upright(float x, float tiltDegrees = 0)
    {
        return glm::rotate(glm::translate(glm::mat4(1), {x, 0, 0}), glm::radians(tiltDegrees - 90), {1, 0, 0});
    }

    glm::ivec3 At(float x, float y) const { return m_canvas.At(std::lround(4 * (x + 25)), std::lround(4 * (y + 10))); }

    Canvas m_canvas{kWidth, kHeight, glm::vec4(1)};
    Camera m_camera{nullptr, kWidth, kHeight, {0, 0, 500}, 45};
};

} // namespace

TEST_F(ToolDrawing, DrawsEveryKindOfSolidLit)
{
    HostToolSection elliptic;
    elliptic.kind = SectionKind::Elliptic;
    elliptic.ellipticFace = {-10, 10, -6, 0, 1};
    HostTool tools[] = {
        FlatMill(5, 25).WithShank(5, 45).WithHolder(14, 75),
        BallMill(8, 25).WithCylinder(ToolPart::Shoulder, 7, 40).WithShank(9, 60),
        BullNoseMill(10, 4, 30).WithRevolved(ToolPart::Holder, Lines({{0, 30}, {9, 30}, {15, 60}, {15, 70}, {0, 70}})),
        ConeMill(6, 5, 60),
        TSlotMill(14, 6, 4, 50),
        Insert({Line(-1, 1), Arc(1, 1, 0, 2), Line(10, 10), Line(0, 20), Line(-10, 10), Line(-1, 1)})
            .WithExtruded(ToolPart::Holder, Lines({{0, 3}, {9, 12}, {9, 70}, {-9, 70}, {-9, 12}, {0, 3}}), 0, 15),
        HostTool().With(elliptic, Lines({{0, 0}, {10, 12}, {10, 50}, {-10, 50}, {-10, 12}, {0, 0}})),
    };
    float x = 0;
    for (HostTool& tool : tools)
    {
        ToolAssembly assembly(RecordOf(tool), 0.02);
        assembly.SetPose(Upright(x, 20));
        assembly.DrawToolMeshes(m_camera, true);

        // The cutter's light grey, neither unlit nor burnt out.
        EXPECT_GT(At(x + 1, 12).r, 100) << x;
        EXPECT_LT(At(x + 1, 12).r, 250) << x;
        x += 34;
    }
    m_canvas.Save("tools");
}

TEST_F(ToolDrawing, HidingLeavesThePointAndShowsTheAxis)
{
    const ToolRecord record = RecordOf(BallMill(6, 25).WithShank(4, 45).WithHolder(14, 75));
    const auto draw = [&](ToolAssembly&& assembly, float x, bool toolShown, bool holderShown)
    {
        assembly.SetPose(Upright(x));
        if (toolShown)
            assembly.DrawToolMeshes(m_camera, holderShown);
        assembly.DrawToolPoint(m_camera, toolShown);
    };
    draw({record, 0.02}, 0, true, true);
    draw({record, 0.02}, 40, true, false);
    draw({record, 0.02}, 80, false, true);
    draw({}, 120, true, true);

    ToolAssembly outlined(record, 0.02);
    outlined.SetPose(Upright(160));
    outlined.BuildGpuTools(m_camera);
    m_canvas.Save("tool-switches");

    const auto isMarker = [](glm::ivec3 colour) { return colour.r > colour.g + 60; };
    // At height 4 the marker shows only where no cutter covers the axis: at 80, where the meshes
    // are not drawn, and at 120, where the assembly is empty. Beside the axis, height 15 probes
    // the cutter and height 60 the holder, which is missing at 40 as well.
    for (const float x : {0, 40, 80, 120})
    {
        EXPECT_TRUE(isMarker(At(x, 0.5))) << x;
        EXPECT_EQ(isMarker(At(x, 4)), x >= 80) << x;
        EXPECT_EQ(At(x + 3, 15) == kBackground, x >= 80) << x;
        EXPECT_EQ(At(x + 3, 60) == kBackground, x >= 40) << x;
    }
    // Both probes lie on the outline of the tool at 160: 6 is the cutter's radius and 14 the
    // holder's.
    EXPECT_EQ(At(166, 15), glm::ivec3(255, 168, 0));
    EXPECT_EQ(At(174, 60), glm::ivec3(255, 0, 0));
    // The fixture switched depth testing on, and drawing must leave it on.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}
