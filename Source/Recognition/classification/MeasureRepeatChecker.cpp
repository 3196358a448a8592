/*
 * Scores whether the ink of a rectangle on a five-line staff reads as a slash with two dots, using
 * the run-length page. Check stores the rectangle and samples the staff lines at its left edge,
 * CheckSpan tightens the rectangle in place, and ScoreStrokes walks the rows of both halves
 * through ScoreHalf, ReadRow and FindRun. These steps share m_rect, m_section and the tolerances,
 * so their order matters: CheckSpan also tests the page pointer that the row readers then use
 * unchecked. Bind has to supply both pointers first, or Check returns false.
 */
#include "Recognition/classification/MeasureRepeatChecker.h"

#include "Recognition/page/RlePage.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace ov {

namespace {

// Start waits for a row of one or two runs that is not a single full-width run, Pattern follows
// slash and dot, and Closing begins at a full-width row once a row with two runs has been seen.
enum class EState { Start, Pattern, Closing };

// 0.25 for a move to the left, 0.125 for none, 0 for a move to the right.
double LeftwardScore(int now, int before)
{
    return now < before ? 0.25 : now == before ? 0.125 : 0.0;
}

} // namespace

void CMeasureRepeatChecker::Bind(const CRlePage* rlePage, const TStaveTable* staffTable)
{
    m_pRle = rlePage;
    m_pStaffTable = staffTable;
}

bool CMeasureRepeatChecker::Check(int staff, const CRect& rect)
{
    m_staff = staff;
    m_rect = rect;
    m_uncertain = false;
    if (m_pStaffTable == nullptr || staff < 0 || staff >= 36 || staff >= m_pStaffTable->count || staff >= kMaxStaves)
        return false;
    const TStaveRecord& record = m_pStaffTable->staves[std::size_t(staff)];
    if (record.ValidSampleCount() == 0 || record.FirstSample().lineCount != 5)
        return false;
    m_section = TStaffCrossSection();
    m_section.x = rect.left;
    m_section.lineCount = 5;
    GetStaffGeometryLinesAt(m_section, record);
    if (m_section.lineCount != 5)
        return false;
    // Line indices count from 0, so 1 and 3 are the second and fourth line. With these at 100 and
    // 150 the slack c is 7, and the object may cover rows 93 to 157; rect.bottom is exclusive,
    // hence the - 1.
    const int a = m_section.lineY[1];
    const int b = m_section.lineY[3];
    const int c = static_cast<int>(0.15 * (b - a));
    if (rect.top < a - c || rect.bottom - 1 > b + c)
        return false;
    if (!CheckSpan())
        return false;
    const double score = ScoreStrokes();
    if (score < 0.62)
        return false;
    // With halves of equal height, one unclosed half limits the score to 0.75, so such an object
    // can pass but is always marked uncertain.
    m_uncertain = score < 0.81;
    return true;
}

int CMeasureRepeatChecker::ColumnInk(int x) const
{
    const std::uint16_t* record = m_pRle->GetColumnRecord(x);
    if (record == nullptr || m_rect.bottom < m_rect.top)
        return 0;
    // The + 1 turns the inclusive bottom left by CheckSpan into the exclusive end of the count.
    return CRlePage::CountBlackInLine(std::max(0, static_cast<int>(m_rect.top)),
                                      std::min(m_pRle->GetHeight(), static_cast<int>(m_rect.bottom) + 1), record);
}

// Changes m_rect as it goes, even when it then returns false, and takes one off the right edge on
// each call, so it expects the fresh rectangle that Check stores.
bool CMeasureRepeatChecker::CheckSpan()
{
    if (m_pRle == nullptr || !m_pRle->IsBuilt())
        return false;
    const int l1 = m_section.lineY[1];
    const int l3 = m_section.lineY[3];
    const int d = l3 - l1;
    if (d <= 0 || m_rect.Width() <= 0)
        return false;
    const int e = static_cast<std::int16_t>(0.9 * m_rect.Width());
    // At most a quarter of the distance may be passed over at either end: for d = 40 that is 10
    // rows.
    const int f = d / 4;
    const int left = std::max(0, static_cast<int>(m_rect.left));
    const int right = std::min(m_pRle->GetWidth(), static_cast<int>(m_rect.right));
    auto rowInk = [&](int y) {
        const std::uint16_t* record = m_pRle->GetRowRecord(y);
        return record != nullptr && left < right ? CRlePage::CountBlackInLine(left, right, record) : 0;
    };
    // Rows crossed by the lines hold at least e and are passed over.
    int top = l1;
    while (top <= l3 && rowInk(top) >= e)
        ++top;
    if (top > l3 || top - l1 > f)
        return false;
    int bottom = l3;
    while (bottom > top && rowInk(bottom) >= e)
        --bottom;
    if (l3 - bottom > f)
        return false;
    m_rect.top = top;
    m_rect.bottom = bottom;
    // From here on right is the last column inside, as bottom is the last row; ColumnInk and
    // ReadRow rely on this.
    m_rect.right -= 1;

    // The edges move out over columns whose ink keeps changing.
    const int patience = static_cast<int>(d / 2 * 0.5);
    int reference = ColumnInk(m_rect.left);
    int k = patience;
    for (int x = m_rect.left - 1; k > 0 && x >= 0; --x) {
        const int ink = ColumnInk(x);
        // A change of more than one pixel takes in the columns before x and renews the patience;
        // the search stops after that many steady columns in total since the last change. For d =
        // 40 the patience is 10.
        if (std::abs(ink - reference) > 1) {
            m_rect.left = x + 1;
            reference = ink;
            k = patience;
        } else {
            --k;
        }
    }
    k = patience;
    // The reference carries over from the left pass. A difference at the very first column leaves
    // the right edge where it is and only renews the patience.
    for (int x = m_rect.right + 1; k > 0 && x < m_pRle->GetWidth(); ++x) {
        const int ink = ColumnInk(x);
        if (std::abs(ink - reference) > 1) {
            m_rect.right = x - 1;
            reference = ink;
            k = patience;
        } else {
            --k;
        }
    }
    const int width = m_rect.right - m_rect.left + 1;
    const int height = m_rect.bottom - m_rect.top + 1;
    return width > d * 0.375 && height > d / 2.0 && m_rect.top < l1 + f && m_rect.bottom > l3 - f;
}

