// The flat, sharp and natural fits left of a note: the window is narrowed
// to the accidental's strokes by column profiles, its width and runs are
// checked, and the box is scored.

#include "Recognition/locators/accidentals/AccidentalScores.h"
#include "Recognition/locators/accidentals/AccidentalsBeforeNotes.h"
#include "Recognition/locators/ProfileView.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/page/RlePage.h"

#include <algorithm>

namespace ov {

namespace {

const CRlePage& Rle(const TNoteAccidentalContext& context)
{
    return context.page->m_rlePage;
}

TProfileView Columns(const TNoteAccidentalContext& context, int left, int top, int right, int bottom)
{
    return ColumnsOf(Rle(context), MakeRect16(left, top, right, bottom), context.profile);
}

// A stroke's threshold over the columns right of the stroke: weighted to
// the lowest value in a space (odd code), halfway on a line; at least 1.
int RightThreshold(int code, int mean, int lowest)
{
    const int threshold = (code & 1) != 0 ? (mean + 3 * lowest) / 4 : (lowest + mean) / 2;
    return std::max(threshold, 1);
}

// Columns from index n on whose value exceeds the threshold, counting
// until the first that does not.
int RunRight(const TProfileView& p, int n, int threshold)
{
    int k = 0;
    for (int i = n; i < p.count && p.At(i) > threshold; ++i)
        ++k;
    return k;
}

// The highest and lowest rows the columns [from, to) reach through
// unbroken ink from row y; empty (top past bottom) when no column is inked
// at y.
struct SStrokeReach {
    int top = 0;
    int bottom = -1;

