// The text recogniser's look-alike groups of the character network are
// those its recipe trains it with: its merge rules accept a whole group
// where they name one member only because the network answers them alike.

#include "Recognition/networks/TextSymbols.h"
#include "net-samples/SampleRecipe.h"

#include <gtest/gtest.h>

namespace ov::samples {
namespace {

TEST(CharacterLookAlikesTest, TheRecognisersGroupsAreTheRecipes)
{
    std::vector<SampleRecipe> recipes;
    QString error;
    ASSERT_TRUE(ReadRecipes(DefaultRecipePath(), recipes, &error)) << error.toStdString();
    const SampleRecipe* recipe = FindRecipe(recipes, "AllNet");
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(tarvix::CharacterLookAlikes(), recipe->lookAlikes);
    ASSERT_EQ(recipe->smallLookAlikes.size(), 1u);
    EXPECT_EQ(tarvix::SmallMarkLookAlikes(), recipe->smallLookAlikes.front().codes);
    EXPECT_EQ(tarvix::kSmallMarkHeight, recipe->smallLookAlikes.front().belowHeight);
}

TEST(CharacterLookAlikesTest, TheCommaAndTheFullStopAreAlikeOnlyWhenSmall)
{
    EXPECT_TRUE(tarvix::IsLookAlike(17, 48, 30)); // 0 and O
    EXPECT_TRUE(tarvix::IsLookAlike(80, 17, 5)); // o and 0
    EXPECT_FALSE(tarvix::IsLookAlike(80, 79, 5)); // o and n
    EXPECT_TRUE(tarvix::IsLookAlike(13, 15, 7));
    EXPECT_TRUE(tarvix::IsLookAlike(15, 13, 7));
    EXPECT_FALSE(tarvix::IsLookAlike(13, 15, 8));
    // The grave accent is the comma's look-alike, not the full stop's.
    EXPECT_TRUE(tarvix::IsLookAlike(65, 13, 12));
    EXPECT_FALSE(tarvix::IsLookAlike(65, 15, 5));
}

} // namespace
} // namespace ov::samples
