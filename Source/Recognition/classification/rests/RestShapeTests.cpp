// CRestShapeRecognizer: the scored tests of the eighth, sixteenth,
// thirty-second and quarter rests. Each tightens the rectangle, measures
// its features and scores them against fixed open windows.

#include "Recognition/classification/rests/RestShapeRecognizer.h"

#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// An open range and the value that scores a full 1.
struct SWindow {
    double lo;
    double hi;
    double c;
};

// The mean over n terms, each at most 1, so a value outside its window costs a full 1/n. The
// arrays pair up by position, and n must be positive.
double ScoreWindows(const double* values, const SWindow* windows, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += CRestShapeRecognizer::Term(values[i], windows[i].lo, windows[i].hi, windows[i].c);
    return sum / n;
}

int Percent(double score)
{
    // Truncates, so 0.879 becomes 87.
    return static_cast<int>(score * 100);
}

} // namespace

// Drops the bottom row while any of the last three is inked over more than 85% of the width. This
// removes a line near the bottom together with the rows under it: in 24 rows with a line at row
// 22, the bottom comes to 22. A line further up is left alone, and at least one row of a non-empty
// rectangle stays.
void CRestShapeRecognizer::StripBottomLines(CRect& w) const
{
    const std::vector<int> rows = RowCounts(w);
    const double full = 0.85 * w.Width();
    int bottom = static_cast<int>(rows.size());
    while (bottom > 1) {
        bool line = false;
        for (int i = std::max(0, bottom - 3); i < bottom; ++i)
            line = line || rows[std::size_t(i)] > full;
        if (!line)
            break;
        --bottom;
    }
    w.bottom = w.top + bottom;
}

// Cuts at an empty row when fewer than four inked rows lie below it, then goes on upward. With
// rows 18 and 19 inked and 17 empty, the bottom moves to row 17; four inked rows in succession end
// the search. Row 0 is not examined, so the rectangle cannot become empty here.
void CRestShapeRecognizer::StripSpecks(CRect& w) const
{
    const std::vector<int> rows = RowCounts(w);
    int inked = 0;
    for (int i = static_cast<int>(rows.size()) - 1; i > 0 && inked < 4; --i) {
        if (rows[std::size_t(i)] == 0) {
            w.bottom = w.top + i;
            inked = 0;
        } else {
            ++inked;
        }
    }
}

bool CRestShapeRecognizer::CheckEighthRest(CRect& w, int& score)
{
    const double s = m_staff.spacing;
    // The top is searched in the rows as received, while the bottom has already moved.
    const CRect received = w;
    StripBottomLines(w);
    StripSpecks(w);
    const std::vector<int> first = RowCounts(received);
    const int scanned = static_cast<int>(0.2 * (received.Height() - 1));
    // The top moves to the last thin row in the upper fifth, not the first. For height 51 and
    // spacing 20, the first 10 rows are searched for fewer than 4 ink pixels; thin rows 3 and 7
    // put the top at row 7.
    for (int i = 0; i < scanned && i < static_cast<int>(first.size()); ++i) {
        if (first[std::size_t(i)] < 0.2 * s)
            w.top = received.top + i;
    }
    if (w.Height() <= 1 || w.Width() <= 0)
        return false;
    // Gaps are judged over a rectangle a fifth wider, so ink just right of the object still fills
    // a row.
    CRect wide = w;
    wide.right += static_cast<int>(0.2 * w.Width());
    const std::vector<int> wideRows = RowCounts(wide);
    const long empty = std::count(wideRows.begin(), wideRows.end(), 0);
    // A tenth of the height in empty rows rejects: 4 rows for height 45. Below height 10 the floor
    // is 0, so the first part of the condition spares an object without gaps.
    if (empty > 0 && empty >= std::floor(0.1 * w.Height()))
        return false;
    if (IsIrregular(w))
        return false;
    // SolidColumnFeature compares with this height, so it must follow the trimming.
    m_objectHeight = w.Height();
    m_objectWidth = w.Width();
    m_stroke = TRestStroke();
    m_hookB = TRestHook();
    // The hook comes before the stroke because TraceStroke uses m_hookB's box as the upper bound
    // when it extends a short walk.
    MeasureEighthHook(w);
    TraceStroke(w);
    const CRect& hook = m_hookB.box;
    const CRect& stroke = m_stroke.box;
    // The stroke must begin at most half a space below the hook, be narrower than it and be
    // taller. A stroke that was not traced has height 0 and fails here.
    if (stroke.top - hook.bottom > 0.5 * s || stroke.Width() >= hook.Width() || hook.Height() >= stroke.Height())
        return false;
    const SLines lines = LinesAt((w.left + w.right) / 2);
    if (w.bottom >= lines(0) && w.top >= lines(4)) {
        const std::vector<int> rows = RowCounts(w);
        for (std::size_t i = 0; i < 2 && i < rows.size(); ++i) {
            if (rows[i] > 0.9 * w.Width())
                return false;
        }
    }
    // A gap of more than two pixels between hook and stroke means they are not one shape.
    if (hook.right + 2 < stroke.left)
        return false;
    // Windows and values pair by position, so change both together. The nominal height is 1.7
    // spaces: 34 pixels at spacing 20 gives 1.0, near the centre.
    static const SWindow windows[] = {{0.84, 1.31, 1.034}, {0.57, 1.01, 0.926}, {0.93, 1.01, 1},
                                      {0.86, 1.01, 1},     {0.19, 1.83, 0.664}, {0.29, 0.93, 0.586},
                                      {0.7, 1.01, 1},      {0.39, 1.51, 1},     {-0.01, 0.456, 0.242}};
    const double values[] = {w.Height() / (2 * 0.85 * s), WidthRatio(w), SolidColumnFeature(w), OffLineRowFeature(w),
                             m_hookB.height, m_hookB.width, m_hookB.fill, m_stroke.height, m_stroke.width};
    m_lastScore = ScoreWindows(values, windows, 9);
    score = Percent(m_lastScore);
    // One missed window still allows 8/9, or 0.889; two leave at most 0.778 and fail.
    return m_lastScore >= 0.87;
}

