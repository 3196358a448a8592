/*
 * Unfolds one repeated section into the order in which its columns are played. UnfoldSection first
 * finds the section's last column, then gives each column a mask of the passes that play it, and
 * finally walks the columns once per pass, appending those whose bit is set. Jumps met on a right
 * barline are done during that walk, either by moving the column or by a nested AppendRange. The
 * taken marks and the stop flags are shared with the jump methods, so a nested replay sees what
 * the outer one has used up.
 */
#include "Score/Parts/PlayOrderBuilder.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Measures/PassMask.h"
#include "Score/Parts/PlayOrder.h"

#include <algorithm>

namespace ov {

namespace {

bool IsSectionRepeatStart(int type)
{
    return type == CBarlineChunk::kStartRepeat || type == CBarlineChunk::kEndAndStartRepeat
        || type == CBarlineChunk::kStartRepeatAfterDouble || type == CBarlineChunk::kStartRepeatAfterFinal;
}

bool IsSectionRepeatEnd(int type)
{
    return type == CBarlineChunk::kEndRepeat || type == CBarlineChunk::kEndAndStartRepeat;
}

// The number of the highest pass in the mask (bit n - 1 for pass n), 0 for
// none.
int HighestPass(DWORD mask)
{
    int pass = 0;
    // Gaps do not matter: passes 1 and 3 give binary 101, which takes three shifts and answers 3.
    for (; mask != 0; mask >>= 1)
        ++pass;
    return pass;
}

} // namespace

// A repeat end whose barline also carries ending passes does not close the section, as another
// ending follows. A missing right barline closes it at once, and without a closing barline it runs
// up to the last column allowed.
int CPlayOrderBuilder::FindSectionEnd(int start, int to) const
{
    for (int index = start; index <= to; ++index) {
        const CBarlineChunk* right = RightOf(index);
        if (right == nullptr)
            return index;
        if (right->GetEndingPasses() == 0 && (right->IsEndingEnd() || IsSectionRepeatEnd(right->GetType())))
            return index;
    }
    return to;
}

// Answers the section's last column after a full walk, the end of the range when a stop sign cut
// the replay short, and kEnded when a jump finished the whole order. The start must not lie behind
// the end of the range.
int CPlayOrderBuilder::UnfoldSection(int start, int to)
{
    const int end = FindSectionEnd(start, to);

    // Which passes play each column of the section.
    const CBarlineChunk* first = LeftOf(start);
    int passes = first != nullptr ? first->GetPlayCount() : 0;
    std::vector<SPassMask> masks(static_cast<std::size_t>(end - start + 1));
    SPassMask current;
    DWORD repeatedUnion = 0;
    for (int index = start; index <= end; ++index) {
        const CBarlineChunk* left = LeftOf(index);
        // An ending's passes carry over to the columns after it until an ending end clears them;
        // this comes first so that a new ending on the same barline can set its own.
        if (left != nullptr && left->IsEndingEnd())
            current.Init();
        if (left != nullptr && left->GetEndingPasses() != 0) {
            current.played = left->GetEndingPasses();
            passes = std::max(passes, HighestPass(left->GetEndingPasses()));
            // A repeat that starts inside an ending plays again only for that ending's passes. The
            // section's own first barline is left out, its play count being in passes already.
            if (IsSectionRepeatStart(left->GetType()) && index != start) {
                current.repeated = left->GetEndingPasses();
                current.repeatCount = left->GetPlayCount();
            }
        }
        masks[static_cast<std::size_t>(index - start)] = current;
        repeatedUnion |= current.repeated;
    }
    // A damaged repeat count must not unfold into millions of entries.
    passes = std::min(passes, kMaxPasses);
    int widest = 0;
    for (SPassMask& mask : masks) {
        mask.played = mask.Expand(repeatedUnion, passes);
        widest = std::max(widest, HighestPass(mask.played));
    }
    // The expanded masks may reach beyond the count so far, and the walk has to get to the highest
    // bit of each.
    passes = std::max(passes, widest);
    const auto maskOf = [&](int index) -> DWORD {
        // A jump can leave the column just before the section or behind it; the empty mask given
        // there keeps the masks vector from being read out of range.
        return index >= start && index <= end ? masks[static_cast<std::size_t>(index - start)].played : 0;
    };

    for (int pass = 0; pass < passes; ++pass) {
        for (int column = start; column <= end; ++column) {
            if (((maskOf(column) >> pass) & 1) != 0) {
                AppendEntry(column);
                // Tested after the column is appended, so the column that carries the sign is
                // still played.
                if ((m_stopAtFine && RightHas(column, CJumpChunk::kFine))
                    || (m_stopAtDaCapo && RightHas(column, CJumpChunk::kDaCapo))
                    || (m_stopAtCoda && RightHas(column, CJumpChunk::kCoda)))
                    return to;
                // The barline of the played column; a jump inside the
                // section moves the column but keeps testing this barline.
                const int played = column;
                if (RightHas(played, CJumpChunk::kToCoda) && !IsTaken(CJumpChunk::kToCoda) && IsToCodaAllowed()) {
                    const int coda = FindSignStart(CJumpChunk::kCoda);
                    Take(CJumpChunk::kToCoda);
                    // A coda outside the section cannot be reached by moving the column, so the
                    // rest is appended from there and the order ends.
                    if (coda < start || coda >= end) {
                        if (!m_stopAtCoda && coda >= 0)
                            AppendRange(coda, GetLastIndex());
                        return kEnded;
                    }
                    // One less than the target, because the loop's increment then lands on the
                    // coda column.
                    column = coda - 1;
                }
                // The remaining jumps wait for the column's last pass: with a mask of binary 11
                // they are passed by at pass 0 and done at pass 1.
                if (HighestPass(maskOf(column)) == pass + 1) {
                    if (RightHas(played, CJumpChunk::kDaCapoAlSegno) && Take(CJumpChunk::kDaCapoAlSegno)) {
                        const int segno = FindFirstRightWith(CJumpChunk::kSegno);
                        if (segno >= 0)
                            AppendRange(0, segno);
                    }
                    if (RightHas(played, CJumpChunk::kDaCapoAlCoda)) {
                        const int coda = DcAlCoda();
                        // The coda column was already played by the replay, so the increment goes
                        // on with the one after it.
                        if (coda >= 0)
                            column = coda;
                    }
                    if (RightHas(played, CJumpChunk::kDalSegnoAlCoda)) {
                        const int coda = DsAlCoda();
                        if (coda >= 0)
                            column = coda;
                    }
                    if (RightHas(played, CJumpChunk::kDaCapoAlFine) && Take(CJumpChunk::kDaCapoAlFine)) {
                        const int fine = FindFirstRightWith(CJumpChunk::kFine);
                        if (fine >= 0) {
                            m_stopAtFine = true;
                            AppendRange(0, fine);
                        }
                        return kEnded;
                    }
                    // DsAlFine marks the jump itself, so it is only tested here; once taken, the
                    // barline is played through and no longer ends the order.
                    if (RightHas(played, CJumpChunk::kDalSegnoAlFine) && !IsTaken(CJumpChunk::kDalSegnoAlFine)) {
                        DsAlFine();
                        return kEnded;
                    }
                    if (RightHas(played, CJumpChunk::kDalSegno) && Take(CJumpChunk::kDalSegno)) {
                        const int segno = FindSignStart(CJumpChunk::kSegno);
                        if (segno < start || segno >= end) {
                            if (segno >= 0)
                                AppendRange(segno, GetLastIndex());
                            return kEnded;
                        }
                        column = segno - 1;
                    }
                    if (RightHas(played, CJumpChunk::kDaCapo) && Take(CJumpChunk::kDaCapo)) {
                        // Makes the replay from the start end at the Da capo mark; afterwards the
                        // walk goes on behind it.
                        m_stopAtDaCapo = true;
                        AppendRange(0, column);
                        m_stopAtDaCapo = false;
                    }
                }
            }
            if (column == to)
                break;
        }
    }
    return end;
}

} // namespace ov
