/*
 * Runs a simulation workspace with a cube as the workpiece and a larger box as the stock, and
 * checks that the part reaches the stock record while the comparison is still off. The geometry
 * and the stock are set first, one frame takes them up, and the test then polls until the part,
 * which is built on another thread, has arrived.
 */
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/kinematics/Kinematics.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "tests/support/GLTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Testing
{
namespace
{

using namespace Ostrel;

// Bits 0, 1 and 2 of a corner number choose the high side in x, y and z: with a half size of 5,
// corner 5 is (5, -5, 5).
std::vector<SimTriangle> Cube(float half)
{
    std::vector<SimTriangle> triangles;
    const auto corner = [half](int bits)
    { return glm::vec3(bits & 1, bits >> 1 & 1, bits >> 2 & 1) * 2.0f * half - half; };
    // Two triangles for each face, wound outward.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& face : faces)
        for (const auto& corners : {std::array{face[0], face[1], face[2]}, std::array{face[0], face[2], face[3]}})
        {
            SimTriangle& triangle = triangles.emplace_back();
            for (int k = 0; k < 3; ++k)
                for (int axis = 0; axis < 3; ++axis)
                    triangle.corners[k][axis] = corner(corners[k])[axis];
        }
    return triangles;
}

class SimulationWorkspaceTest : public GLTest
{
protected:
    void Frame() { workspace.Update(kinematics, glm::mat4(1.0f)); }

    Kinematics kinematics;
    SimulationWorkspace workspace;
};

TEST_F(SimulationWorkspaceTest, AWorkpieceIsPreparedForTheComparisonBeforeItIsSwitchedOn)
{
    // The record below only points at these triangles, so the vector is kept until the end of the
    // test.
    const std::vector<SimTriangle> part = Cube(5.0f);
    GeometryRecord record;
    record.kind = GeometryKind::Workpiece;
    record.triangles = part.data();
    record.triangleCount = static_cast<std::int32_t>(part.size());
    workspace.Geometries().AddGeometry(record);

    HostStockDefinition stock;
    stock.kind = StockKind::BoxByCorners;
    stock.quality = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        stock.boxMinimum[axis] = -10.0f;
        stock.boxMaximum[axis] = 10.0f;
    }
    workspace.SetStockDefinition({.definition = FromHostStockDefinition(stock, 0)});
    Frame();
    ASSERT_TRUE(workspace.HasStock() && workspace.Geometries().TargetPart());

    // The part is built for the GPU on a thread of its own; the stock record then has a part field to make.
    SetupSimulation& setup = *workspace.Setup();
    // The deadline turns a part that never arrives into a failed check instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!setup.Current().IsPartFieldStale() && std::chrono::steady_clock::now() < deadline)
    {
        // The update has to be repeated, since the part may be finished between any two passes.
        // The comparison stays disabled throughout.
        workspace.UpdateTargetPart({.enabled = false});
        setup.UpdateResults();
        std::this_thread::yield();
    }
    EXPECT_TRUE(setup.Current().IsPartFieldStale()) << "the part waits for the comparison";
    EXPECT_FALSE(setup.Builder().IsComparing());
}

} // namespace
} // namespace Testing