bool CRestShapeRecognizer::CheckSixteenthRest(CRect& w, int& score)
{
    const double s = m_staff.spacing;
    StripBottomLines(w);
    m_objectHeight = w.Height();
    m_objectWidth = w.Width();
    // The stroke's re-examined rows are bounded by this test's own second
    // hook, which is measured after the trace: no box of an earlier test on
    // the same object leaks in.
    m_hookA = TRestHook();
    m_hookB = TRestHook();
    TraceStroke(w);
    const double common[] = {w.Height() / (3 * 0.85 * s), WidthRatio(w), SolidColumnFeature(w), OffLineRowFeature(w)};
    m_hookA = MeasureHook(w, ERestHook::SixteenthTop);
    // Height 0 is the sign that no top hook was measured; only the top hook gets a second try.
    if (m_hookA.height == 0.0)
        m_hookA = MeasureHook(w, ERestHook::SixteenthTop, true);
    m_hookB = MeasureHook(w, ERestHook::SixteenthSecond);
    const CRect& a = m_hookA.box;
    const CRect& b = m_hookB.box;
    const CRect& stroke = m_stroke.box;
    // The hooks' widths may differ by less than half the wider: 20 and 11 pass, 20 and 10 do not.
    // Two empty hooks fail as well, since 0 >= 0. The upper hook may not start left of the second,
    // and the stroke must begin within half a space of the second hook's bottom, be narrower and
    // at least as tall.
    if (std::abs(a.Width() - b.Width()) >= 0.5 * std::max(a.Width(), b.Width()) || a.left < b.left
        || std::abs(stroke.top - b.bottom) >= 0.5 * s || stroke.Width() >= b.Width() || stroke.Height() < b.Height())
        return false;
    // The third window is so tight that one full-height column in an object under 100 pixels wide
    // loses the whole term: at width 20 the feature is 0.95.
    static const SWindow windows[] = {{0.83, 1.245, 1.098}, {0.64, 1.01, 0.882},  {0.99, 1.01, 1},
                                      {0.79, 1.01, 1},      {0.46, 0.851, 0.625}, {0.39, 0.81, 0.567},
                                      {0.732, 1.01, 0.865}, {0.39, 0.82, 0.631},  {0.39, 0.973, 0.599},
                                      {0.69, 1.01, 0.836},  {0.89, 1.91, 1.611},  {0.08, 0.41, 0.21}};
    const double values[] = {common[0],      common[1],      common[2],      common[3],
                             m_hookA.height, m_hookA.width,  m_hookA.fill,   m_hookB.height,
                             m_hookB.width,  m_hookB.fill,   m_stroke.height, m_stroke.width};
    m_lastScore = ScoreWindows(values, windows, 12);
    score = Percent(m_lastScore);
    // With twelve terms, one miss allows 0.917 and two only 0.833, so a second miss always fails.
    return m_lastScore >= 0.85;
}

