// The drawing context's staves and barlines: staff lines with their
// background, barlines of every kind joined across the rows of a system
// line, repeat dots, ending brackets and measure numbers. A barline is
// drawn at the device x of the current origin; weights are device pixels.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <algorithm>

namespace ov {

namespace {

// The last two kinds have no drawing of their own: DrawBarline first reduces them to a simpler
// kind that suits the place in the line.
enum StavesBarlineKind {
    kStavesSingle = 1,
    kStavesDouble = 2,
    kStavesFinal = 3,
    kStavesStartRepeat = 4,
    kStavesEndRepeat = 5,
    kStavesEndStartRepeat = 6,
    kStavesDoubleStartRepeat = 7,
    kStavesFinalStartRepeat = 8,
};

constexpr int kStavesColourError = 14;
constexpr int kStavesColourSelectedMeasure = 15;
constexpr int kStavesColourBackground = 12;
constexpr int kStavesMeasureNumberSlot = 4;
constexpr int kStavesEndingSlot = 5;
constexpr int kStavesMeasureRepeatStep = 0x8004;
constexpr int kStavesMaxEndings = 32;

// The row a system line's measure numbers and ending brackets stand above:
// the line's top row drawn at the barline, whichever row the barline is
// drawn for; the fallback when the line has no such row.
template <typename DrawnAt>
const CScoreDrawContext::StaffRow* StavesLineTopRow(const CScoreDrawContext::Page* page, int first,
                                                    const CScoreDrawContext::StaffRow* fallback, DrawnAt drawnAt)
{
    if (page == nullptr || first < 0)
        return fallback;
    // Rows of a system line are stored next to each other, so the search runs down from the line's
    // first row and stops after the row flagged as last.
    for (std::size_t index = static_cast<std::size_t>(first); index < page->rows.size(); ++index) {
        const CScoreDrawContext::StaffRow& row = page->rows[index];
        if (drawnAt(row))
            return &row;
        if (row.flags & CScoreDrawContext::kRowLastInLine)
            break;
    }
    return fallback;
}

} // namespace

// The minimum keeps lines visible at a small zoom; a scale of 4.0 gives 3.64, cut to 3.
int CScoreDrawContext::ThinLineWidth() const
{
    return std::max(1, static_cast<int>(0.91 * m_scale));
}

int CScoreDrawContext::ThickLineWidth() const
{
    return std::max(3, static_cast<int>(2.74 * m_scale));
}

int CScoreDrawContext::BarlineGap() const
{
    return std::max(1, static_cast<int>(1.82 * m_scale));
}

int CScoreDrawContext::HalfWeight(double factor) const
{
    const int weight = 1 + static_cast<int>(factor * m_scale);
    return weight < 4 ? 1 : weight / 2;
}

int CScoreDrawContext::RowBottomY(const StaffRow& row)
{
    return row.topY + (row.topStep - row.bottomStep) / 2 * row.spacing;
}

// An ordinary row is drawn everywhere, an ossia row only where the origin, measured from the row's
// start in layout units, falls in one of its ranges. Both ends count, so barlines at the edges of
// a range are drawn; an ossia without ranges has none.
bool CScoreDrawContext::IsRowDrawnAtOrigin(const StaffRow& row) const
{
    if (!row.ossia)
        return true;
    const int at = m_originX - row.x;
    for (const auto& range : row.ossiaRanges) {
        if (range.first <= at && at <= range.second)
            return true;
    }
    return false;
}

void CScoreDrawContext::DrawStaffLines(int lineCount, int bottomStep, UINT hiddenMask, int width, bool measureRepeat,
                                       bool selected, bool error, bool erase)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    const int x0 = ToDeviceX(0);
    const int w = ScaleToDevice(width);
    const int t = ThinLineWidth();

    // A selected measure takes precedence over an error, and the error colour is left out in
    // monochrome and when printing. With neither, the background is filled only if the caller asks
    // for erasing.
    bool fill = true;
    COLORREF background = m_colours[kStavesColourBackground];
    if (selected)
        background = m_colours[kStavesColourSelectedMeasure];
    else if (error && !m_monochrome && !m_printing)
        background = m_colours[kStavesColourError];
    else
        fill = erase;
    // The fill has to come before the lines, which it would otherwise cover.
    if (fill) {
        SetDrawColour(background);
        m_pDC->Rectangle(x0, row->topY, x0 + w, RowBottomY(*row));
        EndDraw(1);
    }

    for (int line = 0; line < lineCount && line < 32; ++line) {
        if (hiddenMask >> line & 1U)
            continue;
        const int y = StepToY((bottomStep & 0xFFFF) + 2 * line);
        // The stroke is centred on y, so t = 3 covers y - 1 up to y + 2. It runs one pixel past
        // the truncated width.
        m_pDC->Rectangle(x0, y - t / 2, x0 + w + 1, y - t / 2 + t);
    }

