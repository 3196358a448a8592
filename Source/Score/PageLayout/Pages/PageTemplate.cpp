/*
 * Holds the geometry of a page (size, margins, extra margins, paper kind, orientation) in layout
 * units of 1/360 mm and fills it from a table of defaults, a paper choice, pixel sizes or a file.
 * Size and paper kind are stored separately: GetDescription goes by the kind and looks at the size
 * only for custom paper, and the setters that change just the size leave the kind alone. Read and
 * Write share one field order, so a field added to one must be added to the other behind a version
 * gate. Conversions from pixels and percentages go through ScaleLength and truncate.
 */
#include "Score/PageLayout/Pages/PageTemplate.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Texts/TextEncoding.h"

#include <iterator>

namespace ov {

namespace {

// Files from this version store 32-bit margins and the top and bottom
// extras; from the next gate also the left and right extras.
constexpr WORD kFirstVersionWithWideMargins = 518;
constexpr WORD kFirstVersionWithSideExtras = 578;
// Base of four consecutive string ids, indexed by the role of a default row: 46028 for role 0 up
// to 46031 for role 3.
constexpr UINT kFirstDefaultNameString = 46028;
constexpr UINT kPortraitString = 46005;
constexpr UINT kLandscapeString = 46006;
// 25.4 mm x 360, a whole number, so inch and millimetre sizes are both exact: 8.5 in is 77724 and
// 210 mm is 75600.
constexpr int kLayoutUnitsPerInch = 9144;
constexpr int kLayoutUnitsPerMillimetre = 360;
constexpr int kLetterWidth = 77724;
constexpr int kLetterHeight = 100584;
constexpr int kA4Width = 75600;
constexpr int kA4Height = 106920;
constexpr int kLegalHeight = 128016;
constexpr int kLetterMargin = 4572;
constexpr int kRecognitionPageWords = 11;

// Every "Default Left" page has the wide right margin and every "Default
// Right" page the wide left one, on Legal paper as on the others, so that
// facing pages bind on the same side whatever the paper.
struct SPageDefaultRow {
    // Lengths are layout units. The paper codes go with the sizes as 0 Letter, 1 A4, 2 Legal;
    // orientation 0 is portrait, 1 landscape.
    int width, height, top, bottom, left, right, paperKind, orientation;
    // 0 header page, 1 centred, 2 left, 3 right.
    int role;
};

// The row number is the argument of SetDefault, so the order matters: 12 portrait rows, then 12
// landscape, in blocks of four roles for A4, Letter and Legal. The block order differs from the
// paper codes. Row 6 is Letter, portrait, left.
constexpr SPageDefaultRow kPageDefaultRows[] = {
    { 75600, 106920, 22860, 6858, 6858, 6858, 1, 0, 0 },    { 75600, 106920, 6858, 6858, 6858, 6858, 1, 0, 1 },
    { 75600, 106920, 6858, 6858, 6858, 13716, 1, 0, 2 },    { 75600, 106920, 6858, 6858, 13716, 6858, 1, 0, 3 },
    { 77724, 100584, 22860, 6858, 6858, 6858, 0, 0, 0 },    { 77724, 100584, 6858, 6858, 6858, 6858, 0, 0, 1 },
    { 77724, 100584, 6858, 6858, 6858, 13716, 0, 0, 2 },    { 77724, 100584, 6858, 6858, 13716, 6858, 0, 0, 3 },
    { 77724, 128016, 22860, 6858, 6858, 6858, 2, 0, 0 },    { 77724, 128016, 6858, 6858, 6858, 6858, 2, 0, 1 },
    { 77724, 128016, 6858, 6858, 6858, 13716, 2, 0, 2 },    { 77724, 128016, 6858, 6858, 13716, 6858, 2, 0, 3 },
    { 106920, 75600, 22860, 6858, 6858, 6858, 1, 1, 0 },    { 106920, 75600, 6858, 6858, 6858, 6858, 1, 1, 1 },
    { 106920, 75600, 6858, 6858, 6858, 13716, 1, 1, 2 },    { 106920, 75600, 6858, 6858, 13716, 6858, 1, 1, 3 },
    { 100584, 77724, 22860, 6858, 6858, 6858, 0, 1, 0 },    { 100584, 77724, 6858, 6858, 6858, 6858, 0, 1, 1 },
    { 100584, 77724, 6858, 6858, 6858, 13716, 0, 1, 2 },    { 100584, 77724, 6858, 6858, 13716, 6858, 0, 1, 3 },
    { 128016, 77724, 22860, 6858, 6858, 6858, 2, 1, 0 },    { 128016, 77724, 6858, 6858, 6858, 6858, 2, 1, 1 },
    { 128016, 77724, 6858, 6858, 6858, 13716, 2, 1, 2 },    { 128016, 77724, 6858, 6858, 13716, 6858, 2, 1, 3 },
};

// value * numerator / denominator without overflow on the way.
int ScaleLength(int value, long long numerator, long long denominator)
{
    // The quotient is cut toward zero: 2480 pixels at 300 dpi give 75590, not 75590.4. Callers
    // must rule out a zero denominator.
    return static_cast<int>(static_cast<long long>(value) * numerator / denominator);
}

} // namespace

// A row outside the table changes nothing. The slot and the four extras keep their values in any
// case.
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

// Gives Letter dimensions with half-inch margins but records no paper kind or orientation. Name
// and extras stay as they were.
void CPageTemplate::ResetToLetter()
{
    width = kLetterWidth;
    height = kLetterHeight;
    topMargin = bottomMargin = leftMargin = rightMargin = kLetterMargin;
    paperKind = kNoPaper;
    orientation = kNoOrientation;
    slot = kNoSlot;
}

void CPageTemplate::SetPaper(int kind, int newOrientation)
{
    paperKind = kind;
    orientation = newOrientation;
    // Without a definite orientation the kind is still stored, but the size stays, since it is
    // unknown which side is the width.
    if (orientation != kPortrait && orientation != kLandscape)
        return;
    // Letter is the fallback for any kind other than A4 and Legal. Legal shares its width, so only
    // the height is replaced below.
    int paperWidth = kLetterWidth;
    int paperHeight = kLetterHeight;
    if (kind == kA4) {
        paperWidth = kA4Width;
        paperHeight = kA4Height;
    } else if (kind == kLegal) {
        paperHeight = kLegalHeight;
    }
    width = orientation == kPortrait ? paperWidth : paperHeight;
    height = orientation == kPortrait ? paperHeight : paperWidth;
}

void CPageTemplate::SetSizeFromPixels(int widthPixels, int heightPixels, int dotsPerInch)
{
    // Guards the division; the old size stays.
    if (dotsPerInch <= 0)
        return;
    width = ScaleLength(widthPixels, kLayoutUnitsPerInch, dotsPerInch);
    height = ScaleLength(heightPixels, kLayoutUnitsPerInch, dotsPerInch);
}

// The height between the margins stays the same while the margins absorb the change and become
// equal. From 100584 with margins of 4572 to 106920: (106920 + 9144 - 100584) / 2 = 7740 each, and
// the area remains 91440. An odd sum loses one unit to truncation, which goes to the area.
void CPageTemplate::SetHeightKeepingArea(int newHeight)
{
    // Needs the old height, so it must come before the assignment below.
    const long long margin = (static_cast<long long>(newHeight) + topMargin + bottomMargin - height) / 2;
    topMargin = bottomMargin = static_cast<int>(margin);
    height = newHeight;
}

void CPageTemplate::SetWidthKeepingArea(int newWidth)
{
    const long long margin = (static_cast<long long>(newWidth) + leftMargin + rightMargin - width) / 2;
    leftMargin = rightMargin = static_cast<int>(margin);
    width = newWidth;
}

// The extras are not cleared, so a second call would add them again.
void CPageTemplate::AddExtraToMargins()
{
    topMargin += extraTop;
    bottomMargin += extraBottom;
    leftMargin += extraLeft;
    rightMargin += extraRight;
}

// Each length is truncated on its own, so scaling down and back up may not restore the old values.
// The kind becomes custom because the size no longer follows from a paper name.
void CPageTemplate::Scale(int percent)
{
    for (int* value : { &width, &height, &topMargin, &bottomMargin, &leftMargin, &rightMargin, &extraTop,
                        &extraBottom, &extraLeft, &extraRight })
        *value = ScaleLength(*value, percent, 100);
    paperKind = kCustom;
}

CString CPageTemplate::GetDescription() const
{
    CString text = name;
    CString orientationName;
    if (orientation == kPortrait || orientation == kLandscape)
        orientationName.LoadString(orientation == kPortrait ? kPortraitString : kLandscapeString);
    // Without a known paper kind the text carries the orientation alone, or just the name when
    // there is none either.
    if (paperKind < kLetter || paperKind > kCustom) {
        if (!orientationName.IsEmpty())
            text += " (" + orientationName + ")";
        return text;
    }
    if (paperKind == kA4) {
        text += " (A4";
    } else if (paperKind == kLetter) {
        text += " (Letter";
    } else if (paperKind == kLegal) {
        text += " (Legal";
    } else {
        CString size;
        // Setting 0, also the default, means inches. Letter width shows as 8.5 in inches but as
        // 215 in millimetres, where the integer division drops the fraction of 215.9.
        if (CDrawSettings(GetAppPropertiesOwner()).Int(kPageUnitsSetting, 0) != 0)
            size.Format("%d x %d mm", width / kLayoutUnitsPerMillimetre, height / kLayoutUnitsPerMillimetre);
        else
            size.Format("%.1f x %.1f in.", width / static_cast<double>(kLayoutUnitsPerInch),
                        height / static_cast<double>(kLayoutUnitsPerInch));
        text += " (" + size;
    }
    if (!orientationName.IsEmpty())
        text += ", " + orientationName;
    text += ")";
    return text;
}

void CPageTemplate::Read(CENFReader& reader, bool scoreFile)
{
    const WORD version = reader.GetVersion();
    // Only score files can have the narrow 16-bit margins; other files have 32-bit ones whatever
    // their version.
    const bool wideMargins = !scoreFile || version >= kFirstVersionWithWideMargins;
    width = ReadEnfI32(reader);
    height = ReadEnfI32(reader);
    int* margins[] = { &topMargin, &bottomMargin, &leftMargin, &rightMargin };
    for (int* margin : margins)
        *margin = wideMargins ? ReadEnfI32(reader) : ReadEnfU16(reader);
    paperKind = ReadEnfU8(reader);
    orientation = ReadEnfU8(reader);
    reader.ReadString(name, kEncodingUtf8);
    slot = ReadEnfU8(reader);
    // Narrow-margin files hold no extras; reading on would consume the data that follows. The
    // extras then keep their present values, as the side extras do at the next gate.
    if (!wideMargins)
        return;
    extraTop = ReadEnfI32(reader);
    extraBottom = ReadEnfI32(reader);
    if (version < kFirstVersionWithSideExtras)
        return;
    extraLeft = ReadEnfI32(reader);
    extraRight = ReadEnfI32(reader);
}

// All eleven words are read and checked before a member changes, so a failure leaves the template
// and dotsPerInch untouched. A zero resolution also marks the reader corrupt.
bool CPageTemplate::ReadRecognitionPage(CENFReader& reader, int& dotsPerInch)
{
    int words[kRecognitionPageWords];
    for (int& word : words)
        word = ReadEnfU16(reader);
    if (reader.IsCorrupt())
        return false;
    const int resolution = words[3];
    if (resolution <= 0) {
        reader.SetCorrupt();
        return false;
    }
    dotsPerInch = resolution;
    orientation = words[1];
    // Words 5 to 10 are pixel lengths in exactly this order, converted with the page's own
    // resolution.
    int* lengths[] = { &width, &height, &topMargin, &bottomMargin, &leftMargin, &rightMargin };
    for (int i = 0; i < 6; ++i)
        *lengths[i] = ScaleLength(words[5 + i], kLayoutUnitsPerInch, resolution);
    return true;
}

// Always writes the newest layout, with 32-bit margins and all four extras, so the version stored
// with it must be one for which Read expects them.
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

// The slot is left out: templates that differ only in it compare equal.
bool CPageTemplate::operator==(const CPageTemplate& other) const
{
    return width == other.width && height == other.height && topMargin == other.topMargin
        && bottomMargin == other.bottomMargin && leftMargin == other.leftMargin && rightMargin == other.rightMargin
        && extraTop == other.extraTop && extraBottom == other.extraBottom && extraLeft == other.extraLeft
        && extraRight == other.extraRight && paperKind == other.paperKind && orientation == other.orientation
        && name == other.name;
}

} // namespace ov