bool CRestShapeRecognizer::CheckThirtySecondRest(CRect& w, int& score)
{
    const double s = m_staff.spacing;
    StripBottomLines(w);
    m_objectHeight = w.Height();
    m_objectWidth = w.Width();
    // The hooks are cleared before the trace, so TraceStroke finds an empty m_hookB box and leaves
    // out its extension step.
    m_hookA = TRestHook();
    m_hookB = TRestHook();
    m_hookC = TRestHook();
    TraceStroke(w);
    const double common[] = {w.Height() / (4 * 0.85 * s), WidthRatio(w), SolidColumnFeature(w), OffLineRowFeature(w)};
    m_hookA = MeasureHook(w, ERestHook::ThirtySecondTop);
    if (m_hookA.height == 0.0)
        m_hookA = MeasureHook(w, ERestHook::ThirtySecondTop, true);
    m_hookB = MeasureHook(w, ERestHook::ThirtySecondMiddle);
    m_hookC = MeasureHook(w, ERestHook::ThirtySecondBottom);
    // Only the lowest hook is tied to the stroke; the other two are judged by their windows alone.
    if (std::abs(m_stroke.box.top - m_hookC.box.bottom) > 0.3 * s)
        return false;
    static const SWindow windows[] = {
        {0.99, 1.31, 1.15},   {0.49, 0.91, 0.882},  {0.99, 1.01, 1},      {0.99, 1.01, 1},     {0.34, 0.76, 0.625},
        {0.434, 0.81, 0.567}, {0.732, 1.01, 0.865}, {0.34, 0.81, 0.625},  {0.434, 0.81, 0.567}, {0.732, 1.01, 0.865},
        {0.34, 0.76, 0.625},  {0.434, 0.81, 0.567}, {0.732, 1.01, 0.865}, {0.79, 1.31, 0.9},   {0.09, 0.41, 0.21}};
    const double values[] = {common[0],     common[1],       common[2],      common[3],     m_hookA.height,
                             m_hookA.width, m_hookA.fill,    m_hookB.height, m_hookB.width, m_hookB.fill,
                             m_hookC.height, m_hookC.width,  m_hookC.fill,   m_stroke.height, m_stroke.width};
    m_lastScore = ScoreWindows(values, windows, 15);
    score = Percent(m_lastScore);
    // Two missed windows of fifteen leave at most 0.867, just under the limit.
    return m_lastScore >= 0.88;
}

bool CRestShapeRecognizer::CheckQuarterRest(CRect& w, int& score)
{
    const double s = m_staff.spacing;
    const CRect received = w;
    // A staff line along the top.
    while (w.top < w.bottom - 1) {
        bool line = false;
        for (int j = 0; j < 3 && !line; ++j) {
            int x = w.left;
            int end = 0;
            line = RowRun(x, end, w.top + j) == kRleInkRun && x <= w.left && end > w.right;
        }
        if (!line)
            break;
        ++w.top;
    }
    if (IsIrregular(w))
        return false;
    const std::vector<int> rows = RowCounts(w);
    double empty = 0.0;
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        // Each empty row adds its share of the height, and more than 5% rejects: at height 50, two
        // rows pass and the third fails.
        if (rows[std::size_t(i)] == 0 && (empty += 1.0 / w.Height()) > 0.05)
            return false;
    }
    // Trims bottom rows inked over half the width or more. Only the bottom moves, so the indexes
    // of rows still match.
    while (w.Height() > 1 && rows[std::size_t(w.Height() - 1)] >= 0.5 * w.Width())
        --w.bottom;
    // Short runs joined to the zigzag widen the rectangle.
    int previousStart = w.left;
    int previousEnd = w.right;
    // Climbs from the bottom, following the run through the middle of the previous one, clipped to
    // the rectangle. Both runs must be under two spaces, so a staff line neither widens the
    // rectangle nor lets the next row do so. A run from 12 to 30 with left at 15 moves left to 12.
    for (int y = w.bottom - 1; y >= w.top; --y) {
        const int clippedStart = std::max(previousStart, static_cast<int>(w.left));
        const int clippedEnd = std::min(previousEnd, static_cast<int>(w.right));
        int start = (clippedStart + clippedEnd) / 2;
        int end = 0;
        const int kind = RowRun(start, end, y);
        if (kind == kRleInkRun && end - start < 2 * s && previousEnd - previousStart < 2 * s) {
            w.left = std::min(static_cast<int>(w.left), start);
            w.right = std::max(static_cast<int>(w.right), end);
        }
        previousStart = start;
        previousEnd = end;
    }
    double zigzag = 0.0;
    double value = ScoreQuarterFeatures(w, zigzag);
    // A straight stretch longer than one space rejects outright, whatever the score.
    if (zigzag > 1.0)
        return false;
    if (value <= 0.835) {
        if (value < 0.7)
            return false;
        // A near miss is scored once more on the rectangle as received, undoing the trimming and
        // widening. If that passes, the received rectangle is what the caller gets.
        w = received;
        value = ScoreQuarterFeatures(w, zigzag);
        if (zigzag > 1.0 || value <= 0.835)
            return false;
    }
    const SLines lines = LinesAt((w.left + w.right) / 2);
    // Off the staff even one empty row rejects, apart from a tenth of a space at each end; the 5%
    // allowance above is not enough here.
    if (w.top > lines(4) || w.bottom <= lines(0)) {
        const int cut = static_cast<int>(0.1 * s);
        const std::vector<int> inner = RowCounts(CRect(w.left, w.top + cut, w.right, w.bottom - cut));
        if (std::find(inner.begin(), inner.end(), 0) != inner.end())
            return false;
    }
    m_lastScore = value;
    score = Percent(value);
    return true;
}

