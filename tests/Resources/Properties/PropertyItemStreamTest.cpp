// Property items in settings blocks: every type writes its entry body and
// reads it back; the golden bodies of each type; the int and double width
// change at file version 528 and the font format at 526; stored fonts of
// any length stay inside the record.

#include "Resources/Properties/PropertyItem.h"

#include "Resources/Properties/MemoryPropertyStream.h"
#include "Resources/Properties/PropertyItemText.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Writes property items into memory streams and reads bodies back at chosen file versions. The
// round trip shows that reader and writer agree, the golden bytes fix the layout itself, and the
// version table feeds in hand-built bodies, including forms the writer does not produce. The
// reader carries the file version, by which items choose number widths and the font layout. The
// position after a read is checked along with the value, since a wrong length would shift whatever
// follows.
constexpr WORD kCurrentVersion = 586;

class PropertyItemStreamRoundTrip : public testing::TestWithParam<TypedValueCase> {};

TEST_P(PropertyItemStreamRoundTrip, ReadsExactlyWhatItWrote)
{
    const std::unique_ptr<CPropertyItem> written = GetParam().make(0x2001);
    CMemoryPropertyWriter writer;
    written->WriteToStream(writer);
    // Guards the access to byte 0. A command item writes no body, so it would stop here.
    ASSERT_FALSE(writer.Bytes().empty());
    EXPECT_EQ(writer.Bytes()[0], written->m_typeCode) << "the body begins with the type code";

    std::unique_ptr<CPropertyItem> read = GetParam().makeEmpty();
    CMemoryPropertyReader reader(writer.Bytes(), kCurrentVersion);
    read->ReadFromStream(reader);
    EXPECT_EQ(ValueText(*read), ValueText(*written));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.RanPastEnd());
}

INSTANTIATE_TEST_SUITE_P(EveryType, PropertyItemStreamRoundTrip, testing::ValuesIn(EveryItemType()),
                         [](const testing::TestParamInfo<TypedValueCase>& info) { return info.param.name; });

std::string Hex(const std::vector<BYTE>& bytes)
{
    return BytesText(bytes);
}

std::string Written(CPropertyItem& item)
{
    CMemoryPropertyWriter writer;
    item.WriteToStream(writer);
    return Hex(writer.Bytes());
}

// Numbers follow the type code high byte first: -200 is 0xFFFFFF38, and 2.555 is cut to 255
// hundredths, 0xFF. Strings and byte arrays carry a 16-bit length and no terminator. A layout
// change made in both writer and reader would pass the round trip and fail here.
TEST(PropertyItemStream, BodiesHaveTheirGoldenBytes)
{
    CPropertyItem_bool flag;
    flag.m_current = 1;
    CPropertyItem_int number;
    number.m_current = -200;
    CPropertyItem_dword colour;
    colour.m_current = 0x00C08040;
    CPropertyItem_double size;
    size.m_current = 2.555;
    CPropertyItem_string text;
    text.m_current = "abc";
    CPropertyItem_filepath path;
    path.m_current = "/x";
    CPropertyItem_binary bytes;
    bytes.m_current = {0xDE, 0xAD};
    CPropertyItem_command command;
    command.m_commandId = 32771;
    CPropertyItem_font font;
    font.m_current = MakeFont(-13, "Ab");

    const struct {
        CPropertyItem& item;
        std::string bytes;
    } cases[] = {
        {flag, "6201"},
        {number, "69ffffff38"},
        {colour, "3200c08040"},
        {size, "64000000ff"},
        {text, "7303000361" "6263"},
        {path, "700300022f78"},
        {bytes, "610002dead"},
        {command, ""},
        {font, "66" "fffffff3" "00000007" "fffffc7c" "00000384" "000002bc" "0100010203040522" "030002" "4162"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.item), c.bytes) << static_cast<char>(c.item.m_typeCode);
}

// An entry body read at a file version: the item's value afterwards and the
// number of bytes it took.
struct VersionCase {
    const char* name;
    WORD version;
    std::vector<BYTE> body;
    // Chooses the item to read into, independently of the first byte of the body, so a row can
    // make the two differ.
    DWORD typeCode;
    std::string expected;
    int consumed;
};

