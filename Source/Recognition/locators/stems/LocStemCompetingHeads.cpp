// Heads that compete for one place beside a stem: a filled and a hollow
// head found at one position, a filled head between two hollow ones that is
// only their touching outlines, neighbouring heads of which the better one
// is kept, and a hollow head at the stem's end under filled ones.

#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/locators/LocStaveParams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace ov {

namespace stem_competing_heads {

// Scores closer than this count as a tie, and BetterHead then decides by position, slot or fill.
constexpr double kEqualScores = 0.001;

int CentreRow(const CRect& rect)
{
    return (rect.top + rect.bottom) / 2;
}

} // namespace stem_competing_heads

// Takes out at most one head per call and returns at once, since a removal can renumber the slots
// k and l stand for; the caller repeats it until it returns false.
bool CLocStem::RemoveSamePlaceHead()
{
    const int count = std::clamp(noteCount, 0, kStemNotes);
    for (int k = 0; k < count; ++k) {
        for (int l = k + 1; l < count; ++l) {
            const TLocNote& a = notes[std::size_t(k)];
            const TLocNote& b = notes[std::size_t(l)];
            // Two heads of the same fill at one position are settled here only when they are the
            // stem's only heads; in a larger stem the pair must differ in fill.
            if (a.position != b.position || (a.filled == b.filled && count != 2))
                continue;
            const int h = a.headRect.Height();
            const int y = stem_competing_heads::CentreRow(a.headRect);
            const bool nearTop = y - stemRect.top < h;
            const bool nearBottom = stemRect.bottom - y < h;
            if (!nearTop && !nearBottom)
                continue;
            // Of a pair on both sides: the left head at the top end, the
            // right head at the bottom end.
            const bool kLeft = a.leftSide != 0;
            // Only a's side is looked at, so a pair on one side is decided by slot: two left heads
            // lose k at the top and l at the bottom, two right heads the reverse. A head near both
            // ends counts as near the top.
            const int removed = nearTop ? (kLeft ? k : l) : (kLeft ? l : k);
            RemoveNote(removed, true);
            return true;
        }
    }
    return false;
}

bool CLocStem::HasFilledArtefact() const
{
    const int count = std::clamp(noteCount, 0, kStemNotes);
    int hollow = 0;
    for (int i = 0; i < count; ++i)
        hollow += notes[std::size_t(i)].filled == 0 ? 1 : 0;
    // At least half the heads must be hollow: 2 of 4 passes, 2 of 5 does not.
    if (count <= 2 || 2 * hollow < count)
        return false;
    for (int i = 0; i + 2 < count; ++i) {
        const TLocNote& a = notes[std::size_t(i)];
        const TLocNote& b = notes[std::size_t(i + 1)];
        const TLocNote& c = notes[std::size_t(i + 2)];
        const bool oneSide = a.leftSide == b.leftSide && b.leftSide == c.leftSide;
        const bool fills = a.filled == 0 && b.filled != 0 && c.filled == 0;
        const int step = b.position - a.position;
        // The three must run one way in slot order: 130, 131, 132 or 132, 131, 130 match, while
        // 130, 131, 130 does not.
        if (oneSide && fills && std::abs(step) == 1 && c.position - b.position == step)
            return true;
    }
    return false;
}

// Returns the winning slot, by score first. The tie rules need a current direction, and on a full
// tie a wins, which is the earlier slot as ResolveCompetingHeads calls it.
int CLocStem::BetterHead(int a, int b) const
{
    const TLocNote& x = notes[std::size_t(a)];
    const TLocNote& y = notes[std::size_t(b)];
    if (std::fabs(x.score - y.score) >= stem_competing_heads::kEqualScores)
        return x.score > y.score ? a : b;
    if (x.filled != 0 && y.filled != 0) {
        // A down stem keeps the lower of two equal filled heads, an up stem
        // the higher one.
        const bool xWins = direction == 1 ? x.position < y.position : x.position > y.position;
        return xWins || x.position == y.position ? a : b;
    }
    if (x.filled == 0 && y.filled == 0)
        return std::min(a, b);
    int filled = 0;
    const int count = std::clamp(noteCount, 0, kStemNotes);
    for (int i = 0; i < count; ++i)
        filled += notes[std::size_t(i)].filled != 0 ? 1 : 0;
    // An even split favours the filled head. Losers are removed only after all rounds, so this
    // count stays the same throughout the selection.
    const bool filledWins = 2 * filled >= count;
    return (x.filled != 0) == filledWins ? a : b;
}

