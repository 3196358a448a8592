// The drawing context's operations for particular objects: augmentation
// dots, tablature stems, frets and rests, tempo and rubato marks, measure
// numbers, text blocks, time signatures, trills, tuplet brackets, marker
// lines and small heads.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Rgn.h"
#include "Score/PageLayout/Drawing/TaperedCurve.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/PageLayout/Texts/TextDataDrawer.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kSymbolsTimeWordSlot = 2;
constexpr int kSymbolsMeasureNumberSlot = 4;
constexpr int kSymbolsTupletSlot = 8;
constexpr int kSymbolsMiddleLine = 0x8004;
// A tuplet starting below this position (the own row's middle line) is
// drawn below its notes.
constexpr int kSymbolsTupletBelowFrom = 0x8800400;
// Positions count 256ths of a step, so this is one staff space.
constexpr int kSymbolsTwoSteps = 512;
constexpr COLORREF kSymbolsMarkBoxColour = 0x0000AA;
constexpr COLORREF kSymbolsPositionMarkerColour = 0x00AA00;
// Three and a half spaces below a five-line staff's bottom line.
constexpr int kSymbolsPositionMarkerEnd = 0x7FF900;
constexpr int kSymbolsMarkerWidth = 3;

} // namespace

// The height is measured by the drawer from a block in the given style, at the current scale.
// Without a style table it is 0, which GetLyricLineY passes on as verses that share one line.
int CScoreDrawContext::TextStyleLineHeight(int style, bool centred) const
{
    if (!m_pTextStyles || m_pTextStyles->GetSize() == 0)
        return 0;
    const CTextData block(std::u32string(), style);
    const CTextDataDrawer drawer(m_pDC, &block, m_pTextStyles, m_scale, centred ? 1 : 0);
    return drawer.GetBlockHeight();
}

COLORREF CScoreDrawContext::TextStyleColour(int style) const
{
    if (!m_pTextStyles || m_pTextStyles->GetSize() == 0)
        return 0;
    // A style number past the end of the table falls back to the first style.
    return m_pTextStyles->GetAt(style < m_pTextStyles->GetSize() ? style : 0).color;
}

// Each entry of steps gets its own row of count dots, three quarters of a space apart. The product
// is taken before the division, so at spacing 10 the dots stand at 0, 7 and 15 pixels.
void CScoreDrawContext::DrawDotsAt(int x, int count, int stepCount, const int* steps)
{
    if (!steps || !PrepareGlyphs())
        return;
    const int s = GetStaffSpacing();
    for (int index = 0; index < stepCount; ++index) {
        for (int dot = 0; dot < count; ++dot)
            DrawDot(ToDeviceX(x) + dot * s * 3 / 4, StepToY(steps[index]));
    }
}

// Draws the rhythm outside the staff: the near end l lies one space beyond the outer line and the
// far end m one and a half spaces further out. The glyphs are set at half the staff spacing, so
// SetFontScale has to come before them.
void CScoreDrawContext::DrawTabStem(int x, int value, int dots, bool up)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    const int s = row->spacing;
    const int w = m_lineWidth;
    const int g = ToDeviceX(x);
    int l = 0;
    int h = 0;
    int m = 0;
    if (up) {
        l = row->topY - s;
        h = g + s / 2 - w / 2;
        m = l - s / 2 - s;
    } else {
        // Two steps make a space, so a six-line row, with 10 steps between its outer lines, puts l
        // six spaces below topY.
        l = row->topY + s * ((row->topStep - row->bottomStep) / 2 + 1);
        h = g - w / 2;
        m = l + s + s / 2;
    }
    const int e = h + w;
    // The far end is above l for an up stem and below it for a down stem, so the ends are sorted
    // for the rectangle. Values up to 2 get no stem.
    if (value > 2)
        m_pDC->Rectangle(h, std::min(l, m), e, std::max(l, m));
    SetFontScale(m_pDC, s / 2, m_averageSpacingValue, m_scale);
    // Values from 5 up add a flag, numbered from 1, to the same head that value 4 gets. Value 3
    // differs from 4 only in the head's fifth argument.
    if (value >= 5) {
        DrawFlag(h, m, value - 4, !up);
        DrawNoteHead(h, l, 0, up, false, w);
    } else if (value == 4 || value == 3) {
        DrawNoteHead(h, l, 0, up, value == 3, w);
    } else if (value == 1 || value == 2) {
        DrawWholeNoteHead(h, l, value, up);
    }
    for (int dot = 1; dot <= dots; ++dot) {
        // Dots are three eighths of a space apart, measured from the stem's right edge e. At
        // spacing 16 an up stem has them at 3 and 9 pixels, a down stem at 12 and 18.
        const int o = 3 * dot;
        if (up)
            DrawDot(e + o * s / 8 - s * 3 / 16, l + (s + 5) / 6);
        else
            DrawDot(e + o * s / 8 + s * 5 / 12, l - s / 6);
    }
}

