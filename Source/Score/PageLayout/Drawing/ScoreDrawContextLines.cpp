// The drawing context's straight lines: hairpins, the dashed continuation
// lines of span words with the words themselves, glissandos and pedal lines.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

constexpr double kLinesThinLine = 0.91;
// The bottom line of the own staff as a position without fraction.
constexpr int kLinesBottomLinePosition = 0x8800000;
// The lower eight bits of a position are a fraction of a step.
constexpr int kLinesOneStep = 256;
// A dashed line longer than any page is bad data; its dashes stop here.
constexpr long long kLinesMaxDashes = 100000;

// Gives the pen in force, so that lines can take over their caller's colour. With no pen selected
// the result is a solid black one of width 0.
LOGPEN LinesCurrentPen(const CDC* dc)
{
    LOGPEN logPen = { PS_SOLID, { 0, 0 }, 0 };
    if (const CPen* pen = dc->GetCurrentPen())
        pen->GetLogPen(&logPen);
    return logPen;
}

} // namespace

// The hook points towards the staff: a line above the bottom line gets a hook one step lower,
// another line a hook one step higher. Thus 0x8801000 gives 0x8800F00. A line exactly on the
// bottom line counts as below.
int CScoreDrawContext::SpanHookPosition(int position)
{
    return position > kLinesBottomLinePosition ? position - kLinesOneStep : position + kLinesOneStep;
}

// A crescendo opens at endX, a decrescendo at startX. The geometry is that of the whole hairpin,
// and the clip bounds select the part to show, so parts on different systems fit together.
void CScoreDrawContext::DrawHairpin(int startX, int clipStart, int clipEnd, int endX, bool crescendo, int firstY,
                                    int secondY)
{
    if (!m_pDC || !GetSelectedRow())
        return;
    const int thick = std::max(1, static_cast<int>(kLinesThinLine * m_scale));
    // Read before the push below, as the new pen keeps this colour and style and changes only the
    // width.
    const LOGPEN current = LinesCurrentPen(m_pDC);
    const int y1 = PositionToY(firstY);
    const int y2 = PositionToY(secondY);
    const int middle = (y1 + y2) / 2;
    const int open = crescendo ? ToDeviceX(endX) : ToDeviceX(startX);
    const int point = crescendo ? ToDeviceX(startX) : ToDeviceX(endX);
    ClipToDeviceRect(ToDeviceX(clipStart), std::min(y1, y2) - (thick + 1), ToDeviceX(clipEnd),
                     std::max(y1, y2) + thick + 1);
    PushPen(current.lopnColor, thick, static_cast<int>(current.lopnStyle));
    // The second arm mirrors the first around the rounded middle instead of using y2, which keeps
    // the opening symmetrical. For 100 and 121 the middle is 110 and the arms are at 120 and 100.
    m_pDC->MoveTo(open, 2 * middle - y1);
    m_pDC->LineTo(point, middle);
    m_pDC->LineTo(open, y1);
    PopPens(1);
    ResetClip();
}

// Draws a dashed line from behind the word to endX and a hook at its end. The colour comes from
// the current pen, which the caller must have set.
void CScoreDrawContext::DrawContinuationLine(int wordX, int clipStart, int clipEnd, int endX, int y, int hookY,
                                             int offset)
{
    if (!m_pDC || !GetSelectedRow())
        return;
    const int lineY = PositionToY(y);
    const int hook = PositionToY(hookY);
    const int widen = std::abs(hook - lineY) + 1;
    // The offset is the room left for the word, already in device pixels, and so is added after
    // the conversion.
    const int start = ToDeviceX(wordX) + offset;
    const int end = ToDeviceX(endX);
    // A word that takes up the whole span leaves no line and no hook. The return comes before the
    // clip is set, so no reset is due.
    if (start >= end)
        return;
    // The right edge of a clip area is left out, so one more pixel keeps the hook visible when
    // clipEnd equals endX.
    ClipToDeviceRect(ToDeviceX(clipStart), std::min(lineY, hook) - widen, ToDeviceX(clipEnd) + 1,
                     std::max(lineY, hook) + widen);
    const LOGPEN current = LinesCurrentPen(m_pDC);
    PushPen(current.lopnColor, current.lopnWidth.x, PS_DASH);
    m_pDC->MoveTo(start, lineY);
    m_pDC->LineTo(end, lineY);
    // The dashed pen goes before the hook is drawn, so the short hook uses the caller's pen and
    // does not fall into a gap between dashes.
    PopPens(1);
    m_pDC->MoveTo(end, lineY);
    m_pDC->LineTo(end, hook);
    ResetClip();
}

