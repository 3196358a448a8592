#pragma once

// CRestShapeRecognizer: decides from the ink of the page alone whether a
// leftover object is a rest and which one, as the score's duration code
// (EDurationCode: whole to thirty-second). Whole and half rests are solid
// blocks touching a staff line (BlockRestKind tells which); the shorter rests
// are scored, feature by feature, against fixed open windows
// (RestShapeTests.cpp). It also shows unexplained objects to the rest
// network (RestNetworkCheck.cpp).
//
// Made by the leftover classification for one run over one page; it
// borrows the page store, the run-length page and the staff table, all of
// one worker. Lengths are page pixels; rectangles have
// right and bottom exclusive; s is the staff space and t the thickness of
// one staff line of the object's staff. Coordinates are added in 32 bits.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/Box.h"
#include "Recognition/page/RleRunCursor.h"
#include "Recognition/staves/StaveTable.h"
#include "Score/Chunks/Durations/DurationCode.h"

#include <vector>

namespace ov {

class CLocPage;
class CLocStave;
class CRlePage;

// The shapes measured by the scored tests, in staff spaces: a hook (box,
// height, width, fill) and the stroke (box, height, mean width).
struct TRestHook {
    CRect box;
    double height = 0.0;
    double width = 0.0;
    double fill = 0.0;
};

struct TRestStroke {
    CRect box;
    double height = 0.0;
    double width = 0.0;
};

// Duration code of the rest-network check for "no rest".
constexpr int kRestNone = 15;

// A rest found by the rest network: its box and class (112 and 113 the
// whole and half blocks, 114 to 117 quarter to thirty-second, 195, 199 and
// 200 the other quarter and eighth forms); all zero for none.
struct TRestNetworkResult {
    CBox box;
    std::int32_t classCode = 0;
};

// The hook variants of the sixteenth and thirty-second rests.
enum class ERestHook { SixteenthTop, SixteenthSecond, ThirtySecondTop, ThirtySecondMiddle, ThirtySecondBottom };

class CRestShapeRecognizer {
public:
    // Every pointer is borrowed; any may be null (then nothing is a rest).
    CRestShapeRecognizer(CLocPage* pageStore, const CRlePage* rlePage, const TStaveTable* staffTable);

    // True with the duration type and the score (0 to 100; 0 for the block
    // rests); the rectangle comes back tightened for types 4 to 7 and as it
    // was for 2 and 3. False leaves the rectangle and sets the type to 0.
    bool Recognize(CRect& rect, int staff, int& code, int& score);
    // False for a staff the table does not hold (or above 35); otherwise
    // takes the staff's record and the object's size from the rectangle.
    bool LoadStaff(const CRect& rect, int staff);

    // --- Block rests and the common steps --------------------------------
    // Whole (hangs from a line) or half rest (sits on a line); the right
    // edge may grow.
    bool CheckBlockRest(CRect& w);
    bool HangsFromLine() const { return m_hangs; }
    bool SitsOnLine() const { return m_sits; }
    double BlockScore() const { return m_blockScore; }
    void GrowBetweenLines(CRect& w);
    void GrowToWhiteColumns(CRect& w, int y0, int y1);
    void FitRows(CRect& w, int a, int b);
    void ShaveLineColumns(CRect& w);
    bool IsIrregular(const CRect& w) const;
    double SolidColumnFeature(const CRect& w) const;
    double OffLineRowFeature(const CRect& w) const;
    double WidthRatio(const CRect& w) const;
    // The stroke of a flagged rest, rising from its foot.
    void TraceStroke(const CRect& w);

    // --- The scored tests (RestShapeTests.cpp) ----------------------------
    bool CheckEighthRest(CRect& w, int& score);
    bool CheckSixteenthRest(CRect& w, int& score);
    bool CheckThirtySecondRest(CRect& w, int& score);
    bool CheckQuarterRest(CRect& w, int& score);
    void MeasureEighthHook(const CRect& w);
    // A second try (without the left skip) serves a top hook that came out
    // with no height.
    TRestHook MeasureHook(const CRect& w, ERestHook variant, bool retry = false);
    // The quarter rest's zigzag: the longest straight stretch in spaces.
    double MeasureZigzag(const CRect& w) const;
    // The quarter rest's score (0 to 1) of the rectangle and its zigzag.
    virtual double ScoreQuarterFeatures(const CRect& w, double& zigzag);
    virtual ~CRestShapeRecognizer() = default;