// The number is drawn twice at the same place, first in the background colour and then normally.
// The order matters, since the second pass must end up on top.
void CScoreDrawContext::DrawTabFret(int x, int step, int fret)
{
    if (!PrepareGlyphs())
        return;
    const int left = ToDeviceX(x);
    const int y = StepToY(step);
    const COLORREF background = GetStateColour(-1, kStateBackground, 0);
    PushPen(background, 0, PS_SOLID);
    PushBrush(background);
    PushTextColour(background);
    // The last argument grows with the scale but never drops below 1 for a positive scale: 1 at
    // scale 1, 10 at scale 10.
    DrawNumber(left, y, fret, 1 + static_cast<int>(m_scale * 91 / 100));
    // The three pushed background colours must be gone before the second pass, or the number would
    // be drawn in the background colour again.
    PopTextColours(1);
    PopBrushes(1);
    PopPens(1);
    DrawNumber(left, y, fret, 0);
}

void CScoreDrawContext::DrawTabMarkBox(int x1, int position1, int x2, int position2)
{
    if (!m_pDC || !GetSelectedRow())
        return;
    const int left = ToDeviceX(x1);
    const int right = ToDeviceX(x2);
    const int top = PositionToY(position1);
    const int bottom = PositionToY(position2);
    // The pen is 182 layout units wide, twice a thin line. At small scales this truncates to 0,
    // which GDI draws as one pixel.
    PushPen(kSymbolsMarkBoxColour, static_cast<int>(m_scale * 182 / 100), PS_SOLID);
    // Four separate lines leave the inside untouched, whereas a rectangle call would also fill it
    // with the current brush.
    m_pDC->MoveTo(left, top);
    m_pDC->LineTo(right, top);
    m_pDC->LineTo(right, bottom);
    m_pDC->LineTo(left, bottom);
    m_pDC->LineTo(left, top);
    PopPens(1);
}

void CScoreDrawContext::DrawTabRest(int x, int value, int dots, bool above)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    const int s = row->spacing;
    const int f = s / 2;
    // The rest sits one and a half spaces outside the top or bottom line, level with the middle of
    // that gap's far half space.
    const int y = above ? row->topY - f - s : row->topY + s * ((row->topStep - row->bottomStep) / 2 + 1) + f;
    SetFontScale(m_pDC, f, m_averageSpacingValue, m_scale);
    const int left = ToDeviceX(x) + f;
    DrawRest(left, y, value);
    // The first dot is three quarters of a space right of the rest's x, and further ones follow at
    // three eighths.
    for (int dot = 0; dot < dots; ++dot)
        DrawDot(left + (3 * dot + 6) * s / 8, y);
}

void CScoreDrawContext::DrawMetronomeMarkAt(int x, int position, int noteKind, int dots, int beatsPerMinute)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    // The mark is set at three quarters of the staff's size, the same as a rubato mark.
    SetFontScale(m_pDC, row->spacing * 3 / 4, m_averageSpacingValue, m_scale);
    DrawMetronomeMark(ToDeviceX(x), PositionToY(position), noteKind, dots, beatsPerMinute);
}

