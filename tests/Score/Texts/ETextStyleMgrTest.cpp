/*
 * Checks the table of text styles kept with a score: its built-in entries, reading and writing,
 * searching, and merging one table into another. Reading tests build the stored bytes by hand with
 * StoredStyle and pick the format version through ReaderOf, because the layout depends on it: an
 * encoding byte stands before a text from version 583 on, and the rehearsal style is part of the
 * stored table from 586 on. Tests of added styles start from UserStyle. A new table already holds
 * six entries, so the first added style gets index 6, and the indices expected below build on
 * that.
 */
#include "Score/Texts/ETextStyleMgr.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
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

// The position in this array is the style's index in the table, so the order matters. The leading
// space in the last four names belongs to the name and is compared with it.
const BuiltIn kBuiltIns[] = {
    { "Default", -16, 0, 0, 1, 0, 0 },          { "Lyric", -13, 0, 0, 1, 0xFF0000, 0 },
    { " Title", -32, 700, 1, 1, 0, 0 },         { " Composer", -18, 700, 1, 1, 0, 0 },
    { " Part names", -12, 700, 1, 1, 0, 0 },    { " Rehearsal Marks", -16, 700, 0, 0, 0, 1 },
};

// The index selects the expected row and labels the failure messages. It is not checked here, so
// callers must keep it within 0 to 5. Face, width and underline are the same for the whole set and
// are therefore compared with constants.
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

// Clearing the whole structure first gives the fields not set below a defined value of zero. The
// copies are unbounded: a name may have at most 63 bytes and a face 255, the lengths the reading
// tests show to fit.
tagETextStyle UserStyle(const char* name, const char* face)
{
    tagETextStyle style;
    std::memset(&style, 0, sizeof(style));
    std::strcpy(style.name, name);
    std::strcpy(style.font.lfFaceName, face);
    // No built-in style has this height or colour, and FindStyle compares both, so a style made
    // here is not mistaken for one of the first six.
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
    // A text is an optional encoding byte, a 16-bit length in bytes and the bytes themselves. "S0"
    // becomes the byte 3 (UTF-8), the count 2 and two letters; without the encoding byte it starts
    // at the count.
    auto text = [&](const std::string& value) -> ByteBuilder& {
        if (encodingByte)
            bytes.U8(3);
        return bytes.U16(static_cast<unsigned>(value.size())).Text(value);
    };
    text(name);
    // Height, width, escapement, orientation and weight, in the order of a Windows LOGFONT. The
    // cast keeps the bit pattern of a negative height: -16 is stored as 0xFFFFFFF0.
    bytes.U32(static_cast<DWORD>(height)).U32(0).U32(0).U32(0).U32(700);
    // The single-byte font fields follow; the first, italic, is the one switched on.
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

// The header has to be written and read before the table, since the version it carries decides the
// layout. No bytes may remain afterwards, which shows that Read takes exactly what Write produced.
// The second added style, at index 7, has letters outside ASCII to cover the text encoding as
// well.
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
    EXPECT_EQ(reader.GetRemaining(), 0);
    EXPECT_TRUE(read.IsSameAs(styles));
    EXPECT_STREQ(read.GetAt(7).name, "Grüße");
}

// The same bytes are read under two versions. At 585 a built-in rehearsal style is put in at index
// 5 and pushes the later entries up by one: S5 moves to 6 and S7 to 8, giving nine styles. At 586
// the entries stay where they were stored.
TEST(ETextStyleMgrTest, BeforeVersion586TheRehearsalStyleIsInserted)
{
    ByteBuilder body;
    body.U32(8);
    for (int index = 0; index < 8; ++index)
        StoredStyle(body, "S" + std::to_string(index), -10 - index, "Arial");
    {
        CETextStyleMgr styles;
        styles.Read(*ReaderOf(body.Get(), 585));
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
        ASSERT_EQ(styles.GetSize(), 8);
        EXPECT_STREQ(styles.GetAt(5).name, "S5");
    }
}

