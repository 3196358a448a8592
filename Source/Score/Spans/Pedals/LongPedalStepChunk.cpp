/*
 * Ties a pedal step to its line, its measure and the MIDI model. Create puts the step into the
 * measure and then joins it to the line, and Delete undoes the two in reverse order. The step
 * stores no messages: they are worked out from its place in the line whenever they are asked for,
 * so a change of line or order must be followed by RefreshEvents. The proxies in other staves are
 * updated when the step is attached or repositioned, and destroyed when it is detached or
 * destroyed.
 */
#include "Score/Spans/Pedals/LongPedalStepChunk.h"

#include "Score/Chunks/Marks/PedalBaseChunk.h"
#include "Score/Chunks/Marks/PedalProxies.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/Score.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/Pedals/LongPedalStepVisitingChunk.h"

namespace ov {

namespace {

// Bits of a handle's code, which combine: code 3 is move and pitch (1 + 2), code 5 is move and
// height (1 + 4), code 1 is move alone.
constexpr int kStepHandleMoveBit = 1;
constexpr int kStepHandlePitchBit = 2;
constexpr int kStepHandleHeightBit = 4;

// A model comes back only for a chunk in a measure that has a MIDI object and a score, so callers
// may dereference GetMeasure() once they have one.
IMidiModel* StepMidiModel(const CMeasureChunk& chunk)
{
    const CMeasure* measure = chunk.GetMeasure();
    if (measure == nullptr || measure->GetMidiObject() == nullptr || measure->GetScore() == nullptr)
        return nullptr;
    return measure->GetScore()->GetMidi();
}

} // namespace

CLongPedalStepChunk::CLongPedalStepChunk(DWORD id) : CLongChunkEnd(MakeKind("ped^"), id) {}

CLongPedalStepChunk::~CLongPedalStepChunk()
{
    // The proxies point back at this step, so they must go before it does.
    DestroyPedalProxies(m_proxies);
    // Here, while the step is still a step: the line must drop it from its
    // list, which the marker's own leaving could not tell.
    if (CLongPedalChunkData* line = GetLine()) {
        line->RemoveStep(*this);
        // With the link cleared, the base destructor finds no line to leave.
        SetSpanDataLink(nullptr);
    }
}

CLongPedalStepChunk* CLongPedalStepChunk::Create(COperationRecorder& recorder, CMeasure& measure, int position,
                                                 CLongPedalChunkData& line)
{
    const DWORD id = recorder.NewId();
    const DWORD kind = MakeKind("ped^");
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureChunkIns>(measure, kind, position, id, 0); },
        [&] { return CreateMeasureChunk(kind, id, measure, position, 0); });
    // Found again by id, since the recorded operation returns no chunk. Null means the insertion
    // failed, and then nothing joins the line.
    auto* step = dynamic_cast<CLongPedalStepChunk*>(measure.FindChunk(id));
    if (step == nullptr)
        return nullptr;
    line.Associate(recorder, *step);
    return step;
}

CLongPedalChunkData* CLongPedalStepChunk::GetLine() const
{
    return dynamic_cast<CLongPedalChunkData*>(GetSpanData());
}

void CLongPedalStepChunk::SetData(CLongPedalChunkData* line)
{
    // The old events leave the model while the step still has its old link; changing the link
    // first would already change the messages it reports.
    if (!GetEvents().empty()) {
        if (IMidiModel* midi = StepMidiModel(*this))
            midi->DetachChunk(*GetMeasure(), *this, true);
    }
    // The old line is told before the link is overwritten, as it could not be reached afterwards.
    // Setting the same line again skips this and just renews the events.
    if (GetSpanData() != nullptr && GetSpanData() != line)
        GetSpanData()->DetachMarker(*this);
    SetSpanDataLink(line);
    RefreshEvents();
}

void CLongPedalStepChunk::RefreshEvents()
{
    if (IMidiModel* midi = StepMidiModel(*this))
        midi->UpdateChunkEvent(*GetMeasure(), *this);
    // Each proxy stands in a measure of its own, so the model is checked again for each one.
    for (CLongPedalStepVisitingChunk* proxy : m_proxies) {
        if (IMidiModel* midi = StepMidiModel(*proxy))
            midi->UpdateChunkEvent(*proxy->GetMeasure(), *proxy);
    }
}

void CLongPedalStepChunk::UpdateProxies()
{
    UpdatePedalProxies(*this, m_proxies, [this](DWORD id) { return new CLongPedalStepVisitingChunk(id, *this); });
}

void CLongPedalStepChunk::ForgetProxy(CLongPedalStepVisitingChunk& proxy)
{
    // Does nothing when the proxy is not in the list.
    m_proxies.erase(std::remove(m_proxies.begin(), m_proxies.end(), &proxy), m_proxies.end());
}

