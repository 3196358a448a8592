/*
 * Checks the text block as data: its stored byte form, how reading depends on the file version,
 * and the edits made to its lines. Bytes are either produced by Write or assembled by hand behind
 * a file header, then read back into a block whose lines and style are compared. Blocks that are
 * read into often start with other contents, which shows whether a read replaced them or left them
 * alone. The editing tests go through one table of operations, including columns and lines out of
 * range.
 */
#include "Score/PageLayout/Texts/TextData.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// Gives the block's bytes alone, with no file header before them, so they can serve directly as a
// body for TextDataReaderOf.
std::vector<BYTE> TextDataWrittenBytes(const CTextData& text)
{
    CENFWriter writer;
    text.Write(writer);
    return test::WrittenBytes(writer);
}

// Puts a header with the given version before the body and reads it at once, so the caller's Read
// starts at the first byte of the body and follows that version's layout.
std::unique_ptr<CENFReader> TextDataReaderOf(const std::vector<BYTE>& body, WORD version)
{
    const std::vector<BYTE> file = ByteBuilder().Header(test::KindOf("ENF "), version).Bytes(body).Get();
    auto reader = std::make_unique<CENFReader>(file.data(), static_cast<int>(file.size()), nullptr);
    reader->ReadHeader();
    return reader;
}

std::vector<std::u32string> TextDataLinesOf(const CTextData& text)
{
    std::vector<std::u32string> lines;
    for (int line = 0; line < text.GetLineCount(); ++line)
        lines.push_back(text.GetLine(line));
    return lines;
}

// An empty list still gives a block with one empty line. Lines after the first go through UTF-8,
// as AppendLine takes a CString.
CTextData TextDataBlockOf(const std::vector<std::u32string>& lines)
{
    CTextData text(lines.empty() ? std::u32string() : lines.front(), 0);
    for (std::size_t index = 1; index < lines.size(); ++index)
        text.AppendLine(CString(Ucs4ToUtf8(lines[index])));
    return text;
}

TEST(CTextDataTest, DefaultBlockIsOneEmptyLineWrittenAsSevenBytes)
{
    const CTextData text;
    EXPECT_EQ(text.GetLineCount(), 1);
    EXPECT_EQ(text.GetStyle(), 0);
    EXPECT_TRUE(text.IsEmpty());
    // High byte first: style 0, line count 1, a byte 3, then text length 0 with no text after it.
    const std::vector<BYTE> expected = { 0x00, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00 };
    EXPECT_EQ(TextDataWrittenBytes(text), expected);

    // Starts with other text and another style, so the checks below pass only if Read replaces
    // both.
    CTextData read(U"old", 9);
    const auto reader = TextDataReaderOf(expected, 586);
    read.Read(*reader);
    EXPECT_FALSE(reader->IsCorrupt());
    EXPECT_EQ(reader->GetRemaining(), 0);
    EXPECT_EQ(TextDataLinesOf(read), std::vector<std::u32string>{ U"" });
    EXPECT_EQ(read.GetStyle(), 0);
}

TEST(CTextDataTest, StylesOfOlderFilesMoveUpPastTheRehearsalStyle)
{
    struct Case {
        WORD version;
        unsigned stored;
        int read;
    };
    // Before version 586, stored styles from 5 upward move up by one, so 5 becomes 6 and 9 becomes
    // 10, while 4 and below stay. From 586 on the stored number is used as it is.
    const Case cases[] = { { 585, 6, 7 }, { 585, 5, 6 }, { 585, 4, 4 }, { 585, 0, 0 },
                           { 586, 6, 6 }, { 586, 5, 5 }, { 582, 9, 10 } };
    for (const Case& c : cases) {
        ByteBuilder body;
        body.U16(c.stored).U16(1);
        // The byte 3 is in the layout only from version 583, so the body for 582 goes straight
        // from the line count to the text length.
        if (c.version >= 583)
            body.U8(3);
        body.U16(2).Text("ab");
        CTextData text;
        const auto reader = TextDataReaderOf(body.Get(), c.version);
        text.Read(*reader);
        EXPECT_FALSE(reader->IsCorrupt()) << c.version;
        EXPECT_EQ(text.GetStyle(), c.read) << c.version << " " << c.stored;
        EXPECT_EQ(text.GetLine(0), U"ab") << c.version;
    }
}

TEST(CTextDataTest, BlocksRoundTripThroughTheScoreFileForm)
{
    // Mixes two-byte and four-byte UTF-8 characters and is followed by an empty line, which has to
    // survive the trip as a line of its own.
    CTextData text(U"Grüße 𝄞 \U0010FFFD", 7);
    text.AppendLine(CString());
    text.AppendLine(CString("third"));
    CENFWriter writer;
    text.Write(writer);
    CENFReader reader(writer, nullptr);
    CTextData read;
    read.Read(reader);
    EXPECT_FALSE(reader.IsCorrupt());
    EXPECT_EQ(read.GetStyle(), 7);
    EXPECT_EQ(TextDataLinesOf(read), TextDataLinesOf(text));
    EXPECT_EQ(read.GetLine(0).size(), 9U) << "a code point beyond the BMP is one code point";

    // Writing the block that was read gives the same bytes again, so nothing is lost that a
    // comparison of lines and style would miss.
    const std::vector<BYTE> bytes = TextDataWrittenBytes(text);
    EXPECT_EQ(TextDataWrittenBytes(read), bytes);
    // The UTF-8 form of the clef, U+1D11E: one sequence of four bytes, not two surrogates encoded
    // separately.
    const std::vector<BYTE> clef = { 0xF0, 0x9D, 0x84, 0x9E };
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), clef.begin(), clef.end()), bytes.end());
}