void CScoreDrawContext::DrawSpanLine(UINT flags, int wordX, int clipStart, int clipEnd, int lineEndX, int y, int offset)
{
    // The hidden state is added to the caller's flags, so the line takes its colour from that
    // state together with the others.
    const COLORREF colour = GetStateColour(-1, flags | kStateHidden, 0);
    PushPen(colour, 0, PS_SOLID);
    PushBrush(colour);
    PushTextColour(colour);
    DrawContinuationLine(wordX, clipStart, clipEnd, lineEndX, y, SpanHookPosition(y), offset);
    PopTextColours(1);
    PopBrushes(1);
    PopPens(1);
}

// Common first half of the word spans: draws the line if wanted and reports whether the glyphs are
// ready for the word. It returns true without a line as well, since the word does not depend on
// it.
bool CScoreDrawContext::BeginWordSpan(UINT flags, bool line, int wordX, int clipStart, int clipEnd, int lineEndX,
                                      int y, int offset)
{
    if (!PrepareGlyphs())
        return false;
    if (line)
        DrawSpanLine(flags, wordX, clipStart, clipEnd, lineEndX, y, offset);
    return true;
}

void CScoreDrawContext::DrawTempoChangeSpan(int wordX, int y, int kind, UINT flags, bool line, int spanStartX,
                                            int clipStart, int clipEnd, int lineEndX)
{
    // The call must stay on the left of the &&, as it draws the line for later segments too. The
    // word itself appears just in the segment where the span starts, that is where spanStartX
    // equals clipStart. Five spaces are kept free for it.
    if (BeginWordSpan(flags, line, wordX, clipStart, clipEnd, lineEndX, y, 5 * GetStaffSpacing()) && spanStartX == clipStart)
        DrawTempoChangeWord(ToDeviceX(wordX), PositionToY(y), kind);
}

void CScoreDrawContext::DrawTempoChangeTextSpan(int wordX, int y, const CString& text, UINT flags, bool line,
                                                int spanStartX, int clipStart, int clipEnd, int lineEndX)
{
    // The room for a free text is estimated at one staff space per unit of its length, not
    // measured: a length of 8 at a spacing of 10 keeps 80 pixels free.
    if (BeginWordSpan(flags, line, wordX, clipStart, clipEnd, lineEndX, y, text.GetLength() * GetStaffSpacing()) && spanStartX == clipStart)
        DrawTempoText(ToDeviceX(wordX), PositionToY(y), text);
}

void CScoreDrawContext::DrawHairpinWordSpan(int wordX, int y, bool crescendo, UINT flags, bool line, int spanStartX,
                                            int clipStart, int clipEnd, int lineEndX)
{
    // Both words get the same ten spaces, whichever of them is drawn.
    if (BeginWordSpan(flags, line, wordX, clipStart, clipEnd, lineEndX, y, 10 * GetStaffSpacing()) && spanStartX == clipStart)
        DrawHairpinWord(ToDeviceX(wordX), PositionToY(y), crescendo);
}

void CScoreDrawContext::DrawHairpinTextSpan(int wordX, int y, const CString& text, UINT flags, bool line,
                                            int spanStartX, int clipStart, int clipEnd, int lineEndX)
{
    if (BeginWordSpan(flags, line, wordX, clipStart, clipEnd, lineEndX, y, text.GetLength() * GetStaffSpacing()) && spanStartX == clipStart)
        DrawDynamicText(ToDeviceX(wordX), PositionToY(y), text);
}