// Moves x to the start of the run found only on success; on -1 x keeps its value while end may
// have changed. With m_gap 2 and ink [0, 1), paper [1, 6), ink [6, 7), paper [7, 12) on a row 12
// wide, x = 0 yields paper [1, 12).
int CMeasureRepeatChecker::FindRun(int& x, int& end, int row) const
{
    const int width = m_pRle->GetWidth();
    if (row < 0 || row >= m_pRle->GetHeight() || x < 0 || x >= width)
        return -1;
    int start = x;
    int kind = m_pRle->GetRowRun(start, end, row);
    while (end - start < m_gap && end < width) {
        start = end;
        kind = m_pRle->GetRowRun(start, end, row);
    }
    while (end < width) {
        int gapStart = end;
        int gapEnd = 0;
        m_pRle->GetRowRun(gapStart, gapEnd, row);
        if (gapEnd - gapStart >= m_gap)
            break;
        if (gapEnd >= width)
            return -1;
        int nextStart = gapEnd;
        int nextEnd = 0;
        if (m_pRle->GetRowRun(nextStart, nextEnd, row) != kind)
            return -1;
        end = nextEnd;
    }
    x = start;
    return kind;
}

// A count of 0 covers rows without significant ink inside the rectangle as well as rows where
// FindRun fails at once. A failure later on keeps the runs gathered so far.
CMeasureRepeatChecker::SRow CMeasureRepeatChecker::ReadRow(int y) const
{
    SRow row;
    int x = m_rect.left;
    int end = 0;
    int kind = FindRun(x, end, y);
    if (kind == kRlePaperRun && end <= m_rect.right) {
        x = end;
        kind = FindRun(x, end, y);
    }
    if (kind != kRleInkRun || x > m_rect.right)
        return row;
    row.count = 1;
    row.first = {x, end};
    row.last = row.first;
    // The run has to cover the last column too, and as right is inclusive its exclusive end must
    // lie beyond it.
    row.spans = x <= m_rect.left && end > m_rect.right;
    for (;;) {
        x = end;
        kind = FindRun(x, end, y);
        if (kind == kRlePaperRun && end > x) {
            x = end;
            kind = FindRun(x, end, y);
        }
        if (kind != kRleInkRun || x >= m_rect.right || end <= x)
            break;
        ++row.count;
        row.last = {x, end};
    }
    if (row.count > 1)
        row.spans = false;
    return row;
}

double CMeasureRepeatChecker::ScoreDotRow(int runs, const TRepeatRun& previous, const TRepeatRun& current,
                                          int& counter) const
{
    const int l = m_dotLength;
    // A missing dot is right only after it has narrowed for l counted rows; earlier the row earns
    // nothing.
    if (runs == 0)
        return counter <= -l ? 1.0 : 0.0;
    double score = runs == 2 ? 0.25 : 0.0;
    const int middle = (current.start + current.end) / 2;
    if (previous.start < middle && middle < previous.end)
        score += 0.25;
    const bool startRight = current.start > previous.start;
    const bool endLeft = current.end < previous.end;
    // A dot that has grown long enough may turn, and the turning row is already scored as
    // narrowing. With l = 2, counter 2, two runs and a move from [10, 20) to [11, 19), the row
    // earns four quarters, 1.0, and the counter goes to -1 and then -2.
    if (counter > 0 && counter >= l && (startRight || endLeft))
        counter = -1;
    if (counter > 0) {
        // Growing: a move inward ends the row's scoring.
        if (startRight) {
            counter = -1;
            return score;
        }
        score += current.start < previous.start ? 0.25 : counter < l ? 0.125 : 0.25;
        if (endLeft) {
            counter = -1;
            return score;
        }
        score += current.end > previous.end ? 0.25 : counter < l ? 0.125 : 0.25;
        const bool widened = current.start < previous.start || current.end > previous.end;
        if (widened)
            ++counter;
        return score;
    }
    // Narrowing.
    if (startRight)
        score += 0.25;
    else if (current.start == previous.start)
        score += counter > -l ? 0.125 : 0.25;
    if (endLeft)
        score += 0.25;
    else if (current.end == previous.end)
        score += counter > -l ? 0.125 : 0.25;
    // The counter falls only when one edge moves inward and neither moves outward, so a ragged or
    // unchanged row does not count towards the dot's end.
    const bool startKept = current.start >= previous.start;
    const bool endKept = current.end <= previous.end;
    if (startKept && endKept && (startRight || endLeft))
        --counter;
    return score;
}

