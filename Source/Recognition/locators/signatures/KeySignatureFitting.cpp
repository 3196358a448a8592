/*
 * Reads a key signature by fitting accidentals at the steps where the clef's sharps and flats
 * belong, judging them by column profiles of the page's ink. FindKeySignature picks the tables and
 * runs one series of sharps and one of flats from the same start, then keeps one of them. A series
 * fits slot after slot, each beginning where the one before ended, and stops at the first that
 * fails. The profiles share one buffer in the context, so each new profile overwrites the values
 * of the last.
 */
#include "Recognition/locators/signatures/KeySignatureFitting.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/locators/accidentals/AccidentalScores.h"

#include <algorithm>

namespace ov {

namespace {

struct SKeyRow {
    TKeyTable sharps;
    TKeyTable flats;
};

// Staff steps (0 the top line, 8 the bottom line) turned into codes. The
// seventh flat after treble and bass clefs stands where the score draws it
// (steps 7 and 9), so that the program's own seven-flat keys read as seven.
constexpr TKeyTable Codes(int a, int b, int c, int d, int e, int f, int g)
{
    return {136 - a, 136 - b, 136 - c, 136 - d, 136 - e, 136 - f, 136 - g};
}
const SKeyRow kTrebleKeys{Codes(0, 3, -1, 2, 5, 1, 4), Codes(4, 1, 5, 2, 6, 3, 7)};
const SKeyRow kBassKeys{Codes(2, 5, 1, 4, 7, 3, 6), Codes(6, 3, 7, 4, 8, 5, 9)};
const SKeyRow kClef3Keys{Codes(3, 6, 2, 5, 1, 4, 0), Codes(7, 4, 8, 5, 2, -1, 3)};
const SKeyRow kClef4Keys{Codes(1, 4, 0, 3, -1, 2, 5), Codes(5, 2, 6, 3, 7, 4, 8)};
const SKeyRow kClef5Keys{Codes(6, 2, 5, 1, 4, 0, 3), Codes(3, 0, 4, 1, 5, 2, 6)};

TRect16 KeyRect(int left, int top, int right, int bottom)
{
    return {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
            static_cast<std::int16_t>(bottom)};
}

// A column profile of the rectangle, refused (count 0) when it does not fit
// the buffer or lies outside the page.
struct SColumns {
    // Points into the context's shared buffer, so it must be read before the next Profile call.
    const std::int16_t* values = nullptr;
    int count = 0;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;