void CScoreDrawContext::DrawRubatoMark(int x, int position, int perMille)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    SetFontScale(m_pDC, row->spacing * 3 / 4, m_averageSpacingValue, m_scale);
    CString text;
    text.Format("R=%i\xE2\x80\xB0", perMille);
    DrawTextCentred(ToDeviceX(x), PositionToY(position), kSymbolsTimeWordSlot, text);
}

void CScoreDrawContext::DrawTempoWordAt(int x, int position, int kind)
{
    if (PrepareGlyphs())
        DrawTempoWord(ToDeviceX(x), PositionToY(position), kind);
}

void CScoreDrawContext::DrawTempoTextAt(int x, int position, const CString& text)
{
    if (PrepareGlyphs())
        DrawTempoText(ToDeviceX(x), PositionToY(position), text);
}

void CScoreDrawContext::DrawMeasureNumberText(int x, int position, const CString& text)
{
    if (PrepareGlyphs())
        DrawTextCentred(ToDeviceX(x), PositionToY(position), kSymbolsMeasureNumberSlot, text);
}

void CScoreDrawContext::DrawTextBlock(int x, int position, const CTextData& text)
{
    // The drawer is built from the style table, so an absent or empty table means the block is not
    // drawn at all.
    if (!m_pDC || !GetSelectedRow() || !m_pTextStyles || m_pTextStyles->GetSize() == 0)
        return;
    CTextDataDrawer drawer(m_pDC, &text, m_pTextStyles, m_scale, 0);
    drawer.Draw(ToDeviceX(x), PositionToY(position));
}

void CScoreDrawContext::DrawTimeSignatureAt(int x, int numerator, int denominator, bool small)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    const int s = row->spacing;
    int y = 0;
    if (small) {
        SetFontScale(m_pDC, s / 2, m_averageSpacingValue, m_scale);
        y = row->topY - s / 2 - s;
    } else {
        SetFontScale(m_pDC, s, m_averageSpacingValue, m_scale);
        // The large signature is placed at the middle line of a five-line staff, two spaces below
        // topY when topStep is 0x8008. A row with a higher topStep gets it correspondingly lower.
        y = row->topY + (row->topStep - kSymbolsMiddleLine) * s / 2;
    }
    DrawTimeSignature(ToDeviceX(x), y, numerator, denominator);
}

void CScoreDrawContext::DrawTrill(bool withSign, int x, int clipLeft, int clipRight, int endX, int position,
                                  int accidental)
{
    if (!PrepareGlyphs())
        return;
    const int s = GetStaffSpacing();
    const int y = PositionToY(position);
    const int signX = static_cast<int>((static_cast<double>(x) + m_originX) * m_scale / 100.0);
    if (withSign)
        DrawTrillSign(signX, y, accidental);
    // The wave starts two spaces right of x whether or not the sign is drawn, so continued pieces
    // line up the same way.
    const int waveStart = signX + 2 * s;
    const int length = ToDeviceX(endX) - waveStart;
    // Leaving before the clip is set means no clip is left behind.
    if (length <= 0)
        return;
    ClipToDeviceRect(ToDeviceX(clipLeft), y - s, ToDeviceX(clipRight), y + s);
    DrawTrillLine(waveStart, y, length);
    // This removes the whole clip region, so a caller that had clipped to ossia ranges must set
    // that clip again.
    ResetClip();
}

