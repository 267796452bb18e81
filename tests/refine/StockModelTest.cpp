/*
 * Builds a stock model from the extracted surface of an uncut box and checks its corners, its
 * normals and how it stops. The box is described twice, as the initial stock of the pipeline and
 * as the field the surface comes from, and the two must agree because the model is refined from
 * both.
 */
#include "Quarrix/Source/enhance/EnhanceVerticesFromToolsweep.h"
#include "Quarrix/Source/math/PackedNormal.h"
#include "Quarrix/Source/refine/ComputeStockModel.h"
#include "Quarrix/Source/refine/MarchingCubesExtractor.h"
#include "tests/support/AnalyticStock.h"
#include "tests/support/CubeField.h"
#include "tests/support/GLTest.h"

namespace Qrx
{
namespace
{

/// An uncut box, in cells.
class StockModelUpdate : public Testing::GLTest
{
protected:
    StockModelUpdate() { pipeline.SetInitialStock(box, std::nullopt); }

    // Declared before the surface, whose initializer reads it. Its sides lie off the whole-cell
    // positions.
    const AABB box{{1.3f, 1.6f, 1.2f}, {9.5f, 8.3f, 7.8f}};
    EnhanceVerticesFromToolsweep pipeline;
    StockSurface surface =
        MarchingCubesExtractor::Extract(Testing::EncodeCubes(Testing::Analytic::Box(box.min, box.max), glm::ivec3(11)),
                                        glm::uvec3(11), glm::mat4(1.0f));
};

TEST_F(StockModelUpdate, OneRoundRestoresTheCornersOfABox)
{
    const auto model = ComputeStockModel(pipeline, surface, {.tolerance = 1.0f, .rounds = 1});
    for (const glm::vec3& corner : box.Corners())
        EXPECT_TRUE(std::ranges::any_of(model->vertices,
                                        [&](const auto& v) {
                                            return glm::distance(corner, {v.x, v.y, v.z}) < 0.01f;
                                        }));
}

TEST_F(StockModelUpdate, AnAttributeToleranceAddsVertexNormalsAndFlagsTheTrianglesThatMayUseThem)
{
    std::vector<DebugLine> lines;
    const auto model =
        ComputeStockModel(pipeline, surface, {.tolerance = 1.0f, .attributeTolerance = 0.1f, .debugLines = &lines});
    ASSERT_EQ(model->vertexData.size(), model->vertices.size());
    // With these settings the first debug line comes out 0.04 long.
    EXPECT_NEAR(glm::distance(lines.at(0).start, lines.at(0).end), 0.04f, 1e-3f);

    // Normals are stored per vertex and flags per triangle, so triangle n reads its corners
    // through indices 3n to 3n + 2.
    for (size_t triangle = 0; triangle < model->instanceData.size(); ++triangle)
    {
        const uint32_t face = model->instanceData[triangle].normal;
        bool agree = true;
        for (size_t corner = 3 * triangle; corner < 3 * triangle + 3; ++corner)
            agree = agree && glm::distance(UnpackNormal(model->vertexData[model->indices[corner]].normal),
                                           UnpackNormal(face)) < 0.1f;
        // The top two bits of the packed face normal are flags. Both are set (3) when all three
        // vertex normals lie within 0.1 of the face normal; otherwise just the upper one is (2).
        EXPECT_EQ(face >> 30, agree ? 3u : 2u) << triangle;
    }
}

TEST_F(StockModelUpdate, ToldToStopItGivesNothing)
{
    std::vector<int> progress;
    EXPECT_FALSE(ComputeStockModel(pipeline, surface,
                                   {.tolerance = 1.0f,
                                    .progress = [&](int percent) { progress.push_back(percent); },
                                    .keepGoing = [] { return false; }}));
    // Progress was reported once, at 22 percent, before the refusal to go on ended the work
    // without a model.
    EXPECT_EQ(progress, std::vector{22});
}

} // namespace
} // namespace Qrx
