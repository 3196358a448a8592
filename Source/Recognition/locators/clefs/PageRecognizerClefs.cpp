// The clef search of the page recogniser: the clef at a staff's start and
// the clef changes inside its measures, found by the treble, bass and
// C-clef matchers (candidates cut from column profiles and rated) and the
// percussion test.

#include "Recognition/PageRecognizer.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/locators/clefs/ClefSearch.h"
#include "Recognition/locators/SmallLocators.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

TRect16 Rect(int l, int t, int r, int b)
{
    return {static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
            static_cast<std::int16_t>(b)};
}

} // namespace

// Fills the shared buffer with the ink per column of `window` and returns its width, or 0, with
// the buffer untouched, when the window is empty or too wide for it. The matchers all work on this
// one buffer and overwrite it, so it is refilled between them.
int CPageRecognizer::ClefProfile(const TRect16& window, TWorkSpan profile, int& minimum) const
{
    const int width = window.right - window.left;
    minimum = 0;
    if (width <= 0 || window.bottom <= window.top || !profile.Holds(width))
        return 0;
    std::fill(profile.data, profile.data + width, std::int16_t(0));
    int maximum = 0;
    int mean = 0;
    m_rlePage.ColumnProfile(window, minimum, maximum, mean, profile.data);
    return width;
}

TRect16 CPageRecognizer::ClefCandidateRect(const SClefWindow& w, int first, int last) const
{
    int top = w.window.top;
    int bottom = w.window.bottom;
    const int H = w.window.bottom - w.window.top;
    const int width = w.window.right - w.window.left;
    // Top and bottom follow a slanted staff at the candidate's first column. With H 32, line tops
    // of 100 and 108 and width 200, a candidate from column 50 gets top 100 + 8 * 50 / 200 = 102.
    // A start clef's two line rectangles are equal, so it keeps the window's height.
    if (std::abs(w.linesRight.top - w.linesLeft.top) > H / 8 && width > 0) {
        top = w.linesLeft.top + (w.linesRight.top - w.linesLeft.top) * first / width;
        bottom = w.linesLeft.bottom + (w.linesRight.bottom - w.linesLeft.bottom) * first / width;
    }
    return Rect(w.window.left + first, top, w.window.left + last + 1, bottom);
}

// Receives the winners of the selections inside a staff. The upright test comes after the
// selection, so a bass candidate dropped here has already displaced the weaker ones it overlapped.
void CPageRecognizer::EmitClefChange(const SClefWindow& w, const TClefWork& work, const TRect16& rect, int kind) const
{
    if (kind == kClefBass && StandsOnAnUpright(m_rlePage, rect))
        return;
    if (work.symbols != nullptr)
        InsertStaffSymbolRect(rect, *work.symbols);
    if (work.clefs != nullptr)
        work.clefs->AddItem(w.staffNumber, CRect(rect.left, rect.top, rect.right, rect.bottom), kind | kClefChangeFlag);
}

