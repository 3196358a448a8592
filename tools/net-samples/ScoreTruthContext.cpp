/*
 * Overrides the notation drawing calls so that each symbol's code, staff row and device-pixel
 * window are noted before the base class draws it. An override works out its window from the
 * selected row's spacing, opens a call with BeginCall or BeginCallIn, hands its arguments to the
 * base class and closes with EndCall. A call's place in m_calls decides its colour, so the plain
 * pass and the coloured pass must make the same calls in the same order, and the list is filled
 * whether colours are on or off. Clear restarts the numbering. Input that gives no window or has
 * no truth goes straight to the base class, unnoted.
 */
#include "net-samples/ScoreTruthContext.h"

#include "net-samples/TrainingPage.h"

#include <algorithm>

namespace ov::samples {

namespace {

// Class codes of the truth.
constexpr int kTruthWhole = 97;
constexpr int kTruthHollow = 169;
constexpr int kTruthFilled = 170;
constexpr int kTruthStem = 191;
constexpr int kTruthFlagBase = 201;
// The cap keeps flag codes at 202 to 206, just short of the tie codes that begin at 207.
constexpr int kTruthMostFlags = 5;
constexpr int kTruthDot = 15;
constexpr int kTruthTieBelow = 207;
constexpr int kTruthTieAbove = 208;
constexpr int kTruthBlockRest = 112;
constexpr int kTruthQuarterRest = 114;
constexpr int kTruthShortestRest = 119;
constexpr int kTruthCommonTime = 125;
constexpr int kTruthCutTime = 126;
// Time-signature numbers with a class: 171 + n for n = 2 to 9 and 12.
constexpr int kTruthTimeNumberBase = 171;
constexpr int kTruthFirstTimeDigit = 2;
constexpr int kTruthLastTimeDigit = 9;
constexpr int kTruthTimeTwelve = 12;
// The articulation record's mark fields after the staccato's (0), and the
// one among them that no mark uses.
constexpr int kLastOtherMarkField = 9;
constexpr int kUnusedMarkField = 7;

// Note values of the drawing calls: 3 half, 4 quarter, 5 eighth.
constexpr int kValueHalf = 3;
// Also the zero point for counting: value minus this gives the number of flags and the offset
// among the rest codes.
constexpr int kValueQuarter = 4;
constexpr int kValueEighth = 5;

// The rest of a drawing call's value (1 breve, 2 whole, 3 half, 4 quarter
// ... 9 128th): the blocks share one code.
int RestCode(int value)
{
    // Values 1 to 3 give 112, 4 gives 114, 5 gives 115 and 9 gives 119; anything shorter is held
    // at 119. Code 113 is never produced.
    return value <= kValueHalf ? kTruthBlockRest : std::min(kTruthQuarterRest + value - kValueQuarter, kTruthShortestRest);
}

int AccidentalCode(int code)
{
    // The whole code must match, so a value with any further bit set falls to the default and
    // counts as small ink.
    switch (code) {
    case 0x80: return 120;
    case 0x20: return 121;
    case 0x08: return 122;
    case 0x30: return 123;
    case 0xC0: return 124;
    default: return kInkSmall; // the forms in parentheses
    }
}

} // namespace

// Writes the index as three base-ten digits, red the lowest, so a reader can get it back from a
// pixel as (channel - 10) / 25 per channel. Index 123 gives red 85, green 60 and blue 35; the
// highest level is 235. The index must not be negative.
COLORREF CScoreTruthContext::CallColour(int index)
{
    const int id = index % kTruthColours;
    const int red = kColourFirst + kColourStep * (id % kColourLevels);
    const int green = kColourFirst + kColourStep * (id / kColourLevels % kColourLevels);
    const int blue = kColourFirst + kColourStep * (id / (kColourLevels * kColourLevels));
    return static_cast<COLORREF>(red | (green << 8) | (blue << 16));
}

// The colour switch keeps its setting. The next noted call is index 0 again, and each row's lines
// are taken afresh at its first call.
void CScoreTruthContext::Clear()
{
    m_calls.clear();
    m_rows.clear();
}

int CScoreTruthContext::RowSpacing() const
{
    const StaffRow* row = GetSelectedRow();
    // The floor of 2 also stands in when no row is selected, so windows built from the spacing
    // keep some margin.
    return row != nullptr ? std::max(2, row->spacing) : 2;
}

void CScoreTruthContext::NoteRow()
{
    const StaffRow* row = GetSelectedRow();
    const int index = GetCurrentStaff();
    // The first noted call on a staff fixes its lines; later ones leave them alone until Clear.
    if (row == nullptr || m_rows.count(index) != 0)
        return;
    Row lines;
    lines.spacing = row->spacing;
    // Lines lie two steps apart, so the difference from topStep is even and the halving is exact.
    // With topStep 8, bottomStep 0, topY 100 and spacing 10 the lines are at 100, 110, 120, 130
    // and 140.
    for (int step = row->topStep; step >= row->bottomStep; step -= 2)
        lines.lineYs.push_back(row->topY + (row->topStep - step) * row->spacing / 2);
    m_rows[index] = lines;
}

// Notes the call in both passes and pushes a colour only in the coloured one. The result must go
// to EndCall, which otherwise would pop something that was never pushed.
bool CScoreTruthContext::BeginCallIn(int code, const QRect& window, bool apart)
{
    NoteRow();
    Call call;
    call.code = code;
    call.row = GetCurrentStaff();
    call.window = window;
    call.apart = apart;
    m_calls.push_back(call);
    if (!m_colours)
        return false;
    // Comes after push_back, because the colour belongs to the new call's own index, size - 1.
    SetDrawColour(CallColour(static_cast<int>(m_calls.size()) - 1));
    return true;
}

bool CScoreTruthContext::BeginCall(int code, int x, int y, double reach, bool apart)
{
    // The fraction is cut off, and the extra pixel in the size keeps the window centred on the
    // point: spacing 10 and reach 3.0 give 30 pixels each way, 61 in all.
    const int side = static_cast<int>(reach * RowSpacing());
    return BeginCallIn(code, QRect(x - side, y - side, 2 * side + 1, 2 * side + 1), apart);
}

void CScoreTruthContext::EndCall(bool pushed)
{
    if (pushed)
        EndDraw(1);
}

void CScoreTruthContext::DrawNoteHeadAt(int x, int value, int step, bool right, int headShape)
{
    // Values 1 and 2 share the whole-note code, 3 is hollow, and 4 and above are filled.
    const int code = value <= 2 ? kTruthWhole : value == kValueHalf ? kTruthHollow : kTruthFilled;
    const bool pushed = BeginCall(code, ToDeviceX(x), StepToY(step), 3.0);
    // The class name is needed here and in the other overrides: an unqualified call would dispatch
    // back to this override and recurse without end.
    CScoreDrawContext::DrawNoteHeadAt(x, value, step, right, headShape);
    EndCall(pushed);
}

void CScoreTruthContext::DrawSmallNoteHeadAt(int x, int step, bool right)
{
    const bool pushed = BeginCall(kInkSmall, ToDeviceX(x), StepToY(step), 2.0);
    CScoreDrawContext::DrawSmallNoteHeadAt(x, step, right);
    EndCall(pushed);
}

// Notes one call for a plain or grace stem, two linked calls for a flagged full-size stem, and
// none for values below a half note. The stem runs from the inner head past the outer one to the
// tip, and the sign of tipOffset tells which end is outer.
void CScoreTruthContext::DrawStem(int x, int value, int lowestStep, int highestStep, int tipOffset, int grace,
                                  int tremolo)
{
    const int s = RowSpacing();
    const int outer = tipOffset > 0 ? highestStep : lowestStep;
    const int inner = tipOffset > 0 ? lowestStep : highestStep;
    // Positions count 256 to a step, so step 6 with offset 1792 is 1536 + 1792 = 3328, the height
    // of step 13. Shifting as unsigned keeps a negative step well defined.
    const int tip = PositionToY(static_cast<int>(static_cast<unsigned>(outer) << 8) + tipOffset);
    const int base = StepToY(inner);
    const int stemX = ToDeviceX(x);
    const QRect stemWindow(QPoint(stemX - s, std::min(tip, base) - s), QPoint(stemX + s, std::max(tip, base) + s));
    // Device y grows downward, so a tip with the smaller y is the top end.
    const int freeEnd = tip < base ? -1 : 1;
    if (value >= kValueEighth && grace == 0) {
        // The flags in a colour of their own: the whole call first, then the
        // stem alone over it in the stem's colour.
        const int flags = std::min(value - kValueQuarter, kTruthMostFlags);
        const QRect flagWindow(QPoint(stemX - s, tip - 6 * s), QPoint(stemX + 3 * s, tip + 6 * s));
        // An eighth has one flag and gets 202, a 128th five and gets 206. The window reaches six
        // spaces both ways from the tip, since flags may hang down or up.
        bool pushed = BeginCallIn(kTruthFlagBase + flags, flagWindow);
        CScoreDrawContext::DrawStem(x, value, lowestStep, highestStep, tipOffset, grace, tremolo);
        EndCall(pushed);
        // Noted with colours off too, although nothing more is drawn then; otherwise the indexes
        // of the two passes would drift apart.
        pushed = BeginCallIn(kTruthStem, stemWindow);
        const int stem = static_cast<int>(m_calls.size()) - 1;
        // Stem and flags point at each other by index, which survives the vector growing. This
        // relies on the flags' entry standing directly before the stem's, so nothing may be noted
        // between the two.
        m_calls[static_cast<std::size_t>(stem)].partner = stem - 1;
        m_calls[static_cast<std::size_t>(stem)].freeEnd = freeEnd;
        m_calls[static_cast<std::size_t>(stem - 1)].partner = stem;
        m_calls[static_cast<std::size_t>(stem - 1)].freeEnd = freeEnd;
        // Only the coloured pass draws the stem again, as a quarter without tremolo, so that it
        // covers the flag colour along the stem. The plain pass already has its full ink.
        if (pushed)
            CScoreDrawContext::DrawStem(x, kValueQuarter, lowestStep, highestStep, tipOffset, grace, 0);
        EndCall(pushed);
        return;
    }
    // Grace stems are small ink and keep their flags in the same call.
    const bool pushed = value >= kValueHalf ? BeginCallIn(grace == 0 ? kTruthStem : kInkSmall, stemWindow) : false;
    // Repeats the condition above because without a new entry back() would be some earlier call,
    // or undefined on an empty list.
    if (value >= kValueHalf)
        m_calls.back().freeEnd = freeEnd;
    CScoreDrawContext::DrawStem(x, value, lowestStep, highestStep, tipOffset, grace, tremolo);
    EndCall(pushed);
}

void CScoreTruthContext::DrawNoteAccidental(int x, int step, int code)
{
    const bool pushed = BeginCall(AccidentalCode(code), ToDeviceX(x), StepToY(step), 3.0);
    CScoreDrawContext::DrawNoteAccidental(x, step, code);
    EndCall(pushed);
}

void CScoreTruthContext::DrawSmallNoteAccidental(int x, int step, int code)
{
    const bool pushed = BeginCall(kInkSmall, ToDeviceX(x), StepToY(step), 2.0);
    CScoreDrawContext::DrawSmallNoteAccidental(x, step, code);
    EndCall(pushed);
}

void CScoreTruthContext::DrawDotsAt(int x, int count, int stepCount, const int* steps)
{
    // Without steps there is no height to build a window from.
    if (steps == nullptr || stepCount <= 0) {
        CScoreDrawContext::DrawDotsAt(x, count, stepCount, steps);
        return;
    }
    const int s = RowSpacing();
    int top = StepToY(steps[0]);
    int bottom = top;
    // The steps may come in any order, so the extremes are searched for.
    for (int index = 1; index < stepCount; ++index) {
        top = std::min(top, StepToY(steps[index]));
        bottom = std::max(bottom, StepToY(steps[index]));
    }
    // Room to the right grows with the dots: two dots at device x 100 with spacing 10 give columns
    // 90 to 130.
    const QRect window(QPoint(ToDeviceX(x) - s, top - s), QPoint(ToDeviceX(x) + (count + 1) * s, bottom + s));
    const bool pushed = BeginCallIn(kTruthDot, window, true);
    CScoreDrawContext::DrawDotsAt(x, count, stepCount, steps);
    EndCall(pushed);
}

void CScoreTruthContext::DrawSlurCurve(const CurvePoint* points, int clipStart, int clipEnd)
{
    if (points == nullptr) {
        CScoreDrawContext::DrawSlurCurve(points, clipStart, clipEnd);
        return;
    }
    const int s = RowSpacing();
    int top = PositionToY(points[0].position);
    int bottom = top;
    for (int index = 1; index < 4; ++index) {
        top = std::min(top, PositionToY(points[index].position));
        bottom = std::max(bottom, PositionToY(points[index].position));
    }
    // Positions count upward: inner control points above the ends bow the
    // curve upward.
    const int ends = points[0].position / 2 + points[3].position / 2;
    // Each position is halved before adding, which keeps the sums from overflowing. Ends at 0 and
    // inner points at 512 compare 512 with 0 and give 208; a level curve counts as 207.
    const int inner = points[1].position / 2 + points[2].position / 2;
    const QRect window(QPoint(ToDeviceX(clipStart) - s, top - s), QPoint(ToDeviceX(clipEnd) + s, bottom + s));
    const bool pushed = BeginCallIn(inner > ends ? kTruthTieAbove : kTruthTieBelow, window);
    CScoreDrawContext::DrawSlurCurve(points, clipStart, clipEnd);
    EndCall(pushed);
}

void CScoreTruthContext::DrawBeams(int count, int length, int rise, int x, int clipStart, int clipEnd, int height,
                                   bool upward, bool small)
{
    const int s = RowSpacing();
    const int first = PositionToY(height);
    const int last = PositionToY(height + rise);
    // One space per beam and one spare, applied above and below, so the window holds whichever way
    // the beams stack.
    const int reach = (count + 1) * s;
    const QRect window(QPoint(ToDeviceX(clipStart) - s, std::min(first, last) - reach),
                       QPoint(ToDeviceX(clipEnd) + s, std::max(first, last) + reach));
    const bool pushed = BeginCallIn(kInkBeam, window);
    CScoreDrawContext::DrawBeams(count, length, rise, x, clipStart, clipEnd, height, upward, small);
    EndCall(pushed);
}

void CScoreTruthContext::DrawLedgerLines(int x, int lowestLeft, int highestLeft, int lowestRight, int highestRight,
                                         int headKind, int bottomLine, int topLine)
{
    const int s = RowSpacing();
    // Only the low 16 bits of each argument take part in the window; the base class gets the
    // arguments whole.
    const int top = StepToY(std::max(highestLeft & 0xFFFF, highestRight & 0xFFFF));
    const int bottom = StepToY(std::min(lowestLeft & 0xFFFF, lowestRight & 0xFFFF));
    const QRect window(QPoint(ToDeviceX(x) - 3 * s, std::min(top, bottom) - s), QPoint(ToDeviceX(x) + 3 * s, std::max(top, bottom) + s));
    const bool pushed = BeginCallIn(kInkLedger, window, true);
    CScoreDrawContext::DrawLedgerLines(x, lowestLeft, highestLeft, lowestRight, highestRight, headKind, bottomLine,
                                       topLine);
    EndCall(pushed);
}

void CScoreTruthContext::DrawRestAt(int x, int value, int step)
{
    // The glyph starts at x; the longest rests reach two staff spaces below
    // the step and four above.
    const int s = RowSpacing();
    const int left = ToDeviceX(x);
    const int y = StepToY(step);
    // With spacing 10, left 100 and y 200 the window covers columns 90 to 140 and rows 150 to 240,
    // a margin round the reach given above.
    const bool pushed = BeginCallIn(RestCode(value), QRect(QPoint(left - s, y - 5 * s), QPoint(left + 4 * s, y + 4 * s)));
    CScoreDrawContext::DrawRestAt(x, value, step);
    EndCall(pushed);
}

void CScoreTruthContext::DrawArticulations(int x, int topStep, int bottomStep, const signed char* record, BYTE fermata)
{
    // A staccato mark alone is a dot; other marks (and a staccato stacked
    // with them) have no truth. The record's fields 1 to 9 (but 7) are the
    // other marks a note carries.
    bool staccatoOnly = record != nullptr && record[0] != 0 && fermata == 0;
    // The flag in the loop condition stops the search at the first other mark and also keeps a
    // null record from being read.
    for (int field = 1; staccatoOnly && field <= kLastOtherMarkField; ++field)
        staccatoOnly = field == kUnusedMarkField || record[field] == 0;
    if (!staccatoOnly) {
        CScoreDrawContext::DrawArticulations(x, topStep, bottomStep, record, fermata);
        return;
    }
    const int s = RowSpacing();
    const int left = ToDeviceX(x);
    const QRect window(QPoint(left - 2 * s, StepToY(topStep) - 3 * s), QPoint(left + 2 * s, StepToY(bottomStep) + 3 * s));
    const bool pushed = BeginCallIn(kTruthDot, window, true);
    CScoreDrawContext::DrawArticulations(x, topStep, bottomStep, record, fermata);
    EndCall(pushed);
}

int CScoreTruthContext::TimeNumberCode(int number)
{
    // 4 gives 175 and 12 gives 183; 10 and 11 have no class and become mark ink.
    return (number >= kTruthFirstTimeDigit && number <= kTruthLastTimeDigit) || number == kTruthTimeTwelve ? kTruthTimeNumberBase + number
                                                                                                          : kInkMark;
}

void CScoreTruthContext::DrawTimeSignatureAt(int x, int numerator, int denominator, bool small)
{
    // Full-size signatures only: the numbers stand between the lines, the
    // upper above the middle line, the lower below it, two staff spaces
    // each; common and cut time round the middle line.
    const StaffRow* row = GetSelectedRow();
    if (small || row == nullptr) {
        CScoreDrawContext::DrawTimeSignatureAt(x, numerator, denominator, small);
        return;
    }
    const int s = RowSpacing();
    const int centre = ToDeviceX(x);
    const int top = row->topY;
    const int bottom = row->topY + (row->topStep - row->bottomStep) * row->spacing / 2;
    const QRect window(QPoint(centre - 4 * s, top - 2 * s), QPoint(centre + 4 * s, bottom + 2 * s));
    // A zero denominator means a symbol instead of numbers: numerator 2 is cut time, any other
    // common time.
    const int code = denominator == 0 ? (numerator == 2 ? kTruthCutTime : kTruthCommonTime) : TimeNumberCode(numerator);
    const bool pushed = BeginCallIn(code, window, denominator != 0);
    // Set before the base class draws, while back() is certain to be this call. A 6/8 signature
    // holds 177 in code and 179 here; a symbol leaves it 0.
    if (denominator != 0)
        m_calls.back().lowerCode = TimeNumberCode(denominator);
    CScoreDrawContext::DrawTimeSignatureAt(x, numerator, denominator, small);
    EndCall(pushed);
}

void CScoreTruthContext::DrawClefAt(int kind, int x, int anchorStep, bool small)
{
    // Clefs with an 8 above or below reach furthest from their anchor.
    const int s = RowSpacing();
    const int left = ToDeviceX(x);
    const int y = StepToY(anchorStep);
    // The kind and size of the clef are not noted: all share one code and one generous window.
    const bool pushed = BeginCallIn(kInkClef, QRect(QPoint(left - s, y - 7 * s), QPoint(left + 5 * s, y + 7 * s)));
    CScoreDrawContext::DrawClefAt(kind, x, anchorStep, small);
    EndCall(pushed);
}

void CScoreTruthContext::DrawBarline(int kind, bool lineStart, bool lineEnd)
{
    // Drawn at the origin, through every row of the line: the window is the
    // page.
    const bool pushed = BeginCallIn(kInkBarline, QRect(0, 0, 1 << 20, 1 << 20), true);
    CScoreDrawContext::DrawBarline(kind, lineStart, lineEnd);
    EndCall(pushed);
}

void CScoreTruthContext::DrawBracketForStaves(const CENFStaff* firstRow, const CENFStaff* lastRow)
{
    // Brackets and braces share a code, and with a window this large only the colour picks out
    // their ink.
    const bool pushed = BeginCallIn(kInkBracket, QRect(0, 0, 1 << 20, 1 << 20));
    CScoreDrawContext::DrawBracketForStaves(firstRow, lastRow);
    EndCall(pushed);
}

void CScoreTruthContext::DrawBrace(const CENFStaff* firstRow, const CENFStaff* lastRow, bool shifted)
{
    const bool pushed = BeginCallIn(kInkBracket, QRect(0, 0, 1 << 20, 1 << 20));
    CScoreDrawContext::DrawBrace(firstRow, lastRow, shifted);
    EndCall(pushed);
}

} // namespace ov::samples
