// The drawing context's curves, beams, stems and ledger lines.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Rgn.h"
#include "Score/PageLayout/Drawing/BeamLines.h"
#include "Score/PageLayout/Drawing/TaperedCurve.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Ledger lines stop this many steps beyond the staff.
constexpr int kLedgerReach = 50;
// Thin lines are 91 layout units.
constexpr double kCurvesThinLine = 0.91;

} // namespace

// The clip region does not follow the viewport origin as drawing does, so the origin is added by
// hand. The device context must exist, which the callers check, and they call ResetClip when done
// so that later drawing is not cut.
void CScoreDrawContext::ClipToDeviceRect(int left, int top, int right, int bottom)
{
    const CPoint origin = m_pDC->GetViewportOrg();
    CRgn region;
    region.CreateRectRgn(left + origin.x, top + origin.y, right + origin.x, bottom + origin.y);
    m_pDC->SelectClipRgn(&region);
}

// Takes exactly four points for the whole curve. The clip bounds select the stretch to show, so a
// curve can be drawn in pieces that keep one shape.
void CScoreDrawContext::DrawSlurCurve(const CurvePoint* points, int clipStart, int clipEnd)
{
    if (!points || !PrepareGlyphs())
        return;
    POINT device[4];
    int low = 0;
    int high = 0;
    for (int index = 0; index < 4; ++index) {
        device[index] = { ToDeviceX(points[index].x), PositionToY(points[index].position) };
        // The first point seeds both bounds; otherwise the initial 0 would count as a point and
        // stretch the clip area to the top of the page.
        low = index == 0 ? device[0].y : std::min<int>(low, device[index].y);
        high = index == 0 ? device[0].y : std::max<int>(high, device[index].y);
    }
    const int s = GetStaffSpacing();
    ClipToDeviceRect(ToDeviceX(clipStart), low - 5, ToDeviceX(clipEnd), high + 5);
    // The division is a whole-number one: a spacing of 20 gives 3. Below 12 it would yield 1 or 0,
    // so the value is fixed at 1.0 there.
    DrawTaperedCurve(m_pDC, device, s < 12 ? 1.0 : s / 6, m_printing);
    ResetClip();
}

// Draws one beam as a slanted four-cornered shape. The height is the position of its upper edge at
// x, and rise is the change over length. The clip bounds cut a part out of that shape, so parts of
// one beam share the same slant.
void CScoreDrawContext::DrawBeamSegment(int length, int rise, int x, int clipStart, int clipEnd, int height, bool small,
                                        bool inner)
{
    if (!m_pDC || !GetSelectedRow() || length <= 0)
        return;
    int left = ToDeviceX(clipStart);
    int right = ToDeviceX(clipEnd);
    if (inner) {
        // An inner beam is held back half a space at both ends, which can use up a short beam
        // entirely; the test below then ends the call before a clip is set.
        left += GetSelectedRow()->spacing / 2;
        right -= GetSelectedRow()->spacing / 2;
    }
    if (left >= right)
        return;
    const int thick = inner ? (small ? kBeamInnerSmallThick : kBeamSmallThick) : (small ? kBeamSmallThick : kBeamThick);
    const int x1 = ToDeviceX(x);
    const int x2 = ToDeviceX(x + length);
    // Positions grow upward while pixels grow downward, so subtracting the thickness gives the
    // lower edge. The corners run clockwise from the upper left, and the code below relies on 0
    // and 1 being the upper ones.
    POINT corners[4] = { { x1, PositionToY(height) }, { x2, PositionToY(height + rise) },
                         { x2, PositionToY(height + rise - thick) }, { x1, PositionToY(height - thick) } };
    // Both ends get the same pixel thickness: the thinner end's lower corner
    // moves a pixel down.
    const int leftThick = corners[3].y - corners[0].y;
    const int rightThick = corners[2].y - corners[1].y;
    // The two ends are rounded to pixels separately. If the left end is 6 pixels thick and the
    // right one 7, the lower left corner moves down and both are 7.
    if (leftThick < rightThick)
        ++corners[3].y;
    else if (rightThick < leftThick)
        ++corners[2].y;
    int top = corners[0].y;
    int bottom = corners[0].y;
    for (const POINT& corner : corners) {
        top = std::min<int>(top, corner.y);
        bottom = std::max<int>(bottom, corner.y);
    }
    ClipToDeviceRect(left, top - 1, right, bottom + 1);
    m_pDC->Polygon(corners, 4);
    ResetClip();
}

// The first beam has one edge exactly at height and the others stack away from it. Since
// DrawBeamSegment wants the upper edge, the thickness is added when stacking upward, where height
// is the lower edge.
void CScoreDrawContext::DrawBeams(int count, int length, int rise, int x, int clipStart, int clipEnd, int height,
                                  bool upward, bool small)
{
    const int thick = small ? kBeamSmallThick : kBeamThick;
    const int distance = small ? kBeamSmallDistance : kBeamDistance;
    for (int beam = 0; beam < count; ++beam) {
        const int top = upward ? height + thick + beam * distance : height - beam * distance;
        DrawBeamSegment(length, rise, x, clipStart, clipEnd, top, small, false);
    }
}

void CScoreDrawContext::DrawTremoloBeams(int count, int length, int rise, int x, int clipStart, int clipEnd, int height,
                                         bool upward)
{
    for (int beam = 0; beam < count; ++beam) {
        const bool inner = beam > 0;
        // This must match the thickness DrawBeamSegment picks for the same inner flag, or the
        // lower edges of an upward stack would miss their places. The distance between beams stays
        // that of full-size beams.
        const int thick = inner ? kBeamSmallThick : kBeamThick;
        const int top = upward ? height + beam * kBeamDistance + thick : height - beam * kBeamDistance;
        DrawBeamSegment(length, rise, x, clipStart, clipEnd, top, false, inner);
    }
}

