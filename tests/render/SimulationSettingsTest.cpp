// How the stock is removed and compared with the part, as the view keeps it; no window is needed.

#include "Ostrel/render/SimulationSettings.h"

#include "Quarrix/Source/math/UnitScale.h"

#include <gtest/gtest.h>

namespace Ostrel
{
namespace
{

// Each call is compared with the settings that the call before it left, so the order of the steps
// matters: the same struct passed twice reports a change the first time and none the second.
TEST(SimulationSettings, OnlyAChangedColouringColoursTheSectionsAnew)
{
    SimulationSettings settings;
    EXPECT_FALSE(settings.SetRemoval({}).changed) << "as a view starts";

    StockRemovalSettings removal;
    removal.refine = false;
    EXPECT_TRUE(settings.SetRemoval(removal).changed);
    EXPECT_FALSE(settings.SetRemoval(removal).colouring) << "no colouring changed";

    removal.colorByTool = true;
    const SimulationSettings::RemovalChange byTool = settings.SetRemoval(removal);
    EXPECT_TRUE(byTool.changed && byTool.colouring);
    removal.colorByOperation = true;
    EXPECT_TRUE(settings.SetRemoval(removal).colouring);
    EXPECT_FALSE(settings.SetRemoval(removal).changed) << "the same again";

    // This field counts as a change, since the whole struct is kept and compared, but not as a
    // colouring.
    removal.hostFlag = 7;
    const SimulationSettings::RemovalChange flag = settings.SetRemoval(removal);
    EXPECT_TRUE(flag.changed && !flag.colouring);
    EXPECT_EQ(settings.Removal(), removal);
}

TEST(SimulationSettings, TheComparisonIsKeptInMillimetresAndReadInTheHostsUnit)
{
    constexpr double kInch = Qrx::kMillimetresPerInch;
    SimulationSettings settings;
    // The last argument is the number of millimetres in one host unit: 0.01 in becomes 0.01 * 25.4
    // = 0.254 mm, and 0.002 in becomes 0.0508 mm.
    settings.SetCompare({.enabled = true, .tolerance = 0.01f, .offset = 0.002f}, kInch);
    EXPECT_FLOAT_EQ(settings.Compare().tolerance, 0.254f);
    EXPECT_FLOAT_EQ(settings.Compare().offset, 0.0508f);
    EXPECT_TRUE(settings.Compare().enabled);

    const StockCompareSettings inMillimetres = settings.CompareInHostUnits(1.0);
    EXPECT_EQ(inMillimetres.tolerance, settings.Compare().tolerance) << "a change of unit changes no length";
    EXPECT_FLOAT_EQ(settings.CompareInHostUnits(kInch).tolerance, 0.01f);
}

TEST(SimulationSettings, ThePanelChangesOnlyTheLengthsThatTheUserChanged)
{
    constexpr double kInch = Qrx::kMillimetresPerInch;
    SimulationSettings settings;
    settings.SetCompare({.enabled = true, .tolerance = 0.3f, .offset = 0.07f}, 1.0);
    const StockCompareSettings given = settings.Compare();

    // The panel shows the lengths in inches, rounded to floats: taken back as they stand, they change nothing.
    const StockCompareSettings shown = settings.CompareInHostUnits(kInch);
    // Millimetre lengths turned into inch floats and back need not give the same bits, yet the
    // whole struct must come out equal. A length that still equals what the panel showed therefore
    // keeps its stored value.
    settings.TakeComparePanel(true, shown.tolerance, shown.offset, kInch);
    EXPECT_EQ(settings.Compare(), given);

    // Only the tolerance differs from what was shown, so it alone is converted, to 0.02 * 25.4 =
    // 0.508 mm; the offset keeps its exact stored float.
    settings.TakeComparePanel(false, 0.02, shown.offset, kInch);
    EXPECT_FALSE(settings.Compare().enabled);
    EXPECT_EQ(settings.Compare().tolerance, static_cast<float>(0.02 * kInch));
    EXPECT_EQ(settings.Compare().offset, given.offset) << "not changed in the panel";
}

} // namespace
} // namespace Ostrel
