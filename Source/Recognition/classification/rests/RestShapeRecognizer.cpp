/*
 * Tells from the page's ink whether a rectangle holds a rest, and keeps the measurements that the
 * tests share. Recognize loads the staff record, tries the solid block of a whole or half rest,
 * then adjusts the rectangle and runs four scored tests in a fixed order, taking the first that
 * passes. LoadStaff has to come before the measurements, because spacing, object size and extent
 * are members it fills. Ink is read through run queries and through row and column counts, which
 * are kept per rectangle while Recognize runs.
 */
#include "Recognition/classification/rests/RestShapeRecognizer.h"

#include "Recognition/classification/rests/BlockRestKind.h"
#include "Recognition/page/RleLineCounter.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ov {

CRestShapeRecognizer::CRestShapeRecognizer(CLocPage* pageStore, const CRlePage* rlePage,
                                           const TStaveTable* staffTable)
    : m_pPageStore(pageStore)
    , m_pRle(rlePage)
    , m_runs(rlePage)
    , m_pStaffTable(staffTable)
{
}

// The window is open, so a value on either edge scores 0. Inside, the loss is the plain distance
// from the centre: 0.5 in the window 0.44 to 0.91 centred on 0.65 gives 0.85.
double CRestShapeRecognizer::Term(double v, double lo, double hi, double c)
{
    return lo < v && v < hi ? 1.0 - std::fabs(v - c) : 0.0;
}

int CRestShapeRecognizer::LineThickness() const
{
    // lineInk covers all the lines together, so it is shared out among them; without a line count
    // the whole value stands.
    const int lines = m_staff.FirstSample().lineCount;
    return lines > 0 ? m_staff.lineInk / lines : m_staff.lineInk;
}

bool CRestShapeRecognizer::LoadStaff(const CRect& rect, int staff)
{
    if (m_pStaffTable == nullptr || m_pRle == nullptr || !m_pRle->IsBuilt() || staff < 0 || staff > 35
        || staff >= m_pStaffTable->count || staff >= kMaxStaves)
        return false;
    m_staff = m_pStaffTable->staves[std::size_t(staff)];
    if (m_staff.ValidSampleCount() == 0 || m_staff.spacing <= 0)
        return false;
    // The size comes from the rectangle passed in, so a caller that changes its rectangle must
    // load again or set the two members itself.
    m_objectHeight = rect.Height();
    m_objectWidth = rect.Width();
    const int t = LineThickness();
    m_t5 = t / 5;
    // Five lines span four spaces plus one thickness: spacing 20 and thickness 4 give 84.
    m_extent = t + 4 * m_staff.spacing;
    return true;
}

