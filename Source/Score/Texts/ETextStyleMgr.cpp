/*
 * Keeps a table of text styles in which the built-in styles come first, at fixed positions, and
 * added or loaded ones follow. ApplyBuiltInValues writes a row of kBuiltInStyles over an entry;
 * the constructor, Read and CompleteBuiltInStyles rely on it to fill the built-in positions.
 * Merging goes through FindStyle, which ignores some font fields, while IsSameAs uses the stricter
 * comparison. Read and Write depend on ReadStyle and WriteStyle keeping the same field order.
 * Names and faces are fixed-size UTF-8 fields, cut at whole characters.
 */
#include "Score/Texts/ETextStyleMgr.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/ScoreLogging.h"
#include "Score/Texts/TextEncoding.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace ov {

namespace {

// The fields each built-in style sets; the rest keep their values.
enum BuiltInField : unsigned {
    // Separate bits, so a row can combine them.
    kColor = 1,
    kWeightItalic = 2,
    kFrame = 4,
};

// Name, height, character set and face are applied from every row. Color, weight, italic and frame
// flags count only when their bit is in fields; otherwise the value in the row is ignored.
struct BuiltInStyle {
    UINT nameId; // 0: the rehearsal-mark style's literal name
    // Negative as in LOGFONT, where that means the character height and not the cell height.
    LONG height;
    LONG weight;
    BYTE italic;
    BYTE charSet;
    // A COLORREF holds blue in its high byte, so 0xFF0000 is blue.
    COLORREF color;
    DWORD frameFlags;
    unsigned fields;
};

// A row's position is the style's index in the manager, so rows must not be reordered.
constexpr BuiltInStyle kBuiltInStyles[CETextStyleMgr::kBuiltInStyleCount] = {
    { 24580, -16, 0, 0, DEFAULT_CHARSET, 0, 0, 0 },
    { 24581, -13, 0, 0, DEFAULT_CHARSET, 0xFF0000, 0, kColor },
    { 33209, -32, FW_BOLD, 1, DEFAULT_CHARSET, 0, 0, kColor | kWeightItalic },
    { 33208, -18, FW_BOLD, 1, DEFAULT_CHARSET, 0, 0, kColor | kWeightItalic },
    { 33210, -12, FW_BOLD, 1, DEFAULT_CHARSET, 0, 0, kColor | kWeightItalic },
    { 0, -16, FW_BOLD, 0, ANSI_CHARSET, 0, 1, kColor | kWeightItalic | kFrame },
};

constexpr char kBuiltInFace[] = "Times New Roman";

// The stored texts of a style hold at least an encoding byte (from version
// 583) and a length each; the numbers 36 bytes.
int MinimumStoredStyleSize(WORD version)
{
    const int stringHead = version >= kFirstVersionWithEncoding ? 3 : 2;
    // Two texts, five 4-byte numbers, eight single bytes, then color and frame flags: 6 + 36 = 42
    // bytes with the encoding byte, 40 without.
    return 2 * stringHead + 5 * 4 + 8 + 2 * 4;
}

// A text field filled to its last byte was cut: a character whose bytes do
// not all fit is dropped whole, so the field holds valid UTF-8 up to its
// terminator.
void StyleTextCutToCharacter(char* field, int size)
{
    // A shorter text was not cut and needs no repair. The field must be at least two bytes long.
    const int length = static_cast<int>(strnlen(field, static_cast<std::size_t>(size)));
    if (length < size - 1)
        return;
    int start = length - 1;
    // Bytes of the form 10xxxxxx continue a character, so this steps back to the byte that starts
    // the last one.
    while (start > 0 && (static_cast<unsigned char>(field[start]) & 0xC0) == 0x80)
        --start;
    const auto lead = static_cast<unsigned char>(field[start]);
    const int needed = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // In an 8-byte field, five letters and a two-byte character fill 7 bytes: start is 5, 5 + 2
    // fits, and all stays. With six letters and only the first byte of that character, 6 + 2
    // exceeds 7, so end is 6 and the lone byte is cleared.
    const int end = start + needed <= length ? length : start;
    std::memset(field + end, 0, static_cast<std::size_t>(size - end));
}

// Copies the text into the field, cut to leave its terminating zero.
void CopyText(char* field, int size, const char* text)
{
    // Clearing comes first and supplies the terminator, so text must not point into the same
    // field.
    std::memset(field, 0, static_cast<std::size_t>(size));
    std::memcpy(field, text, strnlen(text, static_cast<std::size_t>(size - 1)));
    StyleTextCutToCharacter(field, size);
}

void ApplyBuiltInValues(tagETextStyle& style, int index)
{
    const BuiltInStyle& builtIn = kBuiltInStyles[index];
    const CString name = builtIn.nameId != 0
        ? LoadResString(builtIn.nameId)
        : CString(QCoreApplication::translate("QObject", " Rehearsal Marks"));
    CopyText(style.name, sizeof(style.name), name);
    style.font.lfHeight = builtIn.height;
    style.font.lfCharSet = builtIn.charSet;
    CopyText(style.font.lfFaceName, sizeof(style.font.lfFaceName), kBuiltInFace);
    // An existing entry keeps its own value where the bit is clear: resetting style 0 leaves its
    // color, weight, italic and frame flags alone.
    if (builtIn.fields & kColor)
        style.color = builtIn.color;
    if (builtIn.fields & kWeightItalic) {
        style.font.lfWeight = builtIn.weight;
        style.font.lfItalic = builtIn.italic;
    }
    if (builtIn.fields & kFrame)
        style.frameFlags = builtIn.frameFlags;
}

tagETextStyle ZeroStyle()
{
    tagETextStyle style;
    // Gives a defined value to the fields ApplyBuiltInValues does not set.
    std::memset(&style, 0, sizeof(style));
    return style;
}

// Every field the same; the texts up to their terminators.
bool IsSameStyle(const tagETextStyle& left, const tagETextStyle& right)
{
    const LOGFONT& a = left.font;
    const LOGFONT& b = right.font;
    // Compared field by field, because a comparison of the raw memory would also see bytes behind
    // the terminators.
    return std::strncmp(left.name, right.name, sizeof(left.name)) == 0 && a.lfHeight == b.lfHeight
        && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation
        && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline
        && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision
        && a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality
        && a.lfPitchAndFamily == b.lfPitchAndFamily
        && std::strncmp(a.lfFaceName, b.lfFaceName, sizeof(a.lfFaceName)) == 0 && left.color == right.color
        && left.frameFlags == right.frameFlags;
}

// Equal for finding and merging: see FindStyle.
bool IsEquivalentStyle(const tagETextStyle& left, const tagETextStyle& right)
{
    // Escapement, orientation, strikeout, character set, precisions, quality and pitch family are
    // left out, so styles that differ only in these are merged into one.
    const LOGFONT& a = left.font;
    const LOGFONT& b = right.font;
    return std::strncmp(left.name, right.name, sizeof(left.name)) == 0
        && std::strncmp(a.lfFaceName, b.lfFaceName, sizeof(a.lfFaceName)) == 0 && left.color == right.color
        && left.frameFlags == right.frameFlags && a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth
        && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline;
}

void ReadNumber(CENFReader& reader, LONG& value)
{
    // Goes through a 32-bit signed value, so the stored size does not depend on the width of LONG
    // and negative heights such as -16 keep their sign.
    std::int32_t stored = 0;
    reader.ReadBigEndian(&stored, 4);
    value = stored;
}

void WriteNumber(CENFWriter& writer, LONG value)
{
    const auto stored = static_cast<std::int32_t>(value);
    writer.WriteBigEndian(&stored, 4);
}

// A text field read whole: cleared first and cut to keep its terminator.
void ReadTextField(CENFReader& reader, char* field, int size)
{
    std::memset(field, 0, static_cast<std::size_t>(size));
    // Reading at most size - 1 bytes leaves the last zero of the cleared field as terminator.
    reader.ReadStringInto(field, size - 1, kEncodingUtf8);
    StyleTextCutToCharacter(field, size);
}

void WriteTextField(CENFWriter& writer, const char* field, int size)
{
    // The bounded length keeps a field without a terminator from being read past its end.
    writer.WriteString(std::string(field, strnlen(field, static_cast<std::size_t>(size))), kEncodingUtf8);
}

void ReadStyle(CENFReader& reader, tagETextStyle& style)
{
    LOGFONT& font = style.font;
    ReadTextField(reader, style.name, sizeof(style.name));
    // This order is the stored format. Changing it here but not in WriteStyle would shift every
    // field that follows.
    for (LONG* value : { &font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight })
        ReadNumber(reader, *value);
    for (BYTE* value : { &font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet, &font.lfOutPrecision,
                         &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily })
        reader.ReadBigEndian(value, 1);
    ReadTextField(reader, font.lfFaceName, sizeof(font.lfFaceName));
    reader.ReadBigEndian(&style.color, 4);
    reader.ReadBigEndian(&style.frameFlags, 4);
}

void WriteStyle(CENFWriter& writer, const tagETextStyle& style)
{
    const LOGFONT& font = style.font;
    WriteTextField(writer, style.name, sizeof(style.name));
    for (LONG value : { font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight })
        WriteNumber(writer, value);
    for (BYTE value : { font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                        font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily })
        writer.WriteBigEndian(&value, 1);
    WriteTextField(writer, font.lfFaceName, sizeof(font.lfFaceName));
    writer.WriteBigEndian(&style.color, 4);
    writer.WriteBigEndian(&style.frameFlags, 4);
}

} // namespace