// Rates treble candidates in two passes: runs over the whole staff height, then runs over its
// lower part with another threshold. On entry work.profile and `minimum` must belong to w.window;
// afterwards the buffer holds the lower part. In mode 1 the best score goes to outScore, which the
// caller must have set; in mode 0 the out pointers are not touched and winners go to
// EmitClefChange.
void CPageRecognizer::MatchTrebleClefs(const SClefWindow& w, const TClefWork& work, int minimum, TRect16* outRect,
                                       double* outScore)
{
    const int H = w.window.bottom - w.window.top;
    const int width = w.window.right - w.window.left;
    int thr = (5 * H + 8) / 16 + (H < 30 ? 1 : 0);
    // More ink in the faintest column raises the threshold, within two caps. With H 32 and minimum
    // 8 it is at least 8 + 36 / 7 = 13, at most 19 and at most 8 + 4 + 2 = 14, so 10 becomes 13.
    if (minimum > 2) {
        thr = std::max(thr, minimum + (H + 4) / 7);
        thr = std::min(thr, (5 * minimum + 1) / 2 - 1);
        const int a = (H - minimum) / 6;
        thr = std::min(thr, minimum + a + a / 2);
    }
    std::vector<TRect16> blockers;
    for (int pass = 1; pass <= 2; ++pass) {
        int passThr = thr;
        if (pass == 2) {
            int lowMinimum = 0;
            const TRect16 lowerPart = Rect(w.window.left, w.window.top + (5 * H + 4) / 8, w.window.right,
                                           w.window.bottom);
            if (ClefProfile(lowerPart, work.profile, lowMinimum) == 0)
                return;
            // Thr 10 and H 32 give max(2, 4) = 4. The threshold must exceed the faintest column:
            // below it every column would count as glyph and the window would become one run.
            passThr = std::max((thr - 1) / 2 - 2, (H + 5) / 10 + 1);
            if (passThr <= lowMinimum)
                passThr = lowMinimum + 1;
        }
        TRect16 lastRated{};
        bool rated = false;
        CClefChangeSelection selection([&](const TRect16& rect, int kind) { EmitClefChange(w, work, rect, kind); });
        ScanClefRuns(work.profile.data, width, passThr, H, 2, [&](int first, int last) {
            TRect16 candidate = ClefCandidateRect(w, first, last);
            // Columns claimed in pass 1 are not rated again, so one clef is not emitted by both
            // passes.
            if (w.mode == 0 && pass == 2) {
                for (const TRect16& blocker : blockers) {
                    if (ShortRectsOverlapInX(blocker, candidate))
                        return;
                }
            }
            const double score = RateTrebleClef(candidate, work.scratch, w.mode);
            lastRated = candidate;
            rated = true;
            if (w.mode == 1) {
                if (score > *outScore) {
                    *outScore = score;
                    *outRect = candidate;
                }
                return;
            }
            if (pass == 1 && score > 0.86 && blockers.size() < 40)
                blockers.push_back(candidate);
            selection.Offer(candidate, score, kClefTreble);
        });
        if (w.mode == 0) {
            if (pass == 1) {
                selection.Finish();
                // The last candidate rated in pass 1 blocks its columns whatever its score.
                if (rated && blockers.size() < 40)
                    blockers.push_back(lastRated);
            } else {
                // The last rated candidate decides here, not the held best: if it meets a blocker,
                // the held best is dropped. Winners that Offer emitted earlier stay.
                bool blocked = false;
                for (const TRect16& blocker : blockers)
                    blocked = blocked || (rated && ShortRectsOverlapInX(blocker, lastRated));
                if (!blocked)
                    selection.Finish();
            }
        }
    }
}

