#include "Ostrel/stock/StockMeshWorker.h"
#include "tests/stock/CutRig.h"

#include <gtest/gtest.h>

namespace Testing
{
namespace
{

using namespace Ostrel;

class StockMeshWorkerTest : public GLTest
{
};

TEST_F(StockMeshWorkerTest, ASurfaceCutAlongAToolpathTheEngineLacksIsMeshedWithoutIt)
{
    // The engine waits for the toolpath of a position past the start until it is cancelled, and nothing cancels a
    // refinement but the host. Its toolpath here was emptied after the surface was cut halfway along the old one.
    CutRig rig;
    rig.Settle();
    const FieldGrid grid = rig.record.Field();
    std::vector<std::uint32_t> cubeWords = rig.CubeWords();
    ASSERT_FALSE(cubeWords.empty());
    const CutPosition halfway{.element = 3, .fraction = 0.5f};
    EngineLink engine(EngineLink::ColorTable{});
    engine.SetToolpathElements({});

    StockMeshJob job;
    job.surface = std::make_shared<const StockSurface>(StockSurface{grid, halfway, std::move(cubeWords)});
    job.engine = &engine;
    job.fullPipeline = true;
    StockMeshWorker worker(std::move(job));
    worker.WaitUntilDone();

    EXPECT_FALSE(worker.IsAborted());
    const StockMeshProduct product = worker.TakeProduct();
    ASSERT_TRUE(product.mesh);
    EXPECT_FALSE(product.exactModel);
    EXPECT_FALSE(product.mesh->indexedMesh.indices.empty());
}

} // namespace
} // namespace Testing
