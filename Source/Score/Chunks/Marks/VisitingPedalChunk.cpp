/*
 * Implements a proxy that stands for a pedal mark and passes time moves on to it. Its overrides
 * for drawing, boxes, hit areas, selection, tools and saving do nothing or answer false, so it
 * leaves no trace on the page or in the file. The link to the pedal is a plain pointer without
 * ownership: DropLinks cuts it, and the destructor signs off at the pedal if it is still set.
 */
#include "Score/Chunks/Marks/VisitingPedalChunk.h"

#include "Score/Chunks/Marks/PedalChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"

namespace ov {

CVisitingPedalChunk::CVisitingPedalChunk(DWORD id, CPedalChunk& source)
    : CPedalBaseChunk(MakeKind("pdv~"), id, source.GetType()), m_pSource(&source)
{
}

CVisitingPedalChunk::~CVisitingPedalChunk()
{
    if (m_pSource != nullptr)
        m_pSource->ForgetProxy(*this);
}

void CVisitingPedalChunk::MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int index, int time)
{
    if (m_pSource != nullptr)
        m_pSource->MoveToTime(recorder, midiSystem, index, time);
}

bool CVisitingPedalChunk::Delete(COperationRecorder& /*recorder*/)
{
    if (GetMeasure() != nullptr)
        return DetachFromMeasure(*GetMeasure(), true, nullptr);
    // Outside a measure the proxy frees itself, so it has to come from new and must not be touched
    // after this call.
    delete this;
    return true;
}

bool CVisitingPedalChunk::IsSaved() const
{
    return false;
}

bool CVisitingPedalChunk::IsSingleSymbol() const
{
    return false;
}

void CVisitingPedalChunk::WriteRecord(CENFWriter& /*writer*/, bool /*includedOnly*/) {}

void CVisitingPedalChunk::CollectInto(CScoreObjectList& /*list*/) {}

void CVisitingPedalChunk::Select() {}

bool CVisitingPedalChunk::IncludeIfSelected()
{
    return false;
}

void CVisitingPedalChunk::RegisterBoxes(CChunkBoxPool& /*pool*/, int /*xOffset*/, int /*width*/,
                                        std::vector<int>& /*rowBoxes*/)
{
}

void CVisitingPedalChunk::RegisterHitAreas(CChunkHitAreaPool& /*pool*/, std::vector<int>& /*rowHitAreas*/,
                                           CChunkBox* /*box*/)
{
}

void CVisitingPedalChunk::Draw(CScoreDrawContext& /*dc*/, CChunkBox* /*box*/, DWORD /*stateFlags*/, int /*extra*/) {}

bool CVisitingPedalChunk::MatchesTool(DWORD /*toolFlags*/, UINT /*command*/, int /*mode*/) const
{
    return false;
}

void CVisitingPedalChunk::DropLinks()
{
    CPedalBaseChunk::DropLinks();
    // Once this is cleared, the destructor and MoveToTime no longer call into the pedal.
    m_pSource = nullptr;
}

} // namespace ov