// Scans the staff's middle half but rates over the full height: with H 32 the band leaves out 8
// rows at top and bottom, and a column needs more than 10 of the remaining 16. The band's profile
// stays in work.profile, where MatchPercussionClef reads it.
void CPageRecognizer::MatchCClefs(const SClefWindow& w, const TClefWork& work, TRect16* outRect, double* outScore,
                                  int* outKind)
{
    const int H = w.window.bottom - w.window.top;
    const int width = w.window.right - w.window.left;
    int minimum = 0;
    const TRect16 band = Rect(w.window.left, w.window.top + (H + 2) / 4, w.window.right,
                              w.window.bottom - (H + 2) / 4);
    if (ClefProfile(band, work.profile, minimum) == 0)
        return;
    const int thr = (5 * H + 8) / 16;
    // Other engravers' C clefs have wings whose bowls stand mostly in the
    // staff's outer spaces: in the middle band their columns stay under
    // the threshold, and a candidate ends at the bars or the wings' joint,
    // too narrow for its height. Each candidate is rated once more reaching
    // to the glyph's right end.
    const TStaveRecord* staff = m_pStaveTable != nullptr ? m_pStaveTable->Current() : nullptr;
    const int lineThickness = staff != nullptr && staff->FirstSample().lineCount > 0
        ? std::max(1, staff->lineInk / staff->FirstSample().lineCount)
        : 1;
    // A narrow C clef's wings, a hand's above all, reach farther right in
    // the outer spaces than in the middle band: each candidate is rated
    // once more reaching to the glyph's right end over the staff's height.
    std::vector<std::int16_t> wholeHeight(std::size_t(width), 0);
    {
        int low = 0;
        int high = 0;
        int mean = 0;
        m_rlePage.ColumnProfile(w.window, low, high, mean, wholeHeight.data());
    }
    CClefChangeSelection selection([&](const TRect16& rect, int kind) { EmitClefChange(w, work, rect, kind); });
    const auto rate = [&](int first, int last) {
        TRect16 candidate = ClefCandidateRect(w, first, last);
        // Taken before the rating, which tightens the rectangle to the glyph; CClefKind compares
        // the tightened one with the staff's lines.
        const int staffTop = candidate.top;
        const int staffBottom = candidate.bottom;
        const double score = RateCClef(candidate, work.scratch);
        const int kind = CClefKind(candidate, staffTop, staffBottom);
        if (w.mode == 1) {
            if (score > *outScore) {
                *outScore = score;
                *outRect = candidate;
                *outKind = kind;
            }
            return;
        }
        selection.Offer(candidate, score, kind);
    };
    // The scan can offer a candidate and then the same one with a farther right end, and both may
    // extend to the same column here. Remembering the last extended pair avoids rating it twice in
    // a row.
    int wholeFirst = -1;
    int wholeLast = -1;
    ScanClefRuns(
        work.profile.data, width, thr, H, 3,
        [&](int first, int last) {
            rate(first, last);
            const int end = GlyphRightEnd(wholeHeight.data(), width, last, lineThickness);
            if (end > last && end - first <= H && (first != wholeFirst || end != wholeLast)) {
                wholeFirst = first;
                wholeLast = end;
                rate(first, end);
            }
        },
        lineThickness);
    if (w.mode == 0)
        selection.Finish();
}

