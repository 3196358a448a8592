/*
 * Draws a chord's fret diagram and name from a packed record. Draw keeps its arguments in members,
 * settles the name colour and the grid size, and works out the left and top edges that the drawing
 * helpers measure from. The grid goes down first, then the string markers and barres over it, then
 * the fret label and the name. All sizes come from the scale and the percent size, so both must be
 * set before any position is computed.
 */
#include "Score/PageLayout/Drawing/GuitarChordChunkDrawer.h"

#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Drawing/NotationFontSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ov {

namespace {

// Layout units per diagram unit (1/10 mm at 9144 layout units an inch).
constexpr double kChordLayoutPerUnit = 28.346456692913385;

constexpr int kChordDefaultStrings = 6;
constexpr int kChordDefaultFrets = 5;
constexpr COLORREF kChordWhite = 0xFFFFFF;
// A barre wider than this is arched even at fret 0.
constexpr int kChordWideBarre = 96;

constexpr UINT kChordColourId = 8193;
constexpr UINT kChordDisplayModeId = 8194;
constexpr UINT kChordFaceId = 8197;
constexpr UINT kChordItalicId = 8198;
constexpr UINT kChordBoldId = 8200;
constexpr UINT kChordSizeId = 8201;
constexpr int kChordNameOnlyMode = 2;

constexpr UINT kChordStateSelected = 0x01;
constexpr UINT kChordStateHighlighted = 0x02;
constexpr UINT kChordStateActiveRow = 0x08;
constexpr UINT kChordStateBlack = 0x80;

// A pen and a brush selected for one shape, the previous ones restored at
// the end of the scope.
class ChordDrawerTools {
public:
    ChordDrawerTools(CDC* dc, COLORREF penColour, int penWidth, COLORREF brushColour)
        : m_pDC(dc), m_pen(PS_SOLID, penWidth, penColour), m_brush(brushColour)
    {
        m_pPreviousPen = m_pDC->SelectPen(&m_pen);
        m_pPreviousBrush = m_pDC->SelectBrush(&m_brush);
    }
    // This body runs before the members are destroyed, so the context has its earlier pen and
    // brush back by the time m_pen and m_brush go away.
    ~ChordDrawerTools()
    {
        m_pDC->SelectBrush(m_pPreviousBrush);
        m_pDC->SelectPen(m_pPreviousPen);
    }
    ChordDrawerTools(const ChordDrawerTools&) = delete;
    ChordDrawerTools& operator=(const ChordDrawerTools&) = delete;

private:
    CDC* m_pDC;
    CPen m_pen;
    CBrush m_brush;
    CPen* m_pPreviousPen = nullptr;
    CBrush* m_pPreviousBrush = nullptr;
};

} // namespace

// A null record or a negative length becomes length 0. The length checks in the readers then fail,
// and the chord draws as an unmarked grid of six strings and five fret lines.
CGuitarChordChunkDrawer::CGuitarChordChunkDrawer(BYTE* record, int recordLength, const CString& name,
                                                 const IPropertiesOwner* settings)
    : m_pRecord(record), m_recordLength(record ? std::max(recordLength, 0) : 0), m_name(name)
{
    const CDrawSettings values(settings);
    std::memset(&m_chordFont, 0, sizeof(m_chordFont));
    const int size = values.Int(kChordSizeId, 100);
    // The height is negative, which in GDI asks for a character height rather than a cell height.
    // Integer division drops the fraction: size 120 gives -12 in name-only mode and -9 otherwise.
    // The fret label does not use this height, only the weight, italic flag and face.
    m_chordFont.lfHeight = values.Int(kChordDisplayModeId, 0) == kChordNameOnlyMode ? size * -10 / 100 : size * -8 / 100;
    m_chordFont.lfWeight = values.Bool(kChordBoldId, false) ? FW_BOLD : 0;
    m_chordFont.lfItalic = values.Bool(kChordItalicId, false) ? 1 : 0;
    const CString face = values.String(kChordFaceId, "Times New Roman");
    // Copying one byte less than the field holds leaves the last zero of the memset in place, so a
    // long face name is cut but still terminated.
    std::strncpy(m_chordFont.lfFaceName, face, sizeof(m_chordFont.lfFaceName) - 1);
    m_chordColour = values.Dword(kChordColourId, 0);
}

