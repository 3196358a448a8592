/*
 * Checks a table of at most 256 instrument templates through its two stored forms: the binary ENF
 * stream and a text that can also be kept in a file. Rows are built in memory, written, compared
 * with expected bytes or text, and read back into another list. The binary form carries the drum
 * flag but no drum name set, while the text carries both name sets but no drum flag. Input that
 * fails must leave the rows already in the list as they were, and names too long for their fields
 * are cut and stay terminated.
 */
#include "Score/Parts/InstrumentTemplateList.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Parts/InstrumentNames.h"
#include "Score/Parts/InstrumentTemplateDefaults.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::ReaderOf;

// The zeroed struct leaves the bytes behind each terminator at 0, which the tests of the stored
// fields rely on. The strings are copied unchecked, so a name may have at most 25 bytes and an
// abbreviation at most 11. The number stays 0, because AppendTemplate assigns it.
TInstrumentTemplate Row(const char* name, const char* abbreviation, int program, int transposition, bool drum)
{
    TInstrumentTemplate row;
    std::memset(&row, 0, sizeof(row));
    std::strcpy(row.name, name);
    std::strcpy(row.abbreviation, abbreviation);
    row.program = static_cast<std::int16_t>(program);
    row.transposition = static_cast<std::int16_t>(transposition);
    row.color = 0x00A0B0C0;
    row.drum = drum ? 1 : 0;
    return row;
}

