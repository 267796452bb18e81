// Which built-in theme a view draws with, and when it takes up a change to the themes; no window is needed.

#include "Ostrel/render/ViewTheme.h"

#include <gtest/gtest.h>

namespace Ostrel
{
namespace
{

TEST(ViewTheme, TheChosenThemeBecomesTheCurrentOneWhenApplied)
{
    ViewTheme view;
    EXPECT_EQ(view.Chosen(), kDarkTheme) << "as a view starts";
    for (const int32_t theme : {kLightTheme, kDarkTheme, kLightTheme})
    {
        view.Choose(theme);
        view.Apply();
        EXPECT_EQ(CurrentTheme().index, theme);
        EXPECT_EQ(CurrentTheme().stockColors, BuiltInTheme(theme).stockColors) << theme;
    }
}

TEST(ViewTheme, AViewIsOutdatedByEveryCountedChangeUntilItAppliesItsThemeAgain)
{
    ViewTheme view, other;
    view.Apply();
    other.Apply();
    EXPECT_FALSE(view.Outdated());

    EditAllThemes([](ColorTheme&) {});
    EXPECT_FALSE(view.Outdated()) << "an edit that is not counted is not taken up";

    ChangeAllThemes([](ColorTheme&) {});
    EXPECT_TRUE(view.Outdated());
    EXPECT_TRUE(other.Outdated()) << "every view takes the change up";

    view.Choose(kLightTheme);
    view.Apply();
    EXPECT_FALSE(view.Outdated());
    EXPECT_TRUE(other.Outdated());
    EXPECT_EQ(CurrentTheme().index, kLightTheme);
}

} // namespace
} // namespace Ostrel