    bool IsEmpty() const { return top > bottom; }
};

// The rows [start, end) of column x's ink run through row y carried on
// where the stroke steps a column sideways at either end, as a turned
// page's strokes do, a few times at most.
void FollowStrokeJogs(const CRlePage& page, int x, int& start, int& end)
{
    constexpr int kJogs = 4;
    for (const bool up : {true, false}) {
        int column = x;
        for (int jog = 0; jog < kJogs; ++jog) {
            const int row = up ? start - 1 : end;
            if (row < 0 || row >= page.GetHeight())
                break;
            bool stepped = false;
            for (const int side : {column - 1, column + 1}) {
                int runStart = row;
                int runEnd = 0;
                if (side < 0 || side >= page.GetWidth() || page.GetColumnRun(side, runStart, runEnd) != kRleInkRun)
                    continue;
                column = side;
                (up ? start : end) = up ? runStart : runEnd;
                stepped = true;
                break;
            }
            if (!stepped)
                break;
        }
    }
}

SStrokeReach StrokeReach(const CRlePage& page, int from, int to, int y)
{
    SStrokeReach reach{y + 1, y};
    for (int x = from; x < to; ++x) {
        int start = y;
        int end = 0;
        if (page.GetColumnRun(x, start, end) != kRleInkRun)
            continue;
        FollowStrokeJogs(page, x, start, end);
        reach.top = std::min(reach.top, start);
        reach.bottom = std::max(reach.bottom, end - 1);
    }
    return reach;
}

} // namespace

// The window's column profiles count the ink of a sign standing just above
// or below (a second natural in the chord's column) as the strokes' own;
// the strokes followed from the middle row do not.
bool StrokesReachLikeANatural(const CRlePage& page, const TRect16& box, int y, int H)
{
    const int middle = (box.left + box.right) / 2;
    const SStrokeReach left = StrokeReach(page, box.left, middle, y);
    const SStrokeReach right = StrokeReach(page, middle, box.right, y);
    const int margin = H >> 3;
    return !left.IsEmpty() && !right.IsEmpty() && left.top + margin <= right.top
        && right.bottom >= left.bottom + margin;
}

int MinInRange(const std::int16_t* values, int a, int b)
{
    if (a >= b)
        return values[a];
    int smallest = values[a];
    for (int i = a + 1; i < b; ++i)
        smallest = std::min<int>(smallest, values[i]);
    return smallest;
}

int FitFlatBeforeNote(const TNoteAccidentalContext& context, const TRect16& note, int code, int y, int H,
                      TRect16& out)
{
    const int y0 = context.sample->lineY[0];
    const int yl = context.sample->BottomLine();
    const int L = note.left;
    int left = L - (H >> 1);
    if (H < 8 || left < 0)
        return 0;
    // A column as tall as the staff (another note's stem) ends the window
    // on the left: the flat starts past it.
    {
        const TProfileView p = Columns(context, left, y0, L - 2, yl);
        if (p.IsEmpty())
            return 0;
        if (p.maximum >= H - 2) {
            int k = FindLastPeak(p.values, p.count - 1, p.maximum, 2);
            while (k >= 0 && k < p.count && p.At(k) > p.mean)
                ++k;
            if (k > 0)
                left += k;
        }
    }
    int right = L - 3;
    // The flat's stem: the rising run that holds the last peak.
    {
        const TProfileView p = Columns(context, left, y - (H >> 1), right, y + (H >> 2));
        if (p.IsEmpty())
            return 0;
        int k = FindLastPeak(p.values, p.count - 1, p.maximum, H >> 3);
        if (k < 0)
            return 0;
        while (k >= 0 && p.At(k) >= p.mean)
            --k;
        left += k + 1;
    }
    // The bowl: columns past the stem holding more than the threshold.
    right = std::min(L, left + (H >> 1) + (H >> 3));
    {
        const TProfileView p = Columns(context, left, y - (H >> 2), right, y + (H >> 2));
        if (p.IsEmpty() || !(p.minimum + 1 < p.mean && p.mean < p.maximum - 1))
            return 0;
        const int thr = code >= 128 ? (p.minimum + p.mean) / 2 : (p.mean + 3 * p.minimum) / 4;
        const int from = (H >> 3) + (H >> 5);
        int i = from;
        while (i < p.count && p.At(i) > thr)
            ++i;
        if (i == from)
            return 0;
        right = left + i;
        if (i < (H >> 4) || i > (H >> 3) + (H >> 2))
            return 0;
    }
    const TProfileView band = Columns(context, left, y - (H >> 2), right, y + (H >> 2));
    if (band.maximum <= (H >> 2))
        return 0;
    const int bandMean = band.mean;
    const int width = right - left;
    int largest = 0;
    int smallest = 0;
    MeasureColumnRunsBridged(Rle(context), left, right, y, context.profile, largest, smallest, 3, H >> 3);
    if (largest < (H >> 2) || largest > (H >> 1) + (H >> 2))
        return 0;
    MeasureColumnRuns(Rle(context), left, right, y, context.profile, largest, smallest);
    if (!context.profile.Holds(width))
        return 0;
    const std::int16_t* runs = context.profile.data;
    bool longBowl = false;
    for (int i = width >> 1; i < width; ++i)
        longBowl = longBowl || runs[i] >= (largest >> 1) + (largest >> 2);
    if (longBowl)
        return 0;
    bool closed = false;
    for (int i = (width >> 1) + (width >> 2); i < width; ++i)
        closed = closed || runs[i] > (bandMean + smallest) / 2;
    if (!closed)
        return 0;
    return ScoreFlat(*context.page, MakeRect16(left, y - (H >> 2), right, y + (H >> 2)), out, y, H,
                     context.profile);
}

int WeighSharpAndNatural(int sharp, int natural, int& kind)
{
    if (sharp < kSharpBeforeNoteFloor)
        sharp = 0;
    if (sharp < natural) {
        kind = kAccidentalNatural;
        return natural;
    }
    kind = kAccidentalSharp;
    return sharp;
}

int FitSharpOrNaturalBeforeNote(const TNoteAccidentalContext& context, const TRect16& note, int code, int y,
                                int H, TRect16& out, int& kind)
{
    kind = kAccidentalNone;
    const int y0 = context.sample->lineY[0];
    const int yl = context.sample->BottomLine();
    const int L = note.left;
    const int g2 = 2 * H / 5;
    int left = L - (H >> 1) - (H >> 2);
    if (H < 8 || left < 0)
        return 0;
    // A column taller than the staff (a barline or stem) ends the window on
    // the left.
    int barX = 0;
    {
        const TProfileView p = Columns(context, left, y0, L - 3, yl);
        if (p.IsEmpty())
            return 0;
        if (p.maximum > H - 1) {
            const int k = FindLastPeak(p.values, p.count - 1, p.maximum, 1);
            barX = left + k + 2;
            if (barX > 0)
                left = barX;
        }
    }
    // The last strong stroke: the sharp's or natural's right one.
    int v = 0;
    int right = 0;
    {
        const TProfileView p = Columns(context, left, y - g2, L - 3, y + g2);
        if (p.IsEmpty() || !(p.minimum < p.mean - 2 && p.mean + 2 < p.maximum))
            return 0;
        const int k = FindLastPeak(p.values, p.count - 1, p.maximum, H >> 3);
        if (k < 0)
            return 0;
        v = left + k;
        left = barX > 0 ? barX : v - g2;
        right = std::min(L, v + g2);
    }
    const int windowLeft = left;
    const int n = v - left;
    int leftU = v;
    int kU = 0;
    {
        const TProfileView p = Columns(context, left, y - (H >> 2), right, y);
        if (p.IsEmpty() || p.IsFlat() || n < 0 || n >= p.count)
            return 0;
        const int G = MinInRange(p.values, 0, n);
        for (int x = v - 1; x >= left + 1 && p.At(x - left) > (G + p.mean) / 2; --x)
            leftU = x;
        const int J = MinInRange(p.values, n, p.count);
        kU = RunRight(p, n, RightThreshold(code, p.mean, J));
    }
    int kL = 0;
    {
        const TProfileView p = Columns(context, left, y, right, y + (H >> 2));
        if (p.IsEmpty() || p.IsFlat())
            return 0;
        const int Q = MinInRange(p.values, 0, n);
        int j = g2;
        for (int d = 0; d < g2 && d <= n; ++d) {
            if (p.At(n - d) <= (Q + p.mean) / 2) {
                j = d;
                break;
            }
        }
        left = std::max(leftU, v - j + 1);
        if (left == windowLeft)
            return 0;
        const int V = MinInRange(p.values, n, p.count);
        kL = RunRight(p, n, RightThreshold(code, p.mean, V));
    }
    right = v + std::min(kU, kL);
    const int w = right - left;
    // Other engravers' naturals, their strokes hairlines, stand as narrow
    // as six tenths of a space; a sharp is wider. A window under seven
    // tenths can only be a natural, a narrower one is no accidental.
    if (w < (g2 >> 2) + (g2 >> 3) || w > 2 * g2)
        return 0;
    const bool naturalOnly = w < (g2 >> 2) + (g2 >> 3) + (g2 >> 4);
    for (const int top : {y - g2, y}) {
        if (Columns(context, left, top, right, top + g2).maximum < (g2 >> 1))
            return 0;
    }
    int M = 0;
    int smallest = 0;
    MeasureColumnRunsBridged(Rle(context), left, right, y, context.profile, M, smallest, H >> 3, H >> 3);
    if (M < (H >> 2) || M > (H >> 4) + (H >> 3) + (H >> 2) + (H >> 1) || !context.profile.Holds(w))
        return 0;
    const std::int16_t* runs = context.profile.data;
    const int p = FindFirstPeak(runs, w, M, M >> 2);
    const int pLast = FindLastPeak(runs, w - 1, M, M >> 2);
    if (p < 0 || pLast < 0 || p == pLast || p > (w >> 1) || (w >> 1) > pLast || p >= pLast)
        return 0;
    bool gap = false;
    for (int i = p; i < pLast; ++i)
        gap = gap || runs[i] < (M >> 1) + (M >> 2);
    if (!gap)
        return 0;
    const TRect16 box = MakeRect16(left, y - g2, right, y + g2);
    TRect16 sharpBox{};
    TRect16 naturalBox{};
    const int sharp = naturalOnly ? 0 : ScoreSharp(*context.page, box, sharpBox, y, w >> 1, g2, H, context.profile);
    const int natural = ScoreNatural(*context.page, box, naturalBox, y, w >> 1, g2, H, context.profile);
    int score = WeighSharpAndNatural(sharp, natural, kind);
    if (kind == kAccidentalSharp && natural > 0 && StrokesReachLikeANatural(Rle(context), box, y, H)) {
        kind = kAccidentalNatural;
        score = natural;
    }
    if (score > 0)
        out = box;
    return score;
}

} // namespace ov
