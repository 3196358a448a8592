// Texts of the command, operation and preference blocks of the string table,
// read back through the public lookup.

#include "Mac/MacMFC/ResString.h"
#include "Mac/MacMFC/String.h"
#include "Resources/StringTableData.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ov {
namespace {

std::string Text(UINT id)
{
    return std::string(static_cast<const char*>(LoadResString(id)));
}

struct TTextCase {
    UINT id;
    const char* text;
};

void PrintTo(const TTextCase& c, std::ostream* os)
{
    *os << "id " << c.id;
}

std::string TextCaseName(const ::testing::TestParamInfo<TTextCase>& info)
{
    return "Id" + std::to_string(info.param.id);
}

class StringTableTexts : public ::testing::TestWithParam<TTextCase> {};

TEST_P(StringTableTexts, GivesTheStoredText)
{
    EXPECT_EQ(Text(GetParam().id), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    CommandsBlock, StringTableTexts,
    ::testing::Values(
        TTextCase{ 32771, "Invert image\nInvert" },
        TTextCase{ 32889, "Set Default Tempo/nDefault Tempo" },
        TTextCase{ 32852, "Unify Key and Time Signatures\nUnify Signatures" },
        TTextCase{ 32853, "Unify Key and Time Signatures\nUnify Signatures" },
        TTextCase{ 33001, " 1 - Modulation" },
        TTextCase{ 33003, " 3" },
        TTextCase{ 33064, " 64 - Damper pedal" },
        TTextCase{ 33099, " 99" },
        TTextCase{ 33100, "100" },
        TTextCase{ 33127, "127" },
        TTextCase{ 34000, "You cannot delete standard '%s' style!" },
        TTextCase{ 34001, "All texts associated with '%s' style will be associated with default style.\n" },
        TTextCase{ 44032, "Insert 'Allegro' tempo" },
        TTextCase{ 44141, "major" },
        TTextCase{ 44201, "Chagne file settings" },
        TTextCase{ 46035, "\n Image not found.\n\n File: %s\n page: %i" },
        TTextCase{ 46036, "----- Custom Layouts -----" }),
    TextCaseName);

INSTANTIATE_TEST_SUITE_P(
    PreferencesBlock, StringTableTexts,
    ::testing::Values(
        TTextCase{ 50000, "Units & zoom" },
        TTextCase{ 51006, "Channel %2u" },
        TTextCase{ 54039, "Solid" },
        TTextCase{ 54049, "Dotted" },
        TTextCase{ 57357, "&Continue" },
        TTextCase{ 57358, "&Re-Recognize" },
        TTextCase{ 57616, "Open this document" },
        TTextCase{ 57619, "Open this document" },
        TTextCase{ 61600, "Undo %i actions" },
        TTextCase{ 61699, "Save changes to %1?" },
        // Filled by AfxFormatString2, so the bounds go into numbered
        // placeholders, not printf conversions.
        TTextCase{ 61714, "Please enter an integer between %1 and %2." },
        TTextCase{ 61856, "No error" },
        TTextCase{ 61870, "The end of file occured" },
        TTextCase{ 63020, "Reduce tempo for the duration of this note\xE2\x80\x99s value." },
        TTextCase{ 63032, "Number of Systems Found = %i system(s) found on %i pages\r\n" },
        TTextCase{ 63512, "ControlBars\\ToolBar" },
        TTextCase{ 64193, "AIFF|*.aif||" },
        TTextCase{ 64218, "Would you like to open the Orvella 64 User Guide now?\r\n"
                          "You can always access it from the HELP menu later." },
        TTextCase{ 64752, "GeneralUser GS" },
        TTextCase{ 64778, "MP3 Export" }),
    TextCaseName);

// The lookup binary-searches each block, so a block must be strictly
// ascending and stay inside its id range.
struct TBlockCase {
    const char* name;
    const TStringTableBlock* block;
    UINT first;
    UINT last;
    std::size_t count;
};

void PrintTo(const TBlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class StringTableCommandAndPreferenceBlocks : public ::testing::TestWithParam<TBlockCase> {};

TEST_P(StringTableCommandAndPreferenceBlocks, HoldsItsIdsInAscendingOrder)
{
    const TBlockCase& c = GetParam();
    ASSERT_EQ(c.block->count, c.count);
    EXPECT_EQ(c.block->entries[0].id, c.first);
    EXPECT_EQ(c.block->entries[c.count - 1].id, c.last);
    for (std::size_t i = 1; i < c.count; ++i)
        EXPECT_LT(c.block->entries[i - 1].id, c.block->entries[i].id) << "at index " << i;
}

TEST_P(StringTableCommandAndPreferenceBlocks, EveryEntryIsFoundByTheLookup)
{
    const TBlockCase& c = GetParam();
    std::size_t found = 0;
    for (UINT id = c.first; id <= c.last; ++id) {
        if (!Text(id).empty())
            ++found;
    }
    EXPECT_EQ(found, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, StringTableCommandAndPreferenceBlocks,
    ::testing::Values(
        TBlockCase{ "Commands", &g_stringTableCommands, 32771, 46036, 534 },
        TBlockCase{ "Preferences", &g_stringTablePreferences, 50000, 64778, 591 }),
    [](const ::testing::TestParamInfo<TBlockCase>& info) { return std::string(info.param.name); });

TEST(StringTableTextsRoles, RoleOnlyEntriesHoldATextOfTheirKind)
{
    EXPECT_EQ(Text(63027).rfind("https://", 0), 0u);
    EXPECT_EQ(Text(64216), Text(63027));
    EXPECT_EQ(Text(63042).rfind("https://", 0), 0u);
    const std::string filter = Text(57392);
    ASSERT_GE(filter.size(), 2u);
    EXPECT_EQ(filter.substr(filter.size() - 2), "||");
    EXPECT_NE(filter.find("|*.*|"), std::string::npos);
    EXPECT_FALSE(Text(52044).empty());
    EXPECT_NE(Text(64189).find("DirectX 8.0"), std::string::npos);
    for (UINT id : { 64214u, 64215u }) {
        const std::string name = Text(id);
        ASSERT_GT(name.size(), 4u) << id;
        EXPECT_EQ(name.substr(name.size() - 4), ".pdf") << id;
    }
    EXPECT_NE(Text(64214), Text(64215));
}

TEST(StringTableTextsGaps, IdsWithoutEntryGiveTheEmptyString)
{
    for (UINT id : { 32772u, 33221u, 44202u, 46037u, 49999u, 54040u, 54048u, 61871u, 63002u, 64779u })
        EXPECT_EQ(Text(id), "") << id;
}

} // namespace
} // namespace ov
