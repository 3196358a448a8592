/*
 * Sets a tuplet's two numbers and its text in one step, or the bracket height at one of its ends
 * in another. Both operations read the old state from the live tuplet and address it by staff and
 * id, so that Apply can find it later. The inverse exchanges old and new and takes over the path.
 */
#include "Score/ModelOperations/Chunks/TupletOperations.h"

#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"

namespace ov {

COpTupletSetData::COpTupletSetData(CTupletChunkData& tuplet, int first, int second, const CString& text)
    : CScoreAtomOperation(0u),
      m_first(first),
      m_second(second),
      m_text(text),
      m_oldFirst(tuplet.GetFirstNumber()),
      m_oldSecond(tuplet.GetSecondNumber()),
      m_oldText(tuplet.GetText())
{
    CaptureStaff(tuplet.GetStaff(), Path());
    Path().ids[SScorePath::kChunk] = tuplet.GetId();
}

COpTupletSetData::COpTupletSetData(int first, int second, const CString& text, int oldFirst, int oldSecond,
                                   const CString& oldText)
    : CScoreAtomOperation(0u),
      m_first(first),
      m_second(second),
      m_text(text),
      m_oldFirst(oldFirst),
      m_oldSecond(oldSecond),
      m_oldText(oldText)
{
}

std::unique_ptr<CAtomOperation> COpTupletSetData::CreateAtomInverse() const
{
    // Numbers and text swap as one group, so a change from 3 and 2 to 5 and 4 inverts to 3 and 2
    // together with the old text.
    std::unique_ptr<COpTupletSetData> inverse(
        new COpTupletSetData(m_oldFirst, m_oldSecond, m_oldText, m_first, m_second, m_text));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpTupletSetData::Apply()
{
    auto* tuplet = ResolveTargets() ? dynamic_cast<CTupletChunkData*>(FindPathSpanData(GetPath())) : nullptr;
    // A missing tuplet fails before SetRatio is called; otherwise its result decides.
    return tuplet != nullptr && tuplet->SetRatio(m_first, m_second, m_text);
}

// --- COpTupletParam ---

COpTupletParam::COpTupletParam(CTupletChunkData& tuplet, int end, int height)
    : CScoreAtomOperation(0u), m_end(end), m_height(height), m_oldHeight(tuplet.GetBracketHeight(end))
{
    CaptureStaff(tuplet.GetStaff(), Path());
    Path().ids[SScorePath::kChunk] = tuplet.GetId();
}

COpTupletParam::COpTupletParam(int end, int height, int oldHeight)
    : CScoreAtomOperation(0u), m_end(end), m_height(height), m_oldHeight(oldHeight)
{
}

std::unique_ptr<CAtomOperation> COpTupletParam::CreateAtomInverse() const
{
    // The end stays the same and the heights swap: end 1 going from 10 to 25 inverts to end 1
    // going from 25 to 10.
    std::unique_ptr<COpTupletParam> inverse(new COpTupletParam(m_end, m_oldHeight, m_height));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpTupletParam::Apply()
{
    auto* tuplet = ResolveTargets() ? dynamic_cast<CTupletChunkData*>(FindPathSpanData(GetPath())) : nullptr;
    // Only ends 0 and 1 are accepted; another value fails here with no height set.
    if (tuplet == nullptr || (m_end != 0 && m_end != 1))
        return false;
    tuplet->SetBracketHeight(m_end, m_height);
    return true;
}

} // namespace ov