EPedalMessages CLongPedalStepChunk::GetMessages() const
{
    const CLongPedalChunkData* line = GetLine();
    if (line == nullptr)
        return EPedalMessages::None;
    // The first place is tested before the last, so a step that is both presses the pedal. With
    // three steps the answers are Press, Change and Release.
    if (line->IsFirstStep(*this))
        return EPedalMessages::Press;
    return line->IsLastStep(*this) ? EPedalMessages::Release : EPedalMessages::Change;
}

int CLongPedalStepChunk::GetMessageCount() const
{
    return SPedalMessages::Count(GetMessages());
}

int CLongPedalStepChunk::GetMessageVoice(int index) const
{
    return SPedalMessages::Voice(GetMessages(), index);
}

int CLongPedalStepChunk::GetController(int /*index*/) const
{
    return SPedalMessages::kController;
}

int CLongPedalStepChunk::GetValue(int index) const
{
    return SPedalMessages::Value(GetMessages(), index);
}

void CLongPedalStepChunk::SetValue(COperationRecorder& /*recorder*/, int /*index*/, int /*value*/) {}

int CLongPedalStepChunk::GetTicks(int /*index*/) const
{
    // All messages of a step fall at the step's own time, whatever their index.
    return static_cast<int>(GetTime());
}

void CLongPedalStepChunk::MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int /*index*/,
                                     int time)
{
    CLongPedalChunkData* line = GetLine();
    MoveChunkToTime(*this, recorder, midiSystem, time);
    if (line != nullptr) {
        line->RebuildChunks();
        // The move may carry the step past a neighbour and so change the roles of others: a middle
        // step dragged beyond the last becomes the release. That is why every step is refreshed,
        // not just the moved one.
        for (CLongPedalStepChunk* step : line->GetSteps())
            step->RefreshEvents();
    }
}

bool CLongPedalStepChunk::AttachToMeasure(CMeasure& measure)
{
    if (!CLongChunkEnd::AttachToMeasure(measure))
        return false;
    // Done after the base call, because the proxies are placed from the measure the step now has.
    UpdateProxies();
    return true;
}

bool CLongPedalStepChunk::DetachFromMeasure(CMeasure& measure, bool deleteChunk, CScoreObjectList* removed)
{
    if (GetMeasure() != &measure)
        return false;
    // The base call may destroy the step when deleteChunk is set, so the proxies are removed
    // first. The check above leaves them alone when the measure is not the step's own.
    DestroyPedalProxies(m_proxies);
    return CLongChunkEnd::DetachFromMeasure(measure, deleteChunk, removed);
}

void CLongPedalStepChunk::SetPositionDirect(int position)
{
    CLongChunkEnd::SetPositionDirect(position);
    UpdateProxies();
}

void CLongPedalStepChunk::MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder)
{
    CLongPedalChunkData* line = GetLine();
    if (hitArea == nullptr || line == nullptr)
        return;
    const int code = hitArea->GetKind();
    if ((code & kStepHandlePitchBit) != 0)
        line->SetBasePitch(recorder, y);
    // The height is measured from the base: with the base at 0x87FF000, a y of 0x87FF900 gives
    // 0x900, that is 2304.
    if ((code & kStepHandleHeightBit) != 0)
        line->RecordProperty0(recorder, y - line->GetBasePitch());
    // Taking off the handle's offset turns the pointer's x into the step's x. Without a row the
    // step stays put, though the pitch or height above has still been recorded.
    if ((code & kStepHandleMoveBit) != 0 && hitArea->GetRow() != nullptr)
        DragMarker(x - hitArea->GetHandleOffset(), *hitArea->GetRow(), recorder);
}

bool CLongPedalStepChunk::Delete(COperationRecorder& recorder)
{
    // Leaving the line comes first, while the step still stands in its measure. A step without a
    // line is simply deleted.
    if (CLongPedalChunkData* line = GetLine())
        line->Deassociate(recorder, *this);
    return CMeasureChunk::Delete(recorder);
}

void CLongPedalStepChunk::ResolveReference(CScoreObject* object)
{
    // The second list of pending ids holds the line's id; a missing or empty list counts as 0,
    // meaning no line.
    const DWORD lineId = m_pendingIds.size() > 1 && !m_pendingIds[1].empty() ? m_pendingIds[1][0] : 0;
    if (lineId == 0 || object->GetId() != lineId) {
        CMeasureChunk::ResolveReference(object);
        return;
    }
    if (dynamic_cast<CLongPedalChunkData*>(object) == nullptr) {
        qCWarning(lcScore) << "pedal step" << GetId() << "names object" << lineId << "of kind"
                           << KindToText(object->GetKind()).c_str() << "as its line";
        RefuseLink();
    }
}

void CLongPedalStepChunk::DropLinks()
{
    CLongChunkEnd::DropLinks();
    // The pointers are forgotten, not deleted.
    m_proxies.clear();
}

} // namespace ov
