/*
 * Checks how LoadCommandStrings splits the string of an id into two texts: the part before the
 * line feed is the prompt, the part after it the tip, and an empty or absent part takes the text
 * of the other.
 */
#include "QtKit/CommandStrings.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(CommandStringsTest, PromptAndTipAreSplitAtTheLineFeed)
{
    // The expected texts are repeated by hand, so rewording the string of this id fails the test.
    const TCommandStrings strings = LoadCommandStrings(32771); // "Invert image\nInvert"
    EXPECT_EQ(strings.prompt, QStringLiteral("Invert image"));
    EXPECT_EQ(strings.tip, QStringLiteral("Invert"));
}

TEST(CommandStringsTest, StringWithoutLineFeedIsBoth)
{
    const TCommandStrings strings = LoadCommandStrings(61858); // "File was not found"
    EXPECT_EQ(strings.prompt, QStringLiteral("File was not found"));
    EXPECT_EQ(strings.tip, strings.prompt);
}

TEST(CommandStringsTest, EmptyPartTakesTheOtherPart)
{
    const TCommandStrings leading = LoadCommandStrings(33219); // "\nShow only score (ENF)"
    EXPECT_EQ(leading.prompt, QStringLiteral("Show only score (ENF)"));
    EXPECT_EQ(leading.tip, leading.prompt);

    const TCommandStrings trailing = LoadCommandStrings(34001); // "... default style.\n"
    EXPECT_EQ(trailing.prompt,
              QStringLiteral("All texts associated with '%s' style will be associated with default style."));
    EXPECT_EQ(trailing.tip, trailing.prompt);
}

TEST(CommandStringsTest, IdWithoutStringGivesTwoEmptyTexts)
{
    // An id without a string is no error: neither part has another to borrow from.
    for (const UINT id : {1u, 503u, 61871u}) {
        const TCommandStrings strings = LoadCommandStrings(id);
        EXPECT_TRUE(strings.prompt.isEmpty()) << id;
        EXPECT_TRUE(strings.tip.isEmpty()) << id;
    }
}

} // namespace
} // namespace ov
