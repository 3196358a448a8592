// The naturals that cancel a key before a key change: the first one found
// among the staff's blobs right of the symbol before it, the later ones
// measured as two strokes at the steps of the previous key.

#include "Recognition/locators/signatures/KeySignatureFitting.h"

#include "Recognition/LocWorkArea.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/staves/StaffCrossSection.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// An entry of the box list read as a box: the profile segmentation keeps a
// blob's left x, width, height and vertical centre.
struct SBlob {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
};

SBlob ReadBlob(const TSegmentList& list, int k)
{
    SBlob blob;
    blob.left = list.At(k, 0);
    blob.right = blob.left + list.At(k, 1);
    // Halving the height first keeps top and bottom consistent for odd heights: a centre of 50 and
    // a height of 21 give rows 40 to 61, the bottom being exclusive.
    blob.top = list.At(k, 3) - list.At(k, 2) / 2;
    blob.bottom = blob.top + list.At(k, 2);
    return blob;
}

// Column counts of a rectangle with their largest value; 0 when refused.
int LargestCount(const TKeyFitContext& context, int left, int top, int right, int bottom)
{
    const TRect16 rect{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                       static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
    // The width is checked against the profile buffer before ColumnProfile writes its column
    // counts there. An empty or oversized rectangle thus measures 0, which later makes the stroke
    // fail its height test.
    if (right <= left || bottom <= top || !context.profile.Holds(right - left))
        return 0;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    context.page->m_rlePage.ColumnProfile(rect, minimum, maximum, mean, context.profile.data);
    return maximum;
}

// The code whose y lies nearest to yc, with its distance.
int NearestCode(const TStaveSample& s, int yc, int& distance)
{
    const auto line = [&](int j) { return s.lineY[std::size_t(j)]; };
    struct SPlace {
        int code;
        int y;
    };
    // Codes fall by one for each half space downwards: 138 is a space above the top line, 136 the
    // top line, 128 the bottom line and 126 a space below it. With lines at 100, 120 and 140, a yc
    // of 131 is nearest to 130, the middle of the second space, and gives code 133 with distance
    // 1. On a tie the higher place wins.
    SPlace places[13] = {{138, 2 * line(0) - line(1)}, {137, line(0) - (line(1) - line(0)) / 2}};
    int n = 2;
    for (int j = 0; j < 4; ++j) {
        places[n++] = {136 - 2 * j, line(j)};
        places[n++] = {135 - 2 * j, (line(j) + line(j + 1)) / 2};
    }
    places[n++] = {128, line(4)};
    places[n++] = {127, line(4) + (line(4) - line(3)) / 2};
    places[n++] = {126, 2 * line(4) - line(3)};
    int best = 0;
    for (int i = 1; i < n; ++i) {
        if (std::abs(places[i].y - yc) < std::abs(places[best].y - yc))
            best = i;
    }
    distance = std::abs(places[best].y - yc);
    return places[best].code;
}

// A stroke of the profile from `from`: its first column above the starting
// threshold, then while the count exceeds the threshold, which rises to c -
// c/4 for every count c reaching it.
struct SStroke {
    int left = -1;
    int right = -1;
    int threshold = 0;
};

SStroke FollowStroke(const std::int16_t* counts, int n, int from, int threshold)
{
    SStroke stroke;
    stroke.threshold = threshold;
    int i = from;
    while (i < n && counts[i] <= threshold)
        ++i;
    if (i >= n)
        return stroke;
    stroke.left = i;
    // The rising threshold ends a tall stroke where its count drops by more than about a quarter.
    // Starting at 10, the counts 12, 40, 38, 25 raise it to 30 at the 40, so the 25 ends the
    // stroke. The right end is exclusive.
    while (i < n && counts[i] > stroke.threshold) {
        const int c = counts[i];
        if (c - c / 4 >= stroke.threshold)
            stroke.threshold = c - c / 4;
        ++i;
    }
    stroke.right = i;
    return stroke;
}

} // namespace