CGuitarChordChunkDrawer::~CGuitarChordChunkDrawer() = default;

int CGuitarChordChunkDrawer::GetStringCount() const
{
    const int strings = m_recordLength > kGridByte ? m_pRecord[kGridByte] >> 4 : 0;
    return strings ? strings : kChordDefaultStrings;
}

int CGuitarChordChunkDrawer::GetFretCount() const
{
    const int frets = m_recordLength > kGridByte ? m_pRecord[kGridByte] & 0x0F : 0;
    return frets ? frets : kChordDefaultFrets;
}

int CGuitarChordChunkDrawer::GetFirstFret() const
{
    return m_recordLength > kFirstFretByte ? m_pRecord[kFirstFretByte] & 0x0F : 0;
}

int CGuitarChordChunkDrawer::StringWord(int string) const
{
    // Both bytes of the word must lie inside the record. String 2 uses bytes 28 and 29, so a
    // record of 29 bytes gives 0 for it.
    const int low = kFirstStringByte + 2 * string;
    if (string < 0 || low + 1 >= m_recordLength)
        return 0;
    return m_pRecord[low] | m_pRecord[low + 1] << 8;
}

double CGuitarChordChunkDrawer::Unit() const
{
    // At scale 10 a unit is about 2.83 pixels. With size 100 that makes the string spacing 40, the
    // fret spacing 45 and the line width 2; the examples below use these values.
    return m_scale * kChordLayoutPerUnit / 100.0;
}

int CGuitarChordChunkDrawer::Scaled(double length) const
{
    return static_cast<int>(std::ceil(Unit() * length));
}

int CGuitarChordChunkDrawer::StringSpacing() const
{
    // The spacings are cut to whole pixels, while Scaled rounds up. Every string is placed by a
    // multiple of this whole number, so the gaps stay equal.
    return static_cast<int>(Unit() * 0.144 * m_size);
}

int CGuitarChordChunkDrawer::FretSpacing() const
{
    return static_cast<int>(Unit() * 0.16 * m_size);
}

int CGuitarChordChunkDrawer::LineWidth() const
{
    return std::max(1, Scaled(0.004 * m_size));
}

int CGuitarChordChunkDrawer::StringX(int string) const
{
    // The grid draws a string from its left edge to the right, so half the line width moves
    // markers to its middle. With the left edge at 100, string 3 is at 100 + 1 + 120 = 221.
    return m_left + LineWidth() / 2 + string * StringSpacing();
}

void CGuitarChordChunkDrawer::Draw(CDC* dc, CNotationFontSet* fonts, int x, int y, int size, double scale,
                                   std::vector<int>* stringX, std::vector<int>* lineY, COLORREF gridColour,
                                   COLORREF markerColour, UINT flags, int displayMode)
{
    if (!dc || !fonts || displayMode < 0 || displayMode > kChordNameOnlyMode)
        return;
    // The helpers read these members instead of taking arguments. A helper called by itself uses
    // the values of the last Draw, whose context, font set and vectors must still exist.
    m_pDC = dc;
    m_pFonts = fonts;
    m_size = size;
    m_scale = scale;
    m_gridColour = gridColour;
    m_markerColour = markerColour;
    m_pStringX = stringX;
    m_pLineY = lineY;
    // The order sets the priority: selected or highlighted wins over black, and black over the
    // active row. Only the active row takes the colour from the settings.
    if (flags & (kChordStateSelected | kChordStateHighlighted))
        m_nameColour = gridColour;
    else if (flags & kChordStateBlack)
        m_nameColour = 0;
    else if (flags & kChordStateActiveRow)
        m_nameColour = m_chordColour;
    else
        m_nameColour = gridColour;

    // The defaults go into the record first, so that the grid is placed for
    // the strings and frets it is drawn with.
    const int strings = GetStringCount();
    const int frets = GetFretCount();
    // Each count comes from a nibble or a small default, so both fit in the byte. A stored 0
    // becomes 0x65, and 0x40 becomes 0x45.
    if (m_recordLength > kGridByte)
        m_pRecord[kGridByte] = static_cast<BYTE>(strings << 4 | frets);
    // Six strings span five spacings, so the left edge is 100 pixels left of x. Five fret lines
    // enclose four spaces, so the top is 180 pixels above y.
    m_left = x - static_cast<int>((strings - 1) * 0.5 * StringSpacing());
    m_top = y - FretSpacing() * (frets - 1);

    if (displayMode == kChordNameOnlyMode) {
        DrawName(true, false);
        return;
    }
    DrawGrid();
    for (int string = 0; string < strings; ++string) {
        // A word of 0x0013 is a dot at fret 3. A word of 0x5180 has no marker, but a barre from
        // this string to string 5 at fret 1.
        const int word = StringWord(string);
        const int fret = word & 0x0F;
        const int marker = word >> 4 & 0x03;
        // Fret n lies in the space above line n, and the last line is frets - 1, so a fret equal
        // to the count would fall below the grid. Marker value 3 draws nothing.
        if (marker && fret < frets) {
            if (marker == 1 && fret == 0)
                DrawOpenString(string);
            else if (marker == 1)
                DrawFretDot(string, fret);
            else if (marker == 2)
                DrawMutedString(string);
        }
        const int barreFret = word >> 8 & 0x0F;
        if ((word & 0x80) && barreFret < frets)
            DrawBarre(string, word >> 12 & 0x0F, barreFret);
    }
    DrawFretLabel();
    if (displayMode == 0)
        DrawName(false, true);
}