    // Columns outside the profile read as no ink, which lets the scans run past either end.
    int At(int i) const { return i >= 0 && i < count ? values[i] : 0; }
    // Tells a band whose ink stays within one pixel of its mean, where no stroke stands out.
    bool IsFlat() const { return minimum >= mean - 1 && maximum <= mean + 1; }
};

SColumns Profile(const TKeyFitContext& context, const TRect16& rect)
{
    SColumns p;
    const int width = rect.right - rect.left;
    if (width <= 0 || rect.bottom <= rect.top || !context.profile.Holds(width))
        return p;
    // The clearing precedes the page test, so a refused rectangle still wipes the values of an
    // earlier profile.
    std::fill(context.profile.data, context.profile.data + width, std::int16_t(0));
    const TRect16 inPage = rect;
    if (inPage.left < 0 || inPage.top < 0 || inPage.right > context.page->GetPageWidth()
        || inPage.bottom > context.page->GetPageHeight())
        return p;
    context.page->m_rlePage.ColumnProfile(rect, p.minimum, p.maximum, p.mean, context.profile.data);
    p.values = context.profile.data;
    p.count = width;
    return p;
}

int Unit(const TKeyFitContext& context)
{
    // At least 1, so that the shifts by a unit still move a slot when the page's unit is 0.
    return std::max<int>(1, context.page->m_unit);
}

// The line heights are taken at the given column, so a staff that slopes is followed along its
// length.
TStaveSample SectionAt(const TKeyFitContext& context, int x)
{
    TStaveSample section;
    section.x = x;
    section.lineCount = 5;
    StaffLinesAt(*context.staff, section);
    return section;
}

int SeriesHeight(const TStaveRecord& staff)
{
    return staff.samples[0].lineY[4] - staff.samples[0].lineY[0];
}

int EndTest(const TKeyFitContext& context, const TRect16& box)
{
    if (context.endTest)
        return context.endTest(box);
    return context.page->TimeSignatureAt(box, context.profile, *context.staff);
}

} // namespace

// Kinds 7 and 8 share the treble and bass rows. For an unknown kind the result is false and both
// tables stay as they were.
bool GetKeyTables(int clefKind, TKeyTable& sharps, TKeyTable& flats)
{
    const SKeyRow* row = nullptr;
    switch (clefKind) {
    case 1:
    case 7:
        row = &kTrebleKeys;
        break;
    case 2:
    case 8:
        row = &kBassKeys;
        break;
    case 3:
        row = &kClef3Keys;
        break;
    case 4:
        row = &kClef4Keys;
        break;
    case 5:
        row = &kClef5Keys;
        break;
    default:
        return false;
    }
    sharps = row->sharps;
    flats = row->flats;
    return true;
}

int KeyStepY(const TStaveSample& section, int code)
{
    code = std::clamp(code, 126, 138);
    const int H = section.lineY[4] - section.lineY[0];
    const auto mid = [&](int a, int b) {
        return (section.lineY[std::size_t(std::clamp(a, 0, 4))] + section.lineY[std::size_t(std::clamp(b, 0, 4))]) >> 1;
    };
    if (code >= 137)
        return mid((145 - code) >> 1, (144 - code) >> 1) - H;
    if (code < 128)
        return mid((129 - code) >> 1, (128 - code) >> 1) + H;
    return mid((137 - code) >> 1, (136 - code) >> 1);
}

// Finds the stem as the first peak around the step, measures the belly's width in a narrower band,
// refuses longer strokes and leaves the verdict to ScoreFlat. The slot's left edge is moved even
// when the fit fails, so a caller trying again must restore the slot.
int FitFlatAt(const TKeyFitContext& context, TRect16& slot, int code)
{
    const int u = Unit(context);
    const TStaveSample section = SectionAt(context, (slot.left + slot.right) / 2);
    const int y0 = section.lineY[0];
    const int y4 = section.lineY[4];
    const int H = y4 - y0;
    slot.left = static_cast<std::int16_t>(slot.left - u);
    const int L = slot.left;
    int R = slot.right;
    const int ys = KeyStepY(section, code);
    if (H < 8 || R <= L)
        return 0;

    // A column almost as tall as the staff (a barline) cuts the window.
    int barX = 0;
    {
        const SColumns p = Profile(context, KeyRect(L, y0, R, y4));
        if (p.count > 0 && p.maximum > H - 3) {
            const int k = FindFirstPeak(p.values, p.count, p.maximum, 4);
            barX = L + k - 2;
            if (barX > 0)
                R = barX;
        }
    }
    // With H = 64, q is 16, one staff space, and m is 8, half a space.
    const int q = H >> 2;
    const int m = H >> 3;
    int left = 0;
    int right = 0;
    {
        const SColumns p = Profile(context, KeyRect(L, ys - q, R, ys + q));
        if (p.count == 0)
            return 0;
        int k = FindFirstPeak(p.values, p.count, p.maximum, m);
        if (k < 0)
            return 0;
        // Steps back from the peak to the stem's left edge, the last column in a row with at least
        // mean ink. The window then runs H / 2 + m to the right, 40 pixels for H = 64, unless a
        // barline cuts it.
        while (k >= 0 && p.At(k) >= p.mean)
            --k;
        left = L + k + 1;
        right = left + (H >> 1) + m;
        if (barX > 0)
            right = std::min(right, barX);
    }
    {
        const SColumns p = Profile(context, KeyRect(left, ys - m, right, ys + m));
        if (p.count == 0 || !(p.minimum + 1 < p.mean && p.maximum - 1 > p.mean))
            return 0;
        // The threshold lies two thirds of the way from the minimum to the mean: 6 for a minimum
        // of 2 and a mean of 8. Ink must still exceed it at column m, which a bare thin stem does
        // not reach.
        const int thr = (p.minimum + 2 * p.mean) / 3;
        if (p.count <= m || p.At(m) <= thr)
            return 0;
        int j = m;
        while (j < p.count && p.At(j) > thr)
            ++j;
        // The belly ends at the first column down to the threshold. For H = 64 its width may be at
        // most 8 + 16 = 24 pixels.
        right = left + j;
        if (j < (H >> 4) || j > (H >> 3) + (H >> 2))
            return 0;
    }
    // Some column must be inked over more than half the height of this band, as a stem is.
    if (Profile(context, KeyRect(left, ys - q, right, ys + q)).maximum <= q)
        return 0;
    const int half = (left + right) >> 1;
    // A flat's stem ends two spaces above its step: a stroke running on a
    // space further is a note's stem, above the staff too (the flags of a
    // chord's down stem over the clef).
    const int aboveTop = std::max(0, std::min(y0, ys - (H >> 1) - q));
    for (const TRect16& region : {KeyRect(left, ys + q, half, y4), KeyRect(left, aboveTop, half, ys - (H >> 1))}) {
        const int h = region.bottom - region.top;
        // Three quarters of the height in one column counts as a stroke, 12 of 16 pixels.
        if (h >= q && Profile(context, region).maximum >= (h >> 1) + (h >> 2))
            return 0;
    }
    return ScoreFlat(*context.page, KeyRect(left, ys - q, right, ys + q), slot, ys, H, context.profile);
}

// Finds the first upright as a peak E, measures how far the ink reaches to both sides of it above
// and below the step, and checks the resulting box for width, overlong strokes and two peaks
// before ScoreSharp decides. g2 is two fifths of the staff height, 25 for H = 64, and serves as
// half height and as side reach.
int FitSharpAt(const TKeyFitContext& context, TRect16& slot, int code)
{
    const int L = slot.left;
    int R = slot.right;
    const TStaveSample section = SectionAt(context, (L + R) / 2);
    const int y0 = section.lineY[0];
    const int y4 = section.lineY[4];
    const int H = y4 - y0;
    const int ys = KeyStepY(section, code);
    const int g2 = 2 * H / 5;
    if (H < 8 || R <= L)
        return 0;

    int barX = 0;
    {
        const SColumns p = Profile(context, KeyRect(L, y0, R, y4));
        bool cut = false;
        // A column without any ink, staff lines included, ends the window two pixels before it.
        // Only when that made no cut is a barline looked for.
        if (p.count > 0 && p.minimum == 0) {
            int j = 0;
            while (j < p.count && p.At(j) != 0)
                ++j;
            barX = L + j - 2;
            if (barX > 0) {
                R = barX;
                cut = true;
            }
        }
        if (!cut && p.count > 0 && p.maximum > H - 3) {
            const int k = FindFirstPeak(p.values, p.count, p.maximum, 4);
            // A tall column right at the window's start is not taken for a barline, since cutting
            // there would leave nothing to fit.
            if (k > 2) {
                barX = L + k - 2;
                if (barX > 0)
                    R = barX;
            }
        }
    }
    int E = 0;
    int right = 0;
    {
        const SColumns p = Profile(context, KeyRect(L, ys - g2, R, ys + g2));
        if (p.count == 0 || p.minimum >= p.mean - 2 || p.maximum <= p.mean + 2)
            return 0;
        const int k = FindFirstPeak(p.values, p.count, p.maximum, 7);
        if (k < 0)
            return 0;
        E = L + k;
        right = barX > 0 ? barX : E + g2;
    }
    // The strokes' reach left and right of E in the upper and lower half.
    const auto reach = [&](const TRect16& band, bool rightAtLeast, int& toLeft, int& toRight) {
        const SColumns p = Profile(context, band);
        if (p.count == 0 || p.IsFlat())
            return false;
        int m = 0x7FFF;
        for (int i = 0; i < g2; ++i)
            m = std::min(m, p.At(i));
        const int thrA = (p.mean + m) / 2;
        toLeft = 0;
        for (int i = g2; i > 0 && p.At(i) > thrA; --i)
            ++toLeft;
        int m2 = 0x7FFF;
        for (int i = g2; i < 2 * g2; ++i)
            m2 = std::min(m2, p.At(i));
        // An odd code is a space, where the threshold sits closer to the minimum: a mean of 12 and
        // a minimum of 4 give 6 there and 8 on a line.
        int thrB = code % 2 == 1 ? (p.mean + 3 * m2) / 4 : (p.mean + m2) / 2;
        // With a threshold of 0 the at-least comparison would count blank columns as part of the
        // stroke.
        if (thrB == 0)
            thrB = 1;
        toRight = 0;
        for (int i = g2; i < p.count && (rightAtLeast ? p.At(i) >= thrB : p.At(i) > thrB); ++i)
            ++toRight;
        return true;
    };
    int lA = 0;
    int rA = 0;
    int lB = 0;
    int rB = 0;
    if (!reach(KeyRect(E - g2, ys - (H >> 2), right, ys), false, lA, rA)
        || !reach(KeyRect(E - g2, ys, right, ys + (H >> 2)), true, lB, rB))
        return 0;
    // The shorter reach of the two halves sets each side. On the right a difference under 3 pixels
    // is added back: reaches of 14 and 16 end at E + 16, but 14 and 20 end at E + 14 and d becomes
    // 0.
    const int Ls = E - std::min(lA, lB);
    int Ps = std::min(E + rB, E + rA);
    int d = std::abs(rB - rA);
    if (d < 3)
        Ps += d;
    else
        d = 0;
    const int w = Ps - Ls;
    // For g2 = 25 the width must lie between 6 + 3 + 1 = 10 and 50 pixels, and the middle of the
    // box may not fall left of the slot.
    if (w < (g2 >> 2) + (g2 >> 3) + (g2 >> 4) || w > 2 * g2 || (Ps + Ls) / 2 < slot.left)
        return 0;
    // A column inked over about three quarters of the staff's part above or below the sharp
    // belongs to a longer stroke, such as a stem.
    for (const TRect16& region : {KeyRect(Ls, ys + g2, Ps, y4), KeyRect(Ls, y0, Ps, ys - g2)}) {
        const int h = region.bottom - region.top;
        if (h >= (H >> 3) && Profile(context, region).maximum >= (h >> 1) + (h >> 2))
            return 0;
    }
    {
        const SColumns p = Profile(context, KeyRect(Ls, ys - g2, Ps, ys + g2));
        int peaks = 0;
        bool falling = true;
        // A peak is counted where the ink falls after rising or staying level, so 3 9 9 4 8 2 has
        // two. The d columns added on the right are left out.
        for (int i = 1; i < std::min(p.count, w - d); ++i) {
            if (p.At(i) < p.At(i - 1)) {
                if (!falling)
                    ++peaks;
                falling = true;
            } else {
                falling = false;
            }
        }
        // Two strokes, and about a fifth of the staff's height wide, to a
        // pixel: a page enlarged twice has its widths in steps of two
        // pixels, and the sharps of a 150-dpi page, 16 pixels wide on a
        // staff 88 high, lost the key of whole staves.
        if (peaks < 2 || 4 * (w + 1) < 2 * g2)
            return 0;
    }
    return ScoreSharp(*context.page, KeyRect(Ls, ys - g2, Ps, ys + g2), slot, ys, w / 2, g2, H, context.profile);
}

int FitAccidentalAt(const TKeyFitContext& context, int kind, TRect16& slot, int code)
{
    if (kind == kKeyFlatKind)
        return FitFlatAt(context, slot, code);
    if (kind == kKeySharpKind)
        return FitSharpAt(context, slot, code);
    return 0;
}

namespace {

// One position with the octave retry: steps 6 and below an octave up, steps
// 2 and above an octave down, each from the slot as it was.
int FitWithRetry(const TKeyFitContext& context, int kind, TRect16& slot, int code, bool retry)
{
    // The fits may change the slot even when they fail, so the octave retry starts from this copy.
    const TRect16 before = slot;
    const int found = FitAccidentalAt(context, kind, slot, code);
    if (found != 0 || !retry)
        return found;
    // Code 130, step 6, is tried again as 137, step -1. Steps 3 to 5 have no second place.
    const int step = 136 - code;
    if (step >= 6) {
        slot = before;
        return FitAccidentalAt(context, kind, slot, code + 7);
    }
    if (step <= 2) {
        slot = before;
        return FitAccidentalAt(context, kind, slot, code - 7);
    }
    return 0;
}

} // namespace

// Returns how many accidentals fit in a row, up to 7. On entry box 0 holds the start column in its
// left edge and the kind in its top. The first accidental is fitted twice: a trial in a wide
// window shows whether a series begins here at all, then the loop fits it again in the normal
// window.
int FitAccidentalSeries(const TKeyFitContext& context, TKeySlots& boxes, const TKeyTable& table, int noCheck,
                        bool retry)
{
    const int kind = boxes[0].top;
    const int Hs = SeriesHeight(*context.staff);
    const int u = Unit(context);
    // Right edges stop a unit short of the page's edge, since Profile refuses a rectangle that
    // leaves the page.
    const int lastColumn = context.page->GetPageWidth() - u;
    int previousLeft = boxes[0].left;
    // For a staff 64 high the trial window is 64 pixels wide, or 16 + 32 = 48 when the end test is
    // off.
    const int first = noCheck == 0 ? boxes[0].left + Hs : boxes[0].left + (Hs + 2) / 4 + (Hs + 1) / 2;
    boxes[0].right = static_cast<std::int16_t>(std::min(first, lastColumn));
    if (FitWithRetry(context, kind, boxes[0], table[0], retry) == 0)
        return 0;
    if (noCheck == 0 && EndTest(context, boxes[0]) != 0)
        return 0;
    // Collapsed to a point one unit left of the trial's box, so that the loop can widen it like
    // the later slots.
    boxes[0].left = static_cast<std::int16_t>(boxes[0].left - u);
    boxes[0].right = boxes[0].left;
    for (int i = 0; i < 7; ++i) {
        TRect16& slot = boxes[std::size_t(i)];
        // Each slot is opened by about three eighths of the staff height: 16 + 8 = 24 pixels for
        // 64.
        slot.right = static_cast<std::int16_t>(std::min(slot.right + (Hs + 2) / 4 + (Hs + 4) / 8, lastColumn));
        if (FitWithRetry(context, kind, slot, table[std::size_t(i)], retry) == 0)
            return i;
        // The end test runs only after a gap of more than a quarter of the staff height, and a hit
        // discards the whole series, not just this slot.
        if (noCheck == 0 && slot.left > previousLeft + Hs / 4 && EndTest(context, slot) != 0)
            return 0;
        previousLeft = slot.left;
        // The seventh accidental also writes slot 7, so TKeySlots needs at least eight entries.
        if (i + 1 < 8) {
            boxes[std::size_t(i) + 1].left = slot.right;
            boxes[std::size_t(i) + 1].right = slot.right;
        }
    }
    return 7;
}

// Sharps win a tie and even a start slightly further right: with u = 4 and flats at 100, sharps at
// 103 win and at 104 lose.
bool SharpReadingWins(int sharpLeft, int flatLeft, int u)
{
    return sharpLeft < flatLeft + u;
}

// Box 0's right edge on entry is the column where the search begins. The result joins the count
// with the flag of the kind, or is 0 with the boxes unchanged when neither reading fits or the
// clef is unknown.
int FindKeySignature(const TKeyFitContext& context, int staffStart, int clefKind, TKeySlots& boxes)
{
    TKeyTable sharpTable{};
    TKeyTable flatTable{};
    if (!GetKeyTables(clefKind, sharpTable, flatTable))
        return 0;
    const int u = Unit(context);
    const int start = boxes[0].right;
    TKeySlots sharps{};
    TKeySlots flats{};
    // The top edge carries the kind to FitAccidentalSeries, and left and right are equal because
    // the series sets the width itself.
    sharps[0] = KeyRect(start, kKeySharpKind, start, boxes[0].bottom);
    flats[0] = KeyRect(start, kKeyFlatKind, start, boxes[0].bottom);
    if (staffStart == 1) {
        if (clefKind == 1)
            sharps[0].left = sharps[0].right = static_cast<std::int16_t>(start - u);
        if (clefKind == 1 || clefKind == 7 || clefKind == 4 || clefKind == 5)
            flats[0].left = flats[0].right = static_cast<std::int16_t>(start + u);
    }
    // The octave retry serves the C clefs only.
    const bool retry = clefKind >= 3 && clefKind <= 5;
    const int noCheck = staffStart == 0 ? 1 : 0;
    int sharpCount = FitAccidentalSeries(context, sharps, sharpTable, noCheck, retry);
    int flatCount = FitAccidentalSeries(context, flats, flatTable, noCheck, retry);
    // When both kinds fit, the starting columns decide and not the counts: seven flats lose to one
    // sharp that begins further left.
    if (sharpCount > 0 && flatCount > 0) {
        if (SharpReadingWins(sharps[0].left, flats[0].left, u))
            flatCount = 0;
        else
            sharpCount = 0;
    }
    // One count is 0 by now, so equal counts mean that nothing was found.
    if (sharpCount > flatCount) {
        boxes = sharps;
        return sharpCount | kKeySharps;
    }
    if (flatCount > sharpCount) {
        boxes = flats;
        return flatCount | kKeyFlats;
    }
    return 0;
}

} // namespace ov