// On entry the box is the symbol before the naturals, and its right edge is where the search
// begins. The low byte of previousKey is the number of accidentals to cancel, and its kKeySharps
// bit picks the table. The result is the number of naturals from the first one found to the end of
// the old key, or 0. On success the box runs from the first natural's left edge to the last
// verified one's right edge, with the top and bottom of that last one.
int FindCancellingNaturals(const TKeyFitContext& context, int clefKind, int previousKey, TRect16& box,
                           const TSegmentList& boxList)
{
    const int entryCount = std::clamp(boxList.EntryCount(), 0, (kSegmentListValues - 4) / 4);
    const int entryLeft = box.left;
    const int u = std::max<int>(1, context.page->m_unit);
    const int xr = box.right;
    TStaveSample s;
    s.x = xr;
    s.lineCount = 5;
    StaffLinesAt(*context.staff, s);
    const int y0 = s.lineY[0];
    const int y1 = s.lineY[1];
    const int y4 = s.lineY[4];
    const int H = y4 - y0;
    const int n = previousKey & 0xFF;

    const auto none = [&]() {
        // A refusal collapses the box to zero width. Before a blob has been taken this is the
        // entry's left edge; afterwards it is halfway between that edge and the blob's left.
        const int x = (box.left + entryLeft) / 2;
        box.left = box.right = static_cast<std::int16_t>(x);
        return 0;
    };
    int bIndex = 0;
    while (bIndex < entryCount && boxList.At(bIndex, 0) <= xr)
        ++bIndex;
    // A natural is read from two neighbouring blobs, its left and right strokes, so the blob found
    // needs a successor. The scan relies on the list running from left to right.
    if (bIndex + 1 >= entryCount || H <= 0)
        return none();
    const SBlob B = ReadBlob(boxList, bIndex);
    const SBlob C = ReadBlob(boxList, bIndex + 1);
    if (B.left - xr > 2 * (y4 - y1))
        return none();
    box = {static_cast<std::int16_t>(B.left), static_cast<std::int16_t>(B.top), static_cast<std::int16_t>(B.right),
           static_cast<std::int16_t>(B.bottom)};
    // About three units is the widest a stroke may be: a unit of 4 gives 2 * (4 + 2) = 12 columns.
    const int narrow = 2 * (u + (u + 1) / 2);
    const int drop = std::abs(B.bottom - C.top);
    const bool overlaps = (C.top <= B.top && B.top < C.bottom) || (C.top <= B.bottom && B.bottom < C.bottom);
    // The two blobs must share rows, stand less than a space apart and be staggered by at least a
    // unit at both top and bottom, which a pair of equal stems would fail. For a staff height of
    // 80 the distance from the left blob's bottom to the right blob's top must lie between 21 and
    // 44 rows.
    if (!overlaps || B.Width() >= H / 2 || C.left - B.right >= H / 4 || B.Width() > narrow || C.Width() > narrow
        || drop <= H / 4 || drop >= H / 2 + H / 16 || std::abs(B.top - C.top) < u || std::abs(B.bottom - C.bottom) < u)
        return none();
    // The middle of the rows the two strokes share is the place the natural cancels.
    const int yc = (C.top + B.bottom) / 2;
    const int bound = H + (H + 4) / 8;
    if (yc < y0 - bound || yc > y4 + bound)
        return none();
    int distance = 0;
    const int code = NearestCode(s, yc, distance);
    // Half a space is the limit. Neighbouring places are themselves half a space apart, so this
    // mainly refuses naturals far above or below the staff.
    if (distance >= H / 8)
        return none();
    TKeyTable sharps{};
    TKeyTable flats{};
    if (!GetKeyTables(clefKind, sharps, flats))
        return none();
    const TKeyTable& table = (previousKey & kKeySharps) != 0 ? sharps : flats;
    // The first natural found need not be the key's first: its code is looked up among the old
    // key's accidentals, and the later ones are expected from index i + 1 on.
    int i = 0;
    while (i < n && i < 7 && table[std::size_t(i)] != code)
        ++i;
    if (i >= n || i >= 7)
        return none();

    box = {static_cast<std::int16_t>(B.left), static_cast<std::int16_t>(B.top), static_cast<std::int16_t>(C.right),
           static_cast<std::int16_t>(C.bottom)};
    const int firstLeft = B.left;
    int verified = 1;
    const int g = context.staff->lineInk;
    for (int k = i + 1; k < n && k < 7; ++k) {
        const int step = 136 - table[std::size_t(k)];
        const int j = std::min(std::max(step, 0), 8) / 2;
        const int o = step - 2 * j;
        const int gap = j == 0 ? y1 - y0 : s.lineY[std::size_t(j)] - s.lineY[std::size_t(j) - 1];
        const int yt = s.lineY[std::size_t(j)] + (o * gap) / 2;
        // The rectangle starts with no height at the expected place and is then inflated. A staff
        // height of 80 gives 40 columns and 40 - 5 = 35 rows each way.
        CShortRect search{static_cast<std::int16_t>(box.right + 1), static_cast<std::int16_t>(yt),
                          static_cast<std::int16_t>(box.right + 1 + H / 2), static_cast<std::int16_t>(yt)};
        context.page->InflateRectInPage(search, 0, H / 2 - (H + 8) / 16);
        const int width = search.right - search.left;
        // A natural that cannot be measured is passed over, not fatal. The box keeps its place, so
        // the next one is sought from the same right edge.
        if (width <= 0 || search.bottom <= search.top || !context.profile.Holds(width))
            continue;
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        std::fill(context.profile.data, context.profile.data + width, std::int16_t(0));
        context.page->m_rlePage.ColumnProfile(search, minimum, maximum, mean, context.profile.data);
        // The profile is overwritten by the height measures below: keep it.
        std::int16_t counts[512];
        const int kept = std::min(width, 512);
        std::copy(context.profile.data, context.profile.data + kept, counts);
        const SStroke first = FollowStroke(counts, kept, 0, H / 4);
        if (first.left < 0)
            continue;
        // The second stroke must start at about seven eighths of the first one's final threshold,
        // but never below a space: a threshold of 30 gives 30 - 4 = 26. A much fainter column is
        // therefore not taken for the other stroke.
        int D = first.threshold - (first.threshold + 4) / 8;
        if (D <= H / 4)
            D = H / 4;
        const SStroke second = FollowStroke(counts, kept, first.right + u / 2, D);
        if (second.left < 0)
            continue;
        const int T = second.threshold;
        const int st = search.top;
        const int sb = search.bottom;
        const int mid = (st + sb) / 2;
        const int fl = search.left + first.left;
        const int fr = search.left + first.right;
        const int sl = search.left + second.left;
        const int sr = search.left + second.right;
        // The column counts serve as lengths, measured from the middle row where both strokes
        // should have ink. The left stroke's top is fixed first and its bottom measured from
        // there; the right stroke is done the other way round, bottom first. The order matters, as
        // each second measure starts from the first result.
        const int firstTop = mid - LargestCount(context, fl, st, fr, mid);
        const int firstBottom = firstTop + LargestCount(context, fl, firstTop, fr, sb);
        const int secondBottom = mid + LargestCount(context, sl, mid, sr, sb);
        const int secondTop = secondBottom - LargestCount(context, sl, st, sr, secondBottom);
        const int fall = firstBottom - secondTop;
        // The left stroke must begin and end at least a unit higher than the right one, with more
        // than two units of stagger in total, and they must share more than a space of rows. Each
        // stroke must also be narrower than the count threshold the second one reached, which
        // refuses blocks of ink.
        const bool natural = fr > fl && firstBottom > firstTop && sr > sl && secondBottom > secondTop
            && fl - box.right < H / 2 && sl - fr < H / 4 && fr - fl < T && sr - sl < T && fall > H / 4
            && fall < H / 2 + g / 2 && (secondTop - firstTop) + (secondBottom - firstBottom) > 2 * u
            && secondTop - firstTop >= u && secondBottom - firstBottom >= u;
        if (!natural)
            continue;
        ++verified;
        box = {static_cast<std::int16_t>(fl), static_cast<std::int16_t>(firstTop), static_cast<std::int16_t>(sr),
               static_cast<std::int16_t>(secondBottom)};
    }
    box.left = static_cast<std::int16_t>(firstLeft);
    const int positions = n - i;
    // More than half of the expected naturals must have been verified. With five accidentals and
    // the first natural at index 1, four are expected: three verified return 4, but two return 0.
    return positions < 2 * verified ? positions : 0;
}

} // namespace ov
