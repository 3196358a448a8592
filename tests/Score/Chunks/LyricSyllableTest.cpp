// Lyric syllables: made from a text, and merged when two columns join.

#include "Score/Chunks/LyricSyllable.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(LyricSyllableTest, EmptyExactlyWhenTheTextIs)
{
    // A syllable made without arguments has a space as separator, not a zero character, so code
    // that reads the separator gets a printable one.
    const CLyricSyllable none;
    EXPECT_TRUE(none.empty);
    EXPECT_EQ(none.separator, ' ');
    EXPECT_EQ(none.verse, 0);
    EXPECT_EQ(none.width, 0);
    const CLyricSyllable made(CString("lu"), '-', 3);
    EXPECT_FALSE(made.empty);
    EXPECT_EQ(made.text, "lu");
    EXPECT_EQ(made.separator, '-');
    EXPECT_EQ(made.verse, 3);
    // The flag follows the text alone; a separator and a verse do not make a syllable count as
    // filled.
    EXPECT_TRUE(CLyricSyllable(CString(), '_', 1).empty);
}

// An empty incoming syllable changes nothing, not even the separator, and the result then tells
// whether the receiver has text. Otherwise the text is appended and the incoming separator wins:
// "Hal-" and "le_" become "Halle_".
TEST(LyricSyllableTest, MergeTable)
{
    struct Case {
        const char* receiving;
        char receivingSeparator;
        const char* incoming;
        char incomingSeparator;
        bool result;
        const char* text;
        char separator;
    };
    const Case cases[] = {
        { "", ' ', "", '-', false, "", ' ' },
        { "Hal", '-', "", '_', true, "Hal", '-' },
        { "", ' ', "le", '-', true, "le", '-' },
        { "Hal", '-', "le", '_', true, "Halle", '_' },
    };
    for (const Case& c : cases) {
        CLyricSyllable receiving(CString(c.receiving), c.receivingSeparator, 1);
        const CLyricSyllable incoming(CString(c.incoming), c.incomingSeparator, 1);
        EXPECT_EQ(receiving.MergeFrom(incoming), c.result) << c.receiving << "+" << c.incoming;
        EXPECT_EQ(receiving.text, c.text) << c.receiving << "+" << c.incoming;
        EXPECT_EQ(receiving.separator, c.separator) << c.receiving << "+" << c.incoming;
        // The flag must be kept in step with the text after every merge.
        EXPECT_EQ(receiving.empty, receiving.text.IsEmpty());
    }
}

} // namespace
} // namespace ov