void CGuitarChordChunkDrawer::DrawGrid()
{
    const ChordDrawerTools tools(m_pDC, m_gridColour, 1, m_gridColour);
    const int strings = GetStringCount();
    const int frets = GetFretCount();
    const int s = StringSpacing();
    const int fretStep = std::abs(FretSpacing());
    const int lw = LineWidth();
    const int right = m_left + (strings - 1) * s;
    const int bottom = m_top + (frets - 1) * fretStep;
    // The top line is thicker, 7 pixels against 2, and grows upward from m_top. Ending at right +
    // lw makes the horizontal lines cover the full width of the last string.
    DrawGridLine(m_left, m_top, right + lw, Scaled(0.024 * m_size));
    if (m_pLineY)
        m_pLineY->push_back(m_top);
    for (int line = 1; line < frets; ++line) {
        DrawGridLine(m_left, m_top + line * fretStep, right + lw, lw);
        if (m_pLineY)
            m_pLineY->push_back(m_top + line * fretStep);
    }
    for (int string = 0; string < strings; ++string) {
        const int x = m_left + string * s;
        if (lw == 1) {
            m_pDC->MoveTo(x, m_top);
            m_pDC->LineTo(x, bottom);
        } else {
            m_pDC->Rectangle(x, m_top, x + lw, bottom);
        }
        // Positions are appended without clearing the caller's vector. The value is the left edge
        // of the string, not the middle that StringX gives.
        if (m_pStringX)
            m_pStringX->push_back(x);
    }
}

void CGuitarChordChunkDrawer::DrawGridLine(int x1, int y, int x2, int thickness)
{
    if (thickness > 1) {
        m_pDC->Rectangle(x1, y - thickness, x2, y);
    } else {
        m_pDC->MoveTo(x1, y);
        m_pDC->LineTo(x2, y);
    }
}

void CGuitarChordChunkDrawer::DrawOpenString(int string)
{
    const ChordDrawerTools tools(m_pDC, m_markerColour, LineWidth(), kChordWhite);
    const int r = Scaled(0.04 * m_size);
    const int x = StringX(string);
    // The ring's centre is 28 - 3 = 25 pixels above the top line and its radius is 12, so it ends
    // above the 7-pixel line.
    const int y = m_top + Scaled(0.008 * m_size) - Scaled(0.096 * m_size);
    m_pDC->Ellipse(x - r, y - r, x + r, y + r);
}

