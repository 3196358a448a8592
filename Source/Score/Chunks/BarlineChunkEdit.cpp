// The barline's edits: its parameters and endings, the removal that joins
// its two columns and the copy of its settings onto another barline.

#include "Score/Chunks/BarlineChunk.h"

#include "Score/Chunks/JumpChunk.h"
#include "Score/ModelOperations/Chunks/BarlineOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

constexpr int kBarlineTypeParam = 0;
constexpr int kBarlinePlayCountParam = 3;
constexpr int kBarlineDefaultPlayCount = 2;

} // namespace

void CBarlineChunk::SetParam(CBarlineChunk& barline, COperationRecorder& recorder, int index, int value)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpBarlineParam>(barline, index, value); },
        [&] { return SetBarlineParam(barline, index, value); });
}

void CBarlineChunk::SetEndingEnd(CBarlineChunk& barline, COperationRecorder& recorder, bool endingEnd)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpBarlineAltRepeatEnd>(barline, endingEnd); },
        [&] { SetBarlineEndingEnd(barline, endingEnd); });
    barline.UpdateTypeForEndings(recorder);
}

void CBarlineChunk::SetEndingPasses(CBarlineChunk& barline, COperationRecorder& recorder, DWORD passes)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpBarlineAltRepeatNum>(barline, passes); },
        [&] { SetBarlineEndingPasses(barline, passes); });
    barline.UpdateTypeForEndings(recorder);
}

void CBarlineChunk::PasteProperties(CBarlineChunk& target, COperationRecorder& recorder) const
{
    // The endings first: they may change the type, which the parameters
    // then set as it stands here.
    if (target.IsEndingEnd() != IsEndingEnd())
        SetEndingEnd(target, recorder, IsEndingEnd());
    if (target.GetEndingPasses() != GetEndingPasses())
        SetEndingPasses(target, recorder, GetEndingPasses());
    for (int index = 0; index < kParamCount; ++index) {
        if (target.GetParam(index) != GetParam(index))
            SetParam(target, recorder, index, GetParam(index));
    }
}

int CBarlineChunk::TypeForEndings(int type, bool endingEnd, DWORD passes)
{
    if (endingEnd && passes != 0)
        return kEndRepeat;
    if (endingEnd && (type == kSingle || type == kDouble))
        return kFinal;
    if (!endingEnd && passes != 0)
        return kSingle;
    return type;
}

void CBarlineChunk::UpdateTypeForEndings(COperationRecorder& recorder)
{
    const int type = TypeForEndings(m_type, IsEndingEnd(), m_endingPasses);
    if (type != m_type)
        SetParam(*this, recorder, kBarlineTypeParam, type);
}

bool CBarlineChunk::Delete(COperationRecorder& /*recorder*/)
{
    return false;
}

bool CBarlineChunk::Remove(COperationRecorder& recorder, bool keepPositions)
{
    if (m_pLeftSystem == nullptr || m_pRightSystem == nullptr)
        return false;
    while (!m_jumps.empty())
        static_cast<CJumpChunk*>(m_jumps.back())->Delete(recorder);
    // Recorded, so that undo gives the barline its endings and play count
    // back once the right column is there again.
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpBarlineAltRepeatEnd>(*this, false); },
        [&] { SetBarlineEndingEnd(*this, false); });
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpBarlineAltRepeatNum>(*this, 0u); },
        [&] { SetBarlineEndingPasses(*this, 0); });
    SetParam(*this, recorder, kBarlinePlayCountParam, kBarlineDefaultPlayCount);
    CSystem& left = *m_pLeftSystem;
    CSystem& right = *m_pRightSystem;
    left.AbsorbNext(right, recorder, keepPositions);
    left.Resize(recorder, left.GetDisplayedWidth() + right.GetDisplayedWidth());
    // The right column goes with this barline; nothing here may be touched
    // afterwards.
    right.Delete(recorder);
    return true;
}

void CBarlineChunk::CopyTo(CBarlineChunk& target, COperationRecorder& recorder)
{
    SetParam(target, recorder, kBarlineTypeParam, m_type);
    SetEndingEnd(target, recorder, IsEndingEnd());
    SetEndingPasses(target, recorder, m_endingPasses);
    for (CScoreObject* jump : m_jumps)
        static_cast<CJumpChunk*>(jump)->CopyTo(target, recorder);
}

} // namespace ov