// Stored entries keep their places and the built-in styles fill the rest up to six. With two
// stored, indices 2 to 5 come from the built-ins. At 585 with five stored, the one missing entry
// is the rehearsal style. Version 582 also covers texts without an encoding byte.
TEST(ETextStyleMgrTest, ShortTablesGetTheMissingBuiltInStyles)
{
    struct Case {
        WORD version;
        int stored;
    };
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

// The new face is shorter than the built-in "Times New Roman". Copying just its five letters over
// the old text would leave "Arial New Roman".
TEST(ETextStyleMgrTest, ReadingReplacesTheWholeFaceName)
{
    ByteBuilder body;
    body.U32(1);
    StoredStyle(body, "Default", -16, "Arial");
    CETextStyleMgr styles;
    styles.Read(*ReaderOf(body.Get(), 586));
    EXPECT_STREQ(styles.GetAt(0).font.lfFaceName, "Arial");
}

// The fields hold 63 and 255 bytes plus a terminator. The reader must still pass over all 100
// bytes of the name, or the face after it would be read from the wrong place.
TEST(ETextStyleMgrTest, OverlongNamesAreCutAndStayTerminated)
{
    ByteBuilder body;
    body.U32(1);
    StoredStyle(body, std::string(100, 'n'), -16, std::string(300, 'f'));
    const auto reader = ReaderOf(body.Get(), 586);
    CETextStyleMgr styles;
    styles.Read(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(std::string(styles.GetAt(0).name), std::string(63, 'n'));
    EXPECT_EQ(std::string(styles.GetAt(0).font.lfFaceName), std::string(255, 'f'));
}

// One style is stored, but the count claims two, the largest signed value, or a value that is -1
// when taken as signed. Each must mark the reader as corrupt and still leave a table of at least
// six styles, so that the built-in indices stay usable.
TEST(ETextStyleMgrTest, CountBeyondTheDataFailsTheReaderWithoutAllocating)
{
    for (DWORD count : { DWORD{ 2 }, DWORD{ 0x7FFFFFFF }, DWORD{ 0xFFFFFFFF } }) {
        ByteBuilder body;
        body.U32(count);
        StoredStyle(body, "Only", -16, "Arial");
        const auto reader = ReaderOf(body.Get(), 586);
        CETextStyleMgr styles;
        styles.Read(*reader);
        EXPECT_TRUE(reader->IsCorrupt()) << count;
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
    // Assigning through the reference makes this a self-assignment, which must not empty the
    // table: six built-in and two added styles remain.
    const CETextStyleMgr& same = copy;
    copy = same;
    EXPECT_EQ(copy.GetSize(), 8);
    styles = copy;
    EXPECT_TRUE(styles.IsSameAs(copy));
}

// Each case changes one aspect of a copy of the stored style and searches for it. Cases marked
// true change fields the search ignores, so the index is still found; the others must give -1.
// Names are compared with regard to case.
TEST(ETextStyleMgrTest, FindStyleComparesWhatDrawsTheText)
{
    struct Case {
        const char* what;
        void (*change)(tagETextStyle&);
        bool equal;
    };
    const Case cases[] = {
        { "strike-out", [](tagETextStyle& s) { s.font.lfStrikeOut = 1; }, true },
        { "character set", [](tagETextStyle& s) { s.font.lfCharSet = 0; }, true },
        { "escapement", [](tagETextStyle& s) { s.font.lfEscapement = 450; }, true },
        { "quality and pitch", [](tagETextStyle& s) { s.font.lfQuality = 2; s.font.lfPitchAndFamily = 9; }, true },
        { "weight", [](tagETextStyle& s) { s.font.lfWeight = 700; }, false },
        { "name case", [](tagETextStyle& s) { std::strcpy(s.name, "mine"); }, false },
        { "face", [](tagETextStyle& s) { std::strcpy(s.font.lfFaceName, "Arial"); }, false },
        { "height", [](tagETextStyle& s) { s.font.lfHeight = -21; }, false },
        { "italic", [](tagETextStyle& s) { s.font.lfItalic = 1; }, false },
        { "colour", [](tagETextStyle& s) { s.color = 0xFF; }, false },
        { "frame", [](tagETextStyle& s) { s.frameFlags = 1; }, false },
    };
    // A fresh table for each case keeps the cases independent of one another.
    for (const Case& c : cases) {
        CETextStyleMgr styles;
        const int mine = styles.AddStyle(UserStyle("Mine", "Liberation Sans"));
        tagETextStyle probe = UserStyle("Mine", "Liberation Sans");
        c.change(probe);
        EXPECT_EQ(styles.FindStyle(probe), c.equal ? mine : -1) << c.what;
    }
    CETextStyleMgr styles;
    EXPECT_EQ(styles.FindStyle(styles.GetAt(3)), 3);
}

// The map leads from source index to target index. The built-in styles map to themselves. "New A"
// at 6 is appended at 7, because "Shared" already takes 6 in the target; source 7 finds that
// entry. Source 9 equals source 6 and so maps to 7 too, while the bold variant differs and becomes
// 9. Of the five added source styles three are new, so the target grows from seven to ten.
TEST(ETextStyleMgrTest, MergeAppendsInOrderAndMapsDuplicatesToTheEarlierIndex)
{
    CETextStyleMgr target;
    const int existing = target.AddStyle(UserStyle("Shared", "Arial"));
    CETextStyleMgr source;
    source.AddStyle(UserStyle("New A", "Arial"));  // 6
    source.AddStyle(UserStyle("Shared", "Arial")); // 7
    source.AddStyle(UserStyle("New B", "Arial"));  // 8
    source.AddStyle(UserStyle("New A", "Arial"));  // 9: equal to 6
    tagETextStyle bold = UserStyle("New B", "Arial");
    bold.font.lfWeight = 700;
    source.AddStyle(bold); // 10: differs from 8 by weight only

    std::map<int, int> map;
    target.MergeStyles(source, map);
    const std::map<int, int> expected = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 },
                                          { 6, 7 }, { 7, existing }, { 8, 8 }, { 9, 7 }, { 10, 9 } };
    EXPECT_EQ(map, expected);
    ASSERT_EQ(target.GetSize(), 10);
    EXPECT_STREQ(target.GetAt(7).name, "New A");
    EXPECT_STREQ(target.GetAt(8).name, "New B");
    EXPECT_EQ(target.GetAt(9).font.lfWeight, 700);
}

// The first call adds the style at 6 and the second finds it there instead of adding it again.
// Index 99 reads as the source's style 0, which the target already has at 0. Merging a table into
// itself must leave its size at seven.
TEST(ETextStyleMgrTest, FindOrAddStyleTakesEntryZeroForAnIndexOutsideTheOtherTable)
{
    CETextStyleMgr target;
    CETextStyleMgr source;
    source.AddStyle(UserStyle("Mine", "Arial"));
    EXPECT_EQ(target.FindOrAddStyle(source, 6), 6);
    EXPECT_EQ(target.FindOrAddStyle(source, 6), 6);
    EXPECT_EQ(target.FindOrAddStyle(source, 99), 0);
    EXPECT_EQ(target.FindOrAddStyle(target, 6), 6) << "a table merged into itself finds itself";
    std::map<int, int> map;
    target.MergeStyles(target, map);
    EXPECT_EQ(target.GetSize(), 7);
    EXPECT_EQ(map.at(6), 6);
}

// A size of 12 is stored as height -12, and the search compares height and italic from index 6 on.
// "Default" is upright with height -16, yet asking for size 16 gives -1. A user's style with a
// matching height and slant is accepted under its own name.
TEST(ETextStyleMgrTest, RecognitionStylesAreFoundBySizeAndSlant)
{
    CETextStyleMgr styles;
    EXPECT_EQ(styles.FindRecognitionStyle(12, true), -1);
    ASSERT_EQ(styles.AddRecognitionStyle(12, true), 6);
    const tagETextStyle& added = styles.GetAt(6);
    EXPECT_STREQ(added.name, "Recognition 12");
    EXPECT_EQ(added.font.lfHeight, -12);
    EXPECT_EQ(added.font.lfItalic, 1);
    EXPECT_STREQ(added.font.lfFaceName, "Times New Roman");
    EXPECT_EQ(styles.FindRecognitionStyle(12, true), 6);
    EXPECT_EQ(styles.FindRecognitionStyle(12, false), -1);
    EXPECT_EQ(styles.FindRecognitionStyle(16, false), -1) << "the built-in styles are not searched";
    tagETextStyle user = UserStyle("Own", "Arial");
    user.font.lfHeight = -9;
    styles.AddStyle(user);
    EXPECT_EQ(styles.FindRecognitionStyle(9, false), 7) << "the name is not looked at";
}

// Index 6 is just past the end and -1 just before the start; both calls are ignored. Unlike GetAt,
// SetStyle does not fall back to style 0, so "Default" stays as it was.
TEST(ETextStyleMgrTest, SetStyleReplacesOnlyEntriesInsideTheTable)
{
    CETextStyleMgr styles;
    styles.SetStyle(2, UserStyle("Mine", "Arial"));
    EXPECT_STREQ(styles.GetAt(2).name, "Mine");
    styles.SetStyle(6, UserStyle("Beyond", "Arial"));
    styles.SetStyle(-1, UserStyle("Before", "Arial"));
    EXPECT_EQ(styles.GetSize(), 6);
    EXPECT_STREQ(styles.GetAt(0).name, "Default");
}

TEST(ETextStyleMgrTest, CutTextsEndOnACharacterBoundary)
{
    // 62 ASCII bytes, then a two-byte character that does not fit before the
    // terminator; the face: 254 bytes and a three-byte character.
    ByteBuilder body;
    body.U32(1);
    // The name needs 62 + 2 = 64 bytes and the field takes 63, so the whole character is dropped.
    // The face needs 254 + 3 = 257 of 255; one byte would still fit, but would leave a broken
    // character.
    StoredStyle(body, std::string(62, 'n') + "\xC3\xA9", -16, std::string(254, 'f') + "\xE2\x82\xAC");
    const auto reader = ReaderOf(body.Get(), 586);
    CETextStyleMgr styles;
    styles.Read(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(std::string(styles.GetAt(0).name), std::string(62, 'n'));
    EXPECT_EQ(std::string(styles.GetAt(0).font.lfFaceName), std::string(254, 'f'));

    // The counterpart: 61 + 2 = 63 bytes fill the field exactly, so the last character stays.
    ByteBuilder whole;
    whole.U32(1);
    StoredStyle(whole, std::string(61, 'n') + "\xC3\xA9", -16, "Arial");
    CETextStyleMgr fits;
    fits.Read(*ReaderOf(whole.Get(), 586));
    EXPECT_EQ(std::string(fits.GetAt(0).name), std::string(61, 'n') + "\xC3\xA9");
}

// Files before version 583 store ISO 8859-1: a name of 40 accented
// letters grows to 80 bytes of UTF-8, which the field cuts at a whole
// letter instead of keeping the old bytes.
TEST(ETextStyleMgrTest, LongOldNamesAreConvertedWhole)
{
    ByteBuilder body;
    body.U32(1);
    StoredStyle(body, std::string(40, '\xE9'), -16, "Arial", false);
    const auto reader = ReaderOf(body.Get(), 582);
    CETextStyleMgr styles;
    styles.Read(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    std::string expected;
    // 31 letters of two bytes make 62 bytes; a 32nd would need 64, one more than the field takes.
    for (int letter = 0; letter < 31; ++letter)
        expected += "\xC3\xA9";
    EXPECT_EQ(std::string(styles.GetAt(0).name), expected);

    // The table is written without a header, because the bytes are merely searched for the name
    // and not read back.
    CENFWriter writer;
    styles.Write(writer);
    const std::vector<BYTE> written = test::WrittenBytes(writer);
    const std::string text(written.begin(), written.end());
    EXPECT_NE(text.find(expected), std::string::npos) << "saved in UTF-8";
}

} // namespace
} // namespace ov