void CScoreDrawContext::DrawTupletBracket(int x1, int position1, int clipLeft, int clipRight, int x2, int position2,
                                          const CString& number, int kind, bool small, bool numberInside)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    const int s = row->spacing;
    const int b = ToDeviceX(x1);
    const double a = (static_cast<double>(x2) + m_originX) * m_scale / 100.0;
    const int c = static_cast<int>(a);
    const int t = PositionToY(position1);
    const int u = PositionToY(position2);
    const int v = PositionToY(position1 + kSymbolsTwoSteps);
    // v lies two steps higher than t, so k is one staff space in pixels, halved for small
    // brackets. It is the length of the hooks.
    const int k = small ? (t - v) / 2 : t - v;
    const int d = static_cast<int>(m_scale * 45 / 100);
    const bool below = position1 < kSymbolsTupletBelowFrom;

    // Step 0 is thousands of spaces below the staff, so the clip in effect bounds only left and
    // right. The extra pixel keeps the right edge, which GDI rectangles exclude.
    ClipToDeviceRect(ToDeviceX(clipLeft), 0, ToDeviceX(clipRight) + 1, StepToY(0));
    if (kind == 0 || kind == 1) {
        // Hooks point towards the notes: upwards for a bracket below them, downwards for one
        // above.
        const int e = below ? u - k : u + k;
        const int f = below ? t - k : t + k;
        // The outline runs along the outer edge from the left hook to the right one, then back
        // along the inner edge, d pixels in.
        const POINT bracket[] = { { b, f },     { b, t },         { c, u },         { c, e },
                                  { c - d, e }, { c - d, u + d }, { b + d, t + d }, { b + d, f } };
        m_pDC->Polygon(bracket, 8);
    } else if (kind == 2) {
        const int q = (c - b) / 4;
        const int lift = below ? s : -s;
        const POINT curve[] = { { b, t }, { b + q, t + lift }, { c - q, u + lift }, { c, u } };
        // Below a spacing of 10 the thickness 1.0 makes DrawTaperedCurve draw a single thin curve.
        // Above that the integer division gives whole pixels, 2 for spacings 10 to 14.
        DrawTaperedCurve(m_pDC, curve, s < 10 ? 1.0 : s / 5, m_printing);
    }

    SetFontScale(m_pDC, small ? s / 2 : s, m_averageSpacingValue, m_scale);
    const int half = s / 2;
    const int middle = (t + u) / 2;
    const int centre = (c + b) / 2;
    const bool curved = kind == 2;
    // Inside means on the side of the notes, so a bracket below them has its number above the
    // line. The curve's middle bulges by three quarters of a space, so a number outside it is
    // moved a full space instead of half.
    const bool over = numberInside ? below : !below;
    if (over)
        DrawTextCentred(centre, middle - (curved && !numberInside ? s : half), kSymbolsTupletSlot, number);
    else
        DrawTextTopCentred(centre, middle + (curved ? s : half), kSymbolsTupletSlot, number);
    ResetClip();
}

void CScoreDrawContext::DrawPositionMarker(int x, int position)
{
    // The end position has no row selector, so the line ends relative to the current row even if
    // position names a neighbour.
    DrawVerticalLine(x, position, kSymbolsPositionMarkerEnd, kSymbolsPositionMarkerColour);
}

void CScoreDrawContext::DrawVerticalLine(int x, int position1, int position2, COLORREF colour)
{
    if (!m_pDC || !GetSelectedRow())
        return;
    // The width is in device pixels and does not follow the zoom.
    PushPen(colour, kSymbolsMarkerWidth, PS_SOLID);
    m_pDC->MoveTo(ToDeviceX(x), PositionToY(position1));
    m_pDC->LineTo(ToDeviceX(x), PositionToY(position2));
    PopPens(1);
}

void CScoreDrawContext::DrawSmallNoteHeadAt(int x, int step, bool right)
{
    if (PrepareGlyphs())
        DrawSmallNoteHead(ToDeviceX(x) - m_lineWidth / 2, StepToY(step), right, m_lineWidth);
}

int CScoreDrawContext::GetLyricLineY(int referencePosition, int verse, int shift) const
{
    const int h = TextStyleLineHeight(1, true);
    // Each verse is one line height further down and shift raises the line by eighths of it: with
    // h 16, verse 1 and shift 2 land 12 pixels below the reference.
    return static_cast<int>(PositionToYExact(referencePosition) - shift * h / 8 + verse * h);
}

} // namespace ov