bool CRestShapeRecognizer::Recognize(CRect& rect, int staff, int& code, int& score)
{
    // The page does not change while one object is recognised; the counts
    // kept go with the recognition.
    struct SKeptCounts {
        CRestShapeRecognizer& owner;
        explicit SKeptCounts(CRestShapeRecognizer& r)
            : owner(r)
        {
            owner.m_keepCounts = true;
        }
        // Runs on each return path, so no count outlives the call and a later page state is read
        // anew.
        ~SKeptCounts()
        {
            owner.m_keepCounts = false;
            owner.m_counts.clear();
        }
        SKeptCounts(const SKeptCounts&) = delete;
        SKeptCounts& operator=(const SKeptCounts&) = delete;
    } kept(*this);
    code = 0;
    score = 0;
    // All trials work on copies. A block rest may widen w, but the caller's rectangle changes only
    // when a scored test passes.
    CRect w = rect;
    if (!LoadStaff(w, staff))
        return false;
    if (CheckBlockRest(w)) {
        code = BlockRestKind(m_hangs, m_sits, kDurationWhole);
        return true;
    }
    GrowBetweenLines(w);
    GrowBetweenLines(w);
    ShaveLineColumns(w);
    w.right += 1;
    // The steps above changed the rectangle, so the object size is taken again before the limits
    // below use it.
    if (!LoadStaff(w, staff))
        return false;
    const double s = m_staff.spacing;
    const SLines lines = LinesAt((w.left + w.right) / 2);
    // Objects more than four spaces clear of the staff are dropped.
    if (w.bottom < lines(0) - 4 * s || w.top > lines(4) + 4 * s)
        return false;
    // With spacing 20 and extent 84, the height must be 21 to 83 pixels and the width 11 to 83.
    if (m_objectHeight >= m_extent || m_objectWidth >= m_extent || m_objectHeight <= s || m_objectWidth <= 0.5 * s)
        return false;
    struct STest {
        bool (CRestShapeRecognizer::*check)(CRect&, int&);
        int code;
    };
    // Order matters: the first test to pass decides, even if a later one would score higher.
    static const STest tests[] = {{&CRestShapeRecognizer::CheckEighthRest, kDurationEighth},
                                  {&CRestShapeRecognizer::CheckSixteenthRest, kDurationSixteenth},
                                  {&CRestShapeRecognizer::CheckThirtySecondRest, kDurationThirtySecond},
                                  {&CRestShapeRecognizer::CheckQuarterRest, kDurationQuarter}};
    for (const STest& test : tests) {
        CRect tried = w;
        // The tests trim their rectangle and overwrite the object size, so each starts from a
        // fresh copy and a fresh load.
        if (!LoadStaff(tried, staff))
            return false;
        if ((this->*test.check)(tried, score)) {
            code = test.code;
            rect = tried;
            return true;
        }
    }
    // A failed test may have left its percentage here.
    score = 0;
    return false;
}

bool CRestShapeRecognizer::CheckBlockRest(CRect& w)
{
    const double s = m_staff.spacing;
    const int height = w.Height();
    if (height > 5 * s || height <= 0 || w.Width() <= 0)
        return false;
    const SLines lines = LinesAt((w.left + w.right) / 2);
    m_hangs = false;
    m_sits = false;
    const int m = (w.top + w.bottom) / 2;
    const int h = static_cast<int>(0.5 * s);
    // A small slack for the block's middle lying on the wrong side of the line. Division truncates
    // toward zero, so m_t5 of 1 gives 0 and m_t5 of 2 gives -1.
    const int k = (m_t5 + 2) / -4;
    // The middle must lie less than half a space below the second line to hang, or above the third
    // line to sit. With spacing 20, a middle 6 pixels below the second line hangs.
    m_hangs = k < m - lines(1) && m - lines(1) < h;
    m_sits = k < lines(2) - m && lines(2) - m < h;
    // A block whose right columns were cut off by a staff line's removal
    // grows back over columns of (nearly) full height.
    for (;;) {
        int y = m;
        int end = 0;
        // ColumnRun moves y back to the start of the run through the middle row, so end - y is the
        // full run. For a height of 12, a run of 11 passes (0.92) and one of 10 does not (0.83).
        if (w.right >= m_pRle->GetWidth() || ColumnRun(w.right, y, end) != kRleInkRun
            || static_cast<double>(end - y) / height <= 0.85)
            break;
        ++w.right;
    }
    const int width = w.Width();
    // Away from those two lines, look for any line along the block's edges: a run over half a
    // space longer than the block, within a fifth of a space of its top or bottom. Lines on both
    // edges rule out a rest.
    if (!m_hangs && !m_sits) {
        for (int i = static_cast<int>(-0.2 * s); i < 0.2 * s; ++i) {
            int x = w.left;
            int end = 0;
            if (RowRun(x, end, w.top - i) == kRleInkRun && end - x > 0.5 * s + width)
                m_hangs = true;
            x = w.left;
            if (RowRun(x, end, w.bottom + i) == kRleInkRun && end - x > 0.5 * s + width)
                m_sits = true;
        }
        if (m_hangs && m_sits)
            return false;
    }
    long ink = 0;
    for (const int count : RowCounts(w))
        ink += count;
    m_blockFill = static_cast<double>(ink) / (static_cast<double>(width) * height);
    m_blockHeight = height / s;
    m_blockWidth = width / s;
    // Each term is at most 1, so one value outside its window caps the mean at 2/3 and fails. A
    // width of 1.2 spaces with the others at their centres gives 0.9.
    m_blockScore =
        (Term(m_blockHeight, 0.44, 0.91, 0.65) + Term(m_blockWidth, 0.923, 1.96, 1.5) + Term(m_blockFill, 0.89, 1.01, 1))
        / 3;
    return m_blockScore > 0.85 && (m_hangs || m_sits);
}