TEST(InstrumentTemplateListTest, RowsAreStoredWithTheirWholeFields)
{
    CInstrumentTemplateList list;
    list.AppendTemplate(Row("Piano", "Pno", 0, 0, false));
    list.AppendTemplate(Row("Drums", "Dr", 35, -12, true));
    CENFWriter writer;
    list.WriteEnf(writer);

    ByteBuilder expected;
    // The header is the row count and the instrument name set.
    expected.U16(2).U16(0);
    // Each string is an encoding byte, a length and the whole field, padding included: "Piano" has
    // 5 bytes and 21 zeros, 26 in all, and "Pno" has 3 and 9, 12 in all.
    expected.U16(0).U8(3).U16(26).Text("Piano").Bytes(std::vector<BYTE>(21, 0));
    expected.U8(3).U16(12).Text("Pno").Bytes(std::vector<BYTE>(9, 0));
    expected.U16(0).U16(0).U32(0x00A0B0C0);
    // The first word of a row is its number with the drum flag in the top bit, so row 1 as a drum
    // is 0x8001.
    expected.U16(0x8001).U8(3).U16(26).Text("Drums").Bytes(std::vector<BYTE>(21, 0));
    expected.U8(3).U16(12).Text("Dr").Bytes(std::vector<BYTE>(10, 0));
    // 0xFFF4 is -12 as a signed 16-bit value.
    expected.U16(35).U16(0xFFF4).U32(0x00A0B0C0);
    EXPECT_EQ(test::WrittenBytes(writer), expected.Get());

    const auto reader = ReaderOf(expected.Get(), 586);
    CInstrumentTemplateList read;
    read.ReadEnf(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(reader->GetRemaining(), 0);
    EXPECT_TRUE(read.IsSameAs(list));
    EXPECT_EQ(read.GetTemplate(1).drum, 1);
    EXPECT_EQ(read.GetTemplate(1).transposition, -12);
}

TEST(InstrumentTemplateListTest, AFieldFilledWholeStaysTerminated)
{
    ByteBuilder body;
    body.U16(1).U16(2).U16(0);
    // The stored length exceeds the 26-byte field. Only 25 letters and a terminator are kept, but
    // all 30 bytes must be consumed, or the abbreviation and the colour would be read from the
    // wrong place.
    body.U8(3).U16(30).Text(std::string(30, 'x'));
    body.U8(3).U16(12).Text(std::string(12, 'y'));
    body.U16(1).U16(2).U32(3);
    const auto reader = ReaderOf(body.Get(), 586);
    CInstrumentTemplateList list;
    list.ReadEnf(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(std::string(list.GetTemplate(0).name), std::string(25, 'x'));
    EXPECT_EQ(std::string(list.GetTemplate(0).abbreviation), std::string(11, 'y'));
    EXPECT_EQ(list.GetInstrumentNameSet(), 2);
    EXPECT_EQ(list.GetTemplate(0).color, 3u);
}

TEST(InstrumentTemplateListTest, FilesBeforeVersion276HoldFourBytesAfterTheProgram)
{
    ByteBuilder body;
    body.U16(1).U16(0).U16(0);
    body.U16(4).Text("Horn").U16(2).Text("Hn"); // no encoding bytes before 583
    // The four 0xFF bytes are skipped. Taken as the transposition they would give -1, while the
    // right word, 0xFFF9, gives -7.
    body.U16(60).U32(0xFFFFFFFF).U16(0xFFF9).U32(7);
    const auto reader = ReaderOf(body.Get(), 275);
    CInstrumentTemplateList list;
    list.ReadEnf(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(reader->GetRemaining(), 0);
    EXPECT_STREQ(list.GetTemplate(0).name, "Horn");
    EXPECT_EQ(list.GetTemplate(0).program, 60);
    EXPECT_EQ(list.GetTemplate(0).transposition, -7);
    EXPECT_EQ(list.GetTemplate(0).color, 7u);
}

TEST(InstrumentTemplateListTest, MoreThan256RowsFailTheReader)
{
    // 257 is the first count above the limit, and it is refused before the existing row is
    // touched.
    const auto reader = ReaderOf(ByteBuilder().U16(257).U16(0).Get(), 586);
    CInstrumentTemplateList list;
    list.AppendTemplate(Row("Piano", "Pno", 0, 0, false));
    list.ReadEnf(*reader);
    EXPECT_TRUE(reader->IsCorrupt());
    EXPECT_EQ(list.GetCount(), 1) << "the table stays as it was";
}

TEST(InstrumentTemplateListTest, AppendStopsAt256Rows)
{
    CInstrumentTemplateList list;
    // AppendTemplate returns the index of the new row, or -1 once the table is full, and it
    // numbers the row by that index.
    for (int index = 0; index < 256; ++index)
        ASSERT_EQ(list.AppendTemplate(Row("Flute", "Fl", 73, 0, false)), index);
    EXPECT_EQ(list.AppendTemplate(Row("Flute", "Fl", 73, 0, false)), -1);
    EXPECT_EQ(list.GetTemplate(255).number, 255);
}

TEST(InstrumentTemplateListTest, TheTextFormGivesTheRowsAndSetsBack)
{
    CInstrumentTemplateList written;
    written.AppendTemplate(Row("Flute", "Fl", 73, 0, false));
    written.AppendTemplate(Row("Horn (F)", "HrnF", 60, -7, true));
    written.AppendTemplate(Row("Kontrabass-Tuba x", "KbsTuba", 58, -24, false));
    written.GetTemplate(1).color = 0x00FFFFFF;
    written.SetNameSets(5, 12);
    const QByteArray text = written.FormatText();
    // The first line is the row count, the instrument set and the drum set. Fields are padded with
    // dots after the written \0: "Fl", the terminator and nine dots stand for 12 bytes. The colour
    // is decimal, 0x00A0B0C0 being 10531008.
    EXPECT_TRUE(text.startsWith("3, 5, 12,\n        " "  0, \"Flute\\0....................\", \"Fl\\0.........\", "
                                " 73,   0, 0, 10531008, \"\\000\", \"\\000\", 0,\n"))
        << text.toStdString();

    CInstrumentTemplateList read;
    ASSERT_TRUE(read.Parse(text));
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetInstrumentNameSet(), 5);
    EXPECT_EQ(read.GetDrumNameSet(), 12);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        TInstrumentTemplate expected = written.GetTemplate(index);
        expected.drum = 0; // the text carries no drum flag
        EXPECT_TRUE(CInstrumentTemplateList::IsSameTemplate(read.GetTemplate(index), expected));
        EXPECT_EQ(read.GetTemplate(index).number, index);
    }
    CInstrumentTemplateList crlf;
    QByteArray windows = text;
    // Line ends in the Windows style must not change what is parsed.
    windows.replace("\n", "\r\n");
    ASSERT_TRUE(crlf.Parse(windows));
    EXPECT_TRUE(crlf.IsSameAs(read));
}

TEST(InstrumentTemplateListTest, TheDefaultTextParsesToSixtyNineRows)
{
    CInstrumentTemplateList list;
    ASSERT_TRUE(list.Parse(GetDefaultInstrumentTemplatesText()));
    ASSERT_EQ(list.GetCount(), 69);
    EXPECT_EQ(list.GetInstrumentNameSet(), 0);
    EXPECT_EQ(list.GetDrumNameSet(), 7);
    for (int index = 0; index < 69; ++index) {
        EXPECT_EQ(list.GetTemplate(index).number, index);
        EXPECT_EQ(list.GetTemplate(index).drum, 0);
    }
    // The text and the loader have to give the same table. No language is set here, so both sides
    // use whichever one is in force.
    CInstrumentTemplateList defaults;
    LoadDefaultInstrumentTemplates(defaults);
    EXPECT_TRUE(list.IsSameAs(defaults));
}

TEST(InstrumentTemplateListTest, TextsThatFailAndTextsThatShorten)
{
    const QByteArray row0 = "        0, \"Oboe\\0.....................\", \"Ob\\0.........\", 68,   0, 0, 43520, \"\\000\", \"\\000\", 0,\n";
    const QByteArray row5 = "        5, \"Harp\\0.....................\", \"Hrp\\0........\", 46,   0, 0, 100, \"\\000\", \"\\000\", 0,\n";
    struct Case {
        const char* name;
        QByteArray text;
        bool parsed;
    };
    // The number written in a row must equal its position, so a second row numbered 5 fails. The
    // count must be at least 1 and have that many rows behind it. In "a missing row" the first row
    // is good, so nothing may reach the list until the whole text has been accepted.
    const Case cases[] = {
        { "a second row numbered 5", "2, 0, 7,\n" + row0 + row5, false },
        { "no row counted", "0, 0, 7,\n" + row0, false },
        { "a negative count", "-1, 0, 7,\n" + row0, false },
        { "a missing row", "2, 0, 7,\n" + row0, false },
        { "nothing", QByteArray(), false },
        { "one row", "1, 0, 7,\n" + row0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstrumentTemplateList list;
        // Two old rows make both outcomes visible: a success shrinks the list to one row, and a
        // failure keeps both.
        list.AppendTemplate(Row("Tuba", "Tb", 58, 0, false));
        list.AppendTemplate(Row("Harp", "Hrp", 46, 0, false));
        EXPECT_EQ(list.Parse(c.text), c.parsed);
        ASSERT_EQ(list.GetCount(), c.parsed ? 1 : 2);
        EXPECT_STREQ(list.GetTemplate(0).name, c.parsed ? "Oboe" : "Tuba")
            << "a text that fails leaves every row as it was";
        EXPECT_EQ(list.GetDrumNameSet(), c.parsed ? 7 : 0) << "sets change only on success";
    }

    // Parsing a shorter text drops the rows beyond its count. The drum flag of the remaining rows
    // survives because the text has no value to replace it, whereas rows new to a list start with
    // 0.
    CInstrumentTemplateList twenty;
    for (int index = 0; index < 20; ++index)
        twenty.AppendTemplate(Row("Drum", "Dr", 35, 0, true));
    CInstrumentTemplateList ten;
    for (int index = 0; index < 10; ++index)
        ten.AppendTemplate(Row("Oboe", "Ob", 68, 0, false));
    ASSERT_TRUE(twenty.Parse(ten.FormatText()));
    ASSERT_EQ(twenty.GetCount(), 10);
    EXPECT_STREQ(twenty.GetTemplate(9).name, "Oboe");
    EXPECT_EQ(twenty.GetTemplate(9).drum, 1) << "an existing row keeps its drum flag";
}

TEST(InstrumentTemplateListTest, LongNamesAreCutAtACharacterBoundary)
{
    // 24 letters, a two-byte character across the 25-byte limit, 4 more.
    const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWX\xC3\xA9YZAB";
    CInstrumentTemplateList list;
    TInstrumentTemplate row = Row("", "", 1, 0, false);
    // Copies the 24 letters and only the first byte of the two-byte character. The zeroed byte 25
    // terminates the name, and the lone lead byte has to disappear on the way through the text.
    std::memcpy(row.name, longName, 25);
    list.AppendTemplate(row);
    CInstrumentTemplateList read;
    ASSERT_TRUE(read.Parse(list.FormatText()));
    EXPECT_STREQ(read.GetTemplate(0).name, "ABCDEFGHIJKLMNOPQRSTUVWX") << "no half character";

    // Here the whole character is present but doesn't fit. The name would need 26 bytes up to its
    // end, and the abbreviation 10 + 2 = 12, against limits of 25 and 11, so both are cut before
    // it.
    const QByteArray text = QByteArray("1, 0, 7,\n        0, \"") + longName
        + "\\0\", \"ABCDEFGHIJ\xC3\xA9\\0\", 1, 0, 0, 0, \"\\000\", \"\\000\", 0,\n";
    ASSERT_TRUE(read.Parse(text));
    EXPECT_STREQ(read.GetTemplate(0).name, "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_STREQ(read.GetTemplate(0).abbreviation, "ABCDEFGHIJ");
}

TEST(InstrumentTemplateListTest, AddedRowsAndTheFile)
{
    CInstrumentTemplateList list;
    for (int index = 0; index < 255; ++index)
        list.AppendTemplate(Row("Flute", "Fl", 73, 5, true));
    // Row 255 isn't counted yet, but its storage can already be reached. AddTemplate then sets the
    // other fields and leaves this colour.
    list.GetTemplate(255).color = 0x123456;
    EXPECT_EQ(list.AddTemplate(), 255);
    const TInstrumentTemplate& added = list.GetTemplate(255);
    EXPECT_STREQ(added.name, "Piano");
    EXPECT_STREQ(added.abbreviation, "Piano");
    EXPECT_EQ(added.number, 255);
    EXPECT_EQ(added.program, 0);
    EXPECT_EQ(added.drum, 0);
    EXPECT_EQ(added.color, 0x123456u) << "the colour the row held";
    EXPECT_EQ(list.AddTemplate(), -1);

    // A folder of its own: two runs of the suite at once must not share the file.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("instemp.def"));
    // The full table of 256 rows goes through the file, so the limit itself is still readable.
    ASSERT_TRUE(list.WriteFile(CString(path)));
    CInstrumentTemplateList read;
    ASSERT_TRUE(read.ReadFile(CString(path)));
    EXPECT_EQ(read.GetCount(), 256);
    QFile::remove(path);
    EXPECT_FALSE(read.ReadFile(CString(path)));
    EXPECT_FALSE(read.WriteFile(CString(QStringLiteral("/nonexistent-folder/instemp.def"))));

    CInstrumentTemplateList reset;
    reset.AppendTemplate(Row("Drum", "Dr", 35, 0, true));
    // Unlike LoadDefaultInstrumentTemplates, which empties the list, this parses the default text
    // over the existing rows, so row 0 keeps its drum flag.
    ASSERT_TRUE(reset.ResetToDefaults());
    EXPECT_EQ(reset.GetCount(), 69);
    EXPECT_EQ(reset.GetTemplate(0).drum, 1) << "parsed over the rows, not emptied first";
}

// Programs and drums share one numbering of titles. 12 is the last number with a title, and the
// next one gives an empty string.
TEST(InstrumentTemplateListTest, TheNameSetTitles)
{
    EXPECT_EQ(std::string(GetNameSetTitle(0)), "General Midi");
    EXPECT_EQ(std::string(GetNameSetTitle(5)), "GeneralUser GS");
    EXPECT_EQ(std::string(GetNameSetTitle(8)), "General Midi Drums");
    EXPECT_EQ(std::string(GetNameSetTitle(12)), "Custom");
    EXPECT_EQ(std::string(GetNameSetTitle(13)), "");
}

} // namespace
} // namespace ov
