// CMidiSysExEvent: recorded changes of the bytes, deletion and copies,
// through the linked score chunk where there is one.

#include "MIDI/Events/MidiSysExEvent.h"

#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/MidiEvents/SysExEvChunk.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kInsertSysExName = 44181;
constexpr UINT kDeleteSysExName = 44182;

} // namespace

CSysExEvChunk* CMidiSysExEvent::GetSysExChunk() const
{
    return GetScorePartner<CSysExEvChunk>();
}

// Limits apply only to an event linked to a score chunk: its bytes must fit the chunk's maximum
// length, and those of a system exclusive must also be well formed. Other statuses are checked for
// length alone.
bool CMidiSysExEvent::AcceptsBytes(const std::vector<BYTE>& bytes) const
{
    if (GetSysExChunk() == nullptr)
        return true;
    if (bytes.size() > static_cast<size_t>(CMidiChunk::kMaxDataLength))
        return false;
    return GetStatus() != kSystemExclusive || IsWellFormedSysEx(kSystemExclusive, bytes);
}

bool CMidiSysExEvent::SetDataRecorded(COperationRecorder& recorder, const std::vector<BYTE>& bytes)
{
    // True means the event holds these bytes, not that something was recorded; unchanged bytes add
    // no operation.
    if (bytes == m_data)
        return true;
    if (!AcceptsBytes(bytes))
        return false;
    if (CSysExEvChunk* chunk = GetSysExChunk()) {
        // The bytes are stored first because the chunk's block is filled from GetData just below;
        // the other way round it would receive the old ones.
        m_data = bytes;
        SMidiChunkParams params = chunk->GetParams();
        params.data = GetData();
        return chunk->ApplyParams(recorder, params);
    }
    std::vector<BYTE> data = bytes;
    // For an escape event the block starts with the kind byte: kind 5 with bytes 1, 2 is passed on
    // as 5, 1, 2.
    if (GetStatus() == kSystemEscape)
        data.insert(data.begin(), static_cast<BYTE>(m_kind));
    CMidi* model = GetMidi();
    // The first lambda dereferences the model, so a null recorder is passed when there is none and
    // the bytes are set directly.
    return RecordOrApply(
        model != nullptr ? &recorder : nullptr,
        [&] { return std::make_unique<COpMidiSysExChg>(*model, *this, data); }, [&] { SetData(data); });
}

void CMidiSysExEvent::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteSysExName);
    if (CSysExEvChunk* chunk = GetSysExChunk())
        chunk->Delete(recorder);
    else
        CMidiTrackEvent::Delete(recorder);
    recorder.End();
}

CMidiTrackEvent* CMidiSysExEvent::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    CMidiTrack* track = measure.GetTrack();
    const CMidiSystem* system = measure.GetSystem();
    // All three are needed further down: the part leads to the model, the system converts the
    // tick, and the track updates its end.
    if (track == nullptr || track->GetPart() == nullptr || system == nullptr)
        return nullptr;
    if (CMeasure* scoreMeasure = measure.GetScoreMeasure()) {
        const DWORD id = recorder.NewId();
        // The score measures time in its own units, so the tick is converted before the chunk is
        // made.
        const int time = static_cast<int>(system->TicksToScoreUnits(tick));
        recorder.Begin(kInsertSysExName);
        CSysExEvChunk* chunk = CSysExEvChunk::Insert(recorder, *scoreMeasure, id, GetStatus(), time, GetData());
        recorder.End();
        return chunk != nullptr ? dynamic_cast<CMidiTrackEvent*>(chunk->GetMidiEvent()) : nullptr;
    }
    CMidi& model = track->GetPart()->GetModel();
    const int kind = GetStatus() == kSystemEscape ? m_kind : 0;
    recorder.Begin(kInsertSysExName);
    measure.PrepareScoreInsert(recorder, 0);
    const DWORD id = recorder.NewId();
    // With an undo history the event is made by an operation, otherwise directly. Both ways use
    // the same id, so the lookup below serves either.
    if (recorder.HasUndoHistory()) {
        recorder.Perform(std::make_unique<COpMidiEventIns>(model, measure, id, tick, GetStatus(), kind));
    } else if (std::unique_ptr<CMidiTrackEvent> made = CreateMidiEvent(static_cast<LONG>(id), GetStatus(), kind)) {
        made->SetTimes(tick, tick);
        // Releasing the pointer hands the event over to the measure, which owns it from here on.
        measure.AddEvent(*made.release());
    }
    track->UpdateEndOfTrack(recorder, false);
    auto* copy = dynamic_cast<CMidiSysExEvent*>(measure.FindEventById(static_cast<LONG>(id)));
    // The new event gets its bytes last, in the same transaction. They go in without the kind
    // byte, which SetDataRecorded puts in front again for an escape event.
    if (copy != nullptr)
        copy->SetDataRecorded(recorder, m_data);
    recorder.End();
    return copy;
}

} // namespace ov
