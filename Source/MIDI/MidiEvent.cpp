// CMidiEvent: the instrument of a channel event and its uses at the track.

#include "MIDI/MidiEvent.h"

#include "MIDI/Midi.h"
#include "MIDI/MidiInstrument.h"
#include "MIDI/MidiMeasure.h"
#include "MIDI/MidiTrack.h"
#include "Score/Operations/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

CMidiEvent::~CMidiEvent()
{
    // The measure counts the use back when it takes the event out; an event
    // outside a track has nothing to give back.
    if (CMidiMeasure* measure = GetMeasure())
        measure->RemoveEvent(*this, false);
}

int CMidiEvent::GetChannelOrVoice() const
{
    return m_pInstrument != nullptr ? m_pInstrument->GetChannel() : -1;
}

void CMidiEvent::SetInstrument(CMidiInstrument* instrument)
{
    if (instrument == m_pInstrument)
        return;
    CMidiTrack* track = GetTrack();
    const bool note = GetStatus() == kNoteOn;
    if (m_pInstrument != nullptr && track != nullptr) {
        if (note)
            track->ReleaseNoteInstrument(*m_pInstrument);
        else
            track->ReleaseEventInstrument(*m_pInstrument);
    }
    m_pInstrument = instrument;
    if (m_pInstrument != nullptr && track != nullptr) {
        if (note)
            track->AddNoteInstrument(*m_pInstrument);
        else
            track->AddEventInstrument(*m_pInstrument);
    }
    if (CMidi* model = GetMidi())
        model->UpdateChannelAllocation();
}

void CMidiEvent::SetInstrumentRecorded(COperationRecorder& recorder, CMidiInstrument* instrument)
{
    if (instrument == m_pInstrument)
        return;
    CMidi* model = GetMidi();
    if (model == nullptr || !recorder.HasUndoHistory()) {
        SetInstrument(instrument);
        return;
    }
    recorder.Perform(
        std::make_unique<COpMidiEventInstrChg>(*model, *this, instrument != nullptr ? static_cast<DWORD>(instrument->GetId()) : 0));
}

} // namespace ov