// Looks at ink counts of neighbouring columns. One jump above a is enough; otherwise it takes two
// rises above b with a fall above b between them. With spacing 20 (a 15, b 6), counts 5, 12, 13,
// 4, 12 rise twice and are irregular.
bool CRestShapeRecognizer::IsIrregular(const CRect& w) const
{
    if (w.Width() <= 1)
        return false;
    const int s = m_staff.spacing;
    const int a = s >= 20 ? static_cast<int>(0.75 * s) : s;
    const int b = static_cast<int>(0.3 * s);
    const std::vector<int> columns = ColumnCounts(w);
    int rises = 0;
    bool armed = true;
    for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
        const int c = columns[i];
        const int d = columns[i + 1];
        if (std::abs(c - d) > a)
            return true;
        if (c < d - b && armed) {
            ++rises;
            armed = false;
        } else if (c > d + b) {
            armed = true;
        }
    }
    return rises > 1;
}

// Gives 1 when no column is inked over the full object height. It compares with m_objectHeight,
// not w, so callers set that member to w's height first.
double CRestShapeRecognizer::SolidColumnFeature(const CRect& w) const
{
    if (w.Width() <= 0)
        return 0.0;
    int solid = 0;
    for (const int count : ColumnCounts(w))
        solid += count >= m_objectHeight ? 1 : 0;
    return 1.0 - static_cast<double>(solid) / w.Width();
}

// Full-width rows count against the shape only when 0.3 of a space or more from a staff line;
// nearer ones may be the line's own ink.
double CRestShapeRecognizer::OffLineRowFeature(const CRect& w) const
{
    if (w.Height() <= 0)
        return 0.0;
    const SLines lines = LinesAt((w.left + w.right) / 2);
    const std::vector<int> rows = RowCounts(w);
    const double near = 0.3 * m_staff.spacing;
    int n = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = w.top + static_cast<int>(i);
        if (rows[i] >= w.Width() && DistanceToLines(lines, y) >= near)
            ++n;
    }
    return 1.0 - static_cast<double>(n) / w.Height();
}

double CRestShapeRecognizer::WidthRatio(const CRect& w) const
{
    // Folding ratios above 1 treats too wide and too narrow alike: 0.56 and 2.24 spaces both give
    // 0.5.
    const double r = (static_cast<double>(w.Width()) / m_staff.spacing) / 1.12;
    return r > 1.0 ? 1.0 / r : r;
}

CRestShapeRecognizer::SLines CRestShapeRecognizer::LinesAt(int x) const
{
    TStaffCrossSection section;
    section.x = x;
    section.lineCount = 5;
    section.extra = 0;
    GetStaffGeometryLinesAt(section, m_staff);
    SLines lines;
    // The clamp keeps count - 1 a valid index; with three lines, entries 3 and 4 repeat the third.
    const int count = std::clamp(section.lineCount, 1, 5);
    for (int i = 0; i < 5; ++i)
        lines.y[i] = section.lineY[std::size_t(std::min(i, count - 1))];
    return lines;
}

int CRestShapeRecognizer::DistanceToLines(const SLines& lines, int y) const
{
    int best = m_extent;
    for (int i = 0; i < 5; ++i)
        best = std::min(best, std::abs(lines(i) - y));
    return best;
}

