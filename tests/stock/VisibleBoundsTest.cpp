#include "Ostrel/stock/VisibleBounds.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/geometry/Mesh.h"
#include "tests/support/GLTest.h"
#include "tests/support/Solids.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace Ostrel;
using namespace Testing;

namespace
{

using VisibleBounds = GLTest;

TEST_F(VisibleBounds, HoldWhatTheRegionShowsWithRoomToSpare)
{
    // A sample is half a unit wide. A near face of 40 x 20 is on the left, and a far one on the right.
    Camera camera(nullptr, 400, 400, {0, 0, 100}, 45.0f);
    camera.pose = {.eye = {0, 0, 100}, .orthoWidth = 100.0};
    camera.SetSceneBox({glm::vec3(-300), glm::vec3(50)});
    const auto draw = [&]
    {
        for (const auto& [x, z] : {std::pair(-45.0, 50.0), {5.0, -100.0}})
        {
            Mesh block(BoxSoup({x, -10, z - 5}, {x + 40, 10, z}));
            block.sharpEdgeLines.clear();
            block.Upload();
            block.Draw(ProgramCache::GetGraphicsProgram("box.vert", "box.frag"), camera.Uniforms(), false);
        }
    };
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), {0, 7, 0});
    const auto expectBox = [&](const Qrx::AABB& box, glm::vec3 centre, glm::vec3 size)
    {
        EXPECT_LT(glm::distance(box.Center(), centre), 0.01f);
        EXPECT_LT(glm::distance(box.Size(), size), 0.01f);
    };

    // One flat face gets a twentieth of its length for a thickness, and a twentieth of that all around.
    const glm::vec3 face = glm::vec3(39.5f, 19.5f, 1.975f) + 0.1975f;
    expectBox(GetVisibleBounds(camera, {}, false, model, draw), {0, -7, -25}, glm::vec3(89.5f, 19.5f, 150.0f) + 1.95f);
    expectBox(GetVisibleBounds(camera, {}, true, model, draw), {-25, -7, 50}, face);
    expectBox(GetVisibleBounds(camera, {{0.5, 1.0}, {1.0, 0.0}}, false, model, draw), {25, -7, -100}, face);
    EXPECT_FALSE(GetVisibleBounds(camera, {{0.0, 1.0}, {1.0, 0.7}}, false, model, draw).IsValid());

    camera.SetViewport(1, 400);
    EXPECT_FALSE(GetVisibleBounds(camera, {}, false, model, draw).IsValid());
}

} // namespace