double CRestShapeRecognizer::ScoreQuarterFeatures(const CRect& w, double& zigzag)
{
    const double s = m_staff.spacing;
    m_objectHeight = w.Height();
    m_objectWidth = w.Width();
    const int height = w.Height();
    // Measured before the size check so that the caller's zigzag is set on each path.
    zigzag = MeasureZigzag(w);
    if (height <= 0 || w.Width() <= 0)
        return 0.0;

    // The column measure reads the profile as paper: e is the last column
    // of least paper (the inkiest), m the paper of the emptiest column
    // (the height less the least ink). The windows' centres, 0.43 s and
    // 2.5 s, fit these; no reading of ink counts reaches the second.
    std::vector<int> columns = ColumnCounts(w);
    for (int& count : columns)
        count = height - count;
    // Columns cannot be empty here, since the width was checked, so both iterators may be read.
    const auto range = std::minmax_element(columns.begin(), columns.end());
    const int least = *range.first;
    const int most = *range.second;
    int lastLeast = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == least)
            lastLeast = static_cast<int>(i);
    }

    // The lower part: the widest row with a short run at the centre, and
    // the narrowest row in the space above it.
    const std::vector<int> rows = RowCounts(w);
    const int centre = (w.left + w.right) / 2;
    const int lowFirst = std::min(height, static_cast<int>(1.5 * s));
    const int lowRows = height - lowFirst;
    int e2 = -1;
    int d2 = 0;
    for (int i = lowRows - 1; i >= 0; --i) {
        int x = centre;
        int end = 0;
        RowRun(x, end, w.top + lowFirst + i);
        // The limit of 1.3 spaces keeps out rows where a staff line runs through the centre. The
        // scan goes upward and needs a strictly greater count, so the lowest of equal rows wins.
        if (end - x < 1.3 * s && (e2 < 0 || rows[std::size_t(lowFirst + i)] > d2)) {
            e2 = i;
            d2 = rows[std::size_t(lowFirst + i)];
        }
    }
    // Without such a row, the object's bottom stands in, and the narrowest row is sought in the
    // space above that.
    const int widest = e2 >= 0 ? lowFirst + e2 : height;
    const int above = std::max(0, widest - static_cast<int>(s));
    int i2 = 0;
    int m2 = 0;
    for (int i = above; i < widest; ++i) {
        // The first row seeds the minimum; among equal rows the topmost stays.
        if (i == above || rows[std::size_t(i)] < m2) {
            m2 = rows[std::size_t(i)];
            i2 = i - above;
        }
    }
    // The upper part: the widest row whose first ink run is short.
    const int upFirst = std::min(above, static_cast<int>(0.3 * s));
    const int r3 = above - upFirst;
    int a3 = -1;
    int w3 = 0;
    for (int i = r3 - 1; i >= 0; --i) {
        int x = w.left;
        int end = 0;
        int kind = RowRun(x, end, w.top + upFirst + i);
        // When the row begins with paper, step over it to the first ink, provided that starts
        // before the right edge.
        if (kind != kRleInkRun && end < w.right) {
            x = end;
            kind = RowRun(x, end, w.top + upFirst + i);
        }
        if (kind == kRleInkRun && end - x < 1.3 * s && (a3 < 0 || rows[std::size_t(upFirst + i)] > w3)) {
            a3 = i;
            w3 = rows[std::size_t(upFirst + i)];
        }
    }
    static const SWindow windows[] = {{0.79, 1.432, 1.16},  {0.526, 1.006, 0.91}, {0.923, 1.01, 0.999},
                                      {0.69, 1.01, 0.98},   {0.133, 0.843, 0.429}, {0.699, 1.725, 1.274},
                                      {0.022, 0.615, 0.374}, {0.601, 1.288, 1.001}, {-0.01, 0.43, 0.24},
                                      {-0.01, 0.724, 0.271}, {0.01, 0.524, 0.313}, {0.305, 1.14, 0.725}};
    // Row positions become distances from the end of their part. At spacing 20 and height 60 the
    // lower part starts at row 30; a widest row at e2 = 10 gives (30 - 10) / 40 = 0.5. It also
    // puts above at 20, so the upper part covers rows 6 to 19.
    const double values[] = {height / (3 * 0.85 * s),
                             WidthRatio(w),
                             OffLineRowFeature(w),
                             SolidColumnFeature(w),
                             lastLeast / s,
                             most / (2 * s),
                             e2 >= 0 ? (lowRows - e2) / (2 * s) : 0.0,
                             d2 / s,
                             i2 / (2 * s),
                             m2 / s,
                             a3 >= 0 ? (r3 - a3) / (2 * s) : 0.0,
                             w3 / s};
    double sum = 0.0;
    for (int i = 0; i < 12; ++i)
        sum += Term(values[i], windows[i].lo, windows[i].hi, windows[i].c);
    // The zigzag term has no window and is best at 0.2 spaces. With thirteen terms, two missed
    // windows still allow 0.846 against the caller's 0.835; three leave at most 0.769.
    return (sum + (1.0 - std::fabs(zigzag - 0.2))) / 13;
}

