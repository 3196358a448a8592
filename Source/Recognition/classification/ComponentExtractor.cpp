/*
 * Grows a connected piece from a seed as horizontal runs, not single pixels. Extract puts the
 * seed's run on the m_found list and walks the list while it grows: for each run it scans the rows
 * above and below, asks IsRecorded which columns to pass over, and hands new runs to Record, which
 * files them and widens the box. m_rowRuns holds the same runs by row for that lookup. The ink
 * searches at the end use no such state.
 */
#include "Recognition/classification/ComponentExtractor.h"

#include "Recognition/networks/TarvixCImg.h"

#include <algorithm>

namespace ov {

namespace {

int ImagePixel(const tarvix::Image& image, int x, int y)
{
    return image(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

bool Inside(const tarvix::Image& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

bool InsideBox(const CBox& box, int x, int y)
{
    return x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height;
}

} // namespace

CComponentExtractor::CComponentExtractor(const tarvix::Image* image)
    : m_pImage(image)
{
    // Sized here alone, while Extract tests its rows against the current Height(), so the image
    // must not grow taller afterwards.
    m_rowRuns.resize(static_cast<std::size_t>(Height()));
}

int CComponentExtractor::Width() const
{
    return m_pImage != nullptr ? m_pImage->width() : 0;
}

int CComponentExtractor::Height() const
{
    return m_pImage != nullptr ? m_pImage->height() : 0;
}

void CComponentExtractor::SetSizeLimit(int width, int height)
{
    // A zero in just one of the two is a real limit of 0, which no piece can meet.
    m_limitWidth = width;
    m_limitHeight = height;
}

int CComponentExtractor::Pixel(int x, int y) const
{
    return ImagePixel(*m_pImage, x, y);
}

// Stored runs are maximal within the bounds, so the columns next to their ends cannot hold the
// value and need no pixel test. For a stored run 5..9, x from 4 to 10 answers true with skipTo 11.
bool CComponentExtractor::IsRecorded(int row, int x, int& skipTo) const
{
    for (const auto& run : m_rowRuns[std::size_t(row)]) {
        if (run.first - 1 <= x && x <= run.second + 1) {
            skipTo = run.second + 2;
            return true;
        }
    }
    return false;
}

bool CComponentExtractor::Record(int row, int x0, int x1, CBox& box)
{
    m_rowRuns[std::size_t(row)].emplace_back(x0, x1);
    m_found.push_back({row, x0, x1});
    // Right and bottom are exclusive: a box at x 5 of width 3 joined by run 7..10 gets right =
    // max(8, 11) = 11, so width 6.
    const int left = std::min(box.x, x0);
    const int top = std::min(box.y, row);
    const int right = std::max(box.x + box.width, x1 + 1);
    const int bottom = std::max(box.y + box.height, row + 1);
    box = CBox{left, top, right - left, bottom - top};
    const bool limited = m_limitWidth != 0 || m_limitHeight != 0;
    return !limited || (box.width <= m_limitWidth && box.height <= m_limitHeight);
}

CBox CComponentExtractor::Extract(int seedX, int seedY, const CBox* bounds)
{
    for (auto& runs : m_rowRuns)
        runs.clear();
    m_found.clear();
    if (m_pImage == nullptr || !Inside(*m_pImage, seedX, seedY))
        return CBox{};
    CBox area{0, 0, Width(), Height()};
    if (bounds != nullptr)
        area = *bounds;
    const int left = std::max(0, area.x);
    const int right = std::min(Width() - 1, area.x + area.width - 1);
    const int top = area.y;
    const int bottom = area.y + area.height - 1;
    const int value = Pixel(seedX, seedY);

    // The maximal run of the value through column x of the row, within the
    // bounds' columns.
    auto runThrough = [&](int row, int x, int& x0, int& x1) {
        x0 = x;
        x1 = x;
        while (x0 - 1 >= left && Pixel(x0 - 1, row) == value)
            --x0;
        while (x1 + 1 <= right && Pixel(x1 + 1, row) == value)
            ++x1;
    };
    int x0 = 0;
    int x1 = 0;
    runThrough(seedY, seedX, x0, x1);
    CBox box{x0, seedY, x1 - x0 + 1, 1};
    m_rowRuns[std::size_t(seedY)].emplace_back(x0, x1);
    m_found.push_back({seedY, x0, x1});
    const bool limited = m_limitWidth != 0 || m_limitHeight != 0;
    // The seed's run bypasses Record, so its limit test is made here.
    if (limited && (box.width > m_limitWidth || m_limitHeight == 0))
        return CBox{};
    for (std::size_t i = 0; i < m_found.size(); ++i) {
        // A copy, not a reference: Record appends to m_found inside this loop and may move its
        // storage.
        const SFoundRun run = m_found[i];
        for (const int row : {run.row - 1, run.row + 1}) {
            if (row < top || row > bottom || row < 0 || row >= Height())
                continue;
            // One column past either end lets pieces join diagonally: run 5..9 looks at columns 4
            // to 10 of the next row, clipped to the bounds.
            const int last = std::min(run.x1 + 1, right);
            for (int c = std::max(left, run.x0 - 1); c <= last;) {
                int skipTo = 0;
                if (IsRecorded(row, c, skipTo)) {
                    c = skipTo;
                    continue;
                }
                if (Pixel(c, row) != value) {
                    ++c;
                    continue;
                }
                int s = 0;
                int e = 0;
                runThrough(row, c, s, e);
                if (!Record(row, s, e, box))
                    return CBox{};
                c = e + 1;
            }
        }
    }
    return box;
}

CPoint CComponentExtractor::FindInk(const CBox& box) const
{
    return m_pImage != nullptr ? FindInkNearCentre(*m_pImage, box) : CPoint(-1, -1);
}

CPoint FindLowestInk(const tarvix::Image& image, const CBox& box)
{
    // Box cells outside the image are passed over; an empty box runs no loop.
    for (int y = box.y + box.height - 1; y >= box.y; --y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (Inside(image, x, y) && ImagePixel(image, x, y) == 0)
                return CPoint(x, y);
        }
    }
    return CPoint(-1, -1);
}

CPoint FindHighestInk(const tarvix::Image& image, const CBox& box)
{
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (Inside(image, x, y) && ImagePixel(image, x, y) == 0)
                return CPoint(x, y);
        }
    }
    return CPoint(-1, -1);
}

CPoint FindInkNearCentre(const tarvix::Image& image, const CBox& box)
{
    if (box.width <= 0 || box.height <= 0)
        return CPoint(-1, -1);
    // The middle pixel, rounded down for even sizes: x 10 and width 4 give 23 / 2 = 11.
    int x = (2 * box.x + box.width - 1) / 2;
    int y = (2 * box.y + box.height - 1) / 2;
    auto isInk = [&](int px, int py) { return Inside(image, px, py) && ImagePixel(image, px, py) == 0; };
    if (isInk(x, y))
        return CPoint(x, y);
    // Legs: right 1, down 1, left 2, up 2, right 3, down 3, ...
    static const int dx[] = {1, 0, -1, 0};
    static const int dy[] = {0, 1, 0, -1};
    // Leg lengths run 1, 1, 2, 2, 3, 3, and so on; the loop needs no end condition because the
    // growing spiral must leave the box. In a narrow box that happens early: with 3 wide and 21
    // high, just the middle 3 x 3 pixels are looked at before the fifth leg steps out.
    for (int leg = 0;; ++leg) {
        const int length = leg / 2 + 1;
        for (int step = 0; step < length; ++step) {
            x += dx[leg % 4];
            y += dy[leg % 4];
            if (!InsideBox(box, x, y))
                return CPoint(-1, -1);
            if (isInk(x, y))
                return CPoint(x, y);
        }
    }
}

} // namespace ov
