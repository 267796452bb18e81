#include "Quarrix/Source/gl/AtomicCounters.h"
#include "Quarrix/Source/gl/ElementBuffer.h"
#include "Quarrix/Source/gl/SSBO.h"
#include "Quarrix/Source/gl/VertexBuffer.h"
#include "tests/support/GLTest.h"

#include <thread>

namespace Qrx
{
namespace
{

using Buffers = Testing::GLTest;
using Words = std::vector<std::uint32_t>;

TEST_F(Buffers, GrowingAndShrinkingKeepTheData)
{
    SSBO buffer(Words{1, 2, 3});
    buffer.ExpandCapacity(8);
    buffer.ExpandCapacityKeepData(64);
    EXPECT_EQ(buffer.Capacity(), 64u);
    EXPECT_EQ(buffer.GetElement(2), 3u);

    buffer.ShrinkCapacityKeepData(8);
    EXPECT_EQ(buffer.GetData(), (Words{1, 2}));
    EXPECT_EQ(buffer.GetLastElement(), 2u);

    buffer.SetCapacity(8, 7u);
    EXPECT_EQ(buffer.GetData(), (Words{7, 7}));
}

TEST_F(Buffers, RangesOutsideTheStorageNeverReachTheDriver)
{
    SSBO empty;
    empty.Clear(1u);
    EXPECT_EQ(empty.GetLastElement(), 0u);

    SSBO buffer(20, 0u);
    buffer.Clear(glm::ivec2(4, 5));
    buffer.Clear(9u, 3, 100);
    buffer.Clear(8u, 6, 1);
    EXPECT_EQ(buffer.GetData(), (Words{4, 5, 4, 9, 9}));
    EXPECT_EQ(buffer.GetElement(5), 0u);

    buffer.SetDataWithoutResize(SSBO(Words{1, 2, 3}), 12, 12);
    EXPECT_EQ(buffer.GetData(), (Words{4, 5, 4, 1, 2}));
    empty.SetData(buffer, 8, 8);
    EXPECT_EQ(empty.GetData(), (Words{4, 1}));

    AtomicCounters counters;
    counters.SetNumberOfCounters(2);
    counters.SetCount(1, 42);
    counters.SetCount(2, 43);
    EXPECT_EQ(counters.GetCount(1), 42u);
    EXPECT_EQ(counters.GetCount(2), 0u);
}

TEST_F(Buffers, MoveAssignmentLeavesTheSourceUsable)
{
    SSBO source(Words{1}), target(Words{2, 2});
    target = std::move(source);
    EXPECT_EQ(target.GetData(), Words{1});
    source.SetCapacity(4, 3u); // NOLINT(bugprone-use-after-move): a moved-from buffer must stay usable
    EXPECT_EQ(source.GetData(), Words{3});
}

TEST_F(Buffers, RecycledStorageServesLaterBuffersAtTheirOwnSizeNeverRaisesThePeakAndIsFreedAtTheEnd)
{
    constexpr size_t kMegabyte = size_t{1} << 20;
    GLuint large = 0;
    GLuint medium = 0;
    {
        const BufferRecycling recycling;
        const BufferRecycling inner; // Only the outermost frees.
        {
            SSBO first(3 * kMegabyte);
            SSBO second(2 * kMegabyte); // 5 MB in use at the peak.
            large = first.Name();
            medium = second.Name();
        }
        SSBO half(3 * kMegabyte / 2, 5u); // Takes the smallest storage that holds it: the second.
        EXPECT_EQ(half.Name(), medium);
        EXPECT_EQ(half.Capacity(), 3 * kMegabyte / 2);
        EXPECT_EQ(half.GetLastElement(), 5u);
        ASSERT_TRUE(glIsBuffer(large));

        // Less than half of the 3 MB that are kept, so it is new storage, and with the kept 3 MB it would make 6.
        SSBO small(kMegabyte);
        EXPECT_NE(small.Name(), large);
        EXPECT_FALSE(glIsBuffer(large));
        half.SetData(Words{1, 2});
        EXPECT_EQ(half.GetData(), (Words{1, 2}));

        SSBO resized(2 * kMegabyte);
        const GLuint resizedName = resized.Name();
        resized.SetCapacity(0); // Its old storage is kept, under the name it had.
        EXPECT_NE(resized.Name(), resizedName);
        EXPECT_TRUE(glIsBuffer(resizedName));
        SSBO again(2 * kMegabyte);
        EXPECT_EQ(again.Name(), resizedName);
    }
    EXPECT_FALSE(glIsBuffer(medium));

    SSBO outside(3 * kMegabyte); // Without a recycling, storage is the driver's own.
    const GLuint name = outside.Name();
    outside.SetCapacity(2 * kMegabyte);
    EXPECT_EQ(outside.Name(), name);
}

TEST_F(Buffers, VertexStorageNeverShrinks)
{
    const auto buffer = MakeVertexBuffer(Words{1, 2, 3});
    buffer->UpdateData(Words{4});
    EXPECT_EQ(buffer->Capacity(), 12u);
    buffer->UpdateData(Words(5));
    EXPECT_EQ(buffer->Capacity(), 20u);
}

TEST_F(Buffers, StorageThatTheDriverCannotGiveIsAnErrorAndNoBuffer)
{
    // No driver gives a terabyte; the one here says so for anything beyond 32 bits of size. The debug output reports
    // it as well, which is what is asked for here.
    static int errors;
    errors = 0;
    GLDEBUGPROC previous = nullptr;
    glGetPointerv(GL_DEBUG_CALLBACK_FUNCTION, reinterpret_cast<void**>(&previous));
    glDebugMessageCallback([](GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar*, const void*)
                           { errors += type == GL_DEBUG_TYPE_ERROR; },
                           nullptr);

    constexpr std::size_t kTerabyte = std::size_t{1} << 40;
    SSBO buffer(Words{1, 2});
    EXPECT_THROW(buffer.SetCapacity(kTerabyte), std::runtime_error);
    EXPECT_EQ(buffer.Capacity(), 0u);
    EXPECT_THROW(SSBO{kTerabyte}, std::runtime_error);
    EXPECT_GE(errors, 1);

    // What comes after is served as before.
    buffer.SetCapacity(8, 5u);
    EXPECT_EQ(buffer.GetData(), (Words{5, 5}));
    glDebugMessageCallback(previous, nullptr);
}

TEST_F(Buffers, UseInAnotherContextIsReportedAndIsNotFatal)
{
    static int mismatches;
    mismatches = 0;
    SetContextMismatchHandler([](const ContextAssertion&) { ++mismatches; });

    std::thread([] { ElementBuffer({}).Bind(); }).join();
    const AtomicCounters counters;
    counters.Unbind();
    EXPECT_EQ(mismatches, 0);

    const HiddenContext other;
    counters.Unbind();
    EXPECT_EQ(mismatches, 1);
}

} // namespace
} // namespace Qrx
