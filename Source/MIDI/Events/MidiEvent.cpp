// CMidiEvent: the instrument of a channel event and its uses, the packed
// status word, the channel column and the file bytes.

#include "MIDI/Events/MidiEvent.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Params/MidiChannelParam.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Operations/Midi/MidiRecordedEdits.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kEventVoiceName = 44095;
constexpr UINT kEventChannelName = 44140;
constexpr int kEventVoiceCount = 4;
constexpr int kEventChannelCount = 16;

} // namespace

CMidiEvent::~CMidiEvent()
{
    // Both values are read while the event still sits in its measure, because the steps after
    // RemoveEvent depend on them.
    CMidi* model = GetMidi();
    const bool dying = GoesWithModel();
    // The measure counts the track's use back when it takes the event out.
    if (CMidiMeasure* measure = GetMeasure())
        measure->RemoveEvent(*this, false);
    // When the model goes as a whole, the instrument is not touched and no channels are allocated
    // again.
    if (m_pInstrument == nullptr || dying)
        return;
    // Only the instrument's own counter is lowered here, not through CountUse, which would also
    // take the use from the track a second time.
    m_pInstrument->ReleaseEventUse();
    m_pInstrument = nullptr;
    if (model != nullptr)
        model->UpdateChannelAllocation();
}

int CMidiEvent::GetChannelOrVoice() const
{
    // An unlinked event fails the cast and falls through to the instrument's channel, as does a
    // chunk whose voice lies outside 0-3.
    if (const auto* chunk = dynamic_cast<const CChunk*>(GetScoreObject())) {
        const int voice = chunk->GetVoice();
        if (voice >= 0 && voice < kEventVoiceCount)
            return voice;
    }
    return m_pInstrument != nullptr ? m_pInstrument->GetChannel() : -1;
}

DWORD CMidiEvent::GetStatus(int /*index*/) const
{
    const DWORD status = static_cast<DWORD>(GetStatus());
    if (m_pInstrument == nullptr)
        return status;
    // The sum works like an OR as long as the bare status has its low four bits clear. A control
    // change (176) on device 1 and output channel 3 gives 0x01000000 + 3 + 0xB0 = 0x010000B3.
    return (static_cast<DWORD>(m_pInstrument->GetDevice()) << 24) + m_pInstrument->GetOutputChannel() + status;
}

void CMidiEvent::CountUse(CMidiInstrument& instrument, bool add, bool note)
{
    // A note raises or lowers two counters of the instrument, the event counter and the note
    // counter. On the track it makes a single call, the note or the event variant. Adding and
    // releasing must be given the same note flag, or the counters drift apart.
    if (add) {
        instrument.AddEventUse();
        if (note)
            instrument.AddNoteUse();
    } else {
        instrument.ReleaseEventUse();
        if (note)
            instrument.ReleaseNoteUse();
    }
    CMidiTrack* track = GetTrack();
    if (track == nullptr)
        return;
    if (add && note)
        track->AddNoteInstrument(instrument);
    else if (add)
        track->AddEventInstrument(instrument);
    else if (note)
        track->ReleaseNoteInstrument(instrument);
    else
        track->ReleaseEventInstrument(instrument);
}

void CMidiEvent::ReallocateChannels() const
{
    CMidi* model = GetMidi();
    if (model != nullptr && !model->IsTearingDown())
        model->UpdateChannelAllocation();
}

void CMidiEvent::SetInstrument(CMidiInstrument* instrument)
{
    // Setting the same instrument again must not count or allocate anything.
    if (instrument == m_pInstrument)
        return;
    // The old use is given back while m_pInstrument still names the old instrument. Both calls
    // pass note = false, so the note counter stays as it is on this path.
    if (m_pInstrument != nullptr)
        CountUse(*m_pInstrument, false, false);
    m_pInstrument = instrument;
    if (m_pInstrument != nullptr)
        CountUse(*m_pInstrument, true, false);
    ReallocateChannels();
}

void CMidiEvent::SetInstrumentRecorded(COperationRecorder& recorder, CMidiInstrument* instrument)
{
    if (instrument == m_pInstrument)
        return;
    CMidi* model = GetMidi();
    // The operation needs a model to work on. Without one, or without an undo history, the change
    // is made at once and leaves nothing to undo.
    if (model == nullptr || !recorder.HasUndoHistory()) {
        SetInstrument(instrument);
        return;
    }
    // The operation gets the instrument's id instead of a pointer; id 0 stands for no instrument.
    recorder.Perform(
        std::make_unique<COpMidiEventInstrChg>(*model, *this, instrument != nullptr ? static_cast<DWORD>(instrument->GetId()) : 0));
}

