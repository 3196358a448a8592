/*
 * Checks the table of text styles: its built-in entries, copying, and reading and writing across
 * file versions. Stored tables are built by hand with StoredStyle and read through a reader of a
 * chosen version, while ExpectBuiltIn compares an entry with the expected defaults. The version
 * decides two things: from 583 each text has a leading encoding byte, and before 586 the rehearsal
 * mark style is not stored and is put in at index 5. Whatever a file holds, the table must end up
 * with at least six styles.
 */
#include "Score/ETextStyleMgr.h"

#include "Score/ENFReader.h"
#include "Score/ENFTestSupport.h"
#include "Score/ENFWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::ReaderOf;

struct BuiltIn {
    const char* name;
    LONG height;
    LONG weight;
    BYTE italic;
    BYTE charSet;
    COLORREF color;
    DWORD frame;
};

// The order is that of the table, as ExpectBuiltIn uses one index for both. The leading blanks
// belong to the names. A COLORREF keeps blue in its high byte, so 0xFF0000 for the lyrics is blue.
const BuiltIn kBuiltIns[] = {
    { "Default", -16, 0, 0, 1, 0, 0 },          { "Lyric", -13, 0, 0, 1, 0xFF0000, 0 },
    { " Title", -32, 700, 1, 1, 0, 0 },         { " Composer", -18, 700, 1, 1, 0, 0 },
    { " Part names", -12, 700, 1, 1, 0, 0 },    { " Rehearsal Marks", -16, 700, 0, 0, 0, 1 },
};

void ExpectBuiltIn(const tagETextStyle& style, int index)
{
    const BuiltIn& expected = kBuiltIns[index];
    EXPECT_STREQ(style.name, expected.name) << index;
    EXPECT_EQ(style.font.lfHeight, expected.height) << index;
    EXPECT_EQ(style.font.lfWeight, expected.weight) << index;
    EXPECT_EQ(style.font.lfItalic, expected.italic) << index;
    EXPECT_EQ(style.font.lfCharSet, expected.charSet) << index;
    EXPECT_EQ(style.color, expected.color) << index;
    EXPECT_EQ(style.frameFlags, expected.frame) << index;
    EXPECT_STREQ(style.font.lfFaceName, "Times New Roman") << index;
    EXPECT_EQ(style.font.lfWidth, 0) << index;
    EXPECT_EQ(style.font.lfUnderline, 0) << index;
}

tagETextStyle UserStyle(const char* name, const char* face)
{
    // Clearing first gives the fields not set below a known value, which comparing whole tables
    // relies on. The fields that are set get non-zero values, so that one lost in storing shows in
    // the round trip.
    tagETextStyle style;
    std::memset(&style, 0, sizeof(style));
    std::strcpy(style.name, name);
    std::strcpy(style.font.lfFaceName, face);
    style.font.lfHeight = -20;
    style.font.lfWidth = 3;
    style.font.lfEscapement = 900;
    style.font.lfOrientation = -900;
    style.font.lfWeight = 400;
    style.font.lfUnderline = 1;
    style.font.lfQuality = 5;
    style.color = 0x00123456;
    style.frameFlags = 3;
    return style;
}

// A stored style: the name, numbers and face as the file holds them.
ByteBuilder& StoredStyle(ByteBuilder& bytes, const std::string& name, LONG height, const std::string& face,
                         bool encodingByte = true)
{
    // Writes a text as an optional encoding byte, a 16-bit length and the characters without a
    // terminator.
    auto text = [&](const std::string& value) -> ByteBuilder& {
        if (encodingByte)
            bytes.U8(3);
        return bytes.U16(static_cast<unsigned>(value.size())).Text(value);
    };
    text(name);
    // These follow the order of LOGFONT: height, width, escapement, orientation and weight. The
    // eight single bytes after them start with lfItalic, so each stored style is bold and italic.
    bytes.U32(static_cast<DWORD>(height)).U32(0).U32(0).U32(0).U32(700);
    for (int i = 0; i < 8; ++i)
        bytes.U8(i == 0 ? 1 : 0);
    text(face);
    return bytes.U32(0xFF).U32(1);
}

TEST(ETextStyleMgrTest, NewTableHoldsTheSixBuiltInStyles)
{
    const CETextStyleMgr styles;
    ASSERT_EQ(styles.GetSize(), 6);
    for (int index = 0; index < 6; ++index)
        ExpectBuiltIn(styles.GetAt(index), index);
    EXPECT_STREQ(styles.GetAt(17).name, "Default") << "an index outside the table reads as style 0";
}

TEST(ETextStyleMgrTest, WrittenTableReadsBackTheSame)
{
    CETextStyleMgr styles;
    styles.AddStyle(UserStyle("Mine", "Liberation Sans"));
    styles.AddStyle(UserStyle("Grüße", "DejaVu Sans"));
    CENFWriter writer;
    writer.WriteHeader();
    styles.Write(writer);

    CENFReader reader(writer.GetData(), writer.GetPosition(), nullptr);
    reader.ReadHeader();
    CETextStyleMgr read;
    read.Read(reader);
    EXPECT_FALSE(reader.IsCorrupt());
    // Nothing may be left over: a reader that stopped short would misplace whatever follows the
    // table in a file.
    EXPECT_EQ(reader.GetRemaining(), 0);
    EXPECT_TRUE(read.IsSameAs(styles));
    // The six built-in styles take indexes 0 to 5, so the second added style is number 7. Its name
    // also shows that letters outside ASCII survive.
    EXPECT_STREQ(read.GetAt(7).name, "Grüße");
}

