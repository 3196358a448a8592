// The note-head test beside a stem: the width estimates of a candidate's
// column profile, the hollow-head rules (ink, balance, leaks, the traced
// interior and its edges), the filled-head rules (width, profiles, core,
// strokes and holes, stem-side gaps) and the note-head network's check of
// hollow heads.

#include "Recognition/locators/stems/NoteHead.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/ShortRect.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// Answers of the network that TestHead acts on: the first turns a hollow head into a filled one,
// the second drops the head. Other codes leave the result alone.
constexpr int kFilledHeadCode = 170;
constexpr int kRejectedHeadCode = 171;

// Adding half of n rounds to the nearest value: a sum of 10 over 4 columns gives 3. The caller
// must make sure n is above 0.
int ProfileRoundedMean(const std::int16_t* p, int n)
{
    long long sum = 0;
    for (int i = 0; i < n; ++i)
        sum += p[i];
    return static_cast<int>((sum + n / 2) / n);
}

// Page coordinates are held at the 16-bit limits, since a plain cast could wrap them to the other
// end of the range.
std::int16_t NoteShort(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

TTrapezoidRule HeadRule(double weight, double outerLow, double coreLow, double coreHigh, double outerHigh, double value)
{
    TTrapezoidRule rule;
    rule.weight = weight;
    rule.outerLow = outerLow;
    rule.coreLow = coreLow;
    rule.coreHigh = coreHigh;
    rule.outerHigh = outerHigh;
    rule.value = value;
    return rule;
}

// Column runs of the page; columns outside it read as one paper run.
int HeadColumnRun(const CRlePage& rle, int x, int y, int& start, int& end)
{
    // start is both input and output: it carries the row to look up into the call and returns as
    // the start of the run found there.
    start = y;
    return rle.GetColumnRun(x, start, end);
}

int HeadRowRun(const CRlePage& rle, int x, int y, int& start, int& end)
{
    start = x;
    return rle.GetRowRun(start, end, y);
}

// Whether the rows' ink runs on over three quarters of them from column
// `edge` of the profile p (n columns) in the direction `step`, for a third
// of a head's width `a` or to the profile's end: the candidate is a piece
// of a longer bar (a beam between two stems, met before the beams are
// built), where a head's outline ends at its edge. A stroke beside a head
// (an accidental's upright, a stem) is thinner than that.
bool BarGoesOn(const std::int16_t* p, int n, int edge, int step, int rows, int a)
{
    // An edge at or beyond the profile's end leaves room below 2, so the function returns before p
    // is read. The test starts one column past edge; with a at 20 it needs (20 + 2) / 3 = 7
    // columns, each at least three quarters inked, such as 15 of 20 rows.
    const int room = step > 0 ? n - 1 - edge : edge;
    const int reach = std::min(std::max(2, (a + 2) / 3), room);
    if (reach < 2)
        return false;
    for (int k = 1; k <= reach; ++k) {
        if (4 * p[edge + step * k] < 3 * rows)
            return false;
    }
    return true;
}

// Whether the profile p (n columns), wider than a head by a quarter of the
// head's width `a`, holds as much ink a sixteenth of its width in from
// either end as at its fullest: a bar's piece (a beam's between two
// stems), where a head's ellipse narrows towards its ends.
bool IsFlatAcross(const std::int16_t* p, int n, int a)
{
    // With a at 20 the profile must be at least 26 columns wide, as 4 * 25 is still not above 100.
    if (n < 8 || 4 * n <= 5 * a)
        return false;
    const int fullest = *std::max_element(p, p + n);
    const int inset = std::max(1, n / 16);
    return fullest > 0 && 10 * p[inset] >= 9 * fullest && 10 * p[n - 1 - inset] >= 9 * fullest;
}

} // namespace