void CMidiEvent::SetVoice(COperationRecorder& recorder, int voice)
{
    if (auto* chunk = dynamic_cast<CChunk*>(GetScoreObject()))
        chunk->SetVoice(recorder, voice);
}

bool CMidiEvent::SetChannel(COperationRecorder& recorder, int channel)
{
    CMidi* model = GetMidi();
    return model != nullptr && SetMidiEventChannel(recorder, *model, *this, channel);
}

CMidiParam* CMidiEvent::CreateParam(int column)
{
    if (column == kColumnChannel)
        return new CMidiChannelParam(GetChannelOrVoice(), this, column, CString());
    return CMidiTrackEvent::CreateParam(column);
}

CString CMidiEvent::GetParamText(int column, int which) const
{
    if (column != kColumnChannel)
        return CMidiTrackEvent::GetParamText(column, which);
    CString text;
    // Voices and channels count from 0 inside and from 1 on screen, so channel 9 shows as 10. An
    // event with neither voice nor instrument has -1 and shows 0.
    text.Format("%d", GetChannelOrVoice() + 1);
    return text;
}

bool CMidiEvent::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    if (param.GetColumn() != kColumnChannel)
        return CMidiTrackEvent::ApplyParam(recorder, param);
    auto* numeric = dynamic_cast<CMidiNumericParam*>(&param);
    // A parameter of another type is refused before anything is recorded.
    if (numeric == nullptr)
        return false;
    const int value = numeric->GetValue();
    if (GetScoreObject() != nullptr) {
        recorder.Begin(kEventVoiceName);
        // The value counts from 0 and wraps into 0-3, negative input included: 5 gives 1, and -1
        // gives (-1 + 4) % 4 = 3. A plain % would leave -1 negative.
        SetVoice(recorder, ((value % kEventVoiceCount) + kEventVoiceCount) % kEventVoiceCount);
        recorder.End();
        if (CMidiMeasure* measure = GetMeasure())
            measure->RefreshScoreMeasure(recorder);
    } else {
        recorder.Begin(kEventChannelName);
        // The same wrap over 16 channels: 16 gives 0 and -1 gives 15.
        SetChannel(recorder, ((value % kEventChannelCount) + kEventChannelCount) % kEventChannelCount);
        recorder.End();
    }
    return true;
}

void CMidiEvent::SyncInstrument(COperationRecorder& recorder)
{
    CMidiTrack* track = GetTrack();
    CMidiPart* part = track != nullptr ? track->GetPart() : nullptr;
    if (part == nullptr || m_pInstrument == nullptr)
        return;
    // The search starts from the channel and device of the present instrument, so an event without
    // an instrument is never given one here. When nothing is found the event keeps what it has.
    CMidiInstrument* found = part->FindInstrumentForEvent(*this, m_pInstrument->GetChannel(), m_pInstrument->GetDevice());
    if (found != nullptr && found != m_pInstrument)
        SetInstrumentRecorded(recorder, found);
}

void CMidiEvent::Delete(COperationRecorder& recorder)
{
    // This must come before the base deletion, since SetInstrumentRecorded records only while the
    // event can still reach its model.
    SetInstrumentRecorded(recorder, nullptr);
    CMidiTrackEvent::Delete(recorder);
}

bool CMidiEvent::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    // Message indexes start at 1. The delta time before the first message is not written here,
    // only the zero ones between messages.
    for (int index = 1; index <= GetMessageCount(); ++index) {
        if (index > 1 && !buffer.WriteVarLen(0))
            return false;
        const DWORD message = GetMessage(index);
        // The status is in the lowest byte and the data bytes follow: 0x004007B0 is written as B0
        // 07 40. The device in the top byte never reaches the file.
        const BYTE bytes[3] = { static_cast<BYTE>(message & 0xFF), static_cast<BYTE>((message >> 8) & 0xFF),
                                static_cast<BYTE>((message >> 16) & 0xFF) };
        if (!buffer.Write(3, bytes))
            return false;
    }
    return true;
}

} // namespace ov
