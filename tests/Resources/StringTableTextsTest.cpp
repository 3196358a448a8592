// Texts of the command, operation and preference blocks of the string table,
// read back through the public lookup.

#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Collections/String.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ov {
namespace {

// Copies the text into a std::string, so that EXPECT_EQ compares characters and not pointers, and
// the copy no longer depends on what LoadResString returned.
std::string StoredText(UINT id)
{
    return std::string(static_cast<const char*>(LoadResString(id)));
}

struct TStoredTextCase {
    UINT id;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be dumped as raw bytes, pointer value included.
void PrintTo(const TStoredTextCase& c, std::ostream* os)
{
    *os << "id " << c.id;
}

// A test name must be unique within its suite and free of spaces and punctuation, so it is built
// from the id: 32771 gives Id32771. The texts would not do, as 32852 and 32853 share one. An id
// may therefore stand only once in a block.
std::string TextCaseName(const ::testing::TestParamInfo<TStoredTextCase>& info)
{
    return "Id" + std::to_string(info.param.id);
}

class StringTableTexts : public ::testing::TestWithParam<TStoredTextCase> {};

TEST_P(StringTableTexts, GivesTheStoredText)
{
    EXPECT_EQ(StoredText(GetParam().id), GetParam().text);
}

// In the cases from 33001 to 33127 the number shown is the id less 33000, with a leading space
// below 100: 33064 begins with " 64", 33100 is "100".
INSTANTIATE_TEST_SUITE_P(
    CommandsBlock, StringTableTexts,
    ::testing::Values(
        TStoredTextCase{ 32771, "Invert image\nInvert" },
        TStoredTextCase{ 32889, "Set Default Tempo/nDefault Tempo" },
        TStoredTextCase{ 32852, "Unify Key and Time Signatures\nUnify Signatures" },
        TStoredTextCase{ 32853, "Unify Key and Time Signatures\nUnify Signatures" },
        TStoredTextCase{ 33001, " 1 - Modulation" },
        TStoredTextCase{ 33003, " 3" },
        TStoredTextCase{ 33064, " 64 - Damper pedal" },
        TStoredTextCase{ 33099, " 99" },
        TStoredTextCase{ 33100, "100" },
        TStoredTextCase{ 33127, "127" },
        TStoredTextCase{ 34000, "You cannot delete standard '%s' style!" },
        TStoredTextCase{ 34001, "All texts associated with '%s' style will be associated with default style.\n" },
        TStoredTextCase{ 44032, "Insert 'Allegro' tempo" },
        TStoredTextCase{ 44141, "major" },
        TStoredTextCase{ 44201, "Chagne file settings" },
        TStoredTextCase{ 46035, "\n Image not found.\n\n File: %s\n page: %i" },
        TStoredTextCase{ 46036, "----- Custom Layouts -----" }),
    TextCaseName);

// The bytes \xE2\x80\x99 in 63020 are an apostrophe in UTF-8, so the lookup has to give UTF-8. The
// last escape ends before the s because s is no hex digit.
INSTANTIATE_TEST_SUITE_P(
    PreferencesBlock, StringTableTexts,
    ::testing::Values(
        TStoredTextCase{ 50000, "Units & zoom" },
        TStoredTextCase{ 51006, "Channel %2u" },
        TStoredTextCase{ 54039, "Solid" },
        TStoredTextCase{ 54049, "Dotted" },
        TStoredTextCase{ 57357, "&Continue" },
        TStoredTextCase{ 57358, "&Re-Recognize" },
        TStoredTextCase{ 57616, "Open this document" },
        TStoredTextCase{ 57619, "Open this document" },
        TStoredTextCase{ 61600, "Undo %i actions" },
        TStoredTextCase{ 61699, "Save changes to %1?" },
        // Filled by AfxFormatString2, so the bounds go into numbered
        // placeholders, not printf conversions.
        TStoredTextCase{ 61714, "Please enter an integer between %1 and %2." },
        TStoredTextCase{ 61856, "No error" },
        TStoredTextCase{ 61870, "The end of file occured" },
        TStoredTextCase{ 63020, "Reduce tempo for the duration of this note\xE2\x80\x99s value." },
        TStoredTextCase{ 63032, "Number of Systems Found = %i system(s) found on %i pages\r\n" },
        TStoredTextCase{ 63512, "ControlBars\\ToolBar" },
        TStoredTextCase{ 64193, "AIFF|*.aif||" },
        TStoredTextCase{ 64218, "Would you like to open the Orvella 64 User Guide now?\r\n"
                          "You can always access it from the HELP menu later." },
        TStoredTextCase{ 64752, "GeneralUser GS" },
        TStoredTextCase{ 64778, "MP3 Export" }),
    TextCaseName);

// Checks the form of these entries, not their wording: a prefix, an ending or a part that the text
// must contain.
TEST(StringTableTextsRoles, RoleOnlyEntriesHoldATextOfTheirKind)
{
    // A backward search from position 0 can match only at the very start; any other text gives
    // npos and fails.
    EXPECT_EQ(StoredText(63027).rfind("https://", 0), 0u);
    EXPECT_EQ(StoredText(64216), StoredText(63027));
    EXPECT_EQ(StoredText(63042).rfind("https://", 0), 0u);
    const std::string filter = StoredText(57392);
    // Stops here on a shorter text, for which size() - 2 would wrap round and make substr throw.
    ASSERT_GE(filter.size(), 2u);
    EXPECT_EQ(filter.substr(filter.size() - 2), "||");
    EXPECT_NE(filter.find("|*.*|"), std::string::npos);
    EXPECT_FALSE(StoredText(52044).empty());
    EXPECT_NE(StoredText(64189).find("DirectX 8.0"), std::string::npos);
    for (UINT id : { 64214u, 64215u }) {
        const std::string name = StoredText(id);
        ASSERT_GT(name.size(), 4u) << id;
        EXPECT_EQ(name.substr(name.size() - 4), ".pdf") << id;
    }
    EXPECT_NE(StoredText(64214), StoredText(64215));
}

TEST(StringTableTextsGaps, IdsWithoutEntryGiveTheEmptyString)
{
    // Several of these ids sit right beside a filled one, such as 32772 after 32771 or 49999
    // before 50000, so a lookup that slips by one entry shows up.
    for (UINT id : { 32772u, 33221u, 44202u, 46037u, 49999u, 54040u, 54048u, 61871u, 63002u, 64779u })
        EXPECT_EQ(StoredText(id), "") << id;
}

} // namespace
} // namespace ov