// Estimates the head's width by walking away from the stem until the ink thins. With side 1 the
// stem is at the profile's right end, so distances are read backwards from there. A result of four
// thirds of a or more suggests that the walk ran on into something beside the head, and a dip near
// the expected width is then looked for.
int HeadWidthFromEdge(const std::int16_t* p, int n, int a, int b, int side)
{
    if (n <= 0)
        return 0;
    const auto at = [&](int d) { return p[side == 1 ? n - 1 - d : d]; };
    const int m = ProfileRoundedMean(p, n);
    // The mean caps the threshold, so a sparse profile is not held to half the height b.
    const int dark = std::min((b + 1) / 2 + 1, m);
    // The walk skips the first quarter of the height, so thin columns right at the stem do not end
    // it. With b at 20 it starts at distance 5.
    int d = std::min((b + 2) / 4, n - 1);
    while (d < n - 1 && at(d) >= dark)
        ++d;
    const int r = d + 1;
    if (3 * r < 4 * a)
        return r;
    // A clear dip: among the six neighbours, more than three more larger
    // than smaller. Neighbours beyond the profile's ends are not read.
    const int last = std::min(n - 4, (5 * a + 2) / 4);
    // The search covers about three quarters to five quarters of a: with a at 18, distances 14 to
    // 22. Equal neighbours count for neither side, so four larger and two equal ones pass, while
    // four larger and one smaller do not.
    for (int k = (3 * a + 2) / 4; k < last; ++k) {
        int larger = 0;
        int smaller = 0;
        for (int j = 1; j <= 3; ++j) {
            for (int q : {k - j, k + j}) {
                if (q < 0 || q >= n)
                    continue;
                if (at(q) > at(k))
                    ++larger;
                else if (at(q) < at(k))
                    ++smaller;
            }
        }
        if (larger - smaller > 3)
            return k + 1;
    }
    return r;
}

// Estimates the width from the places where the profile falls below its mean, less one. r holds a
// first fall and f a second one at three fifths of a or further; the one nearer to a is taken.
// Unlike HeadWidthFromEdge, it does not stop at the first thin column, so a hollow head's weak
// middle need not cut it short.
int HeadWidthFromDips(const std::int16_t* p, int n, int a, int side)
{
    if (n <= 0)
        return 0;
    const auto at = [&](int d) { return p[side == 1 ? n - 1 - d : d]; };
    const int m = ProfileRoundedMean(p, n);
    int r = 0;
    int f = n - 2;
    for (int d = 0; d < n - 1; ++d) {
        // Just the first column of each dip counts; the columns after it are skipped.
        if (at(d) >= m - 1 || (d > 0 && at(d - 1) < m - 1))
            continue;
        // With a at 20 the limit is 12. Dips at 8 and 19 set r to 8 and f to 19, and f wins below
        // because 1 is less than 12 - 1. Without a second dip f stays at n - 2, close to the
        // profile's end.
        if (r != 0 && d >= (3 * a + 3) / 5) {
            f = d;
            break;
        }
        r = d;
    }
    if (r <= 0 || std::abs(f - a) < std::abs(r - a) - 1)
        r = f;
    if (r < (3 * a - 1) / 2)
        return r;
    // The estimate is about one and a half heads or more, so the profile is followed downhill from
    // three quarters of a to its next low point. If the descent reaches the profile's end, r is
    // kept.
    int d = (3 * a + 2) / 4;
    if (d >= n - 1)
        return r;
    while (d + 1 < n - 1 && at(d + 1) <= at(d))
        ++d;
    return d + 1 < n - 1 ? d + 1 : r;
}

// The square's size depends on a alone, so the network gets heads at one scale whatever their
// measured width. With a at 20 it is 60 by 60; a box at x 100 that is 24 wide has its centre at
// 111 and the square starts at 81. The square is not clipped to the page here.
CBox GetNetworkInputBox(const CBox& box, int a)
{
    const int half = 3 * a / 2;
    return CBox{(2 * box.x + box.width - 1) / 2 - half, (2 * box.y + box.height - 1) / 2 - half, 2 * half,
                2 * half};
}

