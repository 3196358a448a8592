// The flag counters of unbeamed stems: flag strokes traced from the ink
// beside the stem and confirmed by the flag network, or, for hymnal fonts,
// bands of dark rows beside the stem.

#include "Recognition/PageRecognizer.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/CleanProfile.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// The flag network's answers for one to five flags.
constexpr int kFirstFlagCode = 202;
constexpr int kLastFlagCode = 206;

void Unite(CRect& out, const CRect& rect, bool& first)
{
    if (first)
        out = rect;
    else
        out.UnionRect(out, rect);
    first = false;
}

// The black run of row y through or beside x as the probes read it: the
// run at x, else the run after the paper when it begins before `before`,
// else the run before the paper when it ends after `after`; false for none.
bool ProbeRow(const CRlePage& rle, int x, int y, int before, int after, int& start, int& end)
{
    start = x;
    if (rle.GetRowRun(start, end, y) == kRleInkRun)
        return true;
    const int paperStart = start;
    const int paperEnd = end;
    if (paperEnd < before && paperEnd < rle.GetWidth()) {
        start = paperEnd;
        if (rle.GetRowRun(start, end, y) == kRleInkRun && end > start)
            return true;
    }
    if (paperStart > after && paperStart > 0) {
        start = paperStart - 1;
        if (rle.GetRowRun(start, end, y) == kRleInkRun && end > start)
            return true;
    }
    return false;
}

// The strokes column x crosses in rows [top, bottom]: ink runs more than
// half as thick again as a staff line (a line a stroke meets is part of its
// run); -1 when a run is taller than a space, where strokes and the lines
// between them have merged.
int StrokesCrossed(const CRlePage& rle, int x, int top, int bottom, int lineInk, int s)
{
    int strokes = 0;
    for (int y = top; y <= bottom;) {
        int first = y;
        int end = 0;
        const bool ink = rle.GetColumnRun(x, first, end) == kRleInkRun;
        if (end <= y)
            break;
        if (ink) {
            const int rows = std::min(end, bottom + 1) - std::max(first, top);
            if (rows > s)
                return -1;
            if (2 * rows > 3 * lineInk)
                ++strokes;
        }
        y = end;
    }
    return strokes;
}

} // namespace

int CPageRecognizer::CountFlags(const CRect& stem, bool up, CRect& flags, const CLocStaveParams& params) const
{
    flags.SetRectEmpty();
    const int rows = stem.bottom - stem.top + 1;
    const int height = params.m_staffHeight;
    if (rows <= 0 || stem.right <= 0 || height <= 0 || !m_rlePage.IsBuilt())
        return 0;
    std::int16_t* profile = params.GetWorkBuffer(kStaveWorkBufferProfile);
    const int x = stem.right - 1;
    for (int i = 0; i < rows; ++i) {
        int start = x;
        int end = 0;
        profile[i] = 0;
        if (m_rlePage.GetRowRun(start, end, stem.top + i) == kRleInkRun)
            profile[i] = static_cast<std::int16_t>(end - std::max(start, x));
    }
    const int limit = params.LineCount() == 5 ? height / 5 : static_cast<int>(0.8 * params.Spacing());
    CleanProfile(profile, rows, limit, true);
    if (FindFlagWaves(stem, up, flags, params, profile, rows) == 0 && FindFlagBand(stem, up, flags, params) == 0)
        return 0;
    const int side = height;
    const int squareX = (stem.left + stem.right - 1) / 2 - side / 2;
    const int squareY = (flags.top + flags.bottom) / 2 - side / 2;
    if (m_pNetworks == nullptr || squareX < 0 || squareY < 0 || squareX + side > GetPageWidth()
        || squareY + side > GetPageHeight())
        return 0;
    const int code = m_pNetworks->RecognizeFlag({squareX, squareY, side, side}).code;
    const int count = code >= kFirstFlagCode && code <= kLastFlagCode ? code - kFirstFlagCode + 1 : 0;
    // Each flag of a stack leaves the stem as a stroke of its own, so the
    // columns a third and a half of a space beside the stem cross one stroke
    // per flag between the stem's free end and the flags' far edge. Where a
    // flag crosses a staff line, a scan's blur joins the two into a thicker
    // knot that the network may take for the root of another flag; the
    // columns still cross one stroke.
    const int s = params.Spacing();
    const int top = up ? stem.top : flags.top;
    const int bottom = up ? flags.bottom : stem.bottom;
    const int lineInk = std::max(1, params.OneLineThickness());
    if (count > 1 && StrokesCrossed(m_rlePage, stem.right + s / 3, top, bottom, lineInk, s) == 1
        && StrokesCrossed(m_rlePage, stem.right + s / 2, top, bottom, lineInk, s) == 1)
        return 1;
    return count;
}

