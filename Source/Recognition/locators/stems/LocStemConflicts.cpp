// Conflicts between two stems of a staff: an accidental of one reaching
// into the other's stem, a flag lying over the other's heads, and heads
// both stems took (two voices on one chord, or stems crossing).

#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>

namespace ov {

namespace stem_conflicts {

// Removes the notes whose mark is `mark` (any non-zero mark with 0) and
// whose position is, or (with `otherPositions`) is not, `position` (any
// with -1); the ordered list is made again.
bool RemoveMarked(CLocStem& stem, const std::array<std::uint8_t, kStemNotes>& marks, int mark, int position,
                  bool otherPositions)
{
    bool removed = false;
    for (int k = std::min(stem.noteCount, kStemNotes) - 1; k >= 0; --k) {
        const std::uint8_t m = marks[std::size_t(k)];
        if (m == 0 || (mark != 0 && m != mark))
            continue;
        if (position >= 0 && (stem.notes[std::size_t(k)].position == position) == otherPositions)
            continue;
        stem.RemoveNote(k, true);
        removed = true;
    }
    if (removed)
        stem.SortNotes();
    return removed;
}

bool HeadsMeet(const CLocStem& r, const CLocStem& s, CRect& area)
{
    return r.noteCount > 0 && s.noteCount > 0 && area.IntersectRect(r.headsRect, s.headsRect) != 0;
}

// The rule for two stems of one head each: nothing when they share it,
// else the shorter goes. 1 when it applied (discard tells whether one
// goes, shorter whether that is r).
bool SingleHeadRule(const CLocStem& r, const CLocStem& s, const TStemHeadComparison& heads, int& discard,
                    bool& shorterIsR)
{
    if (r.noteCount != 1 || s.noteCount != 1)
        return false;
    discard = heads.shared > 0 ? 0 : 1;
    shorterIsR = r.stemRect.Height() < s.stemRect.Height();
    return true;
}

class CSharedHeads {
public:
    CSharedHeads(CLocStem& r, CLocStem& s, int& discardR, const CLocStaveParams& params)
        : m_r(r)
        , m_s(s)
        , m_discardR(discardR)
        , m_params(params)
    {
    }
    int Resolve();

private:
    int Discard(const CLocStem& stem)
    {
        m_discardR = &stem == &m_r ? 1 : 0;
        return 1;
    }
    // Compares the heads again: false when none meet.
    bool Compare()
    {
        CRect area;
        m_heads = TStemHeadComparison();
        return HeadsMeet(m_r, m_s, area) && CompareStemHeads(m_r, m_s, area, m_heads) != 0;
    }
    int OppositeDirections(int g, int h);
    int SameDirection(int g, int h);
    // Trims crossing stems at their gaps; -1 to go on, else the result.
    int TrimCrossing(CLocStem& up, CLocStem& down);

