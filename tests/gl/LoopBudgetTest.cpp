#include "Quarrix/Source/gl/LoopBudget.h"
#include "Quarrix/Source/gl/EmbeddedFile.h"
#include "Quarrix/Source/gl/ProgramCache.h"
#include "tests/support/GLTest.h"

#include <algorithm>

namespace Qrx
{
namespace
{

using LoopBudgets = Testing::GLTest;
using Words = std::vector<std::uint32_t>;

// Each invocation loops as often as it is told, one iteration a unit of the budget, and names a new line every
// thousand iterations.
constexpr std::string_view kLoops = R"(#version 430
#include "LoopBudget.glsl"
layout(local_size_x = 4) in;
layout(std430, binding = 0) buffer Work { uint iterations[]; };
layout(std430, binding = 1) buffer Done { uint done[]; };
void main()
{
    const uint index = gl_GlobalInvocationID.x;
    BeginLoopBudget(index, 0u);
    uint count = 0u;
    while (count < iterations[index] && Spend(1u))
        if (++count % 1000u == 0u)
            WorkOn(index, count / 1000u);
    done[index] = OutOfBudget() ? count + 0x80000000u : count;
}
)";

// Each invocation of a group loops in a turn of its own, while the others wait: each spends what it is told, and the
// group loops as often as all of them together.
constexpr std::string_view kLoopsInTurn = R"(#version 430
#include "LoopBudget.glsl"
layout(local_size_x = 64) in;
layout(std430, binding = 0) buffer Work { uint iterations[]; };
layout(std430, binding = 1) buffer Done { uint done[]; };
void main()
{
    const uint index = gl_GlobalInvocationID.x;
    BeginLoopBudget(index, 0u);
    uint count = 0u;
    for (uint turn = 0u; turn < gl_WorkGroupSize.x; ++turn)
        if (turn == gl_LocalInvocationID.x)
            while (count < iterations[index] && Spend(1u))
                ++count;
    done[index] = LoopsCutShort() ? count + 0x80000000u : count;
}
)";

std::vector<EmbeddedFile> Sources()
{
    std::vector<EmbeddedFile> files{{"Loops.comp", kLoops}, {"LoopsInTurn.comp", kLoopsInTurn}};
    for (const std::string_view name : {"LoopBudget.glsl", "KernelLimits.glsl"})
        files.push_back({name, FindEmbeddedFile(EmbeddedShaders(), name).value()});
    std::ranges::sort(files, {}, &EmbeddedFile::name);
    return files;
}

struct LoopRun
{
    Words done;
    std::optional<LoopBudget::Overrun> overrun;
};

LoopRun RunLoops(LoopBudget& budget, const Words& iterations, std::string_view kernel = "Loops.comp")
{
    const auto sources = Sources();
    const Program program = ProgramStore::Get(sources, {{ShaderStage::Compute, kernel}});
    const SSBO work(iterations);
    const SSBO done(4 * iterations.size(), 0u);
    work.BindShaderLayout(0);
    done.BindShaderLayout(1);
    budget.Bind();
    program.Dispatch(static_cast<GLuint>(iterations.size() / program.LocalSize().x));
    return {done.GetData(), budget.Read()};
}

constexpr std::uint32_t kOut = 0x80000000u;

TEST_F(LoopBudgets, AnInvocationThatRunsOutStopsAndNamesTheWorkItLeft)
{
    constexpr std::uint32_t kFull = KernelLimits::kLoopBudget;
    LoopBudget budget;
    budget.Arm();
    const LoopRun full = RunLoops(budget, {10, kFull, kFull + 1, 60'000});
    EXPECT_EQ(full.done, (Words{10, kFull, kFull | kOut, kFull | kOut}));
    ASSERT_TRUE(full.overrun);
    EXPECT_EQ(full.overrun->invocations, 2u);
    EXPECT_EQ(full.overrun->element, 2u);
    EXPECT_EQ(full.overrun->line, kFull / 1000);

    // A small budget runs out sooner; arming again clears what the last run flagged.
    budget.Arm(2500);
    const LoopRun small = RunLoops(budget, {2500, 2501, 10, 3000});
    EXPECT_EQ(small.done, (Words{2500, 2500 | kOut, 10, 2500 | kOut}));
    ASSERT_TRUE(small.overrun);
    EXPECT_EQ(small.overrun->invocations, 2u);
    EXPECT_EQ(small.overrun->element, 1u);
    EXPECT_EQ(small.overrun->line, 2u);
    EXPECT_EQ(small.overrun->marked, (Words{1, 3}));
    EXPECT_EQ(small.overrun->firstUnmarked, LoopBudget::kNone);

    // Each element that runs out is marked from the one armed with on; below it, every element from the least that
    // ran out on may have.
    budget.Arm(2500, 2);
    const LoopRun from = RunLoops(budget, {2500, 2501, 10, 3000});
    ASSERT_TRUE(from.overrun);
    EXPECT_EQ(from.overrun->marked, (Words{3}));
    EXPECT_EQ(from.overrun->firstUnmarked, 1u);
    EXPECT_FALSE(from.overrun->RanOut(0));
    EXPECT_TRUE(from.overrun->RanOut(2));
    budget.Arm(2500, 1);
    const LoopRun marked = RunLoops(budget, {2500, 2501, 10, 3000});
    ASSERT_TRUE(marked.overrun);
    EXPECT_EQ(marked.overrun->marked, (Words{1, 3}));
    EXPECT_FALSE(marked.overrun->RanOut(2));

    budget.Arm();
    EXPECT_FALSE(RunLoops(budget, {1, 2, 3, 4}).overrun);

    // No budget reaches past the one that every driver allows, and the process's budget is what an unnamed one is.
    budget.Arm(kFull + 1000);
    EXPECT_EQ(budget.Granted(), kFull);
    LoopBudget::SetProcessBudget(300);
    budget.Arm();
    EXPECT_EQ(RunLoops(budget, {300, 301, 0, 0}).done, (Words{300, 300 | kOut, 0, 0}));
    LoopBudget::SetProcessBudget(0);
    budget.Arm();
    EXPECT_EQ(budget.Granted(), kFull);
}

TEST_F(LoopBudgets, AnInvocationWhoseLoopsTheDriverStopsIsFlaggedThoughItsBudgetIsNotSpent)
{
    // Each invocation spends a fifth of its budget; a driver that counts the loops of invocations that run in step
    // together stops some of them short. Whichever it stops says so, and so does the budget's flag.
    constexpr std::uint32_t kEach = KernelLimits::kLoopBudget / 5;
    const Words iterations(64, kEach);
    LoopBudget budget;
    budget.Arm();
    const LoopRun run = RunLoops(budget, iterations, "LoopsInTurn.comp");
    std::uint32_t flagged = 0;
    for (size_t i = 0; i < run.done.size(); ++i)
    {
        const bool cut = (run.done[i] & kOut) != 0;
        flagged += cut;
        EXPECT_TRUE(cut || run.done[i] == kEach) << "invocation " << i << " stopped after " << run.done[i];
    }
    EXPECT_EQ(run.overrun.has_value(), flagged > 0);
    if (run.overrun)
    {
        EXPECT_EQ(run.overrun->invocations, flagged);
    }

    // Loops that all end within the driver's count are not flagged.
    budget.Arm();
    const LoopRun few = RunLoops(budget, Words(64, 100), "LoopsInTurn.comp");
    EXPECT_FALSE(few.overrun);
    EXPECT_EQ(few.done, Words(64, 100));
}

} // namespace
} // namespace Qrx
