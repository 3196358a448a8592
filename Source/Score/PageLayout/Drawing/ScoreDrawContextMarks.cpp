// The drawing context's marks at notes and staves: accidentals, heads,
// rests, clefs with their octave figures, key signatures, repeat
// instructions, multi-measure rests, tablature clefs and guitar chords,
// each converted from layout units and staff steps into a glyph primitive.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Score/PageLayout/Drawing/GuitarChordChunkDrawer.h"
#include "Score/PageLayout/Drawing/PitchClassName.h"

namespace ov {

namespace {

constexpr int kMarkOctaveSlot = 2;
constexpr int kMarkMultiRestSlot = 7;
constexpr int kMarkCodaSlot = 10;

constexpr int kMarkNatural = 0x08;
// Steps of a five-line staff: the middle line and half a space above the top.
constexpr int kMarkMiddleLine = 0x8004;
constexpr int kMarkAboveTopLine = 0x8009;
constexpr int kMarkTabClefStep = 0x8006;
// A program change at or above the bottom line is marked above the staff.
constexpr int kMarkProgramAboveFrom = 0x87FFFFF;

// The strings of a six-string guitar, lowest first.
constexpr int kMarkDefaultTuning[] = { 52, 57, 62, 67, 71, 76 };
constexpr int kMarkDefaultStrings = 6;

} // namespace

// Every glyph call below goes through this guard first. It fails without a device context or a
// selected row, and otherwise sets the font scale from that row's own spacing, so a glyph drawn
// after selecting another row needs a new call.
bool CScoreDrawContext::PrepareGlyphs()
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return false;
    SetFontScale(m_pDC, row->spacing, m_averageSpacingValue, m_scale);
    return true;
}

void CScoreDrawContext::DrawNoteAccidental(int x, int step, int code)
{
    if (PrepareGlyphs())
        DrawAccidental(ToDeviceX(x), StepToY(step), code, true);
}

void CScoreDrawContext::DrawSmallNoteAccidental(int x, int step, int code)
{
    if (PrepareGlyphs())
        DrawSmallAccidental(ToDeviceX(x), StepToY(step), code, true);
}

// The two ends may lie on different rows, and PositionToY takes no row argument, so each end is
// converted while its own row is selected. The font scale is set before that and therefore stays
// the one of the row the caller had selected.
void CScoreDrawContext::DrawArpeggioSpan(int x, const CENFStaff* topRow, int topPosition, const CENFStaff* bottomRow,
                                         int bottomPosition, bool arrow)
{
    if (!PrepareGlyphs())
        return;
    // The selection is saved as three fields and not just as the key: SetCurrentPage sets the
    // staff index to -1 but leaves the key alone, so selecting again by key could bring back a
    // different state.
    const int savedPage = m_currentPage;
    const int savedStaff = m_currentStaff;
    const CENFStaff* savedKey = m_pCurrentStaffKey;
    SetStaffRow(topRow);
    const int top = PositionToY(topPosition);
    SetStaffRow(bottomRow);
    const int bottom = PositionToY(bottomPosition);
    m_currentPage = savedPage;
    m_currentStaff = savedStaff;
    m_pCurrentStaffKey = savedKey;
    DrawArpeggio(ToDeviceX(x), top, bottom, arrow);
}

void CScoreDrawContext::DrawBreathMarkAt(int x, int position)
{
    if (PrepareGlyphs())
        DrawBreathMark(ToDeviceX(x), PositionToY(position));
}