std::unique_ptr<CPropertyItem> MakeOfType(DWORD typeCode)
{
    switch (typeCode) {
    case kPropertyTypeInt:
        return std::make_unique<CPropertyItem_int>();
    case kPropertyTypeDouble:
        return std::make_unique<CPropertyItem_double>();
    case kPropertyTypeBool:
        return std::make_unique<CPropertyItem_bool>();
    case kPropertyTypeDword:
        return std::make_unique<CPropertyItem_dword>();
    // Font is also the answer for a code not listed above, so a table row for a further type needs
    // its own case.
    default:
        return std::make_unique<CPropertyItem_font>();
    }
}

// Builds the field form with the values FontWithFace expects; 0xFFFFFFF6 is -10. From version 583
// one more byte precedes the face length, so a face of 4 takes 1 + 20 + 8 + 2 + 4 = 35 bytes
// before that and 36 from then on.
std::vector<BYTE> FontFields(int faceLength, WORD version)
{
    CByteBuilder bytes;
    bytes.Byte('f').Dword(0xFFFFFFF6).Dword(5).Dword(0).Dword(900).Dword(400);
    bytes.Byte(0).Byte(1).Byte(0).Byte(2).Byte(0).Byte(0).Byte(4).Byte(0x31);
    if (version >= 583)
        bytes.Byte(3);
    bytes.Word(faceLength).Repeat('N', faceLength);
    return bytes.Bytes();
}

std::vector<BYTE> FontBlob(int length)
{
    CByteBuilder bytes;
    bytes.Byte('f').Word(length).Repeat(0x4A, length);
    return bytes.Bytes();
}

std::string FontWithFace(int faceLength)
{
    LOGFONT font{};
    font.lfHeight = -10;
    font.lfWidth = 5;
    font.lfOrientation = 900;
    font.lfWeight = 400;
    font.lfUnderline = 1;
    font.lfCharSet = 2;
    font.lfQuality = 4;
    font.lfPitchAndFamily = 0x31;
    // The last byte stays zero from the initialization: for a length of 300, 255 letters are set
    // and the terminator remains.
    std::memset(font.lfFaceName, 'N', static_cast<std::size_t>(std::min(faceLength, LF_FACESIZE - 1)));
    return "f:" + FontText(font);
}

// The record after an old blob of the length, over an all-zero record.
std::string FontFromBlob(int length)
{
    LOGFONT font{};
    std::memset(&font, 0x4A, static_cast<std::size_t>(std::min(length, 284)));
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return "f:" + FontText(font);
}

class PropertyItemVersions : public testing::TestWithParam<VersionCase> {};

TEST_P(PropertyItemVersions, ReadTheFormOfTheirFileVersion)
{
    const VersionCase& c = GetParam();
    std::vector<BYTE> bytes = c.body;
    // With this filler, a reader that takes four bytes where one belongs gets a wrong number and
    // position instead of running into the end of the data.
    bytes.insert(bytes.end(), {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}); // what follows the entry
    CMemoryPropertyReader reader(bytes, c.version);
    std::unique_ptr<CPropertyItem> item = MakeOfType(c.typeCode);
    item->ReadFromStream(reader);
    EXPECT_EQ(ValueText(*item), c.expected);
    EXPECT_EQ(reader.Position(), c.consumed);
    EXPECT_FALSE(reader.RanPastEnd());
}

