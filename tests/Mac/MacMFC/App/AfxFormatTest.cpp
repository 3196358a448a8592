/*
 * Tests two kinds of text helper: filling numbered placeholders in a format, given directly or
 * loaded by a string id, and cutting one field out of separated text. Tables of cases run through
 * two parameterized tests, and single tests cover null input, a result that is its own argument,
 * and an id that doesn't load. The results mostly start with old text, which shows whether a call
 * replaced, emptied or kept it.
 */
#include "Mac/MacMFC/App/AfxFormat.h"

#include "Mac/MacMFC/Collections/String.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// One row of the placeholder table: the format, its arguments in order, and the text expected. An
// argument may be null.
struct FormatCase {
    const char* format;
    std::vector<const char*> arguments;
    const char* expected;
};

class FormatStringsTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatStringsTest, ReplacesPlaceholders)
{
    const FormatCase& c = GetParam();
    // The old text must be gone afterwards, even where the expected result is empty.
    CString result("old");
    AfxFormatStrings(result, c.format, c.arguments.data(), static_cast<int>(c.arguments.size()));
    EXPECT_STREQ(result, c.expected);
    EXPECT_EQ(result.GetLength(), static_cast<int>(std::strlen(c.expected)));
}

// %1 to %9 and then %A to %Z number the arguments, so %A is the tenth. A number past the arguments
// gives a question mark, while a null argument gives nothing. %0, a small letter, another sign or
// a % at the end is copied as it stands. A doubled % is no escape: in %%1 the first % is copied
// and %1 is replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatStringsTest,
    testing::Values(FormatCase{"%1 and %2", {"x"}, "x and ?"},
                    FormatCase{"ends in %", {"x"}, "ends in %"},
                    FormatCase{"%%1", {"y"}, "%y"},
                    FormatCase{"%A", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "tenth"}, "tenth"},
                    FormatCase{"%Z|%9", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, "?|i"},
                    FormatCase{"%0 %a %-", {"x"}, "%0 %a %-"},
                    FormatCase{"[%1][%2]", {nullptr, "two"}, "[][two]"},
                    FormatCase{"", {"x"}, ""},
                    FormatCase{"no placeholders", {}, "no placeholders"},
                    FormatCase{"%2%1", {"b", "a"}, "ab"}));

TEST(AfxFormatTest, NullFormatOrArgumentsAreHarmless)
{
    CString result("old");
    AfxFormatStrings(result, nullptr, nullptr, 3);
    EXPECT_STREQ(result, "");
    // The count says 3 but there is no array, so %1 is treated like a missing argument and must
    // not be read.
    AfxFormatStrings(result, "%1", nullptr, 3);
    EXPECT_STREQ(result, "?");
}

TEST(AfxFormatTest, ArgumentMayBeTheResultItself)
{
    CString result("self");
    // The argument points into the result's own buffer, so the function has to finish reading it
    // before it writes the result.
    LPCSTR arguments[] = {result};
    AfxFormatStrings(result, "<%1%1>", arguments, 1);
    EXPECT_STREQ(result, "<selfself>");
}

TEST(AfxFormatTest, FormatString1UsesTheStringResource)
{
    CString result;
    // The loaded text has no placeholder, so the argument leaves no trace in it.
    AfxFormatString1(result, 61858, "anything");
    EXPECT_STREQ(result, "File was not found");
}

TEST(AfxFormatTest, FormatStringOfAnIdThatDoesNotLoadLeavesTheResult)
{
    // An id that doesn't load differs from a null format, which empties the result.
    CString result("kept");
    AfxFormatString1(result, 503, "x");
    EXPECT_STREQ(result, "kept");
    AfxFormatString2(result, 503, "x", "y");
    EXPECT_STREQ(result, "kept");
}

// One row of the field table: the text, the field's index from 0, the separator, and the expected
// return value and field.
struct ExtractCase {
    const char* text;
    int index;
    char separator;
    BOOL found;
    const char* expected;
};

class ExtractSubStringTest : public testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractSubStringTest, FindsTheField)
{
    const ExtractCase& c = GetParam();
    CString result("old");
    EXPECT_EQ(AfxExtractSubString(result, c.text, c.index, c.separator), c.found);
    EXPECT_STREQ(result, c.expected);
}

// The return value tells an empty field from a missing one: index 1 of "a;;c" is found and empty,
// while index 3 of "a;b;c" isn't found and empties the result. An empty text still has field 0.
// With '\0' as separator the whole text is field 0, and index 1 must not read on past its end.
INSTANTIATE_TEST_SUITE_P(Cases, ExtractSubStringTest,
                         testing::Values(ExtractCase{"a;b;c", 0, ';', TRUE, "a"},
                                         ExtractCase{"a;b;c", 1, ';', TRUE, "b"},
                                         ExtractCase{"a;b;c", 2, ';', TRUE, "c"},
                                         ExtractCase{"a;b;c", 3, ';', FALSE, ""},
                                         ExtractCase{"a;b;c", -1, ';', FALSE, ""},
                                         ExtractCase{"a;;c", 1, ';', TRUE, ""},
                                         ExtractCase{"Section\nEntry\nDefault", 2, '\n', TRUE, "Default"},
                                         ExtractCase{"abc", 0, '\0', TRUE, "abc"},
                                         ExtractCase{"abc", 1, '\0', FALSE, ""},
                                         ExtractCase{"", 0, ';', TRUE, ""}));

// A null text keeps the old result, unlike an index that isn't found, which empties it.
TEST(AfxFormatTest, ExtractFromNullLeavesTheResult)
{
    CString result("old");
    EXPECT_FALSE(AfxExtractSubString(result, nullptr, 0, ';'));
    EXPECT_STREQ(result, "old");
}

} // namespace
} // namespace ov
