#pragma once

// CMeasureRepeatChecker: before the simile network is asked about a
// leftover object, decides from the page whether the object can be a
// measure-repeat sign: a thick slash from upper right to lower left with a
// dot at its upper left and one at its lower right, centred on the middle
// line of a five-line staff. The object must lie between the second and
// the fourth line, tighten to a compact box there and read row by row as
// slash and dots with a score of at least 0.62; below 0.81 it is uncertain.
//
// Embedded in the leftover classification of one worker; it borrows the
// run-length page and the staff table. Lengths derive from D, the distance
// from the second to the fourth line; coordinates are added in 32 bits.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/staves/StaveTable.h"

namespace ov {

class CRlePage;

// A run of a row: kind (kRleInkRun, kRlePaperRun) and [start, end).
struct TRepeatRun {
    int start = 0;
    int end = 0;
};

class CMeasureRepeatChecker {
public:
    CMeasureRepeatChecker() = default;
    virtual ~CMeasureRepeatChecker() = default;

    void Bind(const CRlePage* rlePage, const TStaveTable* staffTable);

    // True when the object may be a measure-repeat sign; the checker then
    // holds the tightened rectangle and the uncertain flag.
    bool Check(int staff, const CRect& rect);
    // Tightens the rectangle between the second and the fourth line; false
    // when it is no compact box there.
    bool CheckSpan();
    // The row-by-row score of slash and dots over both halves.
    virtual double ScoreStrokes();
    // The significant run of the row from x: short runs skipped, short
    // interruptions of the other kind bridged. 0 ink, 1 paper, -1 when a
    // short interruption is not followed by a run of the first kind.
    int FindRun(int& x, int& end, int row) const;
    // One row's dot score; the counter grows while the dot widens and goes
    // below 0 when it narrows.
    double ScoreDotRow(int runs, const TRepeatRun& previous, const TRepeatRun& current, int& counter) const;

    // The tightened rectangle (right and bottom exclusive).
    CRect GetRect() const { return CRect(m_rect.left, m_rect.top, m_rect.right + 1, m_rect.bottom + 1); }
    bool IsUncertain() const { return m_uncertain; }
    // The lines' distance D of the staff at the object's left edge.
    int LineDistance() const { return m_section.lineY[3] - m_section.lineY[1]; }
    // The tolerances of the last ScoreStrokes.
    void SetTolerances(int gap, int dotLength, int quota)
    {
        m_gap = gap;
        m_dotLength = dotLength;
        m_quota = quota;
    }

private:
    // A row read from the rectangle's left: its first and last ink runs and
    // their number.
    struct SRow {
        int count = 0;
        TRepeatRun first;
        TRepeatRun last;
        bool spans = false;
    };
    SRow ReadRow(int y) const;
    double ScoreHalf(int from, int to, bool upper, bool& closed, int& rows);
    int ColumnInk(int x) const;

    int m_staff = -1;
    // Inclusive once CheckSpan has tightened it.
    CRect m_rect;
    const CRlePage* m_pRle = nullptr;
    const TStaveTable* m_pStaffTable = nullptr;
    TStaffCrossSection m_section;
    int m_gap = 2;
    int m_dotLength = 2;
    int m_quota = 3;
    bool m_uncertain = false;
};

} // namespace ov