    // The score of the last scored test (0 to 1) and its shapes.
    double LastScore() const { return m_lastScore; }
    const TRestStroke& Stroke() const { return m_stroke; }
    const TRestHook& HookA() const { return m_hookA; }
    const TRestHook& HookB() const { return m_hookB; }
    const TRestHook& HookC() const { return m_hookC; }

    // --- The rest-network check (RestNetworkCheck.cpp) ---------------------
    // Shows the object, squared to the staff's height, to the rest network
    // on the page as it is; the duration (2 to 7, or kRestNone) is written
    // only when the network was asked.
    TRestNetworkResult NetworkCheck(const CBox& box, CLocStave& stave, int& duration);
    // A bar about a staff line thick lengthened to the right along its even
    // ink; other boxes come back as they are.
    CBox ExtendBar(const CBox& box, CLocStave& stave, const TStaffCrossSection& section) const;
    // The network's class for the square as a duration and the record's
    // class, or kRestNone.
    int ClassifyRest(const CBox& object, const CBox& square, TRestNetworkResult& record, CLocStave& stave);
    // The least ink between the object and the line above (below) it, or -1.
    int ClearanceToLine(const CBox& object, bool upward, const TStaffCrossSection& section, CLocStave& stave) const;

    // Staff measures of the loaded staff.
    int Space() const { return m_staff.spacing; }
    int LineThickness() const;

    // One window term: 1 - |v - c| strictly inside (lo, hi), else 0.
    static double Term(double v, double lo, double hi, double c);

private:
    // The loaded staff's lines at column x: L(0) top .. L(4) bottom (the
    // last line stands in for missing ones).
    struct SLines {
        int y[5] = {0, 0, 0, 0, 0};
        int operator()(int i) const { return y[i]; }
    };
    SLines LinesAt(int x) const;
    int DistanceToLines(const SLines& lines, int y) const;

    // Page reads; rows and columns outside the page are paper. While a
    // recognition runs, the counts of each rectangle are read once: the
    // scored tests measure the same rectangles again and again.
    int RowRun(int& x, int& end, int y) const;
    int ColumnRun(int x, int& y, int& end) const;
    bool IsUniformRow(int y, int a, int b, bool& ink) const;
    std::vector<int> RowCounts(const CRect& r) const;
    std::vector<int> ColumnCounts(const CRect& r) const;
    const std::vector<int>* FindCounts(const CRect& r, bool rows) const;
    void KeepCounts(const CRect& r, bool rows, const std::vector<int>& counts) const;
    bool OnlyLineInk(int x, const CRect& w, const SLines& lines, int e) const;

    // Hook measurement steps (RestShapeHooks.cpp).
    int ScanRightEnd(const CRect& r, int x0, bool firstInkRun) const;
    void TrimSixteenthTop(CRect& r, int x0, int x1);
    void TrimSixteenthSecond(CRect& r, int x0, int x1);
    void StripBottomLines(CRect& w) const;
    void StripSpecks(CRect& w) const;

    CLocPage* m_pPageStore;
    const CRlePage* m_pRle;
    // The run queries walk neighbouring rows and columns.
    mutable CRleRunCursor m_runs;
    const TStaveTable* m_pStaffTable;
    struct SCounts {
        CRect rect;
        bool rows = false;
        std::vector<int> counts;
    };
    // The counts read during the running recognition (none outside one).
    mutable std::vector<SCounts> m_counts;
    bool m_keepCounts = false;

    int m_objectHeight = 0;
    int m_objectWidth = 0;
    int m_t5 = 0;
    int m_extent = 0;

    double m_blockScore = 0.0;
    bool m_hangs = false;
    bool m_sits = false;
    double m_blockHeight = 0.0;
    double m_blockWidth = 0.0;
    double m_blockFill = 0.0;

    double m_lastScore = 0.0;
    TStaveRecord m_staff;
    TRestStroke m_stroke;
    TRestHook m_hookA;
    TRestHook m_hookB;
    TRestHook m_hookC;
};

} // namespace ov