// Cuts candidates by the rise and fall of the profile instead of a threshold: a piece starts where
// the ink begins to change and ends where it levels out after a fall or climbs again. Pieces are
// rated alone, joined with the previous one, and three together. The tolerances scale with Hs, the
// staff's height. work.profile is smoothed in place, so it must be refilled before another matcher
// needs it. Mode and out pointers work as in MatchTrebleClefs.
void CPageRecognizer::MatchBassClefs(const SClefWindow& w, const TClefWork& work, int Hs, TRect16* outRect,
                                     double* outScore)
{
    const int width = w.window.right - w.window.left;
    std::int16_t* p = work.profile.data;
    if (width < 3)
        return;
    // Weights of 1, 2, 1, applied twice. Working in place, p[i - 1] is already smoothed: 0, 8, 0,
    // 0 becomes 0, 4, 1, 0 in one round. The two end columns keep their values.
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= width - 2; ++i)
            p[i] = static_cast<std::int16_t>((p[i - 1] + 2 * p[i] + p[i + 1] + 2) / 4);
    }
    int s = 0;
    if (w.mode == 1) {
        while (s < std::min(width, (w.window.bottom - w.window.top) / 3) && p[s] <= (Hs + 2) / 4)
            ++s;
    }
    CClefChangeSelection selection([&](const TRect16& rect, int kind) { EmitClefChange(w, work, rect, kind); });
    const auto rate = [&](int first, int last) {
        TRect16 candidate = ClefCandidateRect(w, first, last);
        const double score = RateBassClef(candidate, work.scratch, w.mode);
        if (w.mode == 1) {
            if (score > *outScore) {
                *outScore = score;
                *outRect = candidate;
            }
            return;
        }
        selection.Offer(candidate, score, kClefBass);
    };
    struct SSpan {
        int left;
        int right;
    };
    std::vector<SSpan> remembered;
    bool first = true;
    int previousStart = s;
    int previousLast = s;
    int guard = 0;
    // Each turn searches on from the end of the last piece; the bound on turns stops the search
    // even if the pieces no longer advance.
    while (guard++ < 4 * width) {
        const int P = first ? s : previousStart;
        int e = first ? s + 2 : previousLast;
        int start = e;
        const int origin = e;
        first = false;
        enum { kNone, kRising, kFalling } slope = kNone;
        int flat = -1;
        for (; e < width; ++e) {
            if (e < 2)
                continue;
            const int v = p[e];
            const int c2 = p[e - 2];
            const int c3 = e >= 3 ? p[e - 3] : c2;
            // Looking two and three columns back catches slopes too gentle to show between
            // neighbours: 5, 6, 8 is a rise of 3.
            if (v >= c2 + 3 || (e >= 3 && v >= c3 + 3)) {
                if (slope == kFalling)
                    break;
                slope = kRising;
                flat = -1;
            } else if (v <= c2 - 3 || (e >= 3 && v <= c3 - 3)) {
                slope = kFalling;
                flat = -1;
            } else {
                bool moved = false;
                // Level columns push the start along before any slope, and end the piece after a
                // fall once there are more than two. After a rise they restart it if the ink is
                // still near the start's: 10 columns into the level part a difference of 3 is near
                // enough, as 9 < 10.
                if (start > origin + 2 || v < p[std::clamp(P, 0, width - 1)] + 3) {
                    if (slope == kNone) {
                        start = flat = e;
                        moved = true;
                    } else if (slope == kFalling && flat >= 0 && e - flat > 2) {
                        // Ends the piece on the first level column: with flat 20 the loop gets
                        // here at e 23, e becomes 21 and the last column is 20.
                        e -= 2;
                        break;
                    } else if (flat >= 0 && e - flat > 2 && 3 * std::abs(v - p[start]) < e - flat) {
                        slope = kNone;
                        start = flat = e;
                        moved = true;
                    }
                }
                if (!moved && flat < 0)
                    flat = e;
            }
        }
        if (e <= start || (e == start + 1 && e >= width))
            break;
        // A piece under 3 columns, for Hs 32, is passed over unrated. P is kept, so the next piece
        // can still be joined to the one before.
        if (e < start + Hs / 8 - 1) {
            previousStart = P;
            previousLast = e;
            continue;
        }
        rate(start, e - 1);
        remembered.push_back({start, e - 1});
        if (remembered.size() > 3)
            remembered.erase(remembered.begin());
        // Three pieces in close succession are also rated as one glyph; for Hs 32 each may start
        // at most 2 columns after the last column of the one before.
        if (remembered.size() == 3 && remembered[1].left - remembered[0].right <= (Hs + 8) / 16
            && remembered[2].left - remembered[1].right <= (Hs + 8) / 16)
            rate(remembered[0].left, e - 1);
        // Joins the previous piece when this one starts close behind it, within 5 columns for Hs
        // 32.
        if (P < start && start - origin <= (Hs >> 3) + 1)
            rate(P, e - 1);
        previousStart = start;
        previousLast = e - 1 > start ? e - 1 : start + 1;
        if (previousLast >= width - 1)
            break;
    }
    if (w.mode == 0)
        selection.Finish();
}

