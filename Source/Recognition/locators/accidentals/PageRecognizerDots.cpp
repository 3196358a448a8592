// The geometric dot search of the page recogniser and the dot network's
// confirmation: a round blob in a window, judged by how convex its outline
// is, and a square around a found blob shown to the dot network.

#include "Recognition/PageRecognizer.h"

#include "Recognition/locators/RowRuns.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>

namespace ov {

namespace {

// The dot network's code of a dot.
constexpr int kDotCode = 15;

// The black runs of row y that cross [first, last] and are longer than
// `shortest` pixels: the first of them whose length lies in [m, M] (when
// any) becomes the span; true when at least one run is longer than
// `stepLength`.
bool TraceRow(const CRlePage& page, int y, int& first, int& last, int m, int M, int stepLength)
{
    bool steps = false;
    bool replaced = false;
    int newFirst = first;
    int newLast = last;
    int x = first;
    while (x <= last) {
        int start = x;
        int end = 0;
        const int kind = page.GetRowRun(start, end, y);
        if (start >= end)
            break;
        if (kind == kRleInkRun) {
            const int length = end - start;
            if (length > 2) {
                if (length > stepLength)
                    steps = true;
                if (!replaced && length >= m && length <= M) {
                    newFirst = start;
                    newLast = end - 1;
                    replaced = true;
                }
            }
        }
        x = end;
    }
    first = newFirst;
    last = newLast;
    return steps;
}

// The run of row y through column x: 1 white, 2 longer than M, 0 a run
// whose bounds are returned.
int TrimTest(const CRlePage& page, int x, int y, int M)
{
    int start = 0;
    int end = 0;
    if (!RowInkRunAt(page, x, y, start, end))
        return 1;
    return end - start > M ? 2 : 0;
}

// Second smallest of the values, the first counting twice.
int SecondSmallest(const std::int16_t* values, int count, int stride)
{
    int smallest = values[0];
    int second = values[0];
    for (int i = 1; i < count; ++i) {
        const int v = values[i * stride];
        if (v < smallest) {
            second = smallest;
            smallest = v;
        } else if (v < second) {
            second = v;
        }
    }
    return second;
}

int SecondLargest(const std::int16_t* values, int count, int stride)
{
    int largest = values[0];
    int second = values[0];
    for (int i = 1; i < count; ++i) {
        const int v = values[i * stride];
        if (v > largest) {
            second = largest;
            largest = v;
        } else if (v > second) {
            second = v;
        }
    }
    return second;
}

// Counts an edge move: `good` when it moved the good way, else the distance
// goes to the penalty.
void ScoreMove(int previous, int current, bool outwardIsSmaller, int& good, int& penalty)
{
    if (current == previous)
        return;
    const bool smaller = current < previous;
    if (smaller == outwardIsSmaller)
        ++good;
    else
        penalty += std::abs(current - previous);
}

} // namespace

int CPageRecognizer::FindDot(const TRect16& window, TWorkSpan profile, TWorkSpan rows, int m, int M, int r,
                             TRect16& box) const
{
    const int windowHeight = window.bottom - window.top;
    if (window.IsEmpty() || window.left < 0 || window.top < 0 || window.right > GetPageWidth()
        || window.bottom > GetPageHeight() || !profile.Holds(windowHeight) || m < 1)
        return 0;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    m_rlePage.RowProfile(window, minimum, maximum, mean, profile.data);

    const int lastPageRow = GetPageHeight() - 1;
    int bandStart = -1;
    for (int row = 0; row <= windowHeight; ++row) {
        const bool inBand = row < windowHeight && profile.data[row] >= m;
        if (inBand) {
            if (bandStart < 0)
                bandStart = row;
            continue;
        }
        if (bandStart < 0)
            continue;
        const int bandHeight = row - bandStart;
        const int bandTop = window.top + bandStart;
        bandStart = -1;
        if (bandHeight < m)
            continue;
        const int yc = bandTop + bandHeight / 2;
        int previousSeed = -1;
        for (int probe = window.left + m - 1; probe < window.right - m;) {
            int advance = probe;
            int start = 0;
            int end = 0;
            if (RowInkRunAt(m_rlePage, probe, yc, start, end)) {
                const int seedStart = std::max<int>(start, window.left);
                const int seedEnd = std::min<int>(end, window.right);
                if (seedStart != previousSeed) {
                    previousSeed = seedStart;
                    const int xc = seedStart + (seedEnd - seedStart - 1) / 2;
                    const int result = ExamineDot(window, rows, xc, yc, m, M, r, lastPageRow, advance, box);
                    if (result > 0)
                        return result;
                }
            }
            probe = std::max(probe, advance) + m;
        }
    }
    return 0;
}

int CPageRecognizer::ExamineDot(const TRect16& window, TWorkSpan rows, int xc, int yc, int m, int M, int r,
                                int lastPageRow, int& advance, TRect16& box) const
{
    const int windowHeight = window.bottom - window.top;
    const int stepLength = m / 2;
    // Traces up and down from the centre row.
    int tracedTop = yc;
    {
        int first = xc;
        int last = xc;
        for (int y = yc; y >= window.top - windowHeight && y >= 0; --y) {
            if (!TraceRow(m_rlePage, y, first, last, m, M, stepLength))
                break;
            tracedTop = y;
        }
    }
    int tracedBottom = yc;
    {
        int first = xc;
        int last = xc;
        for (int y = yc; y < window.bottom + windowHeight && y <= lastPageRow; ++y) {
            if (!TraceRow(m_rlePage, y, first, last, m, M, stepLength))
                break;
            tracedBottom = y;
        }
    }
    // Trims rows that are white, then white or too wide, at the centre
    // column.
    int whiteTop = tracedTop;
    while (whiteTop < yc && TrimTest(m_rlePage, xc, whiteTop, M) == 1)
        ++whiteTop;
    int top = whiteTop;
    while (top < yc && TrimTest(m_rlePage, xc, top, M) != 0)
        ++top;
    int whiteBottom = tracedBottom;
    while (whiteBottom > yc && TrimTest(m_rlePage, xc, whiteBottom, M) == 1)
        --whiteBottom;
    int bottom = whiteBottom;
    while (bottom > yc && TrimTest(m_rlePage, xc, bottom, M) != 0)
        --bottom;
    const int referenceTop = whiteTop == tracedTop ? top : tracedTop;
    const int referenceBottom = whiteBottom == tracedBottom ? bottom : tracedBottom;
    const int n = bottom - top + 1;
    if (n < m || n + n / 4 < referenceBottom - referenceTop + 1)
        return 0;

    // Outline rows: the edges of the run through the centre column.
    const int middle = top + (bottom - top) / 2;
    const int stored = bottom - top;
    if (stored < 1 || !rows.Holds(2 * stored))
        return 0;
    std::int16_t* edges = rows.data;
    int good = 0;
    int penalty = 0;
    int tooWide = 0;
    int previousLeft = xc;
    int previousRight = xc;
    for (int y = top; y < bottom; ++y) {
        int start = 0;
        int end = 0;
        if (!RowInkRunAt(m_rlePage, xc, y, start, end))
            return 0;
        int left = start;
        int right = end - 1;
        if (right - left > M) {
            ++tooWide;
            left = previousLeft;
            right = previousRight;
        } else {
            const bool upper = y <= middle;
            // Outward is a smaller left edge and a larger right edge.
            ScoreMove(previousLeft, left, upper, good, penalty);
            ScoreMove(previousRight, right, !upper, good, penalty);
        }
        edges[2 * (y - top)] = static_cast<std::int16_t>(left);
        edges[2 * (y - top) + 1] = static_cast<std::int16_t>(right);
        previousLeft = left;
        previousRight = right;
    }
    if (2 * tooWide >= n)
        return 0;
    const int left2 = SecondSmallest(edges, stored, 2);
    const int right2 = SecondLargest(edges + 1, stored, 2);
    int right1 = edges[1];
    for (int i = 1; i < stored; ++i)
        right1 = std::max<int>(right1, edges[2 * i + 1]);
    advance = std::max(advance, right2);
    const int width = right2 - left2 + 1;
    const int centre = left2 + (right2 - left2) / 2;

    // Shape tests.
    if (std::max(width, n) >= 2 * std::min(width, n))
        return 0;
    const int middleIndex = std::min(middle - top, stored - 1);
    const int halfLeft = centre - edges[2 * middleIndex];
    const int halfRight = edges[2 * middleIndex + 1] - centre;
    const int smallHalf = std::min(halfLeft, halfRight);
    const int largeHalf = std::max(halfLeft, halfRight);
    if (largeHalf > 2 * smallHalf || width >= (smallHalf + largeHalf + 1) / 2 + largeHalf + smallHalf + 1)
        return 0;
    if (width < m || width > M || n > M)
        return 0;
    if (r > 0 && right2 >= window.right - r)
        return 0;

    // Outline columns: the outer rows reaching each column.
    const int upperRows = middle - top + 1;
    int previousTop = middle;
    int previousBottom = middle;
    const auto walkColumns = [&](int from, int to, bool leftSide) {
        for (int x = from; x <= to; ++x) {
            int columnTop = -1;
            int columnBottom = -1;
            for (int i = 0; i < stored; ++i) {
                const bool reaches = leftSide ? edges[2 * i] <= x : edges[2 * i + 1] >= x;
                if (!reaches)
                    continue;
                if (i < upperRows) {
                    if (columnTop < 0)
                        columnTop = top + i;
                } else {
                    columnBottom = top + i;
                }
            }
            if (columnTop < 0 && columnBottom < 0) {
                penalty += 2;
                continue;
            }
            if (columnTop < 0)
                columnTop = columnBottom;
            if (columnBottom < 0)
                columnBottom = columnTop;
            // Left of the centre the outline opens (top up, bottom down),
            // right of it closes.
            ScoreMove(previousTop, columnTop, leftSide, good, penalty);
            ScoreMove(previousBottom, columnBottom, !leftSide, good, penalty);
            previousTop = columnTop;
            previousBottom = columnBottom;
        }
    };
    walkColumns(left2, centre, true);
    walkColumns(centre + 1, right2, false);

    const double perimeter = 2.0 * (width + n);
    const bool convex = penalty / perimeter <= 0.3 && good / perimeter >= 0.16 && (good - penalty) / perimeter >= 0.05;
    if (penalty != 0 && !convex)
        return 0;
    box.left = static_cast<std::int16_t>(left2);
    box.top = static_cast<std::int16_t>(top);
    box.right = static_cast<std::int16_t>(right2);
    box.bottom = static_cast<std::int16_t>(bottom + 1);
    return right1;
}

bool CPageRecognizer::IsDotByNetwork(int x, int y, int width, int height, int side) const
{
    if (side <= 0 || m_pNetworks == nullptr)
        return false;
    const int squareX = (2 * x + width - 1) / 2 - side / 2;
    const int squareY = (2 * y + height - 1) / 2 - side / 2;
    if (squareX < 0 || squareY < 0 || squareX + side > GetPageWidth() || squareY + side > GetPageHeight())
        return false;
    // A dot stands free: where the ink of one of its columns runs on more
    // than its height above or below it, the blob hangs on a stroke (the
    // bar of a natural or a sharp between its uprights), whatever the
    // square looks like.
    for (int column = x; column < x + width; ++column) {
        int top = y + height / 2;
        int end = 0;
        if (m_rlePage.GetColumnRun(column, top, end) == kRleInkRun && (top < y - height || end > y + 2 * height))
            return false;
    }
    return m_pNetworks->RecognizeDot({squareX, squareY, side, side}).code == kDotCode;
}

} // namespace ov
