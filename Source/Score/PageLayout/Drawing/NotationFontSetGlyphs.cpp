// The glyph primitives of the font set: one symbol of the notation font at
// a device point, placed by the symbol's own alignment rule.

#include "Score/PageLayout/Drawing/NotationFontSet.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/NotationGlyphCode.h"

#include <algorithm>
#include <string>

namespace ov {

namespace {

// With TA_BASELINE the y given to TextOut is the glyph's baseline, so the methods below place a
// symbol by shifting y by fractions of the staff spacing.
constexpr UINT kGlyphBaselineLeft = TA_BASELINE | TA_LEFT;
constexpr UINT kGlyphBaselineRight = TA_BASELINE | TA_RIGHT;
constexpr UINT kGlyphBaselineCentre = TA_BASELINE | TA_CENTER;

// Slot 1: the notation font at the size of the coda markings.
constexpr int kGlyphCodaSlot = 1;
constexpr int kGlyphTimeWordSlot = 3;
constexpr int kGlyphTabClefSlot = 20;

// Glyph ids.
constexpr int kGlyphFirstDigit = 0;
// The Base ids lie one below their first glyph, so a value counted from 1 can be added directly:
// value 2 gives 9 + 2 = 11.
constexpr int kGlyphWholeHeadBase = 9;   // + 1 breve, + 2 whole
constexpr int kGlyphHalfHead = 12;
constexpr int kGlyphBlackHead = 13;
constexpr int kGlyphUpFlagBase = 13;     // + 1 eighth ... + 5 128th
constexpr int kGlyphDownFlagBase = 18;
constexpr int kGlyphGClef = 24;
constexpr int kGlyphFClef = 25;
constexpr int kGlyphCClef = 26;
// Added to the G, F and C ids alike, so 24, 25 and 26 become 27, 28 and 29.
constexpr int kGlyphSmallClefShift = 3;
constexpr int kGlyphCommonTime = 41;
constexpr int kGlyphCutTime = 42;
// Shares its number with kGlyphCutTime without a clash, because DrawRest rejects value 0 and so
// does not draw the base itself.
constexpr int kGlyphRestBase = 42;       // + 1 breve ... + 9 128th
constexpr int kGlyphDot = 52;
constexpr int kGlyphSegno = 67;
constexpr int kGlyphTrill = 70;
constexpr int kGlyphTremoloBase = 73;
constexpr int kGlyphSmallHead = 88;
constexpr int kGlyphMultiRestBar = 91;
constexpr int kGlyphTopHook = 92;
constexpr int kGlyphBottomHook = 93;
constexpr int kGlyphTrillWave = 94;
constexpr int kGlyphPedalDown = 115;
constexpr int kGlyphPedalUp = 116;
constexpr int kGlyphCoda = 117;
constexpr int kGlyphMeasureRepeat = 118;
constexpr int kGlyphPercussionClef = 119;
constexpr int kGlyphBreath = 123;
constexpr int kGlyphArpeggioWave = 128;
constexpr int kGlyphShapedHeadBase = 138; // + 1 ... + 5
constexpr int kGlyphMetronomeFlagBase = 14; // the stem-up eighth flag
constexpr int kGlyphProgramBelow = 150;
constexpr int kGlyphProgramAbove = 151;

// The two metronome notes, used by code.
constexpr char kGlyphQuarterNoteCode = 0x3E;
constexpr char kGlyphHalfNoteCode = 0x40;

constexpr int kGlyphMaxMetronomeDots = 9;
// A trill line longer than any page is bad data; its run stops here.
constexpr int kGlyphMaxTrillElements = 4096;

// The accidental's offset from the first sharp id (31 normal, 95 small),
// -1 for a code outside the table.
int GlyphAccidentalIndex(int code)
{
    // Whole code values are compared, not single bits, so a combination that is not listed ends at
    // -1. Code 0x30 returns 6, which becomes glyph 31 + 6 = 37 or, small, 95 + 6 = 101.
    switch (code) {
    case 0x80:
        return 0;
    case 0x84:
        return 1;
    case 0xC0:
        return 2;
    case 0xC4:
        return 3;
    case 0x20:
        return 4;
    case 0x24:
        return 5;
    case 0x30:
        return 6;
    case 0x34:
        return 7;
    case 0x08:
        return 8;
    case 0x0C:
        return 9;
    default:
        return -1;
    }
}

constexpr int kGlyphSharp = 31;
constexpr int kGlyphSmallSharp = 95;

// These four lists are indexed by flag count minus 1: two slashed flags on an upward stem give
// entry 1, glyph 124.
constexpr int kGlyphSlashedUp[] = { 89, 124, 126 };
constexpr int kGlyphSlashedDown[] = { 90, 125, 127 };
constexpr int kGlyphGraceUp[] = { 144, 146, 148 };
constexpr int kGlyphGraceDown[] = { 145, 147, 149 };

// The count is raised to 0 before the cast to size_t; a negative count would otherwise turn into a
// huge length.
std::string GlyphString(int id, int count = 1)
{
    return std::string(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(NotationGlyphCode(id)));
}

} // namespace

// The alignment is not put back afterwards, so a later call that passes kKeepAlign draws with
// whatever was set last.
void CNotationFontSet::DrawGlyph(int id, int x, int y, UINT align, int slot)
{
    if (!m_pFontDC)
        return;
    SelectFontSlot(slot);
    if (align != kKeepAlign)
        m_pFontDC->SetTextAlign(align);
    const char code = static_cast<char>(NotationGlyphCode(id));
    m_pFontDC->TextOut(x, y, &code, 1);
}

// Measures in whatever font is selected at the moment, so the caller has to select the slot first.
// The result is 0 without a DC, and DrawTrillLine tests for that before it divides.
int CNotationFontSet::GlyphAdvance(int id) const
{
    if (!m_pFontDC)
        return 0;
    const char code = static_cast<char>(NotationGlyphCode(id));
    return m_pFontDC->GetTextExtentChars(&code, 1).cx;
}

void CNotationFontSet::DrawAccidental(int x, int y, int code, bool rightAligned)
{
    // A code outside the table gives -1 and nothing is drawn. Otherwise x is the glyph's right
    // edge or its centre, depending on rightAligned.
    const int index = GlyphAccidentalIndex(code);
    if (index >= 0)
        DrawGlyph(kGlyphSharp + index, x, y, rightAligned ? kGlyphBaselineRight : kGlyphBaselineCentre);
}

void CNotationFontSet::DrawSmallAccidental(int x, int y, int code, bool rightAligned)
{
    const int index = GlyphAccidentalIndex(code);
    if (index >= 0)
        DrawGlyph(kGlyphSmallSharp + index, x, y, rightAligned ? kGlyphBaselineRight : kGlyphBaselineCentre);
}

void CNotationFontSet::DrawClef(int kind, bool small, int x, int y)
{
    if (!m_pFontDC)
        return;
    const int s = m_staffSpacing;
    // The shift reaches only kinds 1, 2 and 4; the percussion and tablature clefs look the same
    // whether small is set or not.
    const int shift = small ? kGlyphSmallClefShift : 0;
    switch (kind) {
    case 1:
        DrawGlyph(kGlyphGClef + shift, x, y, kGlyphBaselineLeft);
        break;
    case 2:
        DrawGlyph(kGlyphFClef + shift, x, y, kGlyphBaselineLeft);
        break;
    case 4:
        DrawGlyph(kGlyphCClef + shift, x, y, kGlyphBaselineLeft);
        break;
    case 10:
        DrawGlyph(kGlyphPercussionClef, x + s, y, kGlyphBaselineLeft);
        break;
    case 11:
        // The three letters are stacked in even steps of about 1.6 spacings. With a spacing of 8
        // the baselines are y, y + 16 - 3 = y + 13 and y + 16 + 10 = y + 26.
        DrawSlotText(kGlyphTabClefSlot, x + s, y, kGlyphBaselineCentre, "T");
        DrawSlotText(kGlyphTabClefSlot, x + s, y + 2 * s - 3 * s / 8, kGlyphBaselineCentre, "A");
        DrawSlotText(kGlyphTabClefSlot, x + s, y + 2 * s + 5 * s / 4, kGlyphBaselineCentre, "B");
        break;
    default:
        break;
    }
}

void CNotationFontSet::DrawNoteHead(int x, int y, int shape, bool right, bool open, int lineWidth)
{
    // A shape from 1 to 5 wins over open, so a shaped head uses the same glyph whether it is open
    // or filled. Shape 2 gives glyph 140; any other shape value falls back to the plain half or
    // black head.
    const int id = shape >= 1 && shape <= 5 ? kGlyphShapedHeadBase + shape : open ? kGlyphHalfHead : kGlyphBlackHead;
    // Half the spacing is rounded up before the extra unit is added: spacings of 7 and 8 both put
    // the baseline at y + 5.
    const int baseline = y + (m_staffSpacing + 1) / 2 + 1;
    if (right)
        DrawGlyph(id, x + lineWidth, baseline, kGlyphBaselineRight);
    else
        DrawGlyph(id, x, baseline, kGlyphBaselineLeft);
}

void CNotationFontSet::DrawWholeNoteHead(int x, int y, int value, bool right)
{
    // Only the breve (1) and the whole note (2) have glyphs above this base; other values draw
    // nothing.
    if (value != 1 && value != 2)
        return;
    const int s = m_staffSpacing;
    int baseline = y + (s + 1) / 2 + 1;
    // The breve sits a further quarter spacing lower: with a spacing of 8 its baseline is y + 5 +
    // 2 = y + 7, the whole note's y + 5.
    if (value == 1)
        baseline += (s + 2) / 4;
    // Either way the head reaches a quarter spacing beyond x, to the right when right-aligned and
    // to the left otherwise.
    if (right)
        DrawGlyph(kGlyphWholeHeadBase + value, x + s / 4, baseline, kGlyphBaselineRight);
    else
        DrawGlyph(kGlyphWholeHeadBase + value, x - s / 4, baseline, kGlyphBaselineLeft);
}

void CNotationFontSet::DrawSmallNoteHead(int x, int y, bool right, int offset)
{
    const int baseline = y + m_staffSpacing / 4;
    // The offset moves only the right-aligned head; the left-aligned one starts exactly at x.
    if (right)
        DrawGlyph(kGlyphSmallHead, x + offset, baseline, kGlyphBaselineRight);
    else
        DrawGlyph(kGlyphSmallHead, x, baseline, kGlyphBaselineLeft);
}

void CNotationFontSet::DrawFlag(int x, int y, int count, bool stemDown)
{
    // Counts outside 1 to 5 must stop here, since base plus count would land on a neighbouring
    // symbol: 13 + 6 is the first downward flag.
    if (count < 1 || count > 5)
        return;
    if (stemDown)
        DrawGlyph(kGlyphDownFlagBase + count, x, y + m_staffSpacing / 2, kGlyphBaselineLeft);
    else
        DrawGlyph(kGlyphUpFlagBase + count, x, y + 3 * m_staffSpacing, kGlyphBaselineLeft);
}

void CNotationFontSet::DrawGraceFlagSlashed(int x, int y, int count, bool stemDown)
{
    // The list lookup clamps its index, so a count of 0 draws the single flag and a count above 3
    // the triple one, whereas DrawFlag draws nothing for a count out of range.
    DrawGlyphFromList(x, y, count - 1, stemDown ? kGlyphSlashedDown : kGlyphSlashedUp, 3);
}

void CNotationFontSet::DrawGraceFlag(int x, int y, int count, bool stemDown)
{
    DrawGlyphFromList(x, y, count - 1, stemDown ? kGlyphGraceDown : kGlyphGraceUp, 3);
}

void CNotationFontSet::DrawGlyphFromList(int x, int y, int index, const int* ids, int count)
{
    if (!ids || count <= 0)
        return;
    // An index outside the list takes the nearest end; the check above guarantees at least one
    // entry, which keeps the clamp bounds in order.
    DrawGlyph(ids[std::clamp(index, 0, count - 1)], x, y, kGlyphBaselineLeft);
}

void CNotationFontSet::DrawRest(int x, int y, int value)
{
    if (value < 1 || value > 9)
        return;
    const int s = m_staffSpacing;
    int baseline = y;
    // Each rest glyph needs its own baseline shift; values 1 and 3 stay at y. With a spacing of 8
    // the whole rest (2) moves up to y - 8, the quarter rest (4) down to y + 12, the eighth (5) to
    // y + 8 and the 128th (9) to y + 16.
    switch (value) {
    case 2:
        baseline = y - s;
        break;
    case 4:
    case 6:
    case 7:
    case 8:
        baseline = y + 3 * s / 2;
        break;
    case 5:
        baseline = y + s;
        break;
    case 9:
        baseline = y + 2 * s;
        break;
    default:
        break;
    }
    DrawGlyph(kGlyphRestBase + value, x, baseline, kGlyphBaselineLeft);
}

void CNotationFontSet::DrawDot(int x, int y)
{
    DrawGlyph(kGlyphDot, x, y + m_staffSpacing / 3, kGlyphBaselineCentre);
}

void CNotationFontSet::DrawArticulation(int x, int y, int kind, bool above)
{
    // The ids are not in sequence, so the kind has to be looked up. Kind 0 is the same glyph as
    // the augmentation dot.
    static constexpr int kIds[] = { 52, 53, 56, 54, 58, 57, 121, 122, 120, 68 };
    if (kind < 0 || kind > 9)
        return;
    int id = kIds[kind];
    // Kinds 3 and 9 have a separate glyph for use below, stored right after the one for above: 54
    // becomes 55 and 68 becomes 69.
    if (!above && (kind == 3 || kind == 9))
        ++id;
    DrawGlyph(id, x, y, kGlyphBaselineCentre);
}

void CNotationFontSet::DrawTremoloStrokes(int x, int y, int count, bool stemDown)
{
    if (count < 1 || count > 4)
        return;
    const int s = m_staffSpacing;
    // Stem down, the glyph's bottom edge is fixed at one and a half spacings below y. Stem up, its
    // top edge depends on the count: with a spacing of 8, one stroke starts at y - 16 - 24 = y -
    // 40 and four strokes at y - 4 - 24 = y - 28.
    if (stemDown)
        DrawGlyph(kGlyphTremoloBase + count, x, y + s + s / 2, TA_BOTTOM | TA_CENTER);
    else
        DrawGlyph(kGlyphTremoloBase + count, x, y + (s / 2) * (count - 5) - 3 * s, TA_TOP | TA_CENTER);
}

void CNotationFontSet::DrawTrillSign(int x, int y, int code)
{
    // The plain sign serves any code other than the three tested here, which are also codes in
    // GlyphAccidentalIndex. The highest result, 73, does not collide with the tremolos, whose
    // count starts at 1 and so at glyph 74.
    int id = kGlyphTrill;
    if (code == 0x08)
        id = kGlyphTrill + 3;
    else if (code == 0x20)
        id = kGlyphTrill + 2;
    else if (code == 0x80)
        id = kGlyphTrill + 1;
    DrawGlyph(id, x, y + m_staffSpacing / 2, kGlyphBaselineLeft);
}

void CNotationFontSet::DrawTrillLine(int x, int y, int length)
{
    if (!m_pFontDC)
        return;
    // The slot must be selected before GlyphAdvance, which measures in the current font.
    SelectFontSlot(0);
    const int width = GlyphAdvance(kGlyphTrillWave);
    if (width <= 0)
        return;
    // Rounds to the nearest whole number of wave elements: with a width of 10, a length of 44
    // gives 4 and 47 gives 5. The sum is done in long long so that a length near the int limit
    // cannot overflow.
    const long long elements = (static_cast<long long>(length) + width / 2) / width;
    if (elements <= 0)
        return;
    // The cap is applied before the cast to int, so the narrowed count stays in range.
    const std::string run = GlyphString(kGlyphTrillWave, static_cast<int>(std::min<long long>(elements, kGlyphMaxTrillElements)));
    m_pFontDC->SetTextAlign(kGlyphBaselineLeft);
    m_pFontDC->TextOut(x, y, run.data(), static_cast<int>(run.size()));
}

void CNotationFontSet::DrawBreathMark(int x, int y)
{
    DrawGlyph(kGlyphBreath, x, y, kGlyphBaselineLeft);
}

void CNotationFontSet::DrawPedalMark(int x, int y, bool down)
{
    DrawGlyph(down ? kGlyphPedalDown : kGlyphPedalUp, x, y + m_staffSpacing, kGlyphBaselineLeft);
}

void CNotationFontSet::DrawProgramChangeMark(int x, int y, bool above)
{
    if (above)
        DrawGlyph(kGlyphProgramAbove, x, y, kGlyphBaselineCentre);
    else
        DrawGlyph(kGlyphProgramBelow, x, y + 7 * m_staffSpacing / 2, kGlyphBaselineCentre);
}

void CNotationFontSet::DrawMeasureRepeat(int x, int y)
{
    DrawGlyph(kGlyphMeasureRepeat, x, y, kGlyphBaselineCentre);
}

void CNotationFontSet::DrawMultiRestBar(int x, int y)
{
    // The two divisions truncate separately, so this is not the same as three quarters of the
    // spacing: a spacing of 7 gives 1 + 3 = 4, not 5.
    DrawGlyph(kGlyphMultiRestBar, x, y + m_staffSpacing / 4 + m_staffSpacing / 2, kGlyphBaselineCentre);
}

void CNotationFontSet::DrawBracketHook(bool top, int x, int y)
{
    DrawGlyph(top ? kGlyphTopHook : kGlyphBottomHook, x, y, kGlyphBaselineLeft);
}

void CNotationFontSet::DrawSegno(int x, int y)
{
    DrawGlyph(kGlyphSegno, x, y, kGlyphBaselineCentre, kGlyphCodaSlot);
}

void CNotationFontSet::DrawCoda(int x, int y)
{
    DrawGlyph(kGlyphCoda, x, y, kGlyphBaselineCentre, kGlyphCodaSlot);
}

void CNotationFontSet::DrawArpeggio(int x, int top, int bottom, bool arrow)
{
    if (!m_pFontDC)
        return;
    const int period = static_cast<int>(2.35 * m_staffSpacing);
    // A zero period would divide by zero in the remainder below, and a bottom above the top would
    // make that remainder negative.
    if (period <= 0 || bottom < top)
        return;
    // Spreads the missing part of a period over both ends, so the wave is built from whole glyphs.
    // With a spacing of 8 the period is 18; a height of 50 leaves 14, the pad is 2, and glyphs go
    // at top + 52, + 34, + 16 and - 2.
    const int pad = (period - (bottom - top) % period) / 2;
    const int movedTop = top - pad;
    SelectFontSlot(0);
    m_pFontDC->SetTextAlign(kGlyphBaselineRight);
    const char code = static_cast<char>(NotationGlyphCode(kGlyphArpeggioWave));
    for (int height = bottom + pad; height >= movedTop; height -= period)
        m_pFontDC->TextOut(x, height, &code, 1);
    if (arrow) {
        const int width = static_cast<int>(0.73 * m_staffSpacing);
        // The arrow is a triangle pointing down from the lowest wave glyph. With a spacing of 8
        // and a pad of 2 its upper edge lies at bottom + 1, from x - 5 to x, and its tip at bottom
        // + 11. Polygon uses the pen and brush currently selected in the DC.
        const int edge = bottom + pad - period / 16;
        const POINT points[] = { { x, edge }, { x - width, edge }, { x - width / 2, bottom + pad + period / 2 } };
        m_pFontDC->Polygon(points, 3);
    }
}

void CNotationFontSet::DrawTimeSignature(int x, int y, int numerator, int denominator)
{
    if (!m_pFontDC)
        return;
    const int s = m_staffSpacing;
    // A denominator of 0 asks for a symbol instead of digits: cut time for numerator 2, common
    // time for any other.
    if (denominator == 0) {
        DrawGlyph(numerator == 2 ? kGlyphCutTime : kGlyphCommonTime, x, y + s, kGlyphBaselineCentre);
        return;
    }
    // Only the digits become digit glyphs: a sign or anything else of the
    // printed number is left out rather than drawn as an unrelated symbol.
    auto digits = [](int value) {
        const std::string printed = std::to_string(value);
        std::string glyphs;
        // The limit of ten counts characters of the printed number, including a minus sign.
        for (std::size_t index = 0; index < printed.size() && index < 10; ++index) {
            // Relies on the ten digit codes being consecutive from that of glyph 0, so 7 is that
            // code plus 7. For -12 only the 1 and the 2 are kept.
            if (printed[index] >= '0' && printed[index] <= '9')
                glyphs += static_cast<char>(NotationGlyphCode(kGlyphFirstDigit) + (printed[index] - '0'));
        }
        return glyphs;
    };
    SelectFontSlot(0);
    m_pFontDC->SetTextAlign(kGlyphBaselineCentre);
    const std::string top = digits(numerator);
    const std::string bottom = digits(denominator);
    m_pFontDC->TextOut(x, y, top.data(), static_cast<int>(top.size()));
    m_pFontDC->TextOut(x, y + 2 * s, bottom.data(), static_cast<int>(bottom.size()));
}

void CNotationFontSet::DrawMetronomeMark(int x, int y, int noteKind, int dots, int beatsPerMinute)
{
    if (!m_pFontDC)
        return;
    const int s = m_staffSpacing;
    // No alignment is set in this method. The pen arithmetic below adds widths to x, so it fits a
    // left baseline alignment already in force on the DC.
    SelectFontSlot(0);
    // Only kind 3 gets the half note; every other kind starts from the quarter note, and kinds 5
    // to 9 add a flag to it.
    const char note = noteKind == 3 ? kGlyphHalfNoteCode : kGlyphQuarterNoteCode;
    m_pFontDC->TextOut(x, y, &note, 1);
    int pen = x + m_pFontDC->GetTextExtentChars(&note, 1).cx;
    // Kind 5 gives glyph 14, one flag, and kind 9 gives 18, five flags. The flag's width is not
    // added to pen, so dots and tempo are placed from the note alone.
    if (noteKind >= 5 && noteKind <= 9) {
        const char flag = static_cast<char>(NotationGlyphCode(kGlyphMetronomeFlagBase + noteKind - 5));
        m_pFontDC->TextOut(pen, y - s, &flag, 1);
    }
    if (dots > 0) {
        const std::string run = GlyphString(kGlyphDot, std::min(dots, kGlyphMaxMetronomeDots));
        // One dot width is left free before the run. If a dot is 4 wide and two dots measure 8,
        // pen advances by 12.
        const int dotWidth = GlyphAdvance(kGlyphDot);
        m_pFontDC->TextOut(pen + dotWidth, y - s / 2, run.data(), static_cast<int>(run.size()));
        pen += dotWidth + m_pFontDC->GetTextExtentChars(run.data(), static_cast<int>(run.size())).cx;
    }
    CString tempo;
    tempo.Format(" = %d  ", beatsPerMinute);
    // The text font is selected only now, because the note and the dots had to be measured and
    // drawn in the notation font.
    SelectFontSlot(kGlyphTimeWordSlot);
    m_pFontDC->TextOut(pen, y, tempo, tempo.GetLength());
}

} // namespace ov
