// The word and text primitives of the font set: tempo and dynamics words,
// texts in a slot at an alignment, numbers and texts with their knock-out
// halo, and chord names with notation-font accidentals.

#include "Score/PageLayout/Drawing/NotationFontSet.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/NotationGlyphCode.h"

#include <string>
#include <vector>

namespace ov {

namespace {

constexpr UINT kWordBaselineLeft = TA_BASELINE | TA_LEFT;
constexpr UINT kWordBaselineRight = TA_BASELINE | TA_RIGHT;
constexpr UINT kWordBaselineCentre = TA_BASELINE | TA_CENTER;
constexpr UINT kWordTopCentre = TA_TOP | TA_CENTER;
constexpr UINT kWordTopLeft = TA_TOP | TA_LEFT;

constexpr int kWordCodaGlyphSlot = 1;
constexpr int kWordTempoSlot = 6;
constexpr int kWordDynamicsSlot = 9;
constexpr int kWordCodaSlot = 10;
constexpr int kWordExpressionSlot = 11;
constexpr int kWordHaloNumberSlot = 13;
constexpr int kWordNumberSlot = 14;
constexpr int kWordOctavaSlot = 15;
constexpr int kWordChordTextSlot = 16;
constexpr int kWordChordAccidentalSlot = 17;
constexpr int kWordSmallChordTextSlot = 18;
constexpr int kWordSmallChordAccidentalSlot = 19;

constexpr int kWordCodaGlyph = 117;
constexpr int kWordFlatGlyph = 35;
constexpr int kWordSharpGlyph = 31;

// Indexed by kind minus 1, so the order is fixed by the kinds 1 to 9 that DrawTempoWord accepts.
constexpr const char* kWordTempo[] = { "Lento", "Largo", "Adagio", "Andante", "Allegro",
                                       "Allegretto", "Presto", "Prestissimo", "a tempo" };
constexpr const char* kWordDynamics[] = { "ppp", "pp", "p", "mp", "mf", "f", "ff",
                                          "fff", "sf", "sfz", "pppp", "ffff", "fp" };
// Kinds start at 3 for "ppp" and end at 15 for "fp"; kind 11 is entry 8, "sf", and kind 12 is
// entry 9, "sfz". A word added or moved here shifts these numbers.
constexpr int kWordFirstDynamic = 3;
constexpr int kWordSforzando = 11;
constexpr int kWordSforzato = 12;

// One run of a chord name: text, or one accidental glyph.
struct ChordNameRun {
    std::string text;
    bool accidental = false;
    int raiseDivisor = 0; // the glyph is raised by the font height / divisor
};

// Splits the name at each lowercase b and each #, and an uppercase B stays text. "Bb7#9" becomes
// the text B, a flat, the text 7, a sharp and the text 9. An empty name gives no runs.
std::vector<ChordNameRun> ChordNameRuns(const CString& name)
{
    std::vector<ChordNameRun> runs;
    std::string pending;
    const char* characters = name;
    for (int index = 0; index < name.GetLength(); ++index) {
        const char character = characters[index];
        if (character != 'b' && character != '#') {
            pending += character;
            continue;
        }
        // Text collected so far must go out before the accidental to keep the order; the test
        // avoids an empty run when two accidentals follow each other.
        if (!pending.empty())
            runs.push_back({ pending, false, 0 });
        pending.clear();
        const bool flat = character == 'b';
        // The smaller divisor lifts the sharp more than the flat: with a font height of 60 the
        // sharp rises by 10 and the flat by 6.
        runs.push_back({ std::string(1, static_cast<char>(NotationGlyphCode(flat ? kWordFlatGlyph : kWordSharpGlyph))),
                         true, flat ? 10 : 6 });
    }
    if (!pending.empty())
        runs.push_back({ pending, false, 0 });
    return runs;
}

} // namespace

// The word methods below end here. The alignment set stays on the DC, and kKeepAlign reuses the
// one already there, so those calls depend on what was set before.
void CNotationFontSet::DrawSlotText(int slot, int x, int y, UINT align, const CString& text)
{
    if (!m_pFontDC)
        return;
    SelectFontSlot(slot);
    if (align != kKeepAlign)
        m_pFontDC->SetTextAlign(align);
    m_pFontDC->TextOut(x, y, text, text.GetLength());
}

void CNotationFontSet::DrawTempoWord(int x, int y, int kind)
{
    if (kind >= 1 && kind <= 9)
        DrawSlotText(kWordTempoSlot, x, y + m_staffSpacing / 2, kKeepAlign, kWordTempo[kind - 1]);
}

void CNotationFontSet::DrawTempoChangeWord(int x, int y, int kind)
{
    // Only these three kinds have a word; any other leaves the pointer null and draws nothing.
    const char* word = kind == 3 ? "accel." : kind == 4 ? "decel." : kind == 9 ? "rit." : nullptr;
    if (word)
        DrawSlotText(kWordTempoSlot, x, y + m_staffSpacing / 2, kKeepAlign, word);
}

void CNotationFontSet::DrawDynamic(int x, int y, int kind)
{
    if (kind < kWordFirstDynamic || kind > 15)
        return;
    // Only "sf" and "sfz" are centred on x; the other dynamics follow the alignment already set on
    // the DC.
    const bool centred = kind == kWordSforzando || kind == kWordSforzato;
    DrawSlotText(kWordDynamicsSlot, x, y + m_staffSpacing / 2, centred ? kWordBaselineCentre : kKeepAlign,
                 kWordDynamics[kind - kWordFirstDynamic]);
}

void CNotationFontSet::DrawHairpinWord(int x, int y, bool crescendo)
{
    DrawSlotText(kWordDynamicsSlot, x, y + m_staffSpacing / 2, kKeepAlign, crescendo ? "crescendo" : "decrescendo");
}

void CNotationFontSet::DrawOctavaText(int x, int y, bool above)
{
    DrawSlotText(kWordOctavaSlot, x, y + m_staffSpacing / 2, kKeepAlign, above ? "8va" : "8vb");
}

void CNotationFontSet::DrawToCoda(int x, int y)
{
    // The words end at x and the coda glyph starts one staff spacing to the right, so no text has
    // to be measured.
    DrawSlotText(kWordCodaSlot, x, y, kWordBaselineRight, "To Coda");
    DrawGlyph(kWordCodaGlyph, x + m_staffSpacing, y, kWordBaselineLeft, kWordCodaGlyphSlot);
}

void CNotationFontSet::DrawTempoText(int x, int y, const CString& text)
{
    DrawSlotText(kWordTempoSlot, x, y + m_staffSpacing / 2, kKeepAlign, text);
}

void CNotationFontSet::DrawDynamicText(int x, int y, const CString& text)
{
    DrawSlotText(kWordDynamicsSlot, x, y + m_staffSpacing / 2, kKeepAlign, text);
}

void CNotationFontSet::DrawExpressionText(int x, int y, const CString& text)
{
    DrawSlotText(kWordExpressionSlot, x, y + m_staffSpacing / 2, kKeepAlign, text);
}

void CNotationFontSet::DrawTextCentred(int x, int y, int slot, const CString& text)
{
    DrawSlotText(slot, x, y, kWordBaselineCentre, text);
}

void CNotationFontSet::DrawTextLeft(int x, int y, int slot, const CString& text)
{
    DrawSlotText(slot, x, y, kWordBaselineLeft, text);
}

void CNotationFontSet::DrawTextRight(int x, int y, int slot, const CString& text)
{
    DrawSlotText(slot, x, y, kWordBaselineRight, text);
}

void CNotationFontSet::DrawTextTopCentred(int x, int y, int slot, const CString& text)
{
    DrawSlotText(slot, x, y, kWordTopCentre, text);
}

void CNotationFontSet::DrawNumber(int x, int y, int number, int halo)
{
    if (!m_pFontDC)
        return;
    const int slot = halo != 0 ? kWordHaloNumberSlot : kWordNumberSlot;
    SelectFontSlot(slot);
    // Despite its name this is the top edge of the text, as the drawing below aligns to the top. A
    // font height of 12 puts it at y - 8, so y falls two thirds of the way down the font height.
    const int baseline = y - 2 * GetFontHeight(slot) / 3;
    if (halo == 0) {
        CString printed;
        printed.Format("%i", number);
        DrawSlotText(slot, x, baseline, kWordTopCentre, printed);
        return;
    }
    // With a halo only the knock-out is drawn, not the number itself, which needs a call with halo
    // 0. Zeros take the place of the digits: one for numbers below 10, two for all larger ones.
    const CString knockOut(number < 10 ? "0" : "00");
    // A halo of 4 draws at x + 2, x - 2, x + 4 and x - 4.
    for (const int dx : { halo / 2, -(halo / 2), halo, -halo })
        DrawSlotText(slot, x + dx, baseline, kWordTopCentre, knockOut);
}

void CNotationFontSet::DrawTextWithHalo(int x, int y, const CString& text, int halo)
{
    if (!m_pFontDC)
        return;
    const int slot = halo != 0 ? kWordHaloNumberSlot : kWordNumberSlot;
    SelectFontSlot(slot);
    const int baseline = y - 2 * GetFontHeight(slot) / 3;
    if (halo == 0) {
        DrawSlotText(slot, x, baseline, kWordTopLeft, text);
        return;
    }
    // Three rows of four copies make twelve drawings around the text's place. A halo of 6 shifts
    // rows by -2, 0 and 2 and columns by 3, -3, 6 and -6; a halo of 1 or 2 gives a row shift of 0,
    // so the rows coincide.
    for (const int dy : { -(halo / 3), 0, halo / 3 }) {
        for (const int dx : { halo / 2, -(halo / 2), halo, -halo })
            DrawSlotText(slot, x + dx, baseline + dy, kWordTopLeft, text);
    }
}

void CNotationFontSet::DrawChordName(int x, int y, const CString& name, bool small)
{
    if (!m_pFontDC)
        return;
    const int textSlot = small ? kWordSmallChordTextSlot : kWordChordTextSlot;
    const int accidentalSlot = small ? kWordSmallChordAccidentalSlot : kWordChordAccidentalSlot;
    const std::vector<ChordNameRun> runs = ChordNameRuns(name);
    std::vector<int> widths;
    int total = 0;
    // The first pass only measures, since the total width must be known before the first run can
    // be placed. Each run is measured in the font it will be drawn in, and widths keeps the same
    // index as runs.
    for (const ChordNameRun& run : runs) {
        SelectFontSlot(run.accidental ? accidentalSlot : textSlot);
        widths.push_back(m_pFontDC->GetTextExtentChars(run.text.data(), static_cast<int>(run.text.size())).cx);
        total += widths.back();
    }
    SelectFontSlot(accidentalSlot);
    const int accidentalHeight = GetFontHeight(accidentalSlot);
    // Centres the whole name on x: a total of 50 starts at x - 25. No alignment is set here, so
    // this relies on a left baseline alignment already on the DC.
    int pen = x - total / 2;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const ChordNameRun& run = runs[index];
        SelectFontSlot(run.accidental ? accidentalSlot : textSlot);
        // Text runs carry a divisor of 0, so the division must stay behind the accidental test.
        const int raise = run.accidental ? accidentalHeight / run.raiseDivisor : 0;
        m_pFontDC->TextOut(pen, y - raise, run.text.data(), static_cast<int>(run.text.size()));
        pen += widths[index];
    }
}

} // namespace ov
