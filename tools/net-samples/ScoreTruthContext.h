#pragma once

// CScoreTruthContext: the printing context of a training page that the
// program draws, noting what each notation call draws. A page is drawn
// twice with the same layout: once as it prints (the page's pixels), once
// with every noted call in a colour of its own (the truth). A call's
// symbol is then the pixels of its colour inside the call's window: heads
// (97 whole and breve, 169 hollow, 170 filled), stems (191) and their flags
// (201 + count), accidentals (120 sharp, 121 flat, 122 natural, 123 double
// flat, 124 double sharp), dots (15, each dot apart: augmentation dots,
// staccato marks standing alone and the dots of repeat barlines), ties and slurs (207
// below, opening upward; 208 above), rests (112 the blocks of breve, whole
// and half, 114 quarter to 119 128th), time signatures (125 common time,
// 126 cut time; the numbers of the others 171 + n for n = 2 to 9 and 12,
// other numbers other ink of the marks kind, the upper and the lower apart)
// and, as ink of no class (the
// other-ink codes of TrainingPage.h), small heads and accidentals, beams,
// ledger lines, clefs, barlines, brackets and braces. Ink of the other calls
// (signatures, text, marks) has no truth. The thread that owns the score;
// the notation font must be registered.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include <QRect>

#include <map>
#include <vector>

namespace ov::samples {

class CScoreTruthContext : public CScoreDrawContext {
public:
    struct Call {
        int code = 0;
        int row = -1; // staff row of the page
        QRect window; // device pixels where its ink may lie
        bool apart = false; // each connected piece a symbol of its own
        int partner = -1; // the call it goes with (a stem's flags); -1 for none
        int freeEnd = 0; // a stem's (and its flags') end away from its heads: -1 the top, 1 the bottom
        int lowerCode = 0; // a time signature's lower number; its upper number is `code`
    };
    // A staff row's lines, device pixels.
    struct Row {
        double spacing = 0;
        std::vector<double> lineYs; // top line first
    };

    using CScoreDrawContext::CScoreDrawContext;

    // Off: the calls draw as printing does. On: each noted call draws in
    // the colour of its index (CallColour).
    void SetTruthColours(bool on) { m_colours = on; }
    const std::vector<Call>& Calls() const { return m_calls; }
    const std::map<int, Row>& Rows() const { return m_rows; }
    void Clear();

    // The colour of call `index` (0x00BBGGRR); colours repeat after
    // kTruthColours calls, whose windows then lie apart.
    static COLORREF CallColour(int index);
    // Ten levels of each channel, 25 apart from 10 (none near white).
    static constexpr int kColourLevels = 10;
    static constexpr int kColourFirst = 10;
    static constexpr int kColourStep = 25;
    static constexpr int kTruthColours = kColourLevels * kColourLevels * kColourLevels;

    void DrawNoteHeadAt(int x, int value, int step, bool right, int headShape) override;
    void DrawSmallNoteHeadAt(int x, int step, bool right) override;
    void DrawStem(int x, int value, int lowestStep, int highestStep, int tipOffset, int grace, int tremolo) override;
    void DrawNoteAccidental(int x, int step, int code) override;
    void DrawSmallNoteAccidental(int x, int step, int code) override;
    void DrawDotsAt(int x, int count, int stepCount, const int* steps) override;
    void DrawSlurCurve(const CurvePoint* points, int clipStart, int clipEnd) override;
    void DrawBeams(int count, int length, int rise, int x, int clipStart, int clipEnd, int height, bool upward,
                   bool small) override;
    void DrawLedgerLines(int x, int lowestLeft, int highestLeft, int lowestRight, int highestRight, int headKind,
                         int bottomLine, int topLine) override;
    void DrawRestAt(int x, int value, int step) override;
    void DrawArticulations(int x, int topStep, int bottomStep, const signed char* record, BYTE fermata) override;
    void DrawTimeSignatureAt(int x, int numerator, int denominator, bool small) override;
    void DrawClefAt(int kind, int x, int anchorStep, bool small) override;
    void DrawBarline(int kind, bool lineStart, bool lineEnd) override;
    void DrawBracketForStaves(const CENFStaff* firstRow, const CENFStaff* lastRow) override;
    void DrawBrace(const CENFStaff* firstRow, const CENFStaff* lastRow, bool shifted) override;

    // The truth code of a time signature's number.
    static int TimeNumberCode(int number);

private:
    // Notes a call of the code around the device point (reach staff
    // spaces every way) and, in truth colours, selects its colour; answers
    // whether a colour was pushed (EndCall pops it).
    bool BeginCall(int code, int x, int y, double reach, bool apart = false);
    bool BeginCallIn(int code, const QRect& window, bool apart = false);
    void EndCall(bool pushed);
    void NoteRow();
    // The selected row's staff space, at least 2 pixels.
    int RowSpacing() const;

    bool m_colours = false;
    std::vector<Call> m_calls;
    std::map<int, Row> m_rows;
};

} // namespace ov::samples