// Kinds 6 and 7 are clef 1 with an 8 above or below it, and kinds 8 and 9 are clef 2 with the same
// figures. Device y grows downwards, so subtracting from y moves the figure up. A kind without a
// case draws nothing.
void CScoreDrawContext::DrawClefAt(int kind, int x, int anchorStep, bool small)
{
    if (!PrepareGlyphs())
        return;
    const int left = ToDeviceX(x);
    const int y = StepToY(anchorStep);
    int d = GetStaffSpacing();
    switch (kind) {
    case 1:
    case 2:
    case 4:
    case 10:
    case 11:
        DrawClef(kind, small, left, y);
        break;
    case 6: {
        // A small clef halves the offsets here, while the other octave kinds take three quarters.
        // With a spacing of 8 the figure is centred at left + 4, y - 24, or at left + 2, y - 12
        // when small.
        const int l = small ? d / 2 : d;
        DrawTextCentred(left + l / 2, y - 3 * l, kMarkOctaveSlot, "8");
        DrawClef(1, small, left, y);
        break;
    }
    case 7: {
        if (small)
            d = 3 * d / 4;
        // Two and a half spaces, used both to the right and downwards: a spacing of 8 gives 4 + 16
        // = 20, and a small clef with d = 6 gives 3 + 12 = 15.
        const int m = d / 2 + 2 * d;
        DrawTextCentred(left + m, y + m, kMarkOctaveSlot, "8");
        DrawClef(1, small, left, y);
        break;
    }
    case 8:
        if (small)
            d = 3 * d / 4;
        DrawTextCentred(left + d / 2, y - d, kMarkOctaveSlot, "8");
        DrawClef(2, small, left, y);
        break;
    case 9:
        if (small)
            d = 3 * d / 4;
        DrawTextCentred(left + 2 * d, y + 3 * d, kMarkOctaveSlot, "8");
        DrawClef(2, small, left, y);
        break;
    default:
        break;
    }
}

void CScoreDrawContext::DrawDynamicAt(int x, int position, int kind)
{
    if (PrepareGlyphs())
        DrawDynamic(ToDeviceX(x), PositionToY(position), kind);
}

void CScoreDrawContext::DrawDynamicTextAt(int x, int position, const CString& text)
{
    if (PrepareGlyphs())
        DrawDynamicText(ToDeviceX(x), PositionToY(position), text);
}

void CScoreDrawContext::DrawExpressionAt(int x, int position, const CString& text)
{
    if (PrepareGlyphs())
        DrawExpressionText(ToDeviceX(x), PositionToY(position), text);
}

// The kinds split three ways: 6, 8 and 9 draw a sign and return, 11 and 12 centre a short text on
// x, and the others only choose a text that the last line draws. Kind 10 and unknown values draw
// nothing.
void CScoreDrawContext::DrawJump(int x, int position, int kind)
{
    if (!PrepareGlyphs())
        return;
    const int left = ToDeviceX(x);
    const int y = PositionToY(position);
    const char* text = nullptr;
    switch (kind) {
    case 1:
        text = "d.c. al coda";
        break;
    case 2:
        text = "d.s. al coda";
        break;
    case 3:
        text = "d.c. al fine";
        break;
    case 4:
        text = "d.c. al segno";
        break;
    case 5:
        text = "Fine";
        break;
    case 7:
        text = "d.s. al fine";
        break;
    case 6:
        DrawSegno(left, y);
        return;
    case 8:
        DrawCoda(left, y);
        return;
    case 9:
        DrawToCoda(left, y);
        return;
    case 11:
        DrawTextCentred(left, y, kMarkCodaSlot, "D.C.");
        return;
    case 12:
        DrawTextCentred(left, y, kMarkCodaSlot, "D.S.");
        return;
    default:
        return;
    }
    // Only the kinds that set text get here, since every other case has returned, so text is not
    // null.
    DrawTextRight(left + GetStaffSpacing(), y, kMarkCodaSlot, text);
}

// Naturals for the cancelled steps come first and the new accidentals follow in the same run, each
// one staff space wide. With a device x of 100, a spacing of 8, two cancels and three new signs,
// the centres are 104 and 112, then 120, 128 and 136.
void CScoreDrawContext::DrawKeySignature(int x, int code, int cancelCount, const int* cancelSteps, int count,
                                         const int* steps)
{
    if (!PrepareGlyphs())
        return;
    const int s = GetStaffSpacing();
    int centre = ToDeviceX(x) + s / 2;
    // A null array skips its loop whatever its count says, and centre moves only inside the loop,
    // so skipped signs leave no empty room.
    for (int index = 0; cancelSteps && index < cancelCount; ++index, centre += s)
        DrawAccidental(centre, StepToY(cancelSteps[index]), kMarkNatural, false);
    for (int index = 0; steps && index < count; ++index, centre += s)
        DrawAccidental(centre, StepToY(steps[index]), code, false);
}

void CScoreDrawContext::DrawMultiRest(int x, int measureCount)
{
    if (!PrepareGlyphs())
        return;
    const int centre = ToDeviceX(x);
    DrawMultiRestBar(centre, StepToY(kMarkMiddleLine));
    CString count;
    count.Format("%i", measureCount);
    DrawTextCentred(centre, StepToY(kMarkAboveTopLine), kMarkMultiRestSlot, count);
}