// Tries the candidate as a hollow head first, then as a filled one, then as a hollow one at the
// narrower width. Each try moves headRect through place, so after a failure the rect is that of
// the last try. The early returns leave found at 0 but do not reset filled, score or headRect.
int TLocNote::TestHead(int side, int newPosition, const CRect& candidate, const CLocStaveParams& params)
{
    leftSide = side;
    position = newPosition;
    found = 0;
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    if (rle == nullptr)
        return 0;
    const int w = candidate.Width();
    const int h = candidate.Height();
    if (w <= 0 || h <= 0)
        return 0;
    const int width = rle->GetWidth();
    // The profile runs three quarters of a width past the candidate on the side away from the
    // stem, so that the estimates can see where the head ends and BarGoesOn can look beyond it.
    const int left = side == 1 ? std::max(0, candidate.left - 3 * w / 4) : candidate.left;
    const int right = side == 1 ? candidate.right : std::min(width - 1, candidate.right + 3 * w / 4);
    const int count = right - left;
    if (count <= 0)
        return 0;
    // This buffer must stay untouched until the last test below. TestFilledHead therefore puts its
    // own profiles in the second buffer.
    std::int16_t* p = params.GetWorkBuffer(kStaveWorkBufferProfile);
    std::fill(p, p + count, std::int16_t(0));
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    rle->ColumnProfile(CShortRect{NoteShort(left), NoteShort(candidate.top), NoteShort(right), NoteShort(candidate.bottom)},
                       minimum, maximum, mean, p);
    // Smoothed in place, so p[i - 1] is already smoothed and earlier columns fade out gradually:
    // 0, 16, 16 becomes 0, 8, 12.
    for (int i = 1; i < count; ++i)
        p[i] = static_cast<std::int16_t>((p[i] + p[i - 1]) / 2);

    int e0 = HeadWidthFromEdge(p, count, params.m_headA.mean, h, side);
    const int eh = HeadWidthFromDips(p, count, params.m_headB.mean, side);
    // An estimate must be more than half the candidate's width and at most about one and a half
    // times it: 11 to 30 for w = 20. A misfit e0 is replaced by eh, which has to pass the same
    // test before it is used.
    const auto fits = [&](int estimate) { return 2 * estimate > w && estimate <= (3 * w - 1) / 2 + 1; };
    if (!fits(e0))
        e0 = eh;
    // The head rect `estimate` wide from the stem, and its columns in p.
    const auto place = [&](int estimate) {
        headRect = candidate;
        if (side == 1)
            headRect.left = candidate.right - estimate;
        else
            headRect.right = candidate.left + estimate;
        // For a head left of the stem its columns are the last ones of p, so p + first lines up
        // with headRect.left, as both tests expect.
        const int first = side == 1 ? std::max(0, count - estimate) : 0;
        return first;
    };
    if (fits(eh)) {
        const int first = place(eh);
        found = TestHollowHead(p + first, count - first, params, &extra);
    }
    if (found == 0 && fits(e0)) {
        const int first = place(e0);
        double rating = 0.0;
        found = TestFilledHead(p + first, count - first, rating, params);
        // Set even when the test fails; a later hollow match sets it back to 0.
        filled = 1;
        score = rating;
        if (found != 0
            && (BarGoesOn(p, count, side == 1 ? first - 1 : first + e0, side == 1 ? -1 : 1, h, params.m_headB.mean)
                || IsFlatAcross(p + first, std::min(e0, count - first), params.m_headB.mean)))
            found = 0;
    }
    // A last try for hollow heads when the dips put the edge further out by more than a sixth of
    // the height, at least 4 columns for h = 20. The null flag keeps the value of extra from the
    // first try.
    if (found == 0 && 6 * (eh - e0) > h) {
        const int first = place(e0);
        found = TestHollowHead(p + first, count - first, params, nullptr);
    }
    // The network is asked about hollow heads alone. It can change the kind or drop the head, but
    // score keeps the value from the rules.
    if (networkCheck != 0 && found != 0 && filled == 0 && page->m_pNetworks != nullptr && params.m_pStaff != nullptr) {
        const CBox square = GetNetworkInputBox(
            CBox{headRect.left, headRect.top, headRect.Width(), headRect.Height()}, params.m_pStaff->spacing);
        const int code =
            page->m_pNetworks->RecognizeNotehead(tarvix::Rect{square.x, square.y, square.width, square.height}).code;
        if (code == kFilledHeadCode)
            filled = 1;
        else if (code == kRejectedHeadCode)
            found = 0;
    }
    return found;
}