// Draws the stem with its flag and tremolo strokes. The sign of tipOffset gives the direction:
// positive means a stem up, measured from the highest step, and the other end then rests on the
// lowest step.
void CScoreDrawContext::DrawStem(int x, int value, int lowestStep, int highestStep, int tipOffset, int grace,
                                 int tremolo)
{
    if (!PrepareGlyphs())
        return;
    const int w = m_lineWidth;
    const int stemX = ToDeviceX(x) - w / 2;
    const int outer = tipOffset > 0 ? highestStep : lowestStep;
    const int inner = tipOffset > 0 ? lowestStep : highestStep;
    // A position is a step times 256 plus a fraction, and tipOffset is in that unit. Step 0x88008
    // with an offset of 0x700 gives 0x8800F00, seven steps higher.
    const int tip = PositionToY(static_cast<int>(static_cast<unsigned>(outer) << 8) + tipOffset);
    const int base = StepToY(inner);
    // Values below 3 have no stem, 3 and 4 a bare one. From 5 on a flag is added, numbered from 1,
    // so a value of 6 asks for flag 2.
    if (value >= 3)
        m_pDC->Rectangle(stemX, std::min(tip, base), stemX + w, std::max(tip, base));
    if (value >= 5) {
        const bool down = tipOffset < 0;
        if (grace == 1)
            DrawGraceFlagSlashed(stemX, tip, value - 4, down);
        else if (grace == 2)
            DrawGraceFlag(stemX, tip, value - 4, down);
        else
            DrawFlag(stemX, tip, value - 4, down);
    }
    if (grace == 0 && tremolo > 0) {
        const int s = GetStaffSpacing();
        // The strokes start one space back from the tip towards the heads, which is downward in
        // pixels for a stem up.
        DrawTremoloStrokes(stemX, tipOffset > 0 ? tip + s : tip - s, tremolo, tipOffset <= 0);
    }
}

// The left and right step ranges are those of the heads on either side of x. A line is drawn at
// full width on a side whose heads reach it and shortened on the other.
void CScoreDrawContext::DrawLedgerLines(int x, int lowestLeft, int highestLeft, int lowestRight, int highestRight,
                                        int headKind, int bottomLine, int topLine)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    const int s = row->spacing;
    // With a spacing of 16, half the line is 12 for kind 1, 28 for kind 2 and 24 otherwise, and
    // the shortening is 9 for kind 1 and 18 otherwise. An ordinary line then runs from centre - 24
    // to centre + 24, or from centre - 6 if the left side does not reach.
    const int half = headKind == 1 ? s * 3 / 4 : headKind == 2 ? s * 7 / 4 : s * 6 / 4;
    const int shorten = headKind == 1 ? 9 * s / 16 : 9 * s / 8;
    const int thick = std::max(1, static_cast<int>(kCurvesThinLine * m_scale));
    const int centre = ToDeviceX(x);
    // The comparisons use the low 16 bits of a step, so 0x88000 counts as 0x8000.
    const int bottom = bottomLine & 0xFFFF;
    const int top = topLine & 0xFFFF;
    auto line = [&](int step, bool leftReaches, bool rightReaches) {
        const int left = centre - half + (leftReaches ? 0 : shorten);
        const int right = centre + half - (rightReaches ? 0 : shorten);
        const int y = StepToY(step);
        // A line one pixel thick is drawn with the pen; a thicker one is a filled bar centred on
        // the step.
        if (thick == 1) {
            m_pDC->MoveTo(left, y);
            m_pDC->LineTo(right, y);
        } else {
            m_pDC->Rectangle(left, y - thick / 2, right, y - thick / 2 + thick);
        }
    };
    const int lowest = std::min(lowestLeft, lowestRight) & 0xFFFF;
    // Lines fall on every second step outside the staff. With the bottom line at 0x8000 and the
    // lowest head at 0x7FFB, lines come at 0x7FFE and 0x7FFC; a head at 0x7FFF needs none. The
    // reach caps the loop when a step is far out.
    for (int step = bottom - 2; step >= lowest && step >= bottom - kLedgerReach; step -= 2)
        line(step, (lowestLeft & 0xFFFF) <= step, (lowestRight & 0xFFFF) <= step);
    const int highest = std::max(highestLeft & 0xFFFF, highestRight & 0xFFFF);
    for (int step = top + 2; step <= highest && step <= top + kLedgerReach; step += 2)
        line(step, (highestLeft & 0xFFFF) >= step, (highestRight & 0xFFFF) >= step);
}

void CScoreDrawContext::DrawCursorNoteHead(int x, int step)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    // The steps above and below are one staff space apart, so the circle's size follows from that
    // distance: 10 pixels give a radius of 4.
    const int above = StepToY(step + 1);
    const int below = StepToY(step - 1);
    const int h = std::abs(above - below);
    const int radius = static_cast<int>(h / 2.5);
    const int cx = ToDeviceX(x) - row->spacing / 2;
    const int cy = (above + below) / 2;
    // An ellipse leaves out its right and bottom edge, so one pixel is added to centre it. With an
    // odd distance the middle falls between two pixels, and a second pixel evens that out.
    const int further = h % 2 ? 2 : 1;
    m_pDC->Ellipse(cx - radius, cy - radius, cx + radius + further, cy + radius + further);
}

} // namespace ov
