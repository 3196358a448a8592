/*
 * Carries out the jumps written at barlines: a jump method looks up the column of its sign and
 * replays a column range through AppendRange. Take lets a kind of jump run once only, so a replay
 * that meets the same barline again cannot loop. m_stopAtCoda and m_stopAtFine are raised before
 * AppendRange, because the section unfolding reads them to end at the sign.
 */
#include "Score/Parts/PlayOrderBuilder.h"

#include "Score/Chunks/BarlineChunk.h"

namespace ov {

bool CPlayOrderBuilder::Take(int kind)
{
    bool& taken = m_taken[static_cast<std::size_t>(kind)];
    if (taken)
        return false;
    taken = true;
    return true;
}

// An al coda jump that is present has to be taken first, so the first time through plays past the
// To coda mark.
bool CPlayOrderBuilder::IsToCodaAllowed() const
{
    return (!IsPresent(CJumpChunk::kDaCapoAlCoda) || IsTaken(CJumpChunk::kDaCapoAlCoda))
        && (!IsPresent(CJumpChunk::kDalSegnoAlCoda) || IsTaken(CJumpChunk::kDalSegnoAlCoda));
}

// Looks at left barlines because playing resumes in the column after the sign. A sign found only
// on the last right barline gives one past the last index, which is no column.
int CPlayOrderBuilder::FindSignStart(int sign) const
{
    for (int index = 0; index <= GetLastIndex(); ++index) {
        const CBarlineChunk* left = LeftOf(index);
        if (left != nullptr && left->HasJump(sign))
            return index;
    }
    return RightHas(GetLastIndex(), sign) ? GetLastIndex() + 1 : -1;
}

int CPlayOrderBuilder::FindFirstRightWith(int kind) const
{
    for (int index = 0; index <= GetLastIndex(); ++index) {
        if (RightHas(index, kind))
            return index;
    }
    return -1;
}

int CPlayOrderBuilder::DcAlCoda()
{
    if (!Take(CJumpChunk::kDaCapoAlCoda))
        return -1;
    const int coda = FindFirstRightWith(CJumpChunk::kCoda);
    m_stopAtCoda = true;
    AppendRange(0, coda);
    // Lowered again because playing goes on behind the coda column that is returned.
    m_stopAtCoda = false;
    return coda;
}

void CPlayOrderBuilder::DcAlFine()
{
    if (!Take(CJumpChunk::kDaCapoAlFine))
        return;
    // Without a Fine nothing is replayed and the order ends here.
    const int fine = FindFirstRightWith(CJumpChunk::kFine);
    // Stays raised, unlike m_stopAtCoda: the order ends with this replay.
    m_stopAtFine = true;
    AppendRange(0, fine);
}

void CPlayOrderBuilder::DcAlSegno()
{
    if (!Take(CJumpChunk::kDaCapoAlSegno))
        return;
    AppendRange(0, FindFirstRightWith(CJumpChunk::kSegno));
}

int CPlayOrderBuilder::DsAlCoda()
{
    if (!Take(CJumpChunk::kDalSegnoAlCoda))
        return -1;
    const int coda = FindFirstRightWith(CJumpChunk::kCoda);
    // The jump is already used up here, so a missing sign drops it for good.
    if (coda < 0)
        return -1;
    const int segno = FindSignStart(CJumpChunk::kSegno);
    if (segno < 0)
        return -1;
    m_stopAtCoda = true;
    AppendRange(segno, coda);
    m_stopAtCoda = false;
    return coda;
}

void CPlayOrderBuilder::DsAlFine()
{
    if (!Take(CJumpChunk::kDalSegnoAlFine))
        return;
    const int segno = FindSignStart(CJumpChunk::kSegno);
    if (segno < 0)
        return;
    m_stopAtFine = true;
    AppendRange(segno, FindFirstRightWith(CJumpChunk::kFine));
}

void CPlayOrderBuilder::DalSegno()
{
    if (!Take(CJumpChunk::kDalSegno))
        return;
    const int segno = FindSignStart(CJumpChunk::kSegno);
    if (segno >= 0)
        AppendRange(segno, GetLastIndex());
}

void CPlayOrderBuilder::ToCoda()
{
    // Take comes last, so a To coda that is not allowed yet stays available for the replay.
    if (!IsToCodaAllowed() || !Take(CJumpChunk::kToCoda))
        return;
    // A D.C. or D.S. al coda replay under way goes on after its own jump
    // column once it reaches the coda sign.
    const int coda = FindSignStart(CJumpChunk::kCoda);
    if (!m_stopAtCoda && coda >= 0)
        AppendRange(coda, GetLastIndex());
}

} // namespace ov