// Off the page, each branch returns an end beyond x, so callers that step from run to run keep
// moving.
int CRestShapeRecognizer::RowRun(int& x, int& end, int y) const
{
    if (y < 0 || y >= m_pRle->GetHeight()) {
        x = std::min(x, 0);
        end = m_pRle->GetWidth() + 1;
        return kRlePaperRun;
    }
    if (x < 0) {
        end = 0;
        return kRlePaperRun;
    }
    if (x >= m_pRle->GetWidth()) {
        end = x + 1;
        return kRlePaperRun;
    }
    return m_runs.RowRun(x, end, y);
}

int CRestShapeRecognizer::ColumnRun(int x, int& y, int& end) const
{
    if (x < 0 || x >= m_pRle->GetWidth()) {
        y = std::min(y, 0);
        end = m_pRle->GetHeight() + 1;
        return kRlePaperRun;
    }
    if (y < 0) {
        end = 0;
        return kRlePaperRun;
    }
    if (y >= m_pRle->GetHeight()) {
        end = y + 1;
        return kRlePaperRun;
    }
    return m_runs.ColumnRun(x, y, end);
}

bool CRestShapeRecognizer::IsUniformRow(int y, int a, int b, bool& ink) const
{
    int x = a;
    int end = 0;
    ink = RowRun(x, end, y) == kRleInkRun;
    return end >= b;
}

// The returned pointer points into m_counts and is invalid once KeepCounts adds an entry, so
// callers copy at once.
const std::vector<int>* CRestShapeRecognizer::FindCounts(const CRect& r, bool rows) const
{
    for (const SCounts& kept : m_counts) {
        if (kept.rows == rows && kept.rect == r)
            return &kept.counts;
    }
    return nullptr;
}

void CRestShapeRecognizer::KeepCounts(const CRect& r, bool rows, const std::vector<int>& counts) const
{
    // Enough for the rectangles of one recognition.
    constexpr std::size_t kKeptCounts = 64;
    // Beyond the limit, counts are simply read again; outside a recognition nothing is stored.
    if (m_keepCounts && m_counts.size() < kKeptCounts)
        m_counts.push_back({r, rows, counts});
}

std::vector<int> CRestShapeRecognizer::RowCounts(const CRect& r) const
{
    if (const std::vector<int>* kept = FindCounts(r, true))
        return *kept;
    // One entry per row of r, even off the page, so index i always means row r.top + i. Rows
    // without a record stay 0, and an inverted rectangle gives an empty list.
    std::vector<int> counts(static_cast<std::size_t>(std::max(0, r.Height())), 0);
    const int left = std::max(0, static_cast<int>(r.left));
    const int right = std::min(m_pRle->GetWidth(), static_cast<int>(r.right));
    CRleLineCounter counter;
    for (std::size_t i = 0; i < counts.size() && left < right; ++i) {
        const std::uint16_t* record = m_pRle->GetRowRecord(r.top + static_cast<int>(i));
        if (record != nullptr)
            counts[i] = counter.Count(left, right, record);
    }
    KeepCounts(r, true, counts);
    return counts;
}

std::vector<int> CRestShapeRecognizer::ColumnCounts(const CRect& r) const
{
    if (const std::vector<int>* kept = FindCounts(r, false))
        return *kept;
    // Same layout by column: index i is column r.left + i, counted only over rows on the page.
    std::vector<int> counts(static_cast<std::size_t>(std::max(0, r.Width())), 0);
    const int top = std::max(0, static_cast<int>(r.top));
    const int bottom = std::min(m_pRle->GetHeight(), static_cast<int>(r.bottom));
    CRleLineCounter counter;
    for (std::size_t i = 0; i < counts.size() && top < bottom; ++i) {
        const std::uint16_t* record = m_pRle->GetColumnRecord(r.left + static_cast<int>(i));
        if (record != nullptr)
            counts[i] = counter.Count(top, bottom, record);
    }
    KeepCounts(r, false, counts);
    return counts;
}

} // namespace ov