// Follows one ink run down the rows and measures how long it stays in place, in spaces. A stretch
// begins at a run no wider than 0.3 of a space. At spacing 20, one that starts at row 30 and
// breaks at row 42 in the lower half gives 12 / 20 = 0.6.
double CRestShapeRecognizer::MeasureZigzag(const CRect& w) const
{
    const double s = m_staff.spacing;
    const double tolerance = std::max(1.0, 0.05 * s);
    const int middle = w.top + w.Height() / 2;
    bool havePrevious = false;
    int previousStart = 0;
    int previousEnd = 0;
    int referenceStart = 0;
    int referenceEnd = 0;
    bool running = false;
    int stretchStart = 0;
    int longest = 0;
    auto firstInkFromLeft = [&](int y, int& start, int& end) {
        start = w.left;
        int kind = RowRun(start, end, y);
        // The test end > start stops the loop if a run makes no progress.
        while (kind != kRleInkRun && end < w.right && end > start) {
            start = end;
            kind = RowRun(start, end, y);
        }
        return kind == kRleInkRun && start < w.right;
    };
    for (int y = w.top; y < w.bottom; ++y) {
        int start = 0;
        int end = 0;
        bool ink = false;
        if (havePrevious) {
            start = (previousStart + previousEnd) / 2;
            ink = RowRun(start, end, y) == kRleInkRun;
        }
        if (!ink)
            ink = firstInkFromLeft(y, start, end);
        // A row with no ink, or with a run reaching outside the rectangle, repeats the previous
        // run, so a gap or a crossing staff line does not break the stretch. Before the first
        // usable row there is nothing to repeat and the row is skipped.
        if (!ink || start < w.left || end > w.right) {
            if (!havePrevious)
                continue;
            start = previousStart;
            end = previousEnd;
        }
        havePrevious = true;
        previousStart = start;
        previousEnd = end;
        const bool narrow = end - start <= 0.3 * s;
        if (!running) {
            if (narrow) {
                running = true;
                stretchStart = y;
                referenceStart = start;
                referenceEnd = end;
            }
            continue;
        }
        // Both edges must move beyond the tolerance to end a stretch; a change on one side is only
        // a change of width. The reference stays at the stretch's first row, so a slow slant adds
        // up and ends it too.
        if (std::abs(start - referenceStart) > tolerance && std::abs(end - referenceEnd) > tolerance) {
            // Stretches that end above the middle row are not counted.
            if (y - 1 >= middle)
                longest = std::max(longest, y - stretchStart);
            referenceStart = start;
            referenceEnd = end;
            running = narrow;
            stretchStart = y;
        }
    }
    // A stretch still open at the bottom has met no break, so it is closed here.
    if (running)
        longest = std::max(longest, static_cast<int>(w.bottom) - stretchStart);
    return longest / s;
}

} // namespace ov