// Looks for two upright bars reaching from the second line to the fourth. It reads the middle-band
// profile that MatchCClefs leaves in work.profile, so it has to run directly after that matcher: a
// refill with the whole window would add the outer spaces' ink to the counts.
void CPageRecognizer::MatchPercussionClef(const SClefWindow& w, const TClefWork& work, TRect16* outRect,
                                          double* outScore) const
{
    const int H = w.window.bottom - w.window.top;
    const int width = w.window.right - w.window.left;
    const int s = H / 4;
    // With H 32, s is 8 and the limits 14 and 17 are both excluded: a bar's column holds 15 or 16
    // black pixels, and the two bars stand 4 to 7 columns apart.
    const int c1 = static_cast<int>(1.8 * s);
    const int c2 = static_cast<int>(2.2 * s);
    const int g = static_cast<int>(0.4 * s);
    const int line2 = w.window.top + s;
    const int line4 = w.window.top + 3 * s;
    double score = 0.0;
    // Keeps the first bar column from pairing: even at i = 0 the distance is s, which is not below
    // s.
    int f = -s;
    const auto runPasses = [&](int column) {
        int start = line2;
        int end = 0;
        if (m_rlePage.GetColumnRun(w.window.left + column, start, end) != kRleInkRun || start >= end)
            return false;
        // The run must span both lines without reaching far beyond. For s 8 it starts between 3
        // rows above line2 and 1 below, and its last row lies between 1 above line4 and 3 below.
        return start > line2 - 0.5 * s && start < line2 + 0.2 * s && end - 1 > line4 - 0.2 * s
            && end - 1 < line4 + 0.5 * s;
    };
    for (int i = 0; i < width && work.profile.Holds(i + 1); ++i) {
        const int count = work.profile.data[i];
        if (count <= c1 || count >= c2)
            continue;
        if (!(i - f > g && i - f < s)) {
            f = i;
            continue;
        }
        // The score is never reset between pairs; the rectangle is that of
        // the last pair whose run test passed, so a later failing pair
        // cannot move a found clef.
        const bool right = runPasses(i);
        const bool left = runPasses(f);
        if (right)
            score = 0.5;
        if (left)
            score += 0.5;
        if (right || left)
            *outRect = Rect(w.window.left + f, line2, w.window.left + i, line4);
        // While the score is 0 the left bar stays, and the next column is tried against it.
        if (score > 0)
            f = i;
    }
    *outScore = score;
}

// Returns the kind of the clef at the staff's start, or 0. The three matchers rate one window in
// mode 1 and ChooseStartClef compares their best scores. `out` is left alone when there is no
// window or the choice is 0, and becomes an empty rectangle when the percussion test fails.
int CPageRecognizer::RecognizeStartClef(TRect16& out, const TClefWork& work, const TStaveRecord& staff,
                                        int staffNumber)
{
    const TStaveSample& first = staff.samples[0];
    const int lines = std::clamp(first.lineCount, 1, kMaxStaffLines);
    const int top = std::max(0, first.lineY[0]);
    const int bottom = std::min(GetPageHeight(), first.lineY[std::size_t(lines) - 1]);
    const int H = first.lineY[std::size_t(lines) - 1] - first.lineY[0];
    if (H <= 0 || bottom <= top)
        return 0;
    int left = std::max(0, staff.left - (H + 2) / 4);
    const int right = staff.left + 9 * H / 8 < GetPageWidth() - 1 ? staff.left + 9 * H / 8 : GetPageWidth() - 1;
    int minimum = 0;
    int width = ClefProfile(Rect(left, top, right, bottom), work.profile, minimum);
    if (width == 0)
        return 0;
    // Start behind what precedes the clef: a stroke with a blank run after
    // it, near the window's left.
    {
        int a = -1;
        int blankStart = -1;
        const std::int16_t* p = work.profile.data;
        for (int i = 0; i <= width - 2; ++i) {
            // `a` is the first strong column since the last gap. For H 32 a strong column has more
            // than 4 black pixels; a second blank column in a row among the first 11, or a third
            // anywhere, forgets `a`, and the next strong column takes its place.
            if (p[i] <= 1) {
                if (blankStart < 0) {
                    blankStart = i;
                } else if (i - blankStart >= (H + 8) / 16 || i < (H + 2) / 3) {
                    a = -1;
                }
            } else {
                blankStart = -1;
            }
            if (a < 0 && p[i] > (H + 4) / 8)
                a = i;
        }
        if (a > 0) {
            left += a;
            width = ClefProfile(Rect(left, top, right, bottom), work.profile, minimum);
            if (width == 0)
                return 0;
        }
    }
    SClefWindow w;
    w.mode = 1;
    w.staffNumber = staffNumber;
    w.window = Rect(left, top, right, bottom);
    w.linesLeft = w.window;
    w.linesRight = w.window;
    TRect16 bassRect{};
    TRect16 trebleRect{};
    TRect16 cRect{};
    double bass = -1.0;
    double treble = -1.0;
    double c = -1.0;
    int cKind = 0;
    // Needs the window's unsmoothed profile, which the buffer still holds here; after it the
    // treble matcher needs a refill.
    MatchBassClefs(w, work, H, &bassRect, &bass);
    ClefProfile(w.window, work.profile, minimum);
    MatchTrebleClefs(w, work, minimum, &trebleRect, &treble);
    ClefProfile(w.window, work.profile, minimum);
    MatchCClefs(w, work, &cRect, &c, &cKind);
    int kind = ChooseStartClef(treble, bass, c);
    if (kind == -kClefPercussion) {
        TRect16 rect{};
        double score = 0.0;
        MatchPercussionClef(w, work, &rect, &score);
        kind = score > 0 ? kClefPercussion : 0;
        out = rect;
    } else if (kind == kClefTreble) {
        out = trebleRect;
    } else if (kind == kClefBass) {
        out = bassRect;
    } else if (kind == -3) {
        kind = cKind;
        out = cRect;
    }
    // The window began a quarter of the staff's height before the staff, but the clef's rectangle
    // may not.
    if (kind != 0 && out.left < staff.left)
        out.left = static_cast<std::int16_t>(staff.left);
    return kind;
}