// Unlike the word spans, this one is told directly whether it is the first segment, and it draws
// with the pen the caller has set.
void CScoreDrawContext::DrawOctavaSpan(bool firstSegment, int wordX, int clipStart, int clipEnd, int lineEndX,
                                       bool above, int y)
{
    if (!PrepareGlyphs())
        return;
    if (firstSegment)
        DrawOctavaText(ToDeviceX(wordX), PositionToY(y), above);
    // The room for the sign is three and a half spaces in later segments as well. Multiplying
    // before dividing keeps the half: a spacing of 9 gives 31, not 27.
    DrawContinuationLine(wordX, clipStart, clipEnd, lineEndX, y, SpanHookPosition(y), GetStaffSpacing() * 7 / 2);
}

void CScoreDrawContext::DrawNoteGlissando(int firstX, int firstY, int secondX, int secondY, bool dashed, int voice,
                                          UINT flags)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    const int s = row->spacing;
    PushPen(GetStateColour(voice, flags, 0), m_lineWidth, PS_SOLID);
    // Both ends are moved inward by half a space so that the line keeps clear of the note heads.
    const int x1 = ToDeviceX(firstX) + s / 2;
    const int y1 = PositionToY(firstY);
    const int x2 = ToDeviceX(secondX) - s / 2;
    const int y2 = PositionToY(secondY);
    if (dashed) {
        DrawDashedLine(x1, y1, x2, y2, s / 2);
    } else {
        m_pDC->MoveTo(x1, y1);
        m_pDC->LineTo(x2, y2);
    }
    PopPens(1);
}

void CScoreDrawContext::DrawConnector(int x1, int y1, int x2, int y2, int lineStyle, int voice)
{
    if (!m_pDC || !GetSelectedRow())
        return;
    // A text colour pushed by the caller takes precedence; with an empty stack the colour follows
    // the voice.
    const COLORREF colour = m_textColourStack.empty() ? GetStateColour(voice, 0, 0) : m_pDC->GetTextColor();
    PushPen(colour, m_lineWidth, lineStyle == kConnectorDotted ? PS_DOT : PS_SOLID);
    m_pDC->MoveTo(ToDeviceX(x1), PositionToY(y1));
    m_pDC->LineTo(ToDeviceX(x2), PositionToY(y2));
    PopPens(1);
}

// Draws dashes and gaps of equal length, measured along the longer axis and not along the slant. A
// line of no length draws nothing.
void CScoreDrawContext::DrawDashedLine(int x1, int y1, int x2, int y2, int dash)
{
    if (!m_pDC)
        return;
    if (dash <= 0) {
        // Dashes of no length would never advance: the line is drawn solid.
        m_pDC->MoveTo(x1, y1);
        m_pDC->LineTo(x2, y2);
        return;
    }
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    if (dx == 0 && dy == 0)
        return;
    // The longer axis cannot be 0 here, as both being 0 was ruled out, so the division by span
    // below is sound.
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const long long span = alongX ? dx : dy;
    const long long direction = span > 0 ? 1 : -1;
    const long long total = std::llabs(span);
    // The other axis by integer interpolation along the longer one.
    auto pointAt = [&](long long along) {
        // Multiplying before dividing keeps the precision. From 0, 0 to -10, 5 at 4 along, this is
        // 5 * 4 / -10 = -2, times -1 gives 2, so the point is -4, 2. The direction cancels the
        // sign that span brings in.
        const long long across = (alongX ? dy : dx) * along / span * direction;
        const long long a = (alongX ? x1 : y1) + direction * along;
        const long long b = (alongX ? y1 : x1) + across;
        return alongX ? POINT{ static_cast<LONG>(a), static_cast<LONG>(b) }
                      : POINT{ static_cast<LONG>(b), static_cast<LONG>(a) };
    };
    long long dashes = 0;
    // One round covers a dash and its gap, so with a dash of 5 the dashes start at 0, 10, 20 and
    // so on. The sums are 64 bits wide, so a very long line cannot overflow them.
    for (long long start = 0; start <= total && dashes < kLinesMaxDashes; start += 2LL * dash, ++dashes) {
        const POINT from = pointAt(start);
        const POINT to = pointAt(start + dash);
        m_pDC->MoveTo(from.x, from.y);
        m_pDC->LineTo(to.x, to.y);
    }
}

