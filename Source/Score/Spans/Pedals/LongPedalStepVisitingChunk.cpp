/*
 * Lets another staff play a step's pedal messages by passing every controller question and edit on
 * to that step. It keeps no message data, so its answers follow the step's role at once; without a
 * source it answers 0 and ignores edits. Step and proxy point at each other, so whichever goes
 * first must cut the link. The overrides for saving, collecting and selecting do nothing or answer
 * false, which keeps the proxy out of those paths.
 */
#include "Score/Spans/Pedals/LongPedalStepVisitingChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"

namespace ov {

// The source is held but not owned, and the proxy does not enter itself in the step's list.
CLongPedalStepVisitingChunk::CLongPedalStepVisitingChunk(DWORD id, CLongPedalStepChunk& source)
    : CMeasureChunk(MakeKind("lpv~"), id), m_pSource(&source)
{
}

CLongPedalStepVisitingChunk::~CLongPedalStepVisitingChunk()
{
    // Otherwise the step's RefreshEvents would run over a dangling pointer.
    if (m_pSource != nullptr)
        m_pSource->ForgetProxy(*this);
}

int CLongPedalStepVisitingChunk::GetMessageCount() const
{
    return m_pSource != nullptr ? m_pSource->GetMessageCount() : 0;
}

int CLongPedalStepVisitingChunk::GetMessageVoice(int index) const
{
    return m_pSource != nullptr ? m_pSource->GetMessageVoice(index) : 0;
}

int CLongPedalStepVisitingChunk::GetController(int index) const
{
    return m_pSource != nullptr ? m_pSource->GetController(index) : 0;
}

int CLongPedalStepVisitingChunk::GetValue(int index) const
{
    return m_pSource != nullptr ? m_pSource->GetValue(index) : 0;
}

void CLongPedalStepVisitingChunk::SetValue(COperationRecorder& recorder, int index, int value)
{
    if (m_pSource != nullptr)
        m_pSource->SetValue(recorder, index, value);
}

int CLongPedalStepVisitingChunk::GetTicks(int index) const
{
    return m_pSource != nullptr ? m_pSource->GetTicks(index) : 0;
}

void CLongPedalStepVisitingChunk::MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int index,
                                             int time)
{
    // This moves the step itself, and with it the line's layout.
    if (m_pSource != nullptr)
        m_pSource->MoveToTime(recorder, midiSystem, index, time);
}

bool CLongPedalStepVisitingChunk::Delete(COperationRecorder& /*recorder*/)
{
    // In a measure, the detaching call also destroys the proxy; outside one it deletes itself.
    // Either way the caller must not use it after success.
    if (GetMeasure() != nullptr)
        return DetachFromMeasure(*GetMeasure(), true, nullptr);
    delete this;
    return true;
}

bool CLongPedalStepVisitingChunk::IsSaved() const
{
    return false;
}

void CLongPedalStepVisitingChunk::WriteRecord(CENFWriter& /*writer*/, bool /*includedOnly*/) {}

void CLongPedalStepVisitingChunk::CollectInto(CScoreObjectList& /*list*/) {}

void CLongPedalStepVisitingChunk::Select() {}

bool CLongPedalStepVisitingChunk::IncludeIfSelected()
{
    return false;
}

void CLongPedalStepVisitingChunk::DropLinks()
{
    CMeasureChunk::DropLinks();
    // Keeps the destructor from calling a step that may already be gone.
    m_pSource = nullptr;
}

} // namespace ov