CETextStyleMgr::CETextStyleMgr()
{
    // The entries must exist before SetDefaultStyles writes into them.
    SetSize(kBuiltInStyleCount);
    SetDefaultStyles();
}

// Starts with an empty base array and leaves the copying to the assignment.
CETextStyleMgr::CETextStyleMgr(const CETextStyleMgr& other) : CArray<tagETextStyle>()
{
    *this = other;
}

CETextStyleMgr& CETextStyleMgr::operator=(const CETextStyleMgr& other)
{
    if (this == &other)
        return *this;
    SetSize(other.GetSize());
    for (int index = 0; index < other.GetSize(); ++index)
        ElementAt(index) = other.GetAt(index);
    return *this;
}

void CETextStyleMgr::SetDefaultStyles()
{
    // Needs a table that already holds the built-in positions; styles behind them are not touched.
    for (int index = 0; index < kBuiltInStyleCount; ++index)
        ApplyBuiltInValues(ElementAt(index), index);
}

int CETextStyleMgr::AddStyle(const tagETextStyle& style)
{
    // Appends without looking for an equal style; FindOrAddStyle is the call that avoids
    // duplicates.
    return Add(style);
}

void CETextStyleMgr::SetStyle(int index, const tagETextStyle& style)
{
    // An index outside the table is ignored.
    if (index >= 0 && index < GetSize())
        ElementAt(index) = style;
}

