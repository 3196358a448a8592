/*
 * Fills a page format from a table of built-in defaults, reads and writes it in the ENF file
 * format, and compares two formats. Read and Write must keep the same field order, since the file
 * holds bare values without tags. Read also accepts older layouts, chosen by the reader's version,
 * while Write has one layout, the fullest that Read knows.
 */
#include "Score/PageTemplate.h"

#include "Score/ENFValues.h"
#include "Score/TextEncoding.h"

#include <iterator>

namespace ov {

namespace {

// Files from this version store 32-bit margins and the top and bottom
// extras; from the next gate also the left and right extras.
constexpr WORD kFirstVersionWithWideMargins = 518;
constexpr WORD kFirstVersionWithSideExtras = 578;
// The first of four consecutive string resources, one for each role.
constexpr UINT kFirstDefaultNameString = 46028;

// The table's rows are filled by position, so reordering these fields would silently change every
// row.
struct SPageDefaultRow {
    int width, height, top, bottom, left, right, paperKind, orientation;
    // 0 header page, 1 centred, 2 left, 3 right.
    int role;
};

// Six groups of four rows, with the roles 0 to 3 in order inside each group, so a row is group * 4
// + role. The last three groups repeat the paper kinds of the first three with width and height
// swapped and orientation 1.
constexpr SPageDefaultRow kPageDefaultRows[] = {
    { 75600, 106920, 22860, 6858, 6858, 6858, 1, 0, 0 },    { 75600, 106920, 6858, 6858, 6858, 6858, 1, 0, 1 },
    { 75600, 106920, 6858, 6858, 6858, 13716, 1, 0, 2 },    { 75600, 106920, 6858, 6858, 13716, 6858, 1, 0, 3 },
    { 77724, 100584, 22860, 6858, 6858, 6858, 0, 0, 0 },    { 77724, 100584, 6858, 6858, 6858, 6858, 0, 0, 1 },
    { 77724, 100584, 6858, 6858, 6858, 13716, 0, 0, 2 },    { 77724, 100584, 6858, 6858, 13716, 6858, 0, 0, 3 },
    { 77724, 128016, 22860, 6858, 6858, 6858, 2, 0, 0 },    { 77724, 128016, 6858, 6858, 6858, 6858, 2, 0, 1 },
    { 77724, 128016, 6858, 6858, 13716, 6858, 2, 0, 2 },    { 77724, 128016, 6858, 6858, 6858, 13716, 2, 0, 3 },
    { 106920, 75600, 22860, 6858, 6858, 6858, 1, 1, 0 },    { 106920, 75600, 6858, 6858, 6858, 6858, 1, 1, 1 },
    { 106920, 75600, 6858, 6858, 6858, 13716, 1, 1, 2 },    { 106920, 75600, 6858, 6858, 13716, 6858, 1, 1, 3 },
    { 100584, 77724, 22860, 6858, 6858, 6858, 0, 1, 0 },    { 100584, 77724, 6858, 6858, 6858, 6858, 0, 1, 1 },
    { 100584, 77724, 6858, 6858, 6858, 13716, 0, 1, 2 },    { 100584, 77724, 6858, 6858, 13716, 6858, 0, 1, 3 },
    { 128016, 77724, 22860, 6858, 6858, 6858, 2, 1, 0 },    { 128016, 77724, 6858, 6858, 6858, 6858, 2, 1, 1 },
    { 128016, 77724, 6858, 6858, 13716, 6858, 2, 1, 2 },    { 128016, 77724, 6858, 6858, 6858, 13716, 2, 1, 3 },
};

} // namespace

// A row outside the table leaves the template unchanged. The slot and the four extras are not
// touched by a valid row either. Row 14, for example, is 106920 wide and 75600 high with role 2,
// so its name is string 46030.
void CPageTemplate::SetDefault(int row)
{
    if (row < 0 || row >= static_cast<int>(std::size(kPageDefaultRows)))
        return;
    const SPageDefaultRow& values = kPageDefaultRows[row];
    width = values.width;
    height = values.height;
    topMargin = values.top;
    bottomMargin = values.bottom;
    leftMargin = values.left;
    rightMargin = values.right;
    paperKind = values.paperKind;
    orientation = values.orientation;
    name.LoadString(kFirstDefaultNameString + static_cast<UINT>(values.role));
}

void CPageTemplate::Read(CENFReader& reader)
{
    const WORD version = reader.GetVersion();
    width = ReadEnfI32(reader);
    height = ReadEnfI32(reader);
    // The order in the file: top, bottom, left, right. Below version 518 each margin takes 16
    // bits, from then on 32, so a wrong choice would shift everything read after it.
    int* margins[] = { &topMargin, &bottomMargin, &leftMargin, &rightMargin };
    for (int* margin : margins)
        *margin = version >= kFirstVersionWithWideMargins ? ReadEnfI32(reader) : ReadEnfU16(reader);
    paperKind = ReadEnfU8(reader);
    orientation = ReadEnfU8(reader);
    reader.ReadString(name, kEncodingUtf8);
    slot = ReadEnfU8(reader);
    // The extras that a version lacks are not reset here and keep the values the template had
    // before the call. Version 540, for example, supplies the top and bottom extras but not the
    // left and right ones.
    if (version < kFirstVersionWithWideMargins)
        return;
    extraTop = ReadEnfI32(reader);
    extraBottom = ReadEnfI32(reader);
    if (version < kFirstVersionWithSideExtras)
        return;
    extraLeft = ReadEnfI32(reader);
    extraRight = ReadEnfI32(reader);
}

// Writes 32-bit margins and all four extras without a version check, so Read can take the result
// back only under a version of 578 or later.
void CPageTemplate::Write(CENFWriter& writer) const
{
    for (int value : { width, height, topMargin, bottomMargin, leftMargin, rightMargin })
        WriteEnfI32(writer, value);
    WriteEnfU8(writer, paperKind);
    WriteEnfU8(writer, orientation);
    writer.WriteString(name, kEncodingUtf8);
    WriteEnfU8(writer, slot);
    for (int value : { extraTop, extraBottom, extraLeft, extraRight })
        WriteEnfI32(writer, value);
}

// The slot is left out, so two templates that differ only in their slot are equal, while a
// different name makes them unequal.
bool CPageTemplate::operator==(const CPageTemplate& other) const
{
    return width == other.width && height == other.height && topMargin == other.topMargin
        && bottomMargin == other.bottomMargin && leftMargin == other.leftMargin && rightMargin == other.rightMargin
        && extraTop == other.extraTop && extraBottom == other.extraBottom && extraLeft == other.extraLeft
        && extraRight == other.extraRight && paperKind == other.paperKind && orientation == other.orientation
        && name == other.name;
}

} // namespace ov