// Searches one measure for clef changes. The result is 0 on every path; the clefs go through
// EmitClefChange to work.symbols and work.clefs. Each matcher has its own selection, so two of
// them can emit clefs in the same columns.
int CPageRecognizer::FindClefChanges(const TRect16& measure, const TClefWork& work, int staffNumber)
{
    const int L = std::max<int>(0, measure.left);
    const int R = std::min<int>(GetPageWidth(), measure.right);
    TStaveSample atLeft;
    TStaveSample atRight;
    atLeft.x = measure.left;
    atRight.x = measure.right;
    atLeft.lineCount = atRight.lineCount = 5;
    m_staffLinesReader.GetCurrentStaffLinesAt(atLeft);
    m_staffLinesReader.GetCurrentStaffLinesAt(atRight);
    if (atLeft.lineCount < 2 || atRight.lineCount < 2 || R <= L)
        return 0;
    const int topL = std::max(0, atLeft.TopLine());
    const int botL = std::min(GetPageHeight(), atLeft.BottomLine());
    const int topR = std::max(0, atRight.TopLine());
    const int botR = std::min(GetPageHeight(), atRight.BottomLine());
    const int HL = atLeft.BottomLine() - atLeft.TopLine();
    const int HR = atRight.BottomLine() - atRight.TopLine();
    // The mean height plus half of m_unit: heights of 32 and a unit of 8 give 73 >> 1 = 36.
    const int T = (HL + HR + std::max<int>(1, m_unit) + 1) >> 1;
    const int firstRight = R + 3 * T / 8 < GetPageWidth() - 1 ? R + 3 * T / 8 : GetPageWidth() - 1;
    const int firstLeft = std::max(L, firstRight - T);
    const int top = (topL + topR) / 2;
    const int bottom = (botL + botR) / 2;
    int minimum = 0;
    const int firstWidth = ClefProfile(Rect(firstLeft, top, firstRight, bottom), work.profile, minimum);
    int i = firstWidth - 1;
    // The trial window reaches past the measure, by 13 columns for T 36. Columns with 2 black
    // pixels or fewer are cut from its right end, which sets the right edge of the search.
    while (i >= 0 && work.profile.data[i] <= (T + 10) / 20)
        --i;
    SClefWindow w;
    w.mode = 0;
    w.staffNumber = staffNumber;
    w.window = Rect(L, top, std::min(firstLeft + i, GetPageWidth()), bottom);
    // The staff's lines at both ends of the measure, from which ClefCandidateRect follows a
    // slanted staff.
    w.linesLeft = Rect(L, topL, R, botL);
    w.linesRight = Rect(L, topR, R, botR);
    if (ClefProfile(w.window, work.profile, minimum) == 0)
        return 0;
    MatchBassClefs(w, work, T, nullptr, nullptr);
    ClefProfile(w.window, work.profile, minimum);
    MatchTrebleClefs(w, work, minimum, nullptr, nullptr);
    ClefProfile(w.window, work.profile, minimum);
    MatchCClefs(w, work, nullptr, nullptr, nullptr);
    return 0;
}

} // namespace ov