int CETextStyleMgr::FindStyle(const tagETextStyle& style) const
{
    // The lowest index wins when several entries are equivalent.
    for (int index = 0; index < GetSize(); ++index) {
        if (IsEquivalentStyle(GetAt(index), style))
            return index;
    }
    return -1;
}

int CETextStyleMgr::FindOrAddStyle(const CETextStyleMgr& other, int index)
{
    // A copy: the other table may be this one, whose block appending moves.
    const tagETextStyle style = other.GetAt(index);
    const int found = FindStyle(style);
    return found >= 0 ? found : AddStyle(style);
}

void CETextStyleMgr::MergeStyles(const CETextStyleMgr& other, std::map<int, int>& map)
{
    // The map leads from an index in the other table to one in this table. If the other's style 7
    // is equivalent to style 2 here, map[7] becomes 2; several indexes may lead to the same style.
    const int count = other.GetSize();
    for (int index = 0; index < count; ++index)
        map[index] = FindOrAddStyle(other, index);
}

int CETextStyleMgr::AddRecognitionStyle(int size, bool italic)
{
    // Everything but name, height and italic comes from style 0, so a change to that style also
    // shows in styles added later.
    tagETextStyle style = GetAt(0);
    CString name;
    name.Format("Recognition %i", size);
    CopyText(style.name, sizeof(style.name), name);
    // Size 12 is stored as -12, the sign FindRecognitionStyle searches for. The name holds only
    // the size, so upright and italic styles of one size share it.
    style.font.lfHeight = -size;
    style.font.lfItalic = italic ? 1 : 0;
    return AddStyle(style);
}

