/*
 * Unfolds the measure columns of a part into playing order. Build empties the order, scans the
 * barlines for jumps, zeroes the pass counts and starts AppendRange over the whole grid; the scan
 * has to come first because the walk reads its findings. AppendRange gives repeat sections to
 * UnfoldSection and plays other columns singly, checking the right barline of each for a jump. The
 * pass counts and the taken flags, shared with the jump handlers, decide which jumps are still
 * open.
 */
#include "Score/Parts/PlayOrderBuilder.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/PlayOrder.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

bool IsPlayOrderRepeatStart(int type)
{
    return type == CBarlineChunk::kStartRepeat || type == CBarlineChunk::kEndAndStartRepeat
        || type == CBarlineChunk::kStartRepeatAfterDouble || type == CBarlineChunk::kStartRepeatAfterFinal;
}

// kEndAndStartRepeat passes both this test and the one for starts, since it closes one section and
// opens the next.
bool IsPlayOrderRepeatEnd(int type)
{
    return type == CBarlineChunk::kEndRepeat || type == CBarlineChunk::kEndAndStartRepeat;
}

// The jumps whose presence inside a repeat section delays the jumps of
// plain columns to their second appearance.
bool IsJumpOfRepeats(int kind)
{
    return kind == CJumpChunk::kDaCapoAlCoda || kind == CJumpChunk::kDalSegnoAlCoda
        || kind == CJumpChunk::kDaCapoAlFine || kind == CJumpChunk::kDaCapoAlSegno
        || kind == CJumpChunk::kDalSegnoAlFine;
}

} // namespace

CPlayOrderBuilder::CPlayOrderBuilder(const CSystemManager& systems, CPlayOrder& order)
    : m_systems(systems), m_order(order)
{
}

void CPlayOrderBuilder::Build(const CPart& part, CPlayOrder& order)
{
    order.Clear();
    const CSystemManager* systems = part.GetSystemManager();
    if (systems == nullptr || systems->GetSystemCount() == 0)
        return;
    CPlayOrderBuilder builder(*systems, order);
    builder.ScanJumps();
    // AppendEntry indexes this by column without a check, so it needs one zero per column before
    // the walk begins.
    builder.m_passCounts.assign(static_cast<std::size_t>(systems->GetSystemCount()), 0);
    builder.AppendRange(0, builder.GetLastIndex());
}

int CPlayOrderBuilder::GetLastIndex() const
{
    return m_systems.GetSystemCount() - 1;
}

const CBarlineChunk* CPlayOrderBuilder::LeftOf(int index) const
{
    const CSystem* system = m_systems.GetSystem(index);
    return system != nullptr ? system->GetLeftBarline() : nullptr;
}

const CBarlineChunk* CPlayOrderBuilder::RightOf(int index) const
{
    const CSystem* system = m_systems.GetSystem(index);
    return system != nullptr ? system->GetRightBarline() : nullptr;
}

bool CPlayOrderBuilder::RightHas(int index, int kind) const
{
    const CBarlineChunk* right = RightOf(index);
    return right != nullptr && right->HasJump(kind);
}

void CPlayOrderBuilder::ScanJumps()
{
    bool inside = false;
    // Going from right to left, an end repeat means entering a section and a start repeat means
    // leaving one. The order of the two tests matters: a combined barline first clears the flag
    // and then sets it, as the section to its left begins there.
    for (int index = GetLastIndex(); index >= 0; --index) {
        const CBarlineChunk* left = LeftOf(index);
        if (left == nullptr)
            continue;
        if (IsPlayOrderRepeatStart(left->GetType()))
            inside = false;
        if (IsPlayOrderRepeatEnd(left->GetType()))
            inside = true;
        if (!inside)
            continue;
        bool found = false;
        for (int kind = 1; kind < kKindCount && !found; ++kind)
            found = IsJumpOfRepeats(kind) && left->HasJump(kind);
        if (found) {
            m_jumpsInsideRepeats = true;
            break;
        }
    }

    std::vector<BYTE> kinds(kKindCount, 0);
    for (int index = 0; index <= GetLastIndex(); ++index) {
        if (const CBarlineChunk* left = LeftOf(index))
            left->MarkJumpTypes(kinds);
    }
    // The last right barline is no column's left barline, so the loop above has not covered it.
    if (const CBarlineChunk* last = RightOf(GetLastIndex()))
        last->MarkJumpTypes(kinds);
    for (int kind = 0; kind < kKindCount; ++kind)
        m_present[static_cast<std::size_t>(kind)] = kinds[static_cast<std::size_t>(kind)] != 0;
}

