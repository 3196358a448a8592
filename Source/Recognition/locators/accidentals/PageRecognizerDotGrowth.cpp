// The growing dot search of the page recogniser: from every black run of a
// search box a blob is grown up and down through touching runs and taken as
// a dot by its size, shape, closure and fill, or by the dot network when a
// line touches it on one side or it is hollow. A blob whose ink runs on past
// the size limit in short runs is the end of a larger symbol, never a dot.

#include "Recognition/PageRecognizer.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/RowRuns.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ov {

namespace {

// Runs a grown row may touch.
constexpr int kGrowRuns = 50;

struct SDotSizes {
    int cMin = 0;
    int cMax = 0;
};

// Size limits from the staff: two thirds of a staff space, and one and a
// half line thicknesses but at least 4. No limits (0) without lines.
SDotSizes DotSizes(const CLocStaveParams& params)
{
    SDotSizes sizes;
    if (params.LineCount() <= 0)
        return sizes;
    sizes.cMax = (4 * params.Spacing() + 3) / 6;
    sizes.cMin = std::max(4, (params.OneLineThickness() * 3 + 1) / 2);
    return sizes;
}

bool BoxesOverlap(const CBox& a, const CBox& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

CBox UnionBox(const CBox& a, const CBox& b)
{
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace

void CPageRecognizer::GrowBlob(CBox& out, int first, int last, int y, int direction, const CLocStaveParams& params,
                               int& closed) const
{
    out = CBox();
    closed = 0;
    const SDotSizes sizes = DotSizes(params);
    CBox blob{first, y, last - first + 1, 1};
    std::array<std::int32_t, 2 * kGrowRuns> spans{};
    std::array<std::uint64_t, kGrowRuns> found{};
    spans[0] = first;
    spans[1] = last;
    int spanCount = 1;
    int row = y;
    while (blob.width <= sizes.cMax && blob.height <= sizes.cMax) {
        out = blob;
        row += direction;
        if (row < 0 || row >= GetPageHeight()) {
            closed = 1;
            return;
        }
        int count = kGrowRuns;
        if (m_rlePage.CollectRowRuns(spans.data(), spanCount, row, found.data(), count, kRleInkRun) == 0)
            return;
        if (count == 0) {
            closed = 1;
            return;
        }
        spanCount = count;
        int left = blob.x;
        int right = blob.x + blob.width - 1;
        for (int i = 0; i < count; ++i) {
            spans[std::size_t(2 * i)] = static_cast<std::int32_t>(found[std::size_t(i)] & 0xFFFFFFFFu);
            spans[std::size_t(2 * i + 1)] = static_cast<std::int32_t>(found[std::size_t(i)] >> 32);
        }
        left = std::min(left, spans[0]);
        right = std::max(right, spans[std::size_t(2 * count - 1)]);
        blob.x = left;
        blob.width = right - left + 1;
        blob.height += 1;
        if (direction < 0)
            blob.y = row;
    }
    // Ink that goes on in short runs is a flag's end, the foot of an
    // accidental or a slur: part of a larger symbol. A dot touching a staff
    // line, a ledger line or a beam stays open for the network, unless the
    // ink goes on again beyond that line over the blob's columns (a stroke
    // crossing it).
    bool line = false;
    for (int i = 0; i < spanCount; ++i) {
        if (spans[std::size_t(2 * i + 1)] - spans[std::size_t(2 * i)] + 1 > sizes.cMax)
            line = true;
    }
    if (!line || InkGoesOnPastLine(out, row, direction, sizes.cMax))
        closed = -1;
}

bool CPageRecognizer::InkGoesOnPastLine(const CBox& blob, int row, int direction, int longest) const
{
    // The line is the one crossing the blob's own columns. The end of an up
    // stem's flag hangs below a line, and the flag goes on past the line
    // slanting to the right, over the next blob's width of columns; the
    // note's own stem, left of its dot, is not looked at.
    const int own = blob.x + blob.width - 1;
    const int last = std::min(GetPageWidth() - 1, blob.x + 2 * blob.width - 1);
    for (int steps = 0; steps <= longest && row >= 0 && row < GetPageHeight(); ++steps, row += direction) {
        bool onLine = false;
        bool shortInk = false;
        for (int x = blob.x; x <= last;) {
            int start = 0;
            int end = 0;
            if (!RowInkRunAt(m_rlePage, x, row, start, end)) {
                ++x;
                continue;
            }
            if (end - start <= longest)
                shortInk = true;
            else if (start <= own)
                onLine = true;
            x = std::max(x + 1, end);
        }
        if (!onLine)
            return shortInk;
    }
    return false;
}

void CPageRecognizer::GrowDot(CBox& out, int first, int last, int y, const CBox* avoid, int avoidCount,
                              const CLocStaveParams& params) const
{
    out = CBox();
    CBox up;
    CBox down;
    int closedUp = 0;
    int closedDown = 0;
    GrowBlob(up, first, last, y, -1, params, closedUp);
    GrowBlob(down, first, last, y, 1, params, closedDown);
    const CBox dot = UnionBox(up, down);
    if (dot.width <= 0 || dot.height <= 0) {
        out = dot;
        return;
    }
    for (int i = 0; avoid != nullptr && i < avoidCount; ++i) {
        if (BoxesOverlap(dot, avoid[i]))
            return;
    }
    const SDotSizes sizes = DotSizes(params);
    const int small = std::min(dot.width, dot.height);
    const int large = std::max(dot.width, dot.height);
    if (small * 1000 / large < 600 || small < sizes.cMin || large > sizes.cMax)
        return;
    if (closedUp < 0 || closedDown < 0 || (closedUp == 0 && closedDown == 0))
        return;
    if (closedUp != 0 && closedDown != 0) {
        std::int16_t* counts = params.GetWorkBuffer(kStaveWorkBufferProfile);
        const std::int32_t ink = m_rlePage.CountBlackInRect(dot, counts);
        if (ink * 1000 / (dot.width * dot.height) > 749) {
            out = dot;
            return;
        }
    }
    if (IsDotByNetwork(dot.x, dot.y, dot.width, dot.height, params.m_staffHeight))
        out = dot;
}

void CPageRecognizer::SearchDot(CBox& out, const CBox& searchBox, const CBox* avoid, int avoidCount,
                                const CLocStaveParams& params) const
{
    out = CBox();
    const int left = std::max(0, searchBox.x);
    const int top = std::max(0, searchBox.y);
    const int right = std::min(GetPageWidth(), searchBox.x + searchBox.width);
    const int bottom = std::min(GetPageHeight(), searchBox.y + searchBox.height);
    if (left >= right || top >= bottom || params.LineCount() <= 0)
        return;
    const CBox box{left, top, right - left, bottom - top};
    const int step = DotSizes(params).cMin;
    const int middle = (2 * box.y + box.height - 1) / 2;
    for (int k = 0;; ++k) {
        // middle, middle + step, middle - step, middle + 2 step, ...
        const int offset = (k + 1) / 2 * step;
        const int y = k % 2 == 1 ? middle + offset : middle - offset;
        if (y < top || y >= bottom)
            return;
        int x = left;
        while (x < right) {
            int start = x;
            int end = 0;
            const int kind = m_rlePage.GetRowRun(start, end, y);
            if (start >= end)
                break;
            if (kind == kRleInkRun) {
                GrowDot(out, start, end - 1, y, avoid, avoidCount, params);
                if (out.width > 0 && out.height > 0)
                    return;
                out = CBox();
            }
            x = end;
        }
    }
}

} // namespace ov