int CETextStyleMgr::FindRecognitionStyle(int size, bool italic) const
{
    // Skips the built-in styles: size 12 italic would otherwise find the bold one at index 4.
    // Names are not compared, so another added style of that height and slant is found too.
    for (int index = kBuiltInStyleCount; index < GetSize(); ++index) {
        const LOGFONT& font = GetAt(index).font;
        if (font.lfHeight == -size && (font.lfItalic != 0) == italic)
            return index;
    }
    return -1;
}

bool CETextStyleMgr::IsSameAs(const CETextStyleMgr& other) const
{
    if (GetSize() != other.GetSize())
        return false;
    for (int index = 0; index < GetSize(); ++index) {
        if (!IsSameStyle(GetAt(index), other.GetAt(index)))
            return false;
    }
    return true;
}

void CETextStyleMgr::Read(CENFReader& reader)
{
    DWORD count = 0;
    reader.ReadBigEndian(&count, 4);
    // Checked before SetSize, so a damaged count cannot ask for a huge table. With 400 bytes left
    // and 42 per style, 9 is the highest count accepted. On failure the table stays as it was.
    if (count > static_cast<DWORD>(reader.GetRemaining() / MinimumStoredStyleSize(reader.GetVersion()))) {
        qCWarning(lcScore) << "a table of" << count << "text styles does not fit the data";
        reader.SetCorrupt();
        return;
    }
    const int stored = static_cast<int>(count);
    SetSize(stored);
    for (int index = 0; index < stored && !reader.IsCorrupt(); ++index)
        ReadStyle(reader, ElementAt(index));

    // Older files lack the rehearsal-mark style.
    if (reader.GetVersion() < kENFVersion && stored > kRehearsalStyle) {
        // Moves the style read at this position, and those behind it, up by one; otherwise a style
        // from the file would be taken for the rehearsal-mark style. Shorter tables need no
        // insertion and are filled up below.
        InsertAt(kRehearsalStyle, ZeroStyle());
        ApplyBuiltInValues(ElementAt(kRehearsalStyle), kRehearsalStyle);
    }
    // The rest of the program takes the built-in styles for granted: those
    // the file does not hold get their built-in values (in a file before
    // version 586 that includes the rehearsal-mark style).
    CompleteBuiltInStyles();
}

void CETextStyleMgr::CompleteBuiltInStyles()
{
    // Only missing positions are filled: a table with 4 styles gets those from index 4 on, and the
    // first 4 keep their values.
    const int held = GetSize();
    if (held >= kBuiltInStyleCount)
        return;
    SetSize(kBuiltInStyleCount);
    for (int index = held; index < kBuiltInStyleCount; ++index) {
        // Zeroed first, because the built-in values do not cover every field.
        ElementAt(index) = ZeroStyle();
        ApplyBuiltInValues(ElementAt(index), index);
    }
}

void CETextStyleMgr::CopyStyleText(char* field, int size, const char* text)
{
    CopyText(field, size, text);
}

void CETextStyleMgr::Write(CENFWriter& writer) const
{
    // The count comes first as 4 bytes, since Read checks it against the remaining data before
    // reading a style.
    const auto count = static_cast<DWORD>(GetSize());
    writer.WriteBigEndian(&count, 4);
    for (int index = 0; index < GetSize(); ++index)
        WriteStyle(writer, GetAt(index));
}

} // namespace ov