int CPageRecognizer::FindFlagWaves(const CRect& stem, bool up, CRect& out, const CLocStaveParams& params,
                                   const std::int16_t* v, int n) const
{
    int strokes = 0;
    bool first = true;
    const CBox box{stem.right - 1, stem.top, 1, n};
    const int stemWidth = std::max(1, static_cast<int>(stem.right - stem.left));
    int c = 0;
    while (strokes < 6 && c + 1 < n) {
        // The first local maximum after c, then on to the valley after it.
        int l = c + 1;
        while (l + 1 < n && v[l + 1] >= v[l])
            ++l;
        int peak = l;
        int h = n - 1;
        for (int k = l + 1; k < n; ++k) {
            if (v[k] > v[peak])
                peak = k;
            if (k + 1 < n && v[k + 1] > v[k] && (v[k] <= v[peak] / 3 + 1 || v[k] <= 1)) {
                h = k;
                break;
            }
        }
        // The ink falls off gradually towards the stem's free end.
        bool gradual = true;
        const int towardsEnd = up ? -1 : 1;
        const int floor = std::max(1, v[peak] / 2);
        for (int k = peak; k + towardsEnd >= 0 && k + towardsEnd < n;) {
            const int o = v[k];
            const int next = v[k + towardsEnd];
            if (next > o || o <= floor)
                break;
            if (o - next > std::max(1, o / 2)) {
                gradual = false;
                break;
            }
            k += towardsEnd;
        }
        if (gradual && h != c + 1 && peak != 0) {
            CBox stroke;
            if (TraceFlag(box, peak, v[peak], stemWidth, params, up, stroke) != 0) {
                ++strokes;
                Unite(out, CRect(stroke.x, stroke.y, stroke.x + stroke.width, stroke.y + stroke.height), first);
            }
        }
        if (h <= c)
            break;
        c = h;
        if (h >= n - 1)
            break;
    }
    return strokes;
}

int CPageRecognizer::TraceFlag(const CBox& box, int peak, int extent, int stemWidth, const CLocStaveParams& params,
                               bool up, CBox& stroke) const
{
    stroke = CBox();
    const int s = params.Spacing();
    const int h = params.m_staffHeight;
    const int lines = params.LineCount();
    const int lineInk = params.LineThickness();
    const int x0 = box.x;
    const int peakRow = box.y + peak;
    const int direction = up ? 1 : -1;
    const int touch = x0 + stemWidth / 2;
    if (extent <= 0 || peakRow < 0 || peakRow >= GetPageHeight())
        return 0;

    int length = 1;
    int maxExtent = extent;
    int misses = 0;
    int totalMisses = 0;
    int drift = 0;
    int g = x0;
    int b = extent;
    int middle = x0 + b / 2;
    // The ink below (or above) the peak row at the band's middle and at its
    // far end decides which is probed first.
    auto inkOnward = [&](int x) {
        int y = peakRow;
        int end = 0;
        if (m_rlePage.GetColumnRun(x, y, end) != kRleInkRun)
            return 0;
        return direction > 0 ? end - peakRow : peakRow - y + 1;
    };
    const bool middleFirst = inkOnward(middle) >= inkOnward(x0 + b - 1);
    bool firstRow = true;
    for (int y = peakRow + direction; y >= 0 && y < GetPageHeight(); y += direction) {
        const int far = g + b - 1;
        const int probes[3] = {middleFirst ? middle : far, middleFirst ? far : middle, g};
        bool found = false;
        int r = 0;
        int t = 0;
        for (int p = 0; p < (firstRow ? 2 : 3) && !found; ++p)
            found = ProbeRow(m_rlePage, probes[p], y, g + b, g, r, t) && r < t;
        firstRow = false;
        if (!found)
            break;
        bool touches = false;
        if (r < touch) {
            r = touch;
            touches = true;
        }
        if (r >= t)
            touches = true;
        if (touches || t - r > extent + 1 || 2 * (t - r) > 3 * b) {
            ++misses;
            if (totalMisses + misses > lineInk)
                break;
            if (misses % 3 == 0)
                ++b;
            else if (drift > 0)
                ++g;
            else if (drift < 0)
                --g;
            continue;
        }
        totalMisses += misses;
        g = (g + 3 * r) / 4;
        const int u = 3 * (t - r) + b;
        const int newMiddle = g + u / 8;
        drift = drift / 2 + (newMiddle - middle);
        middle = newMiddle;
        b = std::max(1, u / 4);
        length += misses + 1;
        misses = 0;
        maxExtent = std::max(maxExtent, t - x0);
    }
    stroke.x = x0;
    stroke.width = maxExtent + 1;
    stroke.y = direction > 0 ? peakRow : peakRow - length;
    stroke.height = length + 1;
    const int longest = lines < 4 ? static_cast<int>(0.8 * s) : h / std::max(1, lines);
    const int reach = lines < 4 ? s : h / std::max(1, lines - 1);
    const int widest = lines < 4 ? s / 2 : h / std::max(1, 2 * lines - 2);
    const int stemTop = box.y;
    const int stemBottom = box.y + box.height - 1;
    return length > longest && stroke.y >= stemTop - reach && stroke.y + stroke.height - 1 <= stemBottom + reach
            && 2 * totalMisses <= length && maxExtent >= widest
        ? 1
        : 0;
}