    if (measureRepeat && PrepareGlyphs())
        DrawMeasureRepeat(ToDeviceX(width / 2), StepToY(kStavesMeasureRepeatStep));
}

// First adapts the kind to its place, then builds it from strokes and dots around the device x of
// the origin. A line start always shows a single barline, a line end loses its start repeat, and
// within a line kinds 7 and 8 become a plain start repeat.
void CScoreDrawContext::DrawBarline(int kind, bool lineStart, bool lineEnd)
{
    if (!m_pDC || !GetSelectedRow() || kind < kStavesSingle || kind > kStavesFinalStartRepeat)
        return;
    if (lineStart) {
        kind = kStavesSingle;
    } else if (lineEnd) {
        if (kind == kStavesStartRepeat)
            kind = kStavesSingle;
        else if (kind == kStavesEndStartRepeat)
            kind = kStavesEndRepeat;
        else if (kind == kStavesDoubleStartRepeat)
            kind = kStavesDouble;
        else if (kind == kStavesFinalStartRepeat)
            kind = kStavesFinal;
    } else if (kind == kStavesDoubleStartRepeat || kind == kStavesFinalStartRepeat) {
        kind = kStavesStartRepeat;
    }

    const int g = ToDeviceX(0);
    const int t = ThinLineWidth();
    const int thick = ThickLineWidth();
    const int gap = BarlineGap();
    // At scale 2.0 the values are t = 1, thick = 5, gap = 3, f = 3, d = 2, e = 1 and dotGap = 3. A
    // final barline then has its thick stroke from g - 3 to g + 2 and its thin one at g - 7, with
    // 3 clear pixels between them; end repeat dots sit at g - 13.
    const int f = std::max(2, HalfWeight(2.74));
    const int d = HalfWeight(1.82);
    const int e = HalfWeight(0.91);
    const int dotGap = std::max(2, static_cast<int>(1.82 * m_scale));
    // At the start of a line the stroke connects all rows, whatever their display flags say.
    const bool joinAll = lineStart;
    switch (kind) {
    case kStavesSingle:
        DrawBarStroke(g, t, joinAll);
        break;
    case kStavesDouble:
        DrawBarStroke(g - e - d, t, joinAll);
        DrawBarStroke(g + gap - d, t, joinAll);
        break;
    case kStavesFinal:
        DrawBarStroke(g - f, thick, joinAll);
        DrawBarStroke(g - f - t - gap, t, joinAll);
        break;
    case kStavesStartRepeat:
        DrawBarStroke(g - f, thick, joinAll);
        DrawBarStroke(g + f + gap, t, joinAll);
        DrawRepeatDots(g + f + 2 * gap + dotGap + t);
        break;
    case kStavesEndRepeat:
        DrawBarStroke(g - f, thick, joinAll);
        DrawBarStroke(g - f - t - gap, t, joinAll);
        DrawRepeatDots(g - f - 2 * gap - dotGap - t);
        break;
    // Both repeats share the one thick stroke, with a thin stroke and dots on either side.
    case kStavesEndStartRepeat:
        DrawBarStroke(g - f, thick, joinAll);
        DrawBarStroke(g + f + gap, t, joinAll);
        DrawRepeatDots(g + f + 2 * gap + dotGap + t);
        DrawBarStroke(g - f - t - gap, t, joinAll);
        DrawRepeatDots(g - f - 2 * gap - dotGap - t);
        break;
    default:
        break;
    }
}

// Walks back until the row before carries the last-in-line flag or the page begins. With no valid
// row selected it returns the index unchanged, which may be -1.
int CScoreDrawContext::FirstRowOfCurrentLine() const
{
    const Page* page = CurrentPage();
    if (!page || m_currentStaff < 0 || m_currentStaff >= static_cast<int>(page->rows.size()))
        return m_currentStaff;
    int first = m_currentStaff;
    while (first > 0 && (page->rows[static_cast<std::size_t>(first - 1)].flags & kRowLastInLine) == 0)
        --first;
    return first;
}

// Draws the stroke on each visible row of the line and stretches it up to the nearest visible row
// above when the two are joined, so a long barline is made of overlapping pieces. The width is
// returned unchanged.
int CScoreDrawContext::DrawBarStroke(int x, int width, bool joinAll)
{
    const Page* page = CurrentPage();
    if (!m_pDC || !page || !GetSelectedRow())
        return width;
    const int t = ThinLineWidth();
    const int first = FirstRowOfCurrentLine();
    const int count = static_cast<int>(page->rows.size());
    for (int index = first; index < count; ++index) {
        const StaffRow& row = page->rows[static_cast<std::size_t>(index)];
        if (IsRowDrawnAtOrigin(row)) {
            int top = row.topY;
            // A row joins upwards if its own flag allows it. If hidden ossia rows lie in between,
            // the upper row's flag must allow it too, unless joinAll is set. Only the nearest
            // visible row is considered.
            if (joinAll || (row.flags & kRowDisplayFlag2Clear)) {
                bool gapPassed = false;
                for (int above = index - 1; above >= first; --above) {
                    const StaffRow& candidate = page->rows[static_cast<std::size_t>(above)];
                    if (IsRowDrawnAtOrigin(candidate)) {
                        if (!gapPassed || joinAll || (candidate.flags & kRowDisplayFlag4Clear))
                            top = candidate.topY;
                        break;
                    }
                    gapPassed = true;
                }
            }
            // Both ends are offset like a staff line of thickness t, so the stroke ends flush with
            // the outer lines.
            m_pDC->Rectangle(x, top - t / 2, x + width, RowBottomY(row) - t / 2 + t);
        }
        if (row.flags & kRowLastInLine)
            break;
    }
    return width;
}