// Works in two stages. Ink, balance and leak rules must first reach 0.75; then the white interior
// is traced and its edges are rated, and the total must exceed 0.9. score is overwritten by both
// stages, also when the head is rejected, while filled changes on success. p must start at
// headRect.left.
int TLocNote::TestHollowHead(const std::int16_t* p, int columns, const CLocStaveParams& params, std::int32_t* flag)
{
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    const int e = headRect.Width();
    const int c = headRect.Height();
    const int G = params.m_headB.mean;
    if (rle == nullptr || e <= 1 || c <= 1 || G <= 1)
        return 0;
    if (flag != nullptr)
        *flag = 0;
    const int l = headRect.left;
    const int r = headRect.right;
    const int top = headRect.top;
    const int bottom = headRect.bottom;
    const int cx = (l + r) / 2;
    const int cy = (top + bottom) / 2;
    // Even positions are heads on a staff line, whose interior the line cuts in two.
    const bool onLine = position % 2 == 0;
    const bool headLeft = leftSide == 1;
    const auto column = [&](int k) { return k >= 0 && k < columns ? int(p[k]) : 0; };

    std::array<TTrapezoidRule, 8> rules{};
    rules[0] = HeadRule(1, 0.66, 0.75, 1.25, 1.5, double(e) / G);

    // An eighth of the width is left out at each end, where the outline and the stem would add
    // ink. A head 24 wide is measured over columns 3 to 20, which are 18 columns.
    const int eighth = e / 8;
    long long total = 0;
    long long leftInk = 0;
    long long rightInk = 0;
    for (int k = eighth; k <= e - eighth - 1; ++k) {
        total += column(k);
        (k < e / 2 ? leftInk : rightInk) += column(k);
    }
    const int middle = e - 2 * eighth;
    // The staff line adds ink to the interior's columns, so its rows are taken off. A
    // LineThickness() of 27 gives (27 + 3) / 10 = 3 rows for each column, or 54 over 18 columns.
    if (onLine)
        total = std::max<long long>(0, total - static_cast<long long>(middle) * ((params.LineThickness() + 3) / 10));
    rules[1] = HeadRule(1, 0.2, 0.25, 0.75, 0.9, middle > 0 ? double((total + middle / 2) / middle) / c : 0.0);
    const int leftColumns = e / 2 - eighth;
    const int rightColumns = e - e / 2 - eighth;
    const double leftMean = leftColumns > 0 ? double(leftInk) / leftColumns : 0.0;
    const double rightMean = rightColumns > 0 ? double(rightInk) / rightColumns : 0.0;
    // The weaker half divided by the stronger, so it does not matter which side is heavier. An
    // empty half gives 0.
    const double balance =
        leftMean > 0.0 && rightMean > 0.0 ? std::min(leftMean, rightMean) / std::max(leftMean, rightMean) : 0.0;
    rules[2] = HeadRule(1, 0.44, 0.66, 1.0, 1.0, balance);

    // Rows where the interior leaks out of the head.
    const int k = (e + 3) / 5;
    // xn is the probe column near the stem and xf the one near the far edge, each about a fifth of
    // the width inside the head.
    const int xn = headLeft ? r - k : l + k;
    const int xf = headLeft ? l + k : r - k;
    int leaks = 0;
    for (int y = top; y < bottom; ++y) {
        int start = 0;
        int end = 0;
        if (HeadRowRun(*rle, xn, y, start, end) == kRlePaperRun) {
            if (headLeft) {
                // Paper leaving by the far side is a leak; paper passing the stem side counts when
                // it also reaches beyond the middle. A row open on both sides counts twice.
                leaks += start < l - 2;
                leaks += end > r + 2 && start < cx;
                // The paper ends before the far probe column, so ink stands inside the head. If
                // that ink does not extend to the far column either, it is a stray piece and not
                // the outline.
                if (start > xf) {
                    int inkStart = 0;
                    int inkEnd = 0;
                    HeadRowRun(*rle, start - 1, y, inkStart, inkEnd);
                    leaks += inkStart > xf;
                }
            } else {
                leaks += end > r + 2;
                leaks += start < l - 2 && end > cx;
                if (end < xf) {
                    int inkStart = 0;
                    int inkEnd = 0;
                    HeadRowRun(*rle, end, y, inkStart, inkEnd);
                    leaks += inkEnd < xf;
                }
            }
        } else if (!headLeft && y > cy && start > l + 2) {
            ++leaks;
        }
    }
    rules[3] = HeadRule(1, 0.0, 0.0, 0.25, 0.33, double(leaks) / c);
    score = EvaluateTrapezoidRules(rules.data(), 5);
    if (score < 0.75)
        return 0;
    // Set before the interior is traced, so the flag tells that the ink rules passed even if the
    // head is rejected further down.
    if (flag != nullptr)
        *flag = 1;

    // The interior traced column by column along its white runs: from the
    // lower left to the right, and for a head on a line (the line splits
    // the interior) also from the upper right to the left.
    struct STrace {
        std::vector<int> tops;
        std::vector<int> bottoms;
        int first = -1;
        int last = -1;
        int corrections = 0;
    };
    // Follows the interior by stepping to the middle of each white run. Ink before the first white
    // column is skipped, while ink after it ends the trace. Columns not reached keep -1 in both
    // lists, and first stays -1 when nothing was found.
    const auto trace = [&](int startColumn, int startRow, int step, bool lower) {
        STrace result;
        result.tops.assign(std::size_t(e), -1);
        result.bottoms.assign(std::size_t(e), -1);
        int y = startRow;
        for (int x = startColumn; x >= l && x < r; x += step) {
            const int offset = x - l;
            int runStart = 0;
            int runEnd = 0;
            int row = y;
            int kind = HeadColumnRun(*rle, x, row, runStart, runEnd);
            // A black row more than 2 below the middle is retried one row
            // higher.
            const bool retried = kind == kRleInkRun && row > cy + 2;
            if (retried) {
                row = y - 1;
                kind = HeadColumnRun(*rle, x, row, runStart, runEnd);
            }
            if (kind == kRleInkRun) {
                if (result.first >= 0)
                    break;
                continue;
            }
            if (result.first < 0) {
                // The interior must be met in the half where the walk starts, or the trace counts
                // as empty: for e = 24 the lower walk has to find it before offset 12.
                if (lower ? 2 * offset >= e : 2 * offset < e)
                    return result;
                result.first = offset;
            }
            result.last = offset;
            result.tops[std::size_t(offset)] = runStart;
            result.bottoms[std::size_t(offset)] = runEnd - 1;
            if (retried)
                ++result.corrections;
            // A retried run that touches the head's top or bottom row may lead out of the head, so
            // the next column keeps the old row. Otherwise a run with start 50 and end 60 moves y
            // to 54.
            if (!(retried && (runStart <= top || runEnd >= bottom)))
                y = std::clamp((runStart + runEnd - 1) / 2, top, bottom - 1);
        }
        return result;
    };
    const STrace lowerTrace = trace(l + 3, bottom - 1 - c / 4, 1, true);
    if (lowerTrace.first < 0)
        return 0;
    // The interior rated with the trace of its upper half (for a head on a
    // line): its share closed in and the run of its edges.
    const auto rateInterior = [&](const STrace& upper) {
        // Worked on as copies, because the upper half is merged into them and the lambda may be
        // called again with another trace.
        std::vector<int> tops = lowerTrace.tops;
        std::vector<int> bottoms = lowerTrace.bottoms;
        const int first = lowerTrace.first;
        int last = lowerTrace.last;
        int upperCorrections = 0;
        // On a line the lower trace's upper edge is the staff line and not the head's outline. It
        // is set to the middle row and then replaced wherever the upper trace has a column.
        if (onLine) {
            for (int o = first; o <= last; ++o)
                tops[std::size_t(o)] = cy;
            if (upper.first >= 0) {
                upperCorrections = upper.corrections;
                // Walked leftwards: its first column is its rightmost.
                const int upperLeft = upper.last;
                const int upperRight = upper.first;
                for (int o = upperLeft; o <= upperRight; ++o) {
                    tops[std::size_t(o)] = upper.tops[std::size_t(o)];
                    if (o >= first && o <= last)
                        continue;
                    // The lower trace has no column here, so the upper one supplies the bottom
                    // edge, stretched down to the middle. Each such stretch is counted as a
                    // correction.
                    const int white = upper.bottoms[std::size_t(o)];
                    bottoms[std::size_t(o)] = std::max(white, cy);
                    if (white < cy)
                        ++upperCorrections;
                }
                // Columns between the two traces get the middle row as their bottom edge, so the
                // recorded stretch has no hole there. Their upper edge stays unset.
                if (upperRight > last) {
                    for (int o = last + 1; o < upperLeft; ++o) {
                        bottoms[std::size_t(o)] = cy;
                        ++upperCorrections;
                    }
                    last = upperRight;
                }
            }
        }
        const int recorded = last - first + 1;
        int closed = 0;
        for (int o = first; o <= last; ++o) {
            closed += tops[std::size_t(o)] >= top - 2;
            closed += bottoms[std::size_t(o)] != -1 && bottoms[std::size_t(o)] <= bottom - 1 + 2;
        }
        double share = double(closed / 2) / e;
        if (onLine)
            share = std::min(0.95, double(closed / 2 + (e + 4) / 8) / e);
        rules[4] = HeadRule(1, 0.33, 0.5, 0.95, 1.0, share);

        // The interior's upper edge rises to the middle and falls after it;
        // its lower edge the other way.
        const int K = (3 * c + 4) / 8;
        // L is 1 for heads narrower than 40 columns. It sets how many steps at an edge's end are
        // expected to run the other way.
        const int L = e / 20 < 2 ? 1 : 2;
        int good = (upperCorrections + 1) / 2;
        int bad = 0;
        int leaksUp = 0;
        // Each column is compared with its right neighbour. The upper edge should climb to the
        // right up to the last L steps and drop there: with 18 columns and L at 1, just the step
        // at j = 16 is expected to fall. Level steps count for neither side.
        for (int j = recorded - 2; j >= 0; --j) {
            const int here = tops[std::size_t(first + j)];
            if (here == -1)
                continue;
            if (here < top - K) {
                ++leaksUp;
                continue;
            }
            const int next = tops[std::size_t(first + j + 1)];
            if (next < 0 || next == here)
                continue;
            const bool higher = next < here;
            if (j < recorded - (L + 1))
                (higher ? good : bad) += 1;
            else
                (higher ? bad : good) += 1;
        }
        // A few wrong steps are forgiven in a space. With good 5 and bad 1, good becomes 7 and the
        // rule sees 6 net steps where it would have seen 4.
        if (!onLine && bad < 3)
            good = std::min(good - bad + 3, recorded);
        rules[5] = HeadRule(1, 0.1, 0.25, 1.0, 1.0, (good - bad - 1.5 * leaksUp) / c);

        good = (lowerTrace.corrections + 1) / 2;
        bad = 0;
        int leaksDown = 0;
        // The lower edge is walked from the left and should also climb to the right. With L at 1
        // this holds for all its steps; with L at 2 the first step is expected to fall.
        for (int j = 1; j < recorded; ++j) {
            const int here = bottoms[std::size_t(first + j)];
            if (here < 0)
                continue;
            if (here > bottom - 1 + K) {
                ++leaksDown;
                continue;
            }
            const int previous = bottoms[std::size_t(first + j - 1)];
            if (previous < 0 || previous == here)
                continue;
            const bool higher = here < previous;
            if (j >= L)
                (higher ? good : bad) += 1;
            else
                (higher ? bad : good) += 1;
        }
        rules[6] = HeadRule(1, 0.1, 0.25, 1.0, 1.0, (good - bad - 1.5 * leaksDown) / c);
        return EvaluateTrapezoidRules(rules.data(), 8);
    };
    const STrace upper = onLine ? trace(r - 4, top + c / 4 - 1, -1, false) : STrace();
    score = rateInterior(upper);
    // A scan's blur narrows the interior's upper half to a few rows above
    // the line: where the usual row met only ink, the first row below it
    // that meets the interior is traced too, and the better rating holds.
    if (onLine && score <= 0.9 && upper.first < 0) {
        // For top 100 and c 20 the usual row was 104, so rows 105 to 108 are tried. The search
        // ends at the first row that yields a trace, whatever its rating.
        for (int row = top + c / 4; row < cy - 1; ++row) {
            const STrace below = trace(r - 4, row, -1, false);
            if (below.first >= 0) {
                score = std::max(score, rateInterior(below));
                break;
            }
        }
    }
    if (score <= 0.9)
        return 0;
    filled = 0;
    return 1;
}