// Keeps heads greedily, best first, and a head gives way only to one already kept. With scores
// 0.9, 0.8 and 0.7 at positions 130, 131 and 132 on one side, 131 falls to 130, and 132 then stays
// because a rejected head blocks nothing.
void CLocStem::ResolveCompetingHeads(const CLocStaveParams& params)
{
    UpdateDirection();
    while (RemoveSamePlaceHead()) { }
    if (HasFilledArtefact())
        RemoveNotesByFill(false);

    const int count = std::clamp(noteCount, 0, kStemNotes);
    // From here found means "kept"; its earlier value is lost.
    for (int i = 0; i < count; ++i)
        notes[std::size_t(i)].found = 0;
    const bool shortStem = stemRect.Height() < (7 * params.m_staffHeight + 2) / 4;
    std::array<bool, kStemNotes> chosen{};
    for (int round = 0; round < count; ++round) {
        int best = -1;
        for (int i = 0; i < count; ++i) {
            if (!chosen[std::size_t(i)])
                best = best < 0 ? i : BetterHead(best, i);
        }
        // There are as many rounds as slots and each uses up one, so best is a valid slot here.
        chosen[std::size_t(best)] = true;
        TLocNote& note = notes[std::size_t(best)];
        bool blocked = false;
        for (int i = 0; i < count && !blocked; ++i) {
            const TLocNote& kept = notes[std::size_t(i)];
            if (i == best || kept.found == 0)
                continue;
            // Neighbours on opposite sides of the stem may both stay; at an equal position they
            // exclude each other only on a short stem.
            if (kept.leftSide == note.leftSide)
                blocked = std::abs(kept.position - note.position) <= 1;
            else
                blocked = shortStem && kept.position == note.position;
        }
        note.found = blocked ? 0 : 1;
    }
    // Highest slot first, so that a removal does not shift the slots still to be visited.
    for (int i = count - 1; i >= 0; --i) {
        if (notes[std::size_t(i)].found == 0)
            RemoveNote(i, true);
    }

    const int left = std::clamp(noteCount, 0, kStemNotes);
    int filled = 0;
    int highest = -1;
    int lowest = -1;
    for (int i = 0; i < left; ++i) {
        const TLocNote& note = notes[std::size_t(i)];
        filled += note.filled != 0 ? 1 : 0;
        if (highest < 0 || note.position > notes[std::size_t(highest)].position)
            highest = i;
        if (lowest < 0 || note.position < notes[std::size_t(lowest)].position)
            lowest = i;
    }
    // Still holds after the removal below, which takes only a hollow head.
    hasFilledHeads = filled > 0 ? 1 : 0;
    if (left < 2 || filled == 0 || filled == left)
        return;
    const TLocNote& h = notes[std::size_t(highest)];
    const TLocNote& l = notes[std::size_t(lowest)];
    // For a stem 100 rows high and a head of 16, the limit is min(50, 32) = 32: a hollow head
    // ending 20 rows above the stem's bottom goes, one ending 40 above stays.
    if (h.filled != 0 && l.filled == 0 && h.leftSide == 0 && l.leftSide == 0
        && stemRect.bottom - l.headRect.bottom < std::min(stemRect.Height() / 2, 2 * l.headRect.Height()))
        RemoveNote(lowest, true);
}

} // namespace ov