void CScoreDrawContext::DrawRepeatDots(int x)
{
    const Page* page = CurrentPage();
    if (!m_pDC || !page || !GetSelectedRow())
        return;
    const int count = static_cast<int>(page->rows.size());
    for (int index = FirstRowOfCurrentLine(); index < count; ++index) {
        const StaffRow& row = page->rows[static_cast<std::size_t>(index)];
        if (IsRowDrawnAtOrigin(row)) {
            const int s = row.spacing;
            // Set for each row because spacings may differ within a line; the last row's scale
            // remains in force afterwards.
            SetFontScale(m_pDC, s, m_averageSpacingValue, m_scale);
            // With a spacing of 8 the dots lie 12 and 20 pixels below the top line, in the second
            // and third spaces, on either side of a five-line staff's middle line.
            DrawDot(x, row.topY + s + s / 2);
            DrawDot(x, row.topY + 2 * s + s / 2);
        }
        if (row.flags & kRowLastInLine)
            break;
    }
}

// A bracket opens only where the line goes on, so not at a line end, and closes only where
// something precedes it, so not at a line start.
void CScoreDrawContext::DrawEndingMarks(bool lineStart, bool lineEnd, UINT endingMask, bool closesEnding)
{
    const StaffRow* row = StavesLineTopRow(CurrentPage(), FirstRowOfCurrentLine(), GetSelectedRow(),
                                           [this](const StaffRow& candidate) { return IsRowDrawnAtOrigin(candidate); });
    if (!m_pDC || !row)
        return;
    const int g = ToDeviceX(0);
    const int t = ThinLineWidth();
    if (endingMask != 0 && !lineEnd)
        DrawEndingLabel(g, endingMask, t);
    if (closesEnding && !lineStart) {
        const int s = row->spacing;
        const int top = row->topY;
        const int l = g - BarlineGap();
        // With a spacing of 8 the hook runs from 34 to 2 pixels above the staff, and the
        // horizontal piece reaches 16 pixels back to the left.
        m_pDC->Rectangle(l, top - 17 * s / 4, l + t, top - s / 4);
        m_pDC->Rectangle(l - 2 * s, top - 17 * s / 4, l, top - 17 * s / 4 + t);
    }
}

void CScoreDrawContext::DrawEndingLabel(int x, UINT endingMask, int width)
{
    const StaffRow* row = StavesLineTopRow(CurrentPage(), FirstRowOfCurrentLine(), GetSelectedRow(),
                                           [this](const StaffRow& candidate) { return IsRowDrawnAtOrigin(candidate); });
    // Success means that a row is selected, and the search falls back on that row, so row can't be
    // null below.
    if (!PrepareGlyphs())
        return;
    CString label;
    for (int ending = 1; ending <= kStavesMaxEndings; ++ending) {
        // Bit 0 stands for the first ending: a mask of 0x5 gives the label " 1. 3.".
        if (endingMask >> (ending - 1) & 1U) {
            CString piece;
            piece.Format(" %i.", ending);
            label += piece;
        }
    }
    const int s = row->spacing;
    const int top = row->topY;
    DrawTextLeft(x, top - 2 * s, kStavesEndingSlot, label);
    m_pDC->Rectangle(x, top - 17 * s / 4, x + width, top - s / 4);
    // The horizontal piece is a fixed four spaces long, at the same height as the closing piece in
    // DrawEndingMarks.
    m_pDC->Rectangle(x, top - 17 * s / 4, x + 4 * s, top - 17 * s / 4 + width);
}

// Numbers below 1 are not drawn. The number is placed half a space over the line's top visible
// row, while the font scale comes from the selected row.
void CScoreDrawContext::DrawMeasureNumber(int number)
{
    const StaffRow* row = StavesLineTopRow(CurrentPage(), FirstRowOfCurrentLine(), GetSelectedRow(),
                                           [this](const StaffRow& candidate) { return IsRowDrawnAtOrigin(candidate); });
    if (number < 1 || !PrepareGlyphs())
        return;
    CString text;
    text.Format("%i", number);
    DrawTextCentred(ToDeviceX(0), row->topY - row->spacing / 2, kStavesMeasureNumberSlot, text);
}

} // namespace ov
