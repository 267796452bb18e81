// Where the workpiece's zero stands on the table, as the view keeps it; no window is needed.

#include "Ostrel/render/WorkpieceOrigin.h"

#include <gtest/gtest.h>

namespace Ostrel
{
namespace
{

constexpr glm::vec3 kSuggested{100.0f, 50.0f, -20.0f};

TEST(WorkpieceOrigin, WithoutAnOriginTheViewWorksAtTheTablesZeroAndShowsTheSuggestion)
{
    WorkpieceOrigin origin;
    EXPECT_EQ(origin.Offset(), glm::vec3(0.0f)) << "as a view starts";
    EXPECT_EQ(origin.Shown(kSuggested), kSuggested);

    EXPECT_TRUE(origin.Set({1, 2, 3}));
    EXPECT_EQ(origin.Offset(), glm::vec3(1, 2, 3));
    EXPECT_EQ(origin.Shown(kSuggested), glm::vec3(1, 2, 3));

    // An origin set at the table's zero is an origin: the host reads it back, not the suggestion.
    EXPECT_TRUE(origin.Set(glm::vec3(0.0f)));
    EXPECT_EQ(origin.Shown(kSuggested), glm::vec3(0.0f));
}

TEST(WorkpieceOrigin, OnlyAMoveOfTheOriginIsToldToTheCut)
{
    WorkpieceOrigin origin;
    EXPECT_TRUE(origin.Set({1, 2, 3})) << "from none";
    EXPECT_FALSE(origin.Set({1, 2, 3})) << "the same again";
    EXPECT_TRUE(origin.Set({1, 2, 4}));

    EXPECT_FALSE(origin.Adopt(true, {1, 2, 4})) << "a machine that suggests where it stands";
    EXPECT_TRUE(origin.Adopt(true, kSuggested));
    EXPECT_EQ(origin.Offset(), kSuggested);
}

TEST(WorkpieceOrigin, AMachineWithoutADefinitionLeavesNoOrigin)
{
    WorkpieceOrigin origin;
    EXPECT_FALSE(origin.Adopt(false, kSuggested)) << "none before, none after";
    EXPECT_EQ(origin.Offset(), glm::vec3(0.0f)) << "its table centre is a placeholder";

    origin.Set({1, 2, 3});
    EXPECT_TRUE(origin.Adopt(false, kSuggested));
    EXPECT_EQ(origin.Offset(), glm::vec3(0.0f));
    EXPECT_EQ(origin.Shown(kSuggested), kSuggested);
}

} // namespace
} // namespace Ostrel