void CGuitarChordChunkDrawer::DrawFretDot(int string, int fret)
{
    const ChordDrawerTools tools(m_pDC, m_markerColour, 1, m_markerColour);
    const int r = Scaled(0.04 * m_size);
    const int x = StringX(string);
    // Half a fret back from the line puts the dot in the middle of its space. Fret 2 gives 3 + 66
    // = 69 below the top, between the lines at 45 and 90.
    const int y = m_top + Scaled(0.008 * m_size) + static_cast<int>((fret - 0.5) * FretSpacing() - LineWidth() / 2);
    m_pDC->Ellipse(x - r, y - r, x + r, y + r);
}

void CGuitarChordChunkDrawer::DrawMutedString(int string)
{
    const int lw = LineWidth();
    const ChordDrawerTools tools(m_pDC, m_markerColour, lw, m_markerColour);
    const int r = Scaled(0.04 * m_size);
    const int x = StringX(string);
    const int y = m_top - Scaled(0.096 * m_size);
    const int further = lw == 1 ? 1 : 0;
    m_pDC->MoveTo(x - r, y - r);
    m_pDC->LineTo(x + r, y + r);
    m_pDC->MoveTo(x + r, y - r);
    m_pDC->LineTo(x - r - further, y + r + further);
}

void CGuitarChordChunkDrawer::DrawBarre(int firstString, int lastString, int fret)
{
    // The stored nibble can reach 15, so it is held to the last string. A barre that would cover
    // one string or run backwards is not drawn.
    const int last = std::min(lastString, GetStringCount() - 1);
    if (firstString >= last)
        return;
    const ChordDrawerTools tools(m_pDC, m_markerColour, 1, m_markerColour);
    const int fretStep = FretSpacing();
    const int left = StringX(firstString);
    const int right = StringX(last);
    const int width = right - left;
    // The ends sit half a fret above the fret's line; at fret 0 that is above the grid.
    const int bottom = m_top + fret * fretStep - fretStep / 2;
    int height = fretStep / 2;
    // Wide barres arch higher. Over six strings the width is 200, so at fret 1 the height grows
    // from 22 to 50. A Bezier curve reaches three quarters of its control height, here about 37
    // pixels.
    if (width / 4 > height && (fret != 0 || width > kChordWideBarre))
        height = width / 4;
    POINT points[4] = { { left, bottom }, { left + width / 3, bottom - height }, { right - width / 3, bottom - height },
                        { right, bottom } };
    const int curves = height >= 4 ? 5 : 3;
    // PolyBezier strokes a curve without filling it, so the thickness comes from repeated strokes.
    // The ends stay fixed while the inner points rise and close in by a pixel each time, which
    // makes the barre thick in the middle and pointed at both ends.
    for (int curve = 0; curve < curves; ++curve) {
        m_pDC->PolyBezier(points, 4);
        --points[1].y;
        --points[2].y;
        ++points[1].x;
        --points[2].x;
    }
}

void CGuitarChordChunkDrawer::DrawFretLabel()
{
    const int firstFret = GetFirstFret();
    if (firstFret <= 1)
        return;
    const int s = StringSpacing();
    CString label;
    label.Format("%dfr.", firstFret);
    const CScopedTextFont font(m_pDC, static_cast<int>(2.128 * s), m_chordFont, TA_BASELINE | TA_LEFT, m_nameColour);
    // The label starts half a spacing past the last string: 220 pixels from the left edge, where
    // string 5 is at 200.
    m_pDC->TextOut(m_left + static_cast<int>((GetStringCount() - 0.5) * s), m_top, label, label.GetLength());
}

void CGuitarChordChunkDrawer::DrawName(bool nameOnly, bool small)
{
    const int s = StringSpacing();
    const int fretStep = FretSpacing();
    const int x = m_left + static_cast<int>((GetStringCount() * 0.5 - 0.5) * s) + 1;
    // Above a diagram the name's y is one and a half frets over the top line, 67 pixels up.
    // Otherwise it is four frets below the top, which for five fret lines is the y given to Draw.
    const int y = small && !nameOnly ? m_top - static_cast<int>(1.5 * fretStep) : m_top + 4 * fretStep;
    // DrawChordName takes no colour, so the context's text colour carries it and is put back
    // afterwards.
    const COLORREF previous = m_pDC->SetTextColor(m_nameColour);
    m_pFonts->DrawChordName(x, y, m_name, small);
    m_pDC->SetTextColor(previous);
}

} // namespace ov