    CLocStem& m_r;
    CLocStem& m_s;
    int& m_discardR;
    const CLocStaveParams& m_params;
    TStemHeadComparison m_heads;
};

int CSharedHeads::Resolve()
{
    CRect area;
    if (!HeadsMeet(m_r, m_s, area))
        return 0;
    // Each round that changed a stem removed a head, so this ends.
    for (;;) {
        if (!Compare())
            return 0;
        if (m_r.CheckHeadSides(&m_heads.marksR) != 0) {
            if (m_r.noteCount == 0)
                return Discard(m_r);
            continue;
        }
        if (m_s.CheckHeadSides(&m_heads.marksS) != 0) {
            if (m_s.noteCount == 0)
                return Discard(m_s);
            continue;
        }
        break;
    }
    const int g = m_r.GetConflictScore(m_params, m_s);
    const int h = m_s.GetConflictScore(m_params, m_r);
    if (m_r.direction != m_s.direction)
        return OppositeDirections(g, h);
    return SameDirection(g, h);
}

int CSharedHeads::OppositeDirections(int g, int h)
{
    if (g != h) {
        CLocStem& loser = g < h ? m_r : m_s;
        RemoveMarked(loser, &loser == &m_r ? m_heads.marksR : m_heads.marksS, 0, -1, false);
        if (loser.noteCount == 0)
            return Discard(loser);
        loser.UpdateBounds(true);
        return 0;
    }
    int discard = 0;
    bool shorterIsR = false;
    if (SingleHeadRule(m_r, m_s, m_heads, discard, shorterIsR))
        return discard != 0 ? Discard(shorterIsR ? m_r : m_s) : 0;
    if (m_heads.shared == 0)
        return 0;
    CLocStem& up = m_r.direction == 0 ? m_r : m_s;
    CLocStem& down = m_r.direction == 0 ? m_s : m_r;
    const int trimmed = TrimCrossing(up, down);
    if (trimmed >= 0)
        return trimmed;

    // The shared heads split: the keeper holds the one at its head end.
    // The comparison is made again since trimming may have moved slots.
    if (!Compare())
        return 0;
    const bool sKeeps = (m_s.direction == 1 && m_r.noteCount > 1) || m_s.noteCount == 1;
    CLocStem& keeper = sKeeps ? m_s : m_r;
    CLocStem& giver = sKeeps ? m_r : m_s;
    const auto& keeperMarks = sKeeps ? m_heads.marksS : m_heads.marksR;
    const auto& giverMarks = sKeeps ? m_heads.marksR : m_heads.marksS;
    const int u = keeper.direction == 1 ? m_heads.highest : m_heads.lowest;
    RemoveMarked(giver, giverMarks, 1, u, false);
    RemoveMarked(keeper, keeperMarks, 1, u, true);
    keeper.UpdateBounds(true);
    giver.UpdateBounds(true);
    return 0;
}

int CSharedHeads::TrimCrossing(CLocStem& up, CLocStem& down)
{
    const int d = (m_params.m_staffHeight + 2) / 4;
    const int lastRow = up.page != nullptr ? std::max(0, up.page->GetPageHeight() - 1) : 0;
    while (down.stemRect.top < up.stemRect.bottom) {
        int first = -1;
        int upGap = -1;
        int downGap = -1;
        const bool upFound = up.FindStemGap(0, up.stemRect.bottom, std::clamp(down.stemRect.top - d, 0, lastRow),
                                            up.stemRect.left, up.stemRect.right, first, upGap);
        const bool downFound = down.FindStemGap(0, down.stemRect.top, std::clamp(up.stemRect.bottom + d, 0, lastRow),
                                                down.stemRect.left, down.stemRect.right, first, downGap);
        if (!upFound && !downFound)
            break;
        const CRect upBefore = up.stemRect;
        const CRect downBefore = down.stemRect;
        if (upFound) {
            up.TrimToRows(up.stemRect.top, upGap);
            if (up.noteCount == 0)
                return Discard(up);
        }
        if (downFound) {
            down.TrimToRows(downGap, down.stemRect.bottom);
            if (down.noteCount == 0)
                return Discard(down);
        }
        // A gap that moves no end would be found again.
        if (up.stemRect == upBefore && down.stemRect == downBefore)
            break;
        if (!Compare())
            return 0;
        m_r.CheckHeadSides(nullptr);
        if (m_r.noteCount == 0)
            return Discard(m_r);
        m_s.CheckHeadSides(nullptr);
        if (m_s.noteCount == 0)
            return Discard(m_s);
        int discard = 0;
        bool shorterIsR = false;
        if (!Compare())
            return 0;
        if (SingleHeadRule(m_r, m_s, m_heads, discard, shorterIsR))
            return discard != 0 ? Discard(shorterIsR ? m_r : m_s) : 0;
    }
    return -1;
}

int CSharedHeads::SameDirection(int g, int h)
{
    bool rLoses = g < h;
    if (g == h) {
        const bool sLoses = (m_r.direction == 1 && m_r.stemRect.left < m_s.stemRect.left)
            || (m_r.direction == 0 && m_s.stemRect.left < m_r.stemRect.left);
        rLoses = !sLoses;
    }
    CLocStem& loser = rLoses ? m_r : m_s;
    // The side a head belongs on: left of an up stem, right of a down one.
    const auto onSide = [&loser](const TLocNote& note) {
        return loser.direction == 0 ? note.leftSide != 0 : note.leftSide == 0;
    };
    const int used = std::clamp(loser.noteCount, 0, kStemNotes);
    int wrong = 0;
    for (int k = 0; k < used; ++k)
        wrong += onSide(loser.notes[std::size_t(k)]) ? 0 : 1;
    if (wrong == 0 || wrong == used)
        return Discard(loser);
    for (int k = used - 1; k >= 0; --k) {
        if (!onSide(loser.notes[std::size_t(k)]))
            loser.RemoveNote(k, false);
    }
    loser.SortNotes();
    loser.UpdateBounds(true);
    return 0;
}

// Whether the other stem is a stroke of the flagged stem's flag: a short
// stem without flags or beams standing within the flag's columns and
// mostly within its rows. A page enlarged from a low resolution closes the
// gap between a flag's tip and its head, and the steep part of the flag
// then reads as a stem beside that head; settled as a conflict of shared
// heads it could take the head from the real stem.
bool IsStrokeOfFlag(const CLocStem& flagged, const CLocStem& other, const CLocStaveParams& params)
{
    const CRect& flag = flagged.flagRect;
    const CRect& stroke = other.stemRect;
    if (flagged.flagCount <= 0 || other.flagCount > 0 || other.topBeams.HasLines() || other.bottomBeams.HasLines()
        || flag.IsRectEmpty() || stroke.IsRectEmpty())
        return false;
    if (stroke.left < flag.left || stroke.right > flag.right || 4 * stroke.Height() >= 3 * params.m_staffHeight)
        return false;
    const int inside = std::min(stroke.bottom, flag.bottom) - std::max(stroke.top, flag.top);
    return 2 * inside > stroke.Height();
}

} // namespace stem_conflicts

int CompareStemHeads(CLocStem& r, CLocStem& s, const CRect& area, TStemHeadComparison& result)
{
    result = TStemHeadComparison();
    const int rUsed = std::clamp(r.noteCount, 0, kStemNotes);
    const int sUsed = std::clamp(s.noteCount, 0, kStemNotes);
    for (int i = 0; i < rUsed; ++i) {
        TLocNote& a = r.notes[std::size_t(i)];
        CRect common;
        if (!common.IntersectRect(a.headRect, area))
            continue;
        for (int j = 0; j < sUsed; ++j) {
            TLocNote& b = s.notes[std::size_t(j)];
            if (!common.IntersectRect(a.headRect, b.headRect) || 5 * common.Width() < a.headRect.Width()
                || 6 * common.Height() < a.headRect.Height())
                continue;
            if (a.position == b.position) {
                result.marksR[std::size_t(i)] = 1;
                result.marksS[std::size_t(j)] = 1;
                ++result.shared;
                result.lowest = std::min(result.lowest, a.position);
                result.highest = std::max(result.highest, a.position);
                const bool aHas = a.accidentalKind != -1;
                const bool bHas = b.accidentalKind != -1;
                if (aHas && !bHas) {
                    b.CopyAccidental(a);
                    s.UpdateBounds(true);
                } else if (bHas && !aHas) {
                    a.CopyAccidental(b);
                    r.UpdateBounds(true);
                }
                break;
            }
            if (result.marksR[std::size_t(i)] == 0)
                result.marksR[std::size_t(i)] = 2;
            if (result.marksS[std::size_t(j)] == 0)
                result.marksS[std::size_t(j)] = 2;
            ++result.clashes;
        }
    }
    return result.shared > 0 || result.clashes > 0 ? 1 : 0;
}

int ResolveFlagOverHeads(CLocStem& r, CLocStem& s, int& discardR, const CLocStaveParams& params)
{
    const int reach = params.m_staffHeight / 3;
    for (const bool rFlags : {true, false}) {
        CLocStem& a = rFlags ? r : s;
        CLocStem& b = rFlags ? s : r;
        if (stem_conflicts::IsStrokeOfFlag(a, b, params)) {
            discardR = rFlags ? 0 : 1;
            return 1;
        }
        CRect common;
        if (a.flagCount <= 0 || b.noteCount <= 0 || !common.IntersectRect(a.stemRect, b.headsRect))
            continue;
        discardR = rFlags ? 0 : 1;
        if (a.direction == b.direction && a.stemRect.right < b.stemRect.left
            && b.stemRect.left < a.stemRect.right + reach && b.rightNotes == 0)
            return 1;
        bool removed = false;
        for (int k = std::min(b.noteCount, kStemNotes) - 1; k >= 0; --k) {
            const TLocNote& note = b.notes[std::size_t(k)];
            if (note.filled == 0 && common.IntersectRect(note.headRect, a.flagRect)) {
                b.RemoveNote(k, true);
                removed = true;
            }
        }
        if (b.noteCount == 0)
            return 1;
        if (removed) {
            b.SortNotes();
            b.UpdateBounds(true);
        }
    }
    return 0;
}

int CLocStem::CutByAccidentals(CLocStem& other, int& leftIsThis, const CLocStaveParams& params)
{
    if (stemRect.left < other.stemRect.right && other.stemRect.left < stemRect.right)
        return 0;
    const bool thisIsLeft = stemRect.left < other.stemRect.left;
    CLocStem& left = thisIsLeft ? *this : other;
    const CLocStem& right = thisIsLeft ? other : *this;
    leftIsThis = thisIsLeft ? 1 : 0;
    const int staffHeight = params.m_staffHeight;
    const int least = (staffHeight + 4) / 8;
    try {
        bool changed = false;
        for (int n = 0; n < std::min(right.noteCount, kStemNotes); ++n) {
            const TLocNote& sign = right.notes[std::size_t(n)];
            if (sign.accidentalKind == -1 || sign.accidentalRect.IsRectEmpty())
                continue;
            const CRect& accidental = sign.accidentalRect;
            CRect common;
            if (common.IntersectRect(accidental, left.stemRect)) {
                const bool fromBelow = left.stemRect.top < accidental.top;
                if (fromBelow)
                    left.stemRect.bottom = accidental.top;
                else
                    left.stemRect.top = accidental.bottom;
                changed = true;
                if (left.stemRect.Height() < (3 * staffHeight + 2) / 4)
                    return 1;
                for (int k = std::min(left.noteCount, kStemNotes) - 1; k >= 0; --k) {
                    const CRect& head = left.notes[std::size_t(k)].headRect;
                    if (fromBelow ? head.top >= left.stemRect.bottom : head.bottom <= left.stemRect.top)
                        left.RemoveNote(k, true);
                }
            }
            for (int k = std::min(left.noteCount, kStemNotes) - 1; k >= 0; --k) {
                if (common.IntersectRect(accidental, left.notes[std::size_t(k)].headRect) && common.Width() >= least
                    && common.Height() >= least) {
                    left.RemoveNote(k, true);
                    changed = true;
                }
            }
            if (left.noteCount == 0)
                return 1;
        }
        if (changed) {
            left.SortNotes();
            left.UpdateBounds(true);
        }
    } catch (const CLocExc&) {
        // The check ends without a discard.
    }
    return 0;
}

int CLocStem::ResolveSharedHeads(CLocStem& other, int& discardThis, const CLocStaveParams& params)
{
    try {
        stem_conflicts::CSharedHeads heads(*this, other, discardThis, params);
        return heads.Resolve();
    } catch (const CLocExc&) {
        return 0;
    }
}

} // namespace ov