TEST(ETextStyleMgrTest, BeforeVersion586TheRehearsalStyleIsInserted)
{
    ByteBuilder body;
    // Eight styles are more than the six built in, so any growth of the table comes from the
    // insertion and not from filling up a short table.
    body.U32(8);
    for (int index = 0; index < 8; ++index)
        StoredStyle(body, "S" + std::to_string(index), -10 - index, "Arial");
    {
        CETextStyleMgr styles;
        styles.Read(*ReaderOf(body.Get(), 585));
        // S0 to S4 stay in place, the built-in style takes index 5, and S5 to S7 move up by one,
        // which makes nine.
        ASSERT_EQ(styles.GetSize(), 9);
        ExpectBuiltIn(styles.GetAt(5), 5);
        EXPECT_STREQ(styles.GetAt(4).name, "S4");
        EXPECT_STREQ(styles.GetAt(6).name, "S5");
        EXPECT_STREQ(styles.GetAt(8).name, "S7");
        EXPECT_STREQ(styles.GetAt(8).font.lfFaceName, "Arial");
    }
    {
        CETextStyleMgr styles;
        styles.Read(*ReaderOf(body.Get(), 586));
        // The same bytes read as version 586 already count as holding the rehearsal style, so S5
        // stays at index 5.
        ASSERT_EQ(styles.GetSize(), 8);
        EXPECT_STREQ(styles.GetAt(5).name, "S5");
    }
}

TEST(ETextStyleMgrTest, ShortTablesGetTheMissingBuiltInStyles)
{
    struct Case {
        WORD version;
        int stored;
    };
    // The cases are an empty table, one cut after two styles, an older one that lacks just the
    // rehearsal style, and one from before the encoding byte. With two stored, indexes 0 and 1 are
    // the file's own and 2 to 5 come from the defaults.
    for (const Case& c : { Case{ 586, 0 }, Case{ 586, 2 }, Case{ 585, 5 }, Case{ 582, 1 } }) {
        ByteBuilder body;
        body.U32(static_cast<DWORD>(c.stored));
        for (int index = 0; index < c.stored; ++index)
            StoredStyle(body, "Own", -40, "Arial", c.version >= 583);
        const auto reader = ReaderOf(body.Get(), c.version);
        CETextStyleMgr styles;
        styles.Read(*reader);
        EXPECT_FALSE(reader->IsCorrupt());
        ASSERT_EQ(styles.GetSize(), 6) << c.version << " " << c.stored;
        for (int index = 0; index < c.stored; ++index)
            EXPECT_STREQ(styles.GetAt(index).name, "Own");
        for (int index = c.stored; index < 6; ++index)
            ExpectBuiltIn(styles.GetAt(index), index);
    }
}

TEST(ETextStyleMgrTest, ReadingReplacesTheWholeFaceName)
{
    ByteBuilder body;
    body.U32(1);
    StoredStyle(body, "Default", -16, "Arial");
    CETextStyleMgr styles;
    styles.Read(*ReaderOf(body.Get(), 586));
    // The entry may hold "Times New Roman" before the read. Copying five letters without ending
    // the string there would leave "Arial New Roman".
    EXPECT_STREQ(styles.GetAt(0).font.lfFaceName, "Arial");
}

TEST(ETextStyleMgrTest, OverlongNamesAreCutAndStayTerminated)
{
    ByteBuilder body;
    body.U32(1);
    // The limits are 63 and 255 characters plus a terminator. The 37 characters cut from the name
    // must still be consumed, or the face would start with them.
    StoredStyle(body, std::string(100, 'n'), -16, std::string(300, 'f'));
    const auto reader = ReaderOf(body.Get(), 586);
    CETextStyleMgr styles;
    styles.Read(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(std::string(styles.GetAt(0).name), std::string(63, 'n'));
    EXPECT_EQ(std::string(styles.GetAt(0).font.lfFaceName), std::string(255, 'f'));
}

TEST(ETextStyleMgrTest, CountBeyondTheDataFailsTheReaderWithoutAllocating)
{
    // The body holds one style: a count of 2 is just too many, 0x7FFFFFFF is the largest signed
    // value, and 0xFFFFFFFF is -1 when taken as signed.
    for (DWORD count : { DWORD{ 2 }, DWORD{ 0x7FFFFFFF }, DWORD{ 0xFFFFFFFF } }) {
        ByteBuilder body;
        body.U32(count);
        StoredStyle(body, "Only", -16, "Arial");
        const auto reader = ReaderOf(body.Get(), 586);
        CETextStyleMgr styles;
        styles.Read(*reader);
        EXPECT_TRUE(reader->IsCorrupt()) << count;
        // Even after a failed read the built-in indexes must stay usable.
        EXPECT_GE(styles.GetSize(), 6);
    }
}

TEST(ETextStyleMgrTest, CopiesAreIndependent)
{
    CETextStyleMgr styles;
    styles.AddStyle(UserStyle("Mine", "Arial"));
    CETextStyleMgr copy(styles);
    EXPECT_TRUE(copy.IsSameAs(styles));
    copy.AddStyle(UserStyle("More", "Arial"));
    EXPECT_FALSE(copy.IsSameAs(styles));
    const CETextStyleMgr& same = copy;
    // Assigning the table to itself must keep its contents: six built-in styles and two added
    // ones.
    copy = same;
    EXPECT_EQ(copy.GetSize(), 8);
    // The target already holds seven styles, so assignment has to replace them rather than append.
    styles = copy;
    EXPECT_TRUE(styles.IsSameAs(copy));
}

} // namespace
} // namespace ov