bool CPlayOrderBuilder::HasImplicitRepeatFrom(int from) const
{
    // A section written A :|| B :|| repeats B from the end repeat before it,
    // as it would from a start repeat there.
    const CBarlineChunk* left = LeftOf(from);
    // The first column qualifies whatever its left barline is; a later one only straight after a
    // plain end repeat.
    if (from != 0 && (left == nullptr || left->GetType() != CBarlineChunk::kEndRepeat))
        return false;
    for (int index = from; index <= GetLastIndex(); ++index) {
        const CBarlineChunk* right = RightOf(index);
        if (right == nullptr)
            continue;
        if (right->GetEndingPasses() != 0 || IsPlayOrderRepeatEnd(right->GetType()))
            return true;
        // The combined end and start barline is missing from this list because it has already
        // returned true above as an end.
        const int type = right->GetType();
        if (type == CBarlineChunk::kStartRepeat || type == CBarlineChunk::kStartRepeatAfterDouble
            || type == CBarlineChunk::kStartRepeatAfterFinal)
            return false;
    }
    return false;
}

void CPlayOrderBuilder::AppendEntry(int index)
{
    // The entry receives the count before it is raised, so a column's third appearance carries
    // pass 2.
    int& passes = m_passCounts[static_cast<std::size_t>(index)];
    m_order.Append({ index, m_systems.GetSystem(index), passes });
    ++passes;
}

// Plays the columns from and to inclusive, after clamping both to the grid. Jumps can cut the walk
// short or restart it, and pass counts carry on through a replay.
void CPlayOrderBuilder::AppendRange(int from, int to)
{
    to = std::min(to, GetLastIndex());
    from = std::max(from, 0);
    while (from <= to) {
        const CBarlineChunk* left = LeftOf(from);
        const bool section
            = (left != nullptr && IsPlayOrderRepeatStart(left->GetType())) || HasImplicitRepeatFrom(from);
        if (section) {
            // Both a stop at `to` and kEnded satisfy the test below. Returning there also keeps
            // end + 1 from overflowing, as kEnded is the largest int.
            const int end = UnfoldSection(from, to);
            if (end >= to)
                return;
            from = end + 1;
            continue;
        }

        AppendEntry(from);
        // The al fine jumps stand outside the pass test below, so they are taken on the column's
        // first appearance even when jumps lie inside repeats. Their handlers finish this walk.
        if (RightHas(from, CJumpChunk::kDaCapoAlFine) && !IsTaken(CJumpChunk::kDaCapoAlFine)) {
            DcAlFine();
            return;
        }
        if (RightHas(from, CJumpChunk::kDalSegnoAlFine) && !IsTaken(CJumpChunk::kDalSegnoAlFine)) {
            DsAlFine();
            return;
        }
        // The count already includes the entry just appended, so above 1 means a second or later
        // appearance. When no such jump lies inside a repeat, the first appearance is enough.
        if (m_passCounts[static_cast<std::size_t>(from)] > 1 || !m_jumpsInsideRepeats) {
            // These three need no taken test here, because the handlers do nothing for a kind
            // already taken. The walk goes on after them.
            if (RightHas(from, CJumpChunk::kDaCapoAlSegno))
                DcAlSegno();
            if (RightHas(from, CJumpChunk::kDaCapoAlCoda))
                DcAlCoda();
            if (RightHas(from, CJumpChunk::kDalSegnoAlCoda))
                DsAlCoda();
            if (RightHas(from, CJumpChunk::kDalSegno) && !IsTaken(CJumpChunk::kDalSegno)) {
                DalSegno();
                return;
            }
            if (RightHas(from, CJumpChunk::kToCoda) && !IsTaken(CJumpChunk::kToCoda) && IsToCodaAllowed()) {
                ToCoda();
                return;
            }
            if (RightHas(from, CJumpChunk::kDaCapo) && !IsTaken(CJumpChunk::kDaCapo)) {
                // The part is played again from its start up to this column,
                // and the order ends there.
                Take(CJumpChunk::kDaCapo);
                // The end has to be saved before from is reset. With the sign after column 7 the
                // range becomes 0 to 7; on reaching 7 again the kind is taken, from moves to 8 and
                // the loop ends.
                to = from;
                from = 0;
                continue;
            }
        }
        ++from;
    }
}

} // namespace ov
