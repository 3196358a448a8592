// The system-type list: the program's own list, texts written by hand
// (the count cut to twenty, the flag tokens, a text that ends inside a
// type, a type of too many staves) and the layout a type gives per paper.

#include "Score/Parts/SystemTemplateList.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

// A type of the given staves, each staff line "47 47 49 490 490 <flags> 1 0".
std::string TypeText(const std::string& name, int staves, const std::string& flags = "0x0007")
{
    // Feeds the system-type list its built-in data and handwritten texts, and checks what can be
    // looked up afterwards. A default-constructed list already holds the program's types; Parse
    // and Load replace them with those of a text or a resource. TypeText and Types write texts in
    // the format Parse reads: a count, then for each type a header line followed by its staff
    // lines. The templates read this way are also passed to CopySystemTemplate to get a layout for
    // a paper kind.
    std::string text = name + " " + name + ".tpl 8 8 " + std::to_string(staves) + " 4 - -\n";
    for (int staff = 0; staff < staves; ++staff)
        text += " 47 47 49 490 490 " + flags + " 1 0\n";
    return text;
}

TEST(SystemTemplateListTest, TheProgramsListHoldsItsEighteenTypes)
{
    // Eighteen types have the indices 0 to 17, so 18 is the first that GetAt answers with a null
    // pointer. Find gives an index that GetAt accepts, or -1 for an unknown name.
    const CSystemTemplateList list;
    ASSERT_EQ(list.GetCount(), 18);
    EXPECT_EQ(list.Find("IDR_ST_SYSTEM_PIANO"), 1);
    EXPECT_EQ(list.Find("IDR_ST_SYSTEM_DRUM"), 16);
    EXPECT_EQ(list.Find("IDR_ST_SYSTEM_SA_TB_PIANO"), 7) << "seven is a type like any other";
    EXPECT_EQ(list.Find("IDR_ST_SYSTEM_NONE"), -1);
    EXPECT_EQ(list.GetAt(18), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);

    const SSystemTemplate& piano = *list.GetAt(1);
    EXPECT_EQ(piano.file, "Piano.tpl");
    EXPECT_EQ(piano.staffCount, 2);
    EXPECT_EQ(piano.headerB, 4);
    // Both variants have the same spacings in this row, 43 and 316, so the choice of paper does
    // not change this staff's distances.
    EXPECT_EQ(piano.staves[0], (std::array<int, 8>{ 43, 43, 0, 316, 316, 0x0303, 1, 0 }));
    EXPECT_EQ(piano.staves[1], (std::array<int, 8>{ 43, 43, 1, 392, 392, 0x0505, 2, 0 }));
    EXPECT_TRUE(list.GetAt(4)->flags[0]) << "TAB";
    EXPECT_FALSE(list.GetAt(4)->flags[1]);
    EXPECT_TRUE(list.GetAt(16)->flags[1]) << "Drum";
    const SSystemTemplate& orchestra = *list.GetAt(15);
    EXPECT_EQ(orchestra.staffCount, 16);
    EXPECT_EQ(orchestra.headerB, 6);
    EXPECT_EQ(orchestra.staves[1][6], 6) << "the second staff's clef";
    EXPECT_EQ(orchestra.staves[2][7], 2) << "the third staff's key";
    EXPECT_EQ(list.GetAt(17)->file, "custom");
}

TEST(SystemTemplateListTest, PianoLaysOutFiveSystemsOnA4AndFourOnLetterAndLegal)
{
    const CSystemTemplateList list;
    // The paper kinds: 0 Letter, 1 A4, 2 Legal; the A4 values are variant 1.
    for (const auto& [paper, systems] : { std::pair{ 0, 4 }, std::pair{ 1, 5 }, std::pair{ 2, 4 } }) {
        SStaffSetupRecord layout;
        InitStaffSetup(layout);
        // Index 1 is Piano. Legal has no values of its own and takes variant 0 like Letter, which
        // is why both give four systems.
        ASSERT_EQ(CopySystemTemplate(layout, list.GetTemplates(), 1, paper == 1 ? 1 : 0), 1);
        EXPECT_EQ(layout.headerA, systems) << paper;
        EXPECT_EQ(layout.staffCount, 2);
        EXPECT_EQ(layout.headerB, 4);
    }
}