// Accepts a nearly solid block at once, rejects one less than half inked, and rates the rest by
// weighted rules that must exceed 0.85. p must start at headRect.left and is the smoothed profile
// from TestHead, while the row, core and stroke measures are read from the page. rating is also
// set when the rules reject the head.
int TLocNote::TestFilledHead(const std::int16_t* p, int columns, double& rating, const CLocStaveParams& params)
{
    rating = 0.0;
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    const int d = headRect.Width();
    const int e = headRect.Height();
    const int F = params.m_headA.mean;
    if (rle == nullptr || d <= 1 || e <= 1 || F <= 1)
        return 0;
    const int l = headRect.left;
    const int r = headRect.right;
    const int t = headRect.top;
    const int b = headRect.bottom;
    const int cx = (l + r) / 2;
    const bool headLeft = leftSide == 1;
    const int H = params.m_staffHeight;
    const auto column = [&](int x) {
        const int k = x - l;
        return k >= 0 && k < columns ? int(p[k]) : 0;
    };

    // The columns from l + 1 to r - 3 number d - 3. For a head of 24 by 20 that is 21 columns and
    // 420 pixels: a sum of 410 accepts it outright and one below 210 rejects it.
    const int m = d - 3;
    long long sum = 0;
    for (int x = l + 1; x <= r - 3; ++x)
        sum += column(x);
    if (m > 0 && sum > 0.975 * m * e) {
        rating = 1.0;
        return 1;
    }
    if (sum < static_cast<long long>(m) * e / 2)
        return 0;

    std::array<TTrapezoidRule, 8> rules{};
    if (d < 3 * e / 4 || d < H / 6)
        return 0;
    // A head narrower than a quarter of the staff height is divided by more than F, which lowers
    // its ratio further. With H = 80, F = 24 and d = 15 the divisor is 28, giving 0.54 where 15 /
    // 24 would give 0.63.
    const double widthRatio = d >= H / 4 ? double(d) / F : double(d) / (H / 4 + F - d - 1);
    rules[0] = HeadRule(1.15, 0.6, 0.75, 1.3, 1.55, widthRatio);

    // Both loops walk from an end towards the middle, so a rise means more ink further in, as in
    // an ellipse.
    int rises = 0;
    int falls = 0;
    for (int x = l + 1; x <= cx - 1; ++x) {
        rises += column(x) > column(x - 1);
        falls += column(x) < column(x - 1);
    }
    for (int x = r; x >= cx + 2; --x) {
        rises += column(x) > column(x + 1);
        falls += column(x) < column(x + 1);
    }
    rules[1] = HeadRule(1, -0.2, -0.15, 1.0, 1.0, double(rises - falls) / d);

    // The row profile has one peak, above the middle for a head left of the
    // stem (heads are tilted), below it otherwise.
    const int q = (e + 5) / 8;
    // About an eighth of the rows is trimmed at either end: a head from 100 to 120 is profiled
    // from row 103 to 116.
    const int t1 = t + q;
    const int b1 = b - q - 1;
    int good = 3;
    int bad = 0;
    if (b1 > t1) {
        std::int16_t* rows = params.GetWorkBuffer(kStaveWorkBufferSecondProfile);
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        std::fill(rows, rows + (b1 - t1 + 1), std::int16_t(0));
        rle->RowProfile(CShortRect{NoteShort(l), NoteShort(t1), NoteShort(r), NoteShort(b1 + 1)}, minimum, maximum, mean, rows);
        // A is the row where the peak is expected, three eighths of the trimmed span up from b1 or
        // down from t1. For rows 103 to 116 that is 111 for a head left of the stem and 108
        // otherwise, with M at 110. Steps against the expected direction between A and M are not
        // held against the head, as the peak may lie at either.
        const int A = headLeft ? b1 + (3 * t1 - 3 * b1 - 6) / 8 : t1 + (3 * b1 - 3 * t1 + 6) / 8;
        const int M = (t1 + b1 + 1) / 2;
        good = 0;
        for (int i = t1 + 1; i <= b1 - 1; ++i) {
            const int now = rows[i - t1];
            const int before = rows[i - 1 - t1];
            if (now == before)
                continue;
            const bool rise = now > before;
            const bool between = i >= std::min(M, A) && i <= std::max(M, A);
            if ((i < A && rise) || (i >= A && !rise))
                ++good;
            else if (!between)
                ++bad;
        }
        // Up to two wrong steps are partly made up for, so small heads with few rows do not fail
        // on noise.
        if (bad < 3)
            good += 3 - bad;
    }
    rules[2] = HeadRule(1, -0.15, 0.0, 1.0, 1.0, double(good - 2 * bad) / e);

    long long middleInk = 0;
    for (int x = l + d / 4; x <= r - d / 4; ++x)
        middleInk += column(x);
    const int middleColumns = r - d / 4 - (l + d / 4) + 1;
    rules[3] = HeadRule(0.5, 0.6, 0.8, 1.0, 1.0, middleColumns > 0 ? double(middleInk) / (middleColumns * e) : 0.0);

    // The core leaves out a quarter of the width on each side and about a quarter of the height
    // above and below. It should be almost solid, and its rule has the largest weight here, so a
    // hollow centre costs the most.
    const CShortRect core{NoteShort(l + d / 4), NoteShort(t + 2 * (e / 8)), NoteShort(r - d / 4),
                          NoteShort(b - 2 * (e / 8) - 1)};
    double coreShare = 0.0;
    if (!core.IsEmpty()) {
        std::int32_t coreInk = 0;
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        rle->ColumnProfile(core, minimum, maximum, mean, params.GetWorkBuffer(kStaveWorkBufferSecondProfile),
                           &coreInk);
        coreShare = double(coreInk) / (double(core.right - core.left) * (core.bottom - core.top));
    }
    rules[4] = HeadRule(1.75, 0.91, 0.96, 1.0, 1.0, coreShare);

    // Strokes crossing the head and holes in it.
    const int width = rle->GetWidth();
    const int height = rle->GetHeight();
    // The head is widened by an eighth of its width and by half its height above and below,
    // clipped to the page, so a stroke crossing it shows as a column taller than the head itself.
    const CShortRect extended{NoteShort(std::max(0, l - d / 8)), NoteShort(std::max(0, t - e / 2)),
                              NoteShort(std::min(width - 1, r + d / 8)), NoteShort(std::min(height, b + e / 2))};
    int signs = 0;
    const int extendedHeight = extended.bottom - extended.top;
    const int extendedWidth = extended.right - extended.left;
    if (extendedWidth > 0 && extendedHeight > 0) {
        std::int16_t* profile = params.GetWorkBuffer(kStaveWorkBufferSecondProfile);
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        rle->ColumnProfile(extended, minimum, maximum, mean, profile);
        const int tall = (7 * extendedHeight + 4) / 8;
        const int margin = (d + 2) / 4;
        // The bounds keep i - 2 and i + 1 inside the profile, and the margin leaves out the
        // columns near the stem and the far edge.
        for (int i = std::max(margin + 1, 2); i <= extendedWidth - margin - 1 && i + 1 < extendedWidth; ++i) {
            // Just the left edge of a tall stretch is looked at, so a thick stroke counts once.
            // For e = 20 and no clipping, tall is 35 of 40 rows, and the column pair must hold
            // over 20 pixels more than the pair before it.
            if (profile[i] < tall || profile[i - 1] >= tall)
                continue;
            const int now = profile[i] + profile[i + 1];
            const int before = profile[i - 1] + profile[i - 2];
            if (now - before > e)
                signs += 2;
        }
    }
    for (int y = t; y < b; ++y) {
        int whiteRuns = 0;
        for (int x = l; x < r;) {
            int start = 0;
            int end = 0;
            if (HeadRowRun(*rle, x, y, start, end) == kRlePaperRun)
                ++whiteRuns;
            // Moves on by at least one column, so the loop ends even if a run reports no length.
            x = std::max(end, x + 1);
        }
        // White at both ends of a row is normal for a rounded head; a third white run means a hole
        // or a split.
        signs += whiteRuns > 2;
    }
    rules[5] = HeadRule(1, 0.0, 0.0, 2.5, 1.5, signs);

    // Gaps on the stem side: rows not reaching the stem, short columns.
    int gaps = 0;
    // The probe stands a quarter of the width in from the stem side. A row is a gap if it is white
    // there, or if its ink ends before it reaches the stem, give or take a column or two.
    const int probe = headLeft ? r - 1 - d / 4 : l + d / 4;
    for (int y = t; y < b; ++y) {
        int start = 0;
        int end = 0;
        if (HeadRowRun(*rle, probe, y, start, end) == kRlePaperRun)
            ++gaps;
        else if (headLeft ? end < r - 1 : start > l + 2)
            ++gaps;
    }
    const int middleRow = (extended.top + extended.bottom) / 2;
    const int shortBy = (e + 4) / 8;
    const int from = headLeft ? r - d / 4 : l;
    for (int x = from; x <= from + d / 4; ++x) {
        int start = 0;
        int end = 0;
        HeadColumnRun(*rle, x, middleRow, start, end);
        // The run must fall short at both ends to count, by more than an eighth of the height,
        // which is 3 rows for e = 20. A short column weighs as much as two gap rows.
        if (start > t + shortBy && end < b - shortBy)
            gaps += 2;
    }
    rules[6] = HeadRule(1.15, 0.0, 0.0, 0.425, 0.525, double(gaps) / e);
    rating = EvaluateTrapezoidRules(rules.data(), 8);
    return rating > 0.85 ? 1 : 0;
}

} // namespace ov