TEST(CTextDataTest, LineCountBeyondTheDataFailsTheRead)
{
    // The body holds a single line, so a count of 2 already runs out of data and 0xFFFF is the
    // largest the field can state.
    for (unsigned count : { 2U, 0xFFFFU }) {
        ByteBuilder body;
        body.U16(6).U16(count).U8(3).U16(1).Text("x");
        // A failed read must leave the block untouched: the text stays "kept" and the style 3,
        // although style 6 was in the data.
        CTextData text(U"kept", 3);
        const auto reader = TextDataReaderOf(body.Get(), 586);
        text.Read(*reader);
        EXPECT_TRUE(reader->IsCorrupt()) << count;
        EXPECT_EQ(TextDataLinesOf(text), std::vector<std::u32string>{ U"kept" }) << count;
        EXPECT_EQ(text.GetStyle(), 3) << count;
    }
    ByteBuilder empty;
    // A stored count of 0 is accepted and gives a block with no lines, unlike a default block,
    // which has one. GetLine then returns an empty string.
    empty.U16(0).U16(0);
    CTextData none;
    none.Read(*TextDataReaderOf(empty.Get(), 586));
    EXPECT_EQ(none.GetLineCount(), 0);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.GetLine(0), U"");
}

TEST(CTextDataTest, SplitAndJoin)
{
    struct Case {
        std::vector<std::u32string> lines;
        const char* operation;
        int column;
        int line;
        std::vector<std::u32string> expected;
    };
    // Columns out of range are moved to the nearest end: a split at 9 acts at 3, an insert at -3
    // acts at 0. Erasing at or past the end removes nothing, but at -1 it removes the first
    // character. A line that does not exist, or a join on the last line, leaves the block as it
    // was.
    const Case cases[] = {
        { { U"abc" }, "split", 1, 0, { U"a", U"bc" } },
        { { U"abc" }, "split", 0, 0, { U"", U"abc" } },
        { { U"abc" }, "split", 3, 0, { U"abc", U"" } },
        { { U"abc" }, "split", 9, 0, { U"abc", U"" } },
        { { U"abc" }, "split", -2, 0, { U"", U"abc" } },
        { { U"x", U"abc", U"y" }, "split", 2, 1, { U"x", U"ab", U"c", U"y" } },
        { { U"abc" }, "split", 1, 4, { U"abc" } },
        { { U"ab", U"cd", U"ef" }, "join", 0, 0, { U"abcd", U"ef" } },
        { { U"ab", U"cd", U"ef" }, "join", 0, 1, { U"ab", U"cdef" } },
        { { U"ab", U"cd", U"ef" }, "join", 0, 2, { U"ab", U"cd", U"ef" } },
        { { U"ab" }, "insert", 99, 0, { U"abX" } },
        { { U"ab" }, "insert", -3, 0, { U"Xab" } },
        { { U"ab" }, "insert", 1, 0, { U"aXb" } },
        { { U"ab" }, "insert", 0, 1, { U"ab" } },
        { { U"ab" }, "erase", 2, 0, { U"ab" } },
        { { U"ab" }, "erase", 9, 0, { U"ab" } },
        { { U"ab" }, "erase", -1, 0, { U"b" } },
        { { U"ab" }, "erase", 1, 0, { U"a" } },
    };
    for (const Case& c : cases) {
        CTextData text = TextDataBlockOf(c.lines);
        // As a std::string the name is compared by its characters; comparing the const char* would
        // compare addresses.
        const std::string operation = c.operation;
        if (operation == "split")
            text.SplitLine(c.column, c.line);
        else if (operation == "join")
            text.JoinWithNext(c.line);
        else if (operation == "insert")
            text.InsertChar(c.column, c.line, U'X');
        else
            text.EraseChar(c.column, c.line);
        EXPECT_EQ(TextDataLinesOf(text), c.expected) << operation << " " << c.column << " " << c.line;
    }
}

TEST(CTextDataTest, GetLineAndIsEmpty)
{
    CTextData text = TextDataBlockOf({ U"a", U"", U"c" });
    // Line numbers out of range give the nearest line: 5 the last, -1 the first.
    EXPECT_EQ(text.GetLine(5), U"c");
    EXPECT_EQ(text.GetLine(-1), U"a");
    EXPECT_FALSE(text.IsEmpty());
    // What counts is the text, not the number of lines: two empty lines are still empty.
    EXPECT_TRUE(TextDataBlockOf({ U"", U"" }).IsEmpty());

    CTextData copy = text;
    copy.InsertChar(0, 0, U'z');
    EXPECT_EQ(text.GetLine(0), U"a") << "copies are deep";

    CTextData appended;
    // A default block already has one empty line, so the appended one is at index 1.
    appended.AppendLine(CString("Ünïcode"));
    EXPECT_EQ(appended.GetLine(1), U"Ünïcode");
}

} // namespace
} // namespace ov