// Adds up one score of at most 1.0 per row and advances the caller's rows, which therefore runs on
// over both halves.
double CMeasureRepeatChecker::ScoreHalf(int from, int to, bool upper, bool& closed, int& rows)
{
    EState state = EState::Start;
    bool twoRuns = false;
    bool anyTwoRuns = false;
    int twoRunRows = 0;
    int counter = 1;
    TRepeatRun reference;
    TRepeatRun dot;
    double sum = 0.0;
    for (int y = from; y <= to; ++y, ++rows) {
        const SRow row = ReadRow(y);
        const int n = row.count;
        // Above the middle line the dot lies left of the slash, below it to the right, so the two
        // runs swap roles. In a row with one run both names refer to that run.
        const TRepeatRun& slash = upper ? row.last : row.first;
        const TRepeatRun& dotNow = upper ? row.first : row.last;
        const bool single = n == 1 && row.spans;
        double o = 0.0;
        const bool previousTwo = twoRuns;
        switch (state) {
        case EState::Start:
            o = n == 0 ? 0.0 : n <= 2 ? 1.0 : 0.25;
            // A row without ink gives no reference to start from.
            if (n > 0 && n <= 2 && !single) {
                state = EState::Pattern;
                twoRuns = n >= 2;
            }
            break;
        case EState::Pattern: {
            double slashScore = 0.0;
            if (n > 0) {
                const int middle = (slash.start + slash.end) / 2;
                // A slash going from [30, 40) to [29, 39) earns 0.5 + 0.25 + 0.25 = 1.0; one that
                // stays in place earns 0.75.
                slashScore = (reference.start < middle && middle < reference.end ? 0.5 : 0.0)
                             + LeftwardScore(slash.start, reference.start) + LeftwardScore(slash.end, reference.end);
            }
            // The dot counts only when the row before had two runs, since otherwise there is no
            // fresh dot to compare with.
            if (previousTwo)
                o = 0.5 * ScoreDotRow(n, dot, dotNow, counter) + 0.5 * slashScore;
            else
                o = slashScore;
            if (single && anyTwoRuns) {
                state = EState::Closing;
                twoRuns = false;
            } else {
                twoRuns = n >= 2;
            }
            break;
        }
        case EState::Closing:
            if (n == 1)
                o = row.spans ? 1.0 : row.first.start <= m_rect.left || row.first.end > m_rect.right ? 0.25 : 0.0;
            else
                o = n == 0 ? 0.0 : 0.25;
            break;
        }
        sum += o;
        // Updated after the scoring, so each row is compared with the last inked one; the row that
        // enters Pattern also sets its first reference here.
        if (state == EState::Pattern && n > 0)
            reference = slash;
        if (twoRuns) {
            dot = dotNow;
            anyTwoRuns = true;
            ++twoRunRows;
        }
    }
    // Both the full-width row and enough rows with two runs are needed, so a slash without a
    // lasting dot leaves the half open.
    closed = state == EState::Closing && twoRunRows >= m_quota;
    return sum;
}

// Sets the tolerances before any row is read, replacing those from SetTolerances. A line distance
// of 100 gives u = 50, a gap of 5, a dot length of 7 and a quota of 10; the lower bounds hold for
// small staves.
double CMeasureRepeatChecker::ScoreStrokes()
{
    const double u = 0.5 * LineDistance();
    m_gap = std::max(2, static_cast<int>(u / 10));
    m_dotLength = std::max(2, static_cast<int>(u / 7));
    m_quota = std::max(3, static_cast<int>(u / 5));
    int rows = 0;
    bool upperClosed = false;
    const double upper = ScoreHalf(m_section.lineY[1] + 1, m_section.lineY[2], true, upperClosed, rows);
    const double j = upperClosed ? upper : upper / 2;
    bool lowerClosed = false;
    const double lower = ScoreHalf(m_section.lineY[2] + 1, m_section.lineY[3], false, lowerClosed, rows);
    if (rows <= 0)
        return 0.0;
    // An open half counts for half its sum. With 20 rows each, a closed upper sum of 18 and an
    // open lower sum of 16 give (8 + 18) / 40 = 0.65. Two open halves cannot exceed 0.5, which
    // Check rejects.
    return ((lowerClosed ? lower : 0.5 * lower) + j) / rows;
}

} // namespace ov