int CPageRecognizer::FindFlagBand(const CRect& stem, bool up, CRect& out, const CLocStaveParams& params) const
{
    const int s = params.Spacing();
    const int rows = stem.bottom - stem.top + 1;
    const int width = (5 * s + 2) / 4;
    const int right = stem.right;
    if (s <= 0 || rows <= 0 || right < 0 || stem.top < 0 || right + width > GetPageWidth()
        || stem.top + rows > GetPageHeight())
        return 0;
    std::int16_t* ends = params.GetWorkBuffer(kStaveWorkBufferProfile);
    std::int16_t* starts = params.GetWorkBuffer(kStaveWorkBufferSecondProfile);
    const int probe = right + (s + 2) / 4;
    const int stemWidth = stem.right - stem.left;
    for (int i = 0; i < rows; ++i) {
        const int y = stem.top + i;
        int start = probe;
        int end = 0;
        starts[i] = 0;
        ends[i] = 0;
        if (m_rlePage.GetRowRun(start, end, y) != kRleInkRun) {
            if (end > right + width) {
                // Paper past the box: the ink before it, when it is not the
                // stem's.
                if (start <= 0)
                    continue;
                int before = start - 1;
                int beforeEnd = 0;
                if (m_rlePage.GetRowRun(before, beforeEnd, y) != kRleInkRun || before <= right + stemWidth / 2)
                    continue;
                start = before;
                end = beforeEnd;
            } else {
                start = end;
                if (m_rlePage.GetRowRun(start, end, y) != kRleInkRun)
                    continue;
            }
        }
        starts[i] = static_cast<std::int16_t>(start);
        ends[i] = static_cast<std::int16_t>(end);
    }
    auto shortRun = [&](int i) { return ends[i] > starts[i] && ends[i] - starts[i] < s; };
    auto anyRun = [&](int i) { return ends[i] > starts[i]; };
    // A short run that begins at the stem: the root of a flag.
    auto joinsStem = [&](int i) { return shortRun(i) && starts[i] <= right; };
    const int window = 2 * s;
    int found = -1;
    for (int attempt = 0; attempt < 3 && found < 0; ++attempt) {
        int first = up ? attempt * (s / 2) : rows - window - attempt * (s / 2);
        first = std::clamp(first, 0, std::max(0, rows - 1));
        const int last = std::min(rows, first + window);
        int count = 0;
        bool joined = false;
        for (int i = first; i < last; ++i) {
            count += shortRun(i) ? 1 : 0;
            joined = joined || joinsStem(i);
        }
        // A band below the free end is a flag only where it grows out of
        // the stem; strokes standing free of the stem there are another
        // sign's (the bracket of an accidental beside the stem).
        if (3 * count >= 2 * window && (attempt == 0 || joined))
            found = first;
    }
    if (found < 0)
        return 0;
    int top = found;
    int bottom = std::min(rows, found + window) - 1;
    // Along the stem towards the heads while the rows hold ink, one empty
    // row tolerated, up to three spaces.
    int empty = 0;
    while (bottom - top + 1 < 3 * s) {
        const int next = up ? bottom + 1 : top - 1;
        if (next < 0 || next >= rows)
            break;
        if (!anyRun(next) && ++empty >= 2)
            break;
        if (up)
            bottom = next;
        else
            top = next;
    }
    out = CRect(right, stem.top + top, right + width, stem.top + bottom + 1);
    return 1;
}

int CPageRecognizer::CountFlagsByBands(const CRect& stem, bool up, CRect& flags,
                                       const CLocStaveParams& params) const
{
    flags.SetRectEmpty();
    const int h = params.m_staffHeight;
    const int f = params.m_headA.mean;
    if (h <= 0 || f <= 0 || !m_rlePage.IsBuilt())
        return 0;
    const int top = up ? stem.top : stem.top + h / 4;
    const int bottom = up ? stem.bottom - h / 4 : stem.bottom;
    CShortRect window;
    SetRect16(window, stem.right, top, std::min(stem.right + f, GetPageWidth()), std::min(bottom + 1, GetPageHeight()));
    const int rows = window.bottom - window.top;
    const int columns = window.right - window.left;
    if (rows <= 0 || columns <= 0 || window.top < 0 || window.left < 0)
        return 0;
    std::int16_t* profile = params.GetWorkBuffer(kStaveWorkBufferProfile);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    m_rlePage.RowProfile(window, minimum, maximum, mean, profile);
    int total = 0;
    bool first = true;
    for (int i = 0; i < rows;) {
        if (3 * profile[i] <= columns) {
            ++i;
            continue;
        }
        const int start = i;
        int ink = 0;
        while (i < rows && 3 * profile[i] >= columns)
            ink += profile[i++];
        const int band = i - start;
        if (band > h / 8 && 4 * ink <= 3 * band * f) {
            Unite(flags, CRect(window.left, window.top + start, window.right, window.top + i), first);
            total += (band + h / 8) / std::max(1, h / 4);
        }
    }
    return total;
}

} // namespace ov
