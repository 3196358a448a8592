// The page store's resolution of stems after the head search: stems
// without notes, the two copies of a stem shared by neighbouring staves,
// two-voice splits, conflicts inside a staff and between staves, the beam
// build and the stems' own checks. Every stem removed is first taken out
// of the beams that name it. One worker thread; no locks.

#include "Recognition/locators/LocPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/RecognitionGeometry.h"

#include <algorithm>

namespace ov {

namespace stem_resolve {

// Whether the rectangles share at least one pixel.
bool Meet(const CRect& a, const CRect& b)
{
    CRect common;
    return common.IntersectRect(a, b) != 0;
}

long long Area(const CRect& r)
{
    // Sides are clamped at zero, so an inverted rectangle counts as empty instead of giving a
    // negative area, or a positive one from two negative sides; the product is widened before
    // multiplying.
    return static_cast<long long>(std::max(0, r.Width())) * std::max(0, r.Height());
}

// Whether the rectangle meets a head or an accidental of a note of any
// stem of the page.
bool MeetsAnyNote(CLocPage& page, const CRect& rect)
{
    for (int n = 0; n < page.GetStaveCount(); ++n) {
        const CLocStave& stave = *page.PeekStave(n);
        for (int m = 0; m < stave.GetStemCount(); ++m) {
            const CLocStem& stem = stave.GetStem(m);
            for (int k = 0; k < std::min(stem.noteCount, kStemNotes); ++k) {
                const TLocNote& note = stem.notes[std::size_t(k)];
                if (Meet(rect, note.headRect) || Meet(rect, note.accidentalRect))
                    return true;
            }
        }
    }
    return false;
}

CLocStave& StaveOrThrow(CLocPage& page, int n)
{
    // The range is tested before PeekStave is asked, so a bad number and an empty slot end in the
    // same exception and callers get a reference they need not test.
    if (n < 0 || n >= CLocPage::kMaxStaves)
        throw CLocExc_BadNumStave(n);
    CLocStave* stave = page.PeekStave(n);
    if (stave == nullptr)
        throw CLocExc_BadNumStave(n);
    return *stave;
}

// Which of the staves above (u) and below (c) keeps a stem both hold,
// from the stem v of c and its copy s in u: true when c keeps it.
bool LowerStaffKeeps(const CLocStave& u, const CLocStave& c, const CLocStem& v, const CLocStem& s)
{
    // H is the upper staff's bottom and T the lower staff's top at the stem's column, both
    // following the staff's slope; g is the gap between them. The tests below run from the
    // strongest evidence to the weakest and the first that applies decides.
    const int x = v.stemRect.left;
    const int H = u.SlopedBottom(x);
    const int T = c.SlopedTop(x);
    const int g = T - H;
    const int a = (v.headsRect.top + v.headsRect.bottom) / 2;
    const int centre = (v.bounds.left + v.bounds.right) / 2;
    const int reachUp = u.SlopedBottom(centre) - v.bounds.top;
    const int reachDown = v.bounds.bottom - c.SlopedTop(centre);
    // A stem that reaches into either staff goes to the one it enters deeper: 10 rows into the
    // upper and 25 into the lower gives the lower. Equal reaches leave it with the upper.
    if (reachUp > 0 || reachDown > 0)
        return reachUp < reachDown;
    // Heads near one staff settle it. With H 100 and T 180 the quarter gap is 20, so a head centre
    // above row 120 belongs to the upper staff and one from row 160 on to the lower; the beams are
    // consulted just for centres between.
    if (a < H + g / 4)
        return false;
    if (a >= T - g / 4)
        return true;
    const CRect vb = v.GetBeamLineRect();
    const CRect sb = s.GetBeamLineRect();
    const bool vLines = !vb.IsRectEmpty();
    const bool sLines = !sb.IsRectEmpty();
    const int mid = (H + T + 1) / 2;
    // When one copy has beam lines and the other none, the copy with lines wins. With none on
    // either, the heads must lie below the middle of the gap for the lower staff to keep the stem.
    if (!vLines)
        return !sLines && a > mid;
    if (!sLines)
        return true;
    const int S2 = c.m_params.m_staffHeight / 2;
    const int Z = S2 / 4;
    const int hg = (g + 1) / 2;
    CRect U;
    U.UnionRect(vb, sb);
    // Beams of both copies taken together: if they end more than half a staff height above the
    // lower staff the upper keeps the stem, and the mirrored test follows.
    if (U.bottom < T - S2)
        return false;
    if (U.top > H + S2)
        return true;
    // Compares how far the upper copy's beams lie from the upper staff with how far the lower
    // copy's lie from the lower one, asking for a lead of a quarter staff height. With H 100, T
    // 180, S2 20, sb.top 130 and vb.bottom 170, 130 - 10 - 100 = 20 is at least 10, so the lower
    // staff keeps it.
    if (sb.top - S2 / 2 - H >= T - vb.bottom)
        return true;
    if (T - S2 / 2 - vb.bottom >= sb.top - H)
        return false;
    if (v.stemRect.bottom < H + hg)
        return false;
    if (v.stemRect.top > T - hg)
        return true;
    if (vb.bottom > sb.bottom + Z && a > mid)
        return true;
    if (sb.top < vb.top - Z && a < mid)
        return false;
    const int vCount = v.GetBeamLineCount();
    const int sCount = s.GetBeamLineCount();
    // If just one copy has a single line, the other copy wins. If both have one, the staff nearer
    // to the heads wins, and equal distances go to the lower.
    if (vCount == 1)
        return !(sCount != 1 || (v.headsRect.top - H) < (T - v.headsRect.bottom));
    if (sCount == 1)
        return true;
    // Height over the number of spaces between lines gives the mean line spacing, and the tighter
    // set wins; the divisor is held at one or more to avoid dividing by zero.
    const int vSpacing = vb.Height() / std::max(1, vCount - 1);
    const int sSpacing = sb.Height() / std::max(1, sCount - 1);
    return vSpacing < sSpacing;
}

} // namespace stem_resolve

// Noteless stems go first so that they don't enter the comparisons of heads, and copies shared by
// neighbours are settled before stems are compared within a staff. The beams are sorted before the
// stems' own checks run.
void CLocPage::ResolveStems()
{
    DropNotelessStems();
    ResolveSharedPairs();
    SplitTwoVoiceStems();
    MergeStemsInStaves();
    if (GetStaveCount() > 1)
        ResolveStemsBetweenStaves();
    m_beams.Sort();
    RemoveRejectedStems();
}

void CLocPage::DropNotelessStems()
{
    for (int n = 0; n < GetStaveCount(); ++n) {
        CLocStave& stave = *m_staves[std::size_t(n)];
        for (int m = 0; m < stave.GetStemCount();) {
            try {
                const CLocStem& stem = stave.GetStem(m);
                if (stem.noteCount != 0) {
                    ++m;
                    continue;
                }
                // An accidental's upright is no barline, though the
                // chords of every staff of a system stack theirs at one
                // place.
                if (stem.accidentalUpright == 0 && !stem_resolve::MeetsAnyNote(*this, stem.stemRect))
                    m_barlines.AddCandidate(RectToBox(stem.stemRect));
                // The stem reference points into the staff's list, so its rectangle has to be read
                // for the barline before this call. The index stays, since the next stem moves
                // into this place.
                RemoveStem(n, m);
            } catch (const CLocExc&) {
                // Stepping on after a failure keeps the loop from trying the same stem for ever.
                ++m;
            }
        }
    }
}

void CLocPage::ResolveSharedPairs()
{
    for (int i = 0; i + 1 < GetStaveCount(); ++i) {
        CLocStave& upper = *m_staves[std::size_t(i)];
        CLocStave& lower = *m_staves[std::size_t(i + 1)];
        for (int j = 0; j < upper.GetStemCount();) {
            bool removedJ = false;
            if (upper.GetStem(j).crossStaff != 0) {
                for (int k = 0; k < lower.GetStemCount();) {
                    // The answer is the staff whose copy goes, not the one that keeps it. Neither
                    // index advances past a removed stem, because its successor now has that
                    // number.
                    const int loser = ChooseSharedStemOwner(i, j, i + 1, k);
                    if (loser == i) {
                        RemoveStem(i, j);
                        removedJ = true;
                        break;
                    }
                    if (loser == i + 1) {
                        RemoveStem(i + 1, k);
                        continue;
                    }
                    ++k;
                }
            }
            if (!removedJ)
                ++j;
        }
    }
}

int CLocPage::ChooseSharedStemOwner(int i, int j, int b, int k)
{
    using namespace stem_resolve;
    CLocStave& staffI = StaveOrThrow(*this, i);
    CLocStave& staffB = StaveOrThrow(*this, b);
    const CLocStem& r = staffI.GetStem(j);
    const CLocStem& s = staffB.GetStem(k);
    // Two stems count as copies when both carry the cross-staff mark, their stem rectangles are
    // identical and their note counts agree; otherwise -1 leaves both alone.
    if (r.crossStaff == 0 || s.crossStaff == 0 || r.stemRect != s.stemRect || r.noteCount != s.noteCount)
        return -1;
    // A single head lying in a staff's own area settles the pair for that staff, the upper one
    // being asked first.
    if (r.noteCount == 1 && staffI.OverlapsStaffArea(RectToBox(r.notes[0].headRect)))
        return b;
    if (s.noteCount == 1 && staffB.OverlapsStaffArea(RectToBox(s.notes[0].headRect)))
        return i;
    const CRect rBeams = r.GetBeamLineRect();
    const CRect sBeams = s.GetBeamLineRect();
    if (!rBeams.IsRectEmpty() && !sBeams.IsRectEmpty()) {
        const bool bHasR = staffB.OverlapsStaffArea(RectToBox(rBeams));
        const bool iHasS = staffI.OverlapsStaffArea(RectToBox(sBeams));
        // A copy whose beams reach into the other staff loses, provided the other copy's beams
        // don't do the same in return; if both or neither do, the heads decide.
        if (bHasR && !iHasS)
            return i;
        if (!bHasR && iHasS)
            return b;
    }
    const int gapRow = GetGapBetweenStaves(i, r.stemRect.left);
    if (r.noteCount == 0)
        return i;
    int below = 0;
    int above = 0;
    for (int n = 0; n < std::min(r.noteCount, kStemNotes); ++n) {
        const CRect& a = r.notes[std::size_t(n)].headRect;
        const CRect& c = s.notes[std::size_t(n)].headRect;
        CRect common;
        const long long shared = common.IntersectRect(a, c) ? Area(common) : 0;
        const long long smaller = std::min(Area(a), Area(c));
        // Heads are paired by index and must share three quarters of the smaller area: areas 100
        // and 120 sharing 74 give 740, below 750. The first pair that fails ends the vote,
        // whatever was counted so far, and the copy whose beams lie closer to its staff stays, a
        // tie favouring the upper.
        if (smaller <= 0 || shared * 1000 / smaller < 750) {
            const int gapI = staffI.StaffBandGap(RectToBox(rBeams));
            const int gapB = staffB.StaffBandGap(RectToBox(sBeams));
            return gapB < gapI ? i : b;
        }
        // Each head votes by its middle row: top 100 and height 11 give 105, which counts as below
        // when the gap row is 104 or less. A tied vote removes the upper copy.
        if (gapRow < (2 * a.top + a.Height() - 1) / 2)
            ++below;
        else
            ++above;
    }
    return below < above ? b : i;
}

bool CLocPage::InsertSplitStem(int n, int k, const CLocStem& stem)
{
    try {
        CLocStave& stave = stem_resolve::StaveOrThrow(*this, n);
        if (stave.GetStemCount() >= kStaveStems)
            return false;
        // The new stem goes directly behind stem k, which moves the later ones up by one. Beams
        // name stems by number, so without the shift that follows their entries would point at the
        // wrong stems.
        stave.InsertStem(k + 1, stem);
        m_beams.ShiftStemNumbers(n, k, true);
        return true;
    } catch (const CLocExc&) {
        return false;
    }
}

void CLocPage::ResolveStemsBetweenStaves()
{
    using namespace stem_resolve;
    for (int c = 1; c < GetStaveCount(); ++c) {
        CLocStave& lower = *m_staves[std::size_t(c)];
        int u = c - 1;
        if (lower.IsOssia()) {
            while (u >= 0 && m_staves[std::size_t(u)]->IsOssia())
                --u;
        }
        // When the staff above is the last left part of a split staff, its left pieces are passed
        // over to reach the staff above them. If none is left, staff c has no partner and is
        // skipped.
        if (u >= 0 && (m_staves[std::size_t(u)]->GetSplitFlags() & 0x4) != 0) {
            while (u >= 0 && (m_staves[std::size_t(u)]->GetSplitFlags() & 0x1) != 0)
                --u;
        }
        if (u < 0)
            continue;
        CLocStave& upper = *m_staves[std::size_t(u)];
        try {
            // Phase 1: each shared stem of c against its copy in u.
            int stop = 0;
            for (int vi = 0; vi < lower.GetStemCount();) {
                const CLocStem& v = lower.GetStem(vi);
                int found = -1;
                if (v.crossStaff != 0) {
                    int si = std::max(0, stop - 1);
                    for (; si < upper.GetStemCount(); ++si) {
                        const CLocStem& s = upper.GetStem(si);
                        // Both lists are expected to run from right to left, so the first upper
                        // stem wholly left of v ends the search. The next search resumes one stem
                        // before the stopping place instead of at the start.
                        if (s.stemRect.right < v.stemRect.left)
                            break;
                        if (s.crossStaff != 0 && Meet(s.stemRect, v.stemRect)) {
                            found = si;
                            break;
                        }
                    }
                    stop = si;
                }
                if (found < 0) {
                    ++vi;
                    continue;
                }
                if (LowerStaffKeeps(upper, lower, v, upper.GetStem(found))) {
                    KeepCrossStaffCopy(c, vi, u, found);
                    ++vi;
                } else {
                    // The lower copy is removed here, so vi already names the next stem and must
                    // not advance.
                    KeepCrossStaffCopy(u, found, c, vi);
                }
            }
            // Phase 2: stems of c whose notes overlap a stem of u.
            stop = 0;
            for (int vi = 0; vi < lower.GetStemCount();) {
                bool removedV = false;
                int pi = std::max(0, stop - 2);
                for (; pi < upper.GetStemCount(); ++pi) {
                    // Both stems are fetched again on each turn, because a removal in the previous
                    // one changes the lists.
                    const CLocStem& v = lower.GetStem(vi);
                    const CLocStem& p = upper.GetStem(pi);
                    if (p.bounds.right < v.bounds.left)
                        break;
                    const int lowerCount = lower.GetStemCount();
                    if (CutStemsAcrossStaves(c, vi, u, pi) != 0) {
                        // The left one of the two went: v, or p (then the
                        // stem now at pi is looked at).
                        removedV = lower.GetStemCount() < lowerCount;
                        // A smaller count in the lower staff shows that v was the stem cut, so the
                        // scan for it ends.
                        if (removedV)
                            break;
                        --pi;
                        continue;
                    }
                    // Two stems that merely cross each other are left alone; heads must be
                    // involved, and then the lower staff's stem is the one to go.
                    if (Meet(v.headsRect, p.headsRect) || Meet(v.stemRect, p.headsRect)
                        || Meet(v.headsRect, p.stemRect)) {
                        RemoveStem(c, vi);
                        removedV = true;
                        break;
                    }
                }
                stop = pi;
                if (!removedV)
                    ++vi;
            }
        } catch (const CLocExc&) {
            // The rest of staff c stays as it is.
        }
    }
}

} // namespace ov