// Neighbouring versions stand on both sides of a format change: 527 and 528 for numbers, 525 and
// 526 for fonts. A one-byte number is unsigned, so 200 does not become -56, and FF FF FF FF as a
// double is 4294967295 hundredths, not -0.01. The 300-byte rows show that surplus bytes are
// consumed though not stored, which keeps the next entry aligned.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertyItemVersions,
    testing::Values(
        VersionCase{"Int527OneByte", 527, {'i', 200}, kPropertyTypeInt, "i:200", 2},
        VersionCase{"Int528FourBytes", 528, {'i', 0xFF, 0xFF, 0xFF, 0x38}, kPropertyTypeInt, "i:-200", 5},
        VersionCase{"Int586FourBytes", 586, {'i', 0, 1, 0, 0}, kPropertyTypeInt, "i:65536", 5},
        VersionCase{"Double527OneByte", 527, {'d', 43}, kPropertyTypeDouble, "d:0.4300", 2},
        VersionCase{"Double528FourBytes", 528, {'d', 0, 0, 1, 0}, kPropertyTypeDouble, "d:2.5600", 5},
        VersionCase{"Double528Unsigned", 528, {'d', 0xFF, 0xFF, 0xFF, 0xFF}, kPropertyTypeDouble,
                    "d:42949672.9500", 5},
        VersionCase{"DwordAlwaysFourBytes", 500, {'2', 0xFF, 0, 0, 1}, kPropertyTypeDword, "2:4278190081", 5},
        VersionCase{"BoolAnyNonZeroIsTrue", 586, {'b', 7}, kPropertyTypeBool, "b:1", 2},
        VersionCase{"TypeByteIsNotCompared", 586, {'s', 0, 0, 0, 9}, kPropertyTypeInt, "i:9", 5},
        VersionCase{"Font526Fields", 526, FontFields(4, 526), kPropertyTypeFont, FontWithFace(4), 35},
        VersionCase{"Font586Fields", 586, FontFields(4, 586), kPropertyTypeFont, FontWithFace(4), 36},
        VersionCase{"Font586FaceCutTo255", 586, FontFields(300, 586), kPropertyTypeFont, FontWithFace(300),
                    32 + 300},
        VersionCase{"Font525Blob", 525, FontBlob(284), kPropertyTypeFont, FontFromBlob(284), 3 + 284},
        VersionCase{"Font525EmptyBlob", 525, FontBlob(0), kPropertyTypeFont, FontFromBlob(0), 3},
        VersionCase{"Font525ShortBlob", 525, FontBlob(20), kPropertyTypeFont, FontFromBlob(20), 3 + 20},
        VersionCase{"Font525LongBlobStaysInsideTheRecord", 525, FontBlob(300), kPropertyTypeFont,
                    FontFromBlob(300), 3 + 300}),
    [](const testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

// Mirrors the empty body that a command item writes; taking even one byte would eat into the next
// entry.
TEST(PropertyItemStream, CommandItemsReadNothing)
{
    CMemoryPropertyReader reader({1, 2, 3}, kCurrentVersion);
    CPropertyItem_command command;
    command.ReadFromStream(reader);
    EXPECT_EQ(reader.Position(), 0);
}

TEST(PropertyItemStream, TruncatedBodiesReadAsZeros)
{
    // One of the four value bytes is there. The item gets 0, neither its old 5 nor a number built
    // from 0x12, and RanPastEnd reports the cut.
    CMemoryPropertyReader reader({'i', 0x12}, kCurrentVersion);
    CPropertyItem_int number;
    number.m_current = 5;
    number.ReadFromStream(reader);
    EXPECT_EQ(number.m_current, 0);
    EXPECT_TRUE(reader.RanPastEnd());

    std::vector<BYTE> cut = FontBlob(284);
    // The header announces 284 bytes but 97 remain after its three; a partial copy would mix old
    // and new fields.
    cut.resize(100);
    CMemoryPropertyReader cutReader(cut, 525);
    CPropertyItem_font font;
    font.m_current = MakeFont(3, "Kept");
    font.ReadFromStream(cutReader);
    EXPECT_EQ(ValueText(font), "f:" + FontText(MakeFont(3, "Kept"))) << "a blob cut short copies nothing";
}

// Length zero is a complete body, unlike the cut blob: the three header bytes are consumed, the
// record is kept and no overrun is reported.
TEST(PropertyItemStream, EmptyOldFontBlobLeavesTheRecord)
{
    CMemoryPropertyReader reader(FontBlob(0), 525);
    CPropertyItem_font font;
    font.m_current = MakeFont(3, "Kept");
    font.ReadFromStream(reader);
    EXPECT_EQ(ValueText(font), "f:" + FontText(MakeFont(3, "Kept")));
    EXPECT_EQ(reader.Position(), 3);
    EXPECT_FALSE(reader.RanPastEnd());
}

} // namespace
} // namespace ov