// Takes its colour from the current text colour, and shows the part of the line between the clip
// bounds.
void CScoreDrawContext::DrawGlissandoLine(int startX, int startY, int endX, int endY, int clipStart, int clipEnd)
{
    if (!m_pDC || !GetSelectedRow())
        return;
    const int y1 = PositionToY(startY);
    const int y2 = PositionToY(endY);
    ClipToDeviceRect(ToDeviceX(clipStart), std::min(y1, y2) - 10, ToDeviceX(clipEnd), std::max(y1, y2) + 10);
    // At a scale of 100 the pen is 2 pixels wide. Below 50 the width becomes 0, which a pen draws
    // as one pixel, so the line does not vanish.
    PushPen(m_pDC->GetTextColor(), static_cast<int>(2 * m_scale / 100), PS_SOLID);
    m_pDC->MoveTo(ToDeviceX(startX), y1);
    m_pDC->LineTo(ToDeviceX(endX), y2);
    PopPens(1);
    ResetClip();
}

// Draws the hooks, the line and its pedal changes as one connected path with the current pen. The
// changes are distances from clipStart in layout units and must be in ascending order, or the path
// would run backwards.
void CScoreDrawContext::DrawPedalLine(int startX, int clipStart, int clipEnd, int endX, int lineY, int hookY,
                                      const std::vector<int>& changes)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    const int s = row->spacing;
    const int y1 = PositionToY(lineY);
    const int y2 = PositionToY(hookY);
    const int start = ToDeviceX(startX);
    const int end = ToDeviceX(endX);
    // One pixel of extra room on the sides keeps the upright hooks visible when they stand exactly
    // on a clip bound.
    ClipToDeviceRect(ToDeviceX(clipStart) - 1, std::min(y1, y2) - 1, ToDeviceX(clipEnd) + 1, std::max(y1, y2) + 1);
    m_pDC->MoveTo(start, y2);
    m_pDC->LineTo(start, y1);
    for (const int change : changes) {
        const int x = ToDeviceX(clipStart + change);
        // A change is a notch two spaces wide whose point lies halfway to the hook. With a spacing
        // of 10 and a change at 200, the path leaves the line at 190 and is back on it at 210.
        m_pDC->LineTo(x - s, y1);
        m_pDC->LineTo(x, (y1 + y2) / 2);
        m_pDC->LineTo(x + s, y1);
    }
    m_pDC->LineTo(end, y1);
    m_pDC->LineTo(end, y2);
    ResetClip();
}

// Here the path goes from the hook position to the line at the start, slants to the hook position
// at endX and ends upright on the line position. The slant spans the full length, so the clip
// bounds can cut it into matching parts.
void CScoreDrawContext::DrawPedalLineSlanted(int startX, int clipStart, int clipEnd, int endX, int lineY, int hookY)
{
    if (!m_pDC || !GetSelectedRow())
        return;
    const int y1 = PositionToY(lineY);
    const int y2 = PositionToY(hookY);
    const int start = ToDeviceX(startX);
    const int end = ToDeviceX(endX);
    ClipToDeviceRect(ToDeviceX(clipStart) - 1, std::min(y1, y2) - 1, ToDeviceX(clipEnd) + 1, std::max(y1, y2) + 1);
    m_pDC->MoveTo(start, y2);
    m_pDC->LineTo(start, y1);
    m_pDC->LineTo(end, y2);
    m_pDC->LineTo(end, y1);
    ResetClip();
}

} // namespace ov
