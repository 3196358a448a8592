// The checks that a semicircle found after a key signature is the common
// time C or the barred C of cut time, and that a box read as digits holds no
// barline: row and column profiles of the page between the staff's lines.

#include "Recognition/PageRecognizer.h"

#include "Recognition/locators/ProfileView.h"

#include <algorithm>
#include <utility>

namespace ov {

namespace {

int StaffHeightOfLines(const TStaveSample& lines)
{
    return std::max(1, lines.lineY[4] - lines.lineY[0]);
}

} // namespace

int CPageRecognizer::IsDigitPairLikely(const TRect16& box, TWorkSpan profile, const TStaveRecord& staff) const
{
    const int u = std::max<int>(1, m_unit);
    TStaveSample lines;
    lines.x = box.left;
    lines.lineCount = 5;
    StaffLinesAt(staff, lines);
    const int H = StaffHeightOfLines(lines);
    const TProfileView columns
        = ColumnsOf(m_rlePage, MakeRect16(std::max(0, box.left - u), box.top, box.right + u, box.bottom), profile);
    if (columns.IsEmpty() || columns.maximum <= H - H / 8)
        return 1028;
    const int M = columns.maximum;
    const int m = columns.mean;
    // The first two runs of columns darker than the mean, with their peaks.
    int runs[2][3] = {{-1, -1, 0}, {-1, -1, 0}};
    int found = 0;
    for (int i = 0; i < columns.count && found < 2;) {
        if (columns.At(i) <= m) {
            ++i;
            continue;
        }
        int k = i;
        int peak = 0;
        while (k < columns.count && columns.At(k) > m)
            peak = std::max(peak, columns.At(k++));
        runs[found][0] = i;
        runs[found][1] = k;
        runs[found][2] = peak;
        ++found;
        i = k;
    }
    if (found == 0)
        return 1028;
    const int high = M - M / 4;
    const int f = runs[0][2];
    if (found == 1 && runs[0][1] - runs[0][0] < u && f > high)
        return 0;
    if (found == 2 && runs[1][1] - runs[1][0] < u + u / 2 && f > high && runs[1][2] > high)
        return 0;
    return 1028;
}

bool CPageRecognizer::IsCommonTimeSign(int left, int right, const TStaveSample& lines, TWorkSpan profile) const
{
    if (right <= left)
        return false;
    const int H = StaffHeightOfLines(lines);
    const int u = std::max<int>(1, m_unit);
    const int q = (H + 8) / 16;
    const auto& y = lines.lineY;
    const auto rows = [&](int l, int t, int r, int b) { return RowsOf(m_rlePage, MakeRect16(l, t, r, b), profile); };
    const auto columns
        = [&](int l, int t, int r, int b) { return ColumnsOf(m_rlePage, MakeRect16(l, t, r, b), profile); };
    const auto spaceIsEmpty = [&](int top, int bottom, int retryShift) {
        TProfileView space = rows(left, top, right, bottom);
        if (!space.IsEmpty() && space.mean == 0)
            return true;
        if (retryShift == 0)
            return false;
        space = rows(left, top - retryShift, right, bottom - retryShift);
        return !space.IsEmpty() && space.mean == 0;
    };
    if (!spaceIsEmpty(y[0] + q, y[1] - q, (u + 2) / 4))
        return false;
    const TProfileView upperArc = columns(left, y[0] + (H + 4) / 8, right, y[1]);
    if (upperArc.IsEmpty() || upperArc.maximum > upperArc.mean + 4)
        return false;
    if (!spaceIsEmpty(y[3] + q, y[4] - q, 0))
        return false;
    const TProfileView lowerArc = columns(left, y[3], right, y[4] - (H + 4) / 8);
    if (lowerArc.IsEmpty() || lowerArc.maximum > lowerArc.mean + 4)
        return false;
    const TProfileView middle = rows(left, y[1] + q, right, y[3] - q);
    if (middle.IsEmpty() || middle.mean < q)
        return false;
    const int half = left + (right - left) / 2;
    const TProfileView opening = columns(half, y[2] + q, right, y[3]);
    if (opening.IsEmpty() || opening.maximum < opening.mean + 2)
        return false;
    for (const auto& [top, bottom] : {std::pair<int, int>{y[1], y[2]}, {y[2], y[3]}}) {
        const TProfileView back = rows(left, top, std::max(half, left + 1), bottom);
        if (back.IsEmpty() || back.minimum <= 0)
            return false;
    }
    return true;
}

bool CPageRecognizer::IsCutTimeSign(int left, int right, const TStaveSample& lines, TWorkSpan profile) const
{
    if (right <= left)
        return false;
    const int H = StaffHeightOfLines(lines);
    const int u = std::max<int>(1, m_unit);
    const int g = (H + 4) / 8;
    const int t = (H + 8) / 16;
    const int v = (u + 1) / 2;
    const auto& y = lines.lineY;
    const TProfileView whole = ColumnsOf(m_rlePage, MakeRect16(left, y[0] - g, right, y[4] + g + 1), profile);
    if (whole.IsEmpty() || whole.maximum < y[3] - y[0])
        return false;
    int strokeLeft = 0;
    while (whole.At(strokeLeft) != whole.maximum)
        ++strokeLeft;
    int strokeRight = strokeLeft;
    while (strokeRight < whole.count && whole.At(strokeRight) == whole.maximum)
        ++strokeRight;
    // A stroke several pixels wide is one stroke: its edge columns, a little
    // shorter where the scan cut them, are no bow.
    while (strokeLeft > 0 && whole.At(strokeLeft - 1) >= whole.maximum - whole.maximum / 4)
        --strokeLeft;
    // The bow left of the stroke is measured between the outer lines: the
    // five lines alone make a quarter of the staff height in every column
    // once they are four pixels thick, as printed and scanned pages have
    // them, and a key's flat or a note's stem would pass for a barred C.
    const TProfileView inner = ColumnsOf(m_rlePage, MakeRect16(left, y[1], right, y[3] + 1), profile);
    // The bow is the C's back, with the C's open inside, a quarter lighter
    // at least, between it and the stroke; the heads of a chord whose stem
    // stands right of them, or a turned stem's own edge column, run into
    // the stroke without one.
    int back = 0;
    bool bowLeft = false;
    for (int i = 0; i < strokeLeft && i < inner.count && !bowLeft; ++i) {
        bowLeft = back >= (H + 4) / 4 && 4 * inner.At(i) < 3 * back;
        back = std::max(back, inner.At(i));
    }
    if (!bowLeft)
        return false;
    // In each half the tallest column lies on the stroke.
    for (const auto& [top, bottom] : {std::pair<int, int>{y[0] - g, y[2]}, {y[2], y[4] + g}}) {
        const TProfileView half = ColumnsOf(m_rlePage, MakeRect16(left, top, right, bottom), profile);
        if (half.IsEmpty() || half.maximum < t || half.maximum > t + (H + 1) / 2)
            return false;
        int runLeft = 0;
        while (half.At(runLeft) != half.maximum)
            ++runLeft;
        int runRight = runLeft;
        while (runRight < half.count && half.At(runRight) == half.maximum)
            ++runRight;
        runRight = std::max(runRight, runLeft + v);
        if (runRight <= strokeLeft || runLeft >= strokeRight)
            return false;
    }
    return true;
}

} // namespace ov