struct ListText {
    const char* name;
    std::string text;
    int count;
    // This and firstFlags describe the first type read and are not looked at when count is 0.
    int firstStaves;
    int firstFlags;
};

class SystemTemplateListTextTest : public testing::TestWithParam<ListText> {};

TEST_P(SystemTemplateListTextTest, ReadsWholeTypesOnly)
{
    CSystemTemplateList list;
    // Parse discards the types the constructor put in; otherwise the counts below would include
    // the program's eighteen.
    list.Parse(QByteArray::fromStdString(GetParam().text));
    ASSERT_EQ(list.GetCount(), GetParam().count);
    // An empty list has no first type, and GetAt(0) would give a null pointer to read through.
    if (GetParam().count == 0)
        return;
    EXPECT_EQ(list.GetAt(0)->staffCount, GetParam().firstStaves);
    EXPECT_EQ(list.GetAt(0)->staves[0][5], GetParam().firstFlags);
}

// The count in the text and the number of types written are separate, so a text can promise more
// than it holds: Types(3, 2) announces three and ends after two.
std::string Types(int count, int written)
{
    std::string text = std::to_string(count) + "\n";
    for (int type = 0; type < written; ++type)
        text += TypeText("T" + std::to_string(type), 1);
    return text;
}

// A flag token needs six characters: 0x0303 reads as 3 * 256 + 3 = 771, but the five of 0x303 give
// 0. A foreign digit counts as zero in its place, so 0x0g03 is 3. A type cut short or with an
// unreadable number is dropped, and those before it stay. Of 33 staves 32 are kept, yet the last
// line must still be read past, or type B would not be found and the count would be 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, SystemTemplateListTextTest,
    testing::Values(ListText{ "TwentyFiveReadsTwenty", Types(25, 25), 20, 1, 7 },
                    ListText{ "FlagsInHex", "1 " + TypeText("A", 1, "0x0303"), 1, 1, 771 },
                    ListText{ "LowerCaseHex", "1 " + TypeText("A", 1, "0x00ff"), 1, 1, 255 },
                    ListText{ "UpperCaseHex", "1\t" + TypeText("A", 1, "0x00FF"), 1, 1, 255 },
                    ListText{ "FiveCharactersGiveNothing", "1 " + TypeText("A", 1, "0x303"), 1, 1, 0 },
                    ListText{ "AForeignDigitCountsAsNothing", "1 " + TypeText("A", 1, "0x0g03"), 1, 1, 3 },
                    ListText{ "FewerTypesThanCounted", Types(3, 2), 2, 1, 7 },
                    ListText{ "CutInsideAStaffLine", Types(2, 1) + "B B.tpl 8 8 1 4 - -\n 47 47 49", 1, 1, 7 },
                    ListText{ "ANumberThatDoesNotRead", Types(2, 1) + "B B.tpl 8 x 1 4 - -\n", 1, 1, 7 },
                    ListText{ "ThirtyThreeStavesKeepThirtyTwo", "2 " + TypeText("A", 33) + TypeText("B", 1), 2, 32, 7 },
                    ListText{ "Empty", "", 0, 0, 0 },
                    ListText{ "NoCount", "IDR", 0, 0, 0 }),
    [](const testing::TestParamInfo<ListText>& info) { return std::string(info.param.name); });

// The list starts with the program's types, so a count of 0 shows that a failed Load empties it
// and does not keep the earlier types.
TEST(SystemTemplateListTest, AResourceThatCannotBeReadGivesAnEmptyList)
{
    CSystemTemplateList list;
    list.Load(QStringLiteral(":/no/such/list.dat"));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Find("IDR_ST_SYSTEM_PIANO"), -1);
}

} // namespace
} // namespace ov