// Values 1 and 2 use the whole note primitive and all others the ordinary head, where value 3 sets
// a flag of its own. The x shifts differ by exactly one line width: with w = 3 the first kind
// moves 2 pixels right and the second 1 pixel left.
void CScoreDrawContext::DrawNoteHeadAt(int x, int value, int step, bool right, int headShape)
{
    if (!PrepareGlyphs())
        return;
    const int w = m_lineWidth;
    if (value == 1 || value == 2)
        DrawWholeNoteHead(ToDeviceX(x) + w - w / 2, StepToY(step), value, right);
    else
        DrawNoteHead(ToDeviceX(x) - w / 2, StepToY(step), headShape, right, value == 3, w);
}

void CScoreDrawContext::DrawPedalMarkAt(int x, int position, bool down)
{
    if (PrepareGlyphs())
        DrawPedalMark(ToDeviceX(x), PositionToY(position), down);
}

void CScoreDrawContext::DrawProgramChangeAt(int x, int position)
{
    // The comparison is strict, so 0x8800000 is the first position that passes true.
    if (PrepareGlyphs())
        DrawProgramChangeMark(ToDeviceX(x), PositionToY(position), position > kMarkProgramAboveFrom);
}

void CScoreDrawContext::DrawRestAt(int x, int value, int step)
{
    if (PrepareGlyphs())
        DrawRest(ToDeviceX(x), StepToY(step), value);
}

// The text is drawn twice at the same place: first in the background colour with a halo, which
// clears the staff line behind it, then plainly on top. The order matters, and the background
// colour must be popped before the second pass or the label would vanish into the page.
void CScoreDrawContext::DrawTabTuningLabel(int x, int step, const CString& text)
{
    if (text.IsEmpty() || !PrepareGlyphs())
        return;
    const int left = ToDeviceX(x);
    const int y = StepToY(step);
    PushTextColour(GetStateColour(-1, kStateBackground, 0));
    // The halo is at least 1 pixel and grows with the zoom: a scale of 1.0 gives 1 + 0 and a scale
    // of 4.0 gives 1 + 3 = 4.
    DrawTextWithHalo(left, y, text, 1 + static_cast<int>(0.91 * m_scale));
    PopTextColours(1);
    DrawTextWithHalo(left, y, text, 0);
}

// Without a tuning the ordinary tablature clef is drawn; otherwise each line gets the pitch name
// of its string.
void CScoreDrawContext::DrawTabClef(int x, const std::vector<int>& tuning)
{
    const StaffRow* row = GetSelectedRow();
    if (!row)
        return;
    if (tuning.empty()) {
        DrawClefAt(11, x, kMarkTabClefStep, false);
        return;
    }
    // Two steps make one space and there is one more line than spaces: a top step 10 above the
    // bottom step gives 10 / 2 + 1 = 6 lines.
    const int lines = (row->topStep - row->bottomStep) / 2 + 1;
    const int bottom = row->bottomStep;
    for (int line = 0; line < lines; ++line) {
        const int pitch = line < static_cast<int>(tuning.size()) ? tuning[static_cast<std::size_t>(line)]
                                                                  : GetDefaultTabStringPitch(lines, line);
        DrawTabTuningLabel(x, bottom + 2 * line, GetPitchClassName(pitch));
    }
}

// Six lines use the table as it stands and any other count lies 12 semitones lower, so the lowest
// string is 52 on six lines and 52 - 12 = 40 on four. A string outside 0 to 5 returns 0.
int CScoreDrawContext::GetDefaultTabStringPitch(int lines, int string)
{
    if (string < 0 || string >= kMarkDefaultStrings)
        return 0;
    return kMarkDefaultTuning[string] - (lines == kMarkDefaultStrings ? 0 : 12);
}

void CScoreDrawContext::DrawGuitarChord(int x, int position, int size, CGuitarChordChunkDrawer& drawer, UINT flags,
                                        int displayMode)
{
    if (!PrepareGlyphs())
        return;
    // One colour, chosen from the state flags, is handed over for both colour arguments.
    const COLORREF colour = GetStateColour(-1, flags, 0);
    drawer.Draw(m_pDC, this, ToDeviceX(x), PositionToY(position), size, m_scale, nullptr, nullptr, colour, colour,
                flags, displayMode);
}

} // namespace ov
