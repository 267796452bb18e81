/*
 * Exercises the parts of the library that belong to the process rather than to one view: nested
 * starts, fault switches, labels, themes, and the values returned for null or unknown arguments.
 * The library's error list is shared by the tests, so a test that provokes errors also takes them
 * out again. Starts, labels and themes outlast a view too, which is why tests pair each successful
 * start with a terminate and put the light theme and the swapped labels back.
 */
#include "tests/support/Scene.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <bit>

namespace Testing
{
namespace
{

using testing::ElementsAre;

void ExpectOnlyError(uint32_t code, std::u16string_view message)
{
    const ErrorArray errors = OSV_GetErrors();
    ASSERT_EQ(errors.count, 1u);
    EXPECT_STREQ(errors.items->file, "ErrorList");
    EXPECT_EQ(errors.items->line, code);
    EXPECT_STREQ(errors.items->function, "GLFW");
    EXPECT_TRUE(errors.items->message == message);
    OSV_DestroyErrors(errors);
}

// Closes the view before answering, so a null view reaches OSV_CloseView whenever creation fails.
// Only the pointer's value is used after that.
bool CanCreateView()
{
    OSV_Hint(Hint::HiddenWindow, 1);
    Render* view = OSV_CreateView(nullptr);
    OSV_CloseView(view);
    return view != nullptr;
}

TEST(Library, StartsNest)
{
    // Leaves no start open, so the counting below begins at zero: two starts, then one terminate
    // leaves one open and views still work; the second terminate leaves none.
    OSV_TerminateOpenGL();
    EXPECT_FALSE(CanCreateView());

    ASSERT_EQ(OSV_InitOpenGL(), 1);
    ASSERT_EQ(OSV_InitOpenGL(), 1);
    OSV_TerminateOpenGL();
    EXPECT_TRUE(CanCreateView());
    OSV_TerminateOpenGL();
    EXPECT_FALSE(CanCreateView());
    // Creating a view while stopped fails silently: both failed attempts above add nothing to the
    // list.
    EXPECT_THAT(TakeErrorMessages(), ElementsAre());
}

TEST(Library, EachFaultSwitchFailsOnce)
{
    // The switch is used up by the failure it causes, so the second start succeeds without
    // resetting it.
    EXPECT_EQ(OSV_SetInt(nullptr, "OSV_InitOpenGL_force_error", 1), 0);
    EXPECT_EQ(OSV_InitOpenGL(), 0);
    ExpectOnlyError(999000, u"OSV_InitOpenGL_force_error");
    ASSERT_EQ(OSV_InitOpenGL(), 1);

    OSV_SetInt(nullptr, "OSV_CreateView_force_error", 1);
    EXPECT_FALSE(CanCreateView());
    ExpectOnlyError(999001, u"OSV_CreateView_force_error");
    EXPECT_TRUE(CanCreateView());
    OSV_TerminateOpenGL();

    EXPECT_EQ(OSV_SetInt(nullptr, "ERROR_FAIL", 0), 0);
    EXPECT_THAT(TakeErrorMessages(), ElementsAre("OSV_SetInt called with ERROR_FAIL"));
}

TEST(Library, FailsCleanlyWithoutADisplay)
{
    const char* display = std::getenv("DISPLAY");
    if (!display)
        GTEST_SKIP() << "The window system is not chosen by the environment";

    // Copied because changing the environment may invalidate the pointer that getenv returned.
    const std::string real = display;
    SetEnvironment("DISPLAY", ":59999");
    EXPECT_EQ(OSV_InitOpenGL(), 0);
    EXPECT_FALSE(CanCreateView());
    EXPECT_THAT(TakeErrorMessages(), ElementsAre(testing::HasSubstr("display")));
    // The checks above are EXPECTs, not ASSERTs, so a failing one still reaches this restore.
    SetEnvironment("DISPLAY", real);
}

TEST(Library, NullArgumentsGiveTheFailureValues)
{
    const Scene scene;
    const HostToolpath toolpath;
    EXPECT_EQ(OSV_GetInt(nullptr, "version"), 36);
    EXPECT_EQ(OSV_GetInt(nullptr, "minor_version"), 2);
    // Names are matched by case: "version" is known, "Version" is not.
    EXPECT_EQ(OSV_GetInt(nullptr, "Version"), -1);
    EXPECT_EQ(OSV_GetInt(scene.view, nullptr), -2);
    EXPECT_EQ(OSV_SetInt(scene.view, nullptr, 1), -2);
    EXPECT_EQ(OSV_Hint(Hint{-1}, 1), 0);
    EXPECT_EQ(OSV_SetToolpath(nullptr, &toolpath), -1);
    EXPECT_EQ(OSV_SetToolpath(scene.view, nullptr), -1);
    EXPECT_EQ(OSV_SetToolTable(scene.view, nullptr), -1);
    EXPECT_EQ(OSV_SetCamera(scene.view, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(OSV_GotoCommand(nullptr, GotoTarget::End), 1);
    EXPECT_EQ(OSV_GetWindowHandle(scene.view, nullptr), 0);
    EXPECT_EQ(OSV_AddKeyBinding(scene.view, {.action = InputAction{1000}}), 0);
    EXPECT_EQ(OSV_GetGLInfo(nullptr).vendor, nullptr);
    OSV_DestroyErrors({});

    const GLInfo info = OSV_GetGLInfo(scene.view);
    EXPECT_TRUE(info.vendor && info.renderer && std::u16string_view(info.version).starts_with(u"4."));
    OSV_DestroyGLInfo(info);
}

TEST(Library, LabelsMayBeSwappedWithinTheTable)
{
    const auto label = [](size_t index) { return std::u16string(OSV_GetStrings().labels[index]); };
    for (const auto& [first, last] :
         {std::pair(u"Compare Colors", u"Cross Section Plane"), std::pair(u"Cross Section Plane", u"Compare Colors")})
    {
        // The table points at the library's current labels, so the swap hands its own strings back
        // in a new order. The second round swaps them back.
        UiStringTable table = OSV_GetStrings();
        std::swap(table.labels[36], table.labels[89]);
        // A null entry keeps the label that is there, here "Z-".
        table.labels[41] = nullptr;
        EXPECT_EQ(OSV_SetStrings(table), 0);
        EXPECT_EQ(label(36), first);
        EXPECT_EQ(label(89), last);
        EXPECT_EQ(label(41), u"Z-");
    }
}

TEST(Library, ThemesAreExchangedAsFortyWords)
{
    const HostColorTheme dark = OSV_GetColorTheme(0);
    const HostColorTheme light = OSV_GetColorTheme(1);
    EXPECT_EQ(dark.highlight, (HostColor{0.92f, 0.2f, 0.04f}));
    EXPECT_EQ(dark.compareMax, (HostColor{0.0f, 0.0f, 0.82f}));
    EXPECT_EQ(light.background, (HostColor{0.2f, 0.36f, 0.5f}));
    EXPECT_EQ(OSV_GetColorTheme(2).background, HostColor());

    using Words = std::array<float, 40>;
    Words words{};
    // Gives 0.02, 0.04 and so on up to about 0.8, all different, so that two exchanged words would
    // show.
    std::ranges::generate(words, [next = 0.0f]() mutable { return next += 0.02f; });
    // There is no theme 7: setting it must leave theme 0 as it was.
    OSV_SetColorTheme(std::bit_cast<HostColorTheme>(words), 7);
    OSV_SetColorTheme(std::bit_cast<HostColorTheme>(words), 1);
    EXPECT_EQ(std::bit_cast<Words>(OSV_GetColorTheme(1)), words);
    EXPECT_EQ(OSV_GetColorTheme(0).background, dark.background);
    OSV_SetColorTheme(light, 1);
}

} // namespace
} // namespace Testing
