// CMidiNote: the event list's columns and the recorded edits of pitch,
// velocity, duration, insertion, copying and deletion.

#include "MIDI/Events/MidiNote.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Params/MidiDurationParam.h"
#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Params/MidiPitchParam.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Operations/Midi/MidiRecordedEdits.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <memory>

namespace ov {

namespace {

// These ids name the recorded steps in the calls of Begin; kVelocityTitle alone is loaded as a
// string, for the column title.
constexpr UINT kChangeDurationName = 44153;
constexpr UINT kEditPitchName = 137;
constexpr UINT kChangeVelocityName = 44143;
constexpr UINT kInsertEventName = 44181;
constexpr UINT kDeleteEventName = 44182;
constexpr UINT kVelocityTitle = 25010;
constexpr int kHighestVelocity = 127;

} // namespace

CMidiParam* CMidiNote::CreateParam(int column)
{
    switch (column) {
    case kColumnDuration:
        return new CMidiDurationParam(this, column, CString());
    case kColumnPitch:
        return new CMidiPitchParam(m_pitch, this, column, CString());
    case kColumnP1:
        // This column offers the second, notated velocity, limited to 0-127.
        return new CMidiNumericBoundParam(m_secondVelocity, 0, kHighestVelocity, this, column, CString(), 10,
                                          CMidiNumericBoundParam::kVelocityFormatSetting);
    default:
        return CMidiDurationEvent::CreateParam(column);
    }
}

CString CMidiNote::GetColumnTitle(int column) const
{
    if (column != kColumnP1)
        return CMidiDurationEvent::GetColumnTitle(column);
    CString title;
    title.LoadString(kVelocityTitle);
    return title;
}

CString CMidiNote::GetParamText(int column, int which) const
{
    switch (column) {
    case kColumnDuration: {
        // A temporary parameter formats the text, so the list shows a value just as the parameter
        // that edits it does. The const_cast is needed because the parameter takes a note that is
        // not const.
        CMidiDurationParam duration(const_cast<CMidiNote*>(this), column, CString());
        duration.SetTimeBase(which);
        duration.Refresh();
        return duration.GetText();
    }
    case kColumnPitch:
        return GetNoteName();
    case kColumnP1: {
        CMidiNumericBoundParam velocity(GetVelocity(which), 0, kHighestVelocity, const_cast<CMidiNote*>(this), column,
                                        CString(), 10, CMidiNumericBoundParam::kVelocityFormatSetting);
        return velocity.GetText();
    }
    default:
        return CMidiDurationEvent::GetParamText(column, which);
    }
}

bool CMidiNote::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    const int column = param.GetColumn();
    if (column != kColumnDuration && column != kColumnPitch && column != kColumnP1)
        return CMidiDurationEvent::ApplyParam(recorder, param);
    if (column == kColumnDuration) {
        auto* duration = dynamic_cast<CMidiDurationParam*>(&param);
        // A parameter of the wrong type is refused with false, whereas a note outside any measure
        // returns true with nothing recorded.
        if (duration == nullptr)
            return false;
        if (GetMeasure() == nullptr)
            return true;
        recorder.Begin(kChangeDurationName);
        SetTiedDuration(recorder, duration->GetValue());
        // Only a note without a score object has its instrument synchronised, inside the same
        // Begin and End as the duration.
        if (GetScoreObject() == nullptr)
            SyncInstrument(recorder);
        recorder.End();
        return true;
    }
    auto* numeric = dynamic_cast<CMidiNumericParam*>(&param);
    // The pitch column insists on a pitch parameter; the velocity column takes any numeric one.
    if (numeric == nullptr || (column == kColumnPitch && dynamic_cast<CMidiPitchParam*>(&param) == nullptr))
        return false;
    if (column == kColumnPitch) {
        recorder.Begin(kEditPitchName);
        // The other value is passed as it stands, so that SetPitchAndVelocity sees a change in one
        // of the two only.
        SetPitchAndVelocity(recorder, numeric->GetValue(), m_velocity);
    } else {
        recorder.Begin(kChangeVelocityName);
        SetPitchAndVelocity(recorder, m_pitch, numeric->GetValue());
    }
    recorder.End();
    return true;
}

void CMidiNote::SetVoice(COperationRecorder& recorder, int voice)
{
    auto* head = dynamic_cast<CNoteChunk*>(GetScoreObject());
    // Only a note with a score head can change voice this way, and asking for the voice it already
    // has records nothing.
    if (head == nullptr || voice == GetVoice() || voice < 0 || voice >= CVerticalEventChunk::kVoiceCount)
        return;
    CStemChunk* chord = head->GetStem();
    CVerticalEventChunk* event = chord != nullptr ? chord->GetVerticalEvent() : nullptr;
    if (event == nullptr)
        return;
    // The head moves between the stems of its column; this note stays the
    // head's and keeps its MIDI measure.
    CMidiMeasure* measure = GetMeasure();
    auto* target = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(voice));
    // With a single head and no stem in the target voice, the whole chord changes voice, which
    // avoids making a new stem and deleting an emptied one. A chord of two or more heads goes on
    // below and gives up just this head.
    if (target == nullptr && chord->GetNoteCount() < 2) {
        chord->SetVoice(recorder, voice);
        if (measure != nullptr)
            measure->RefreshScoreMeasure(recorder);
        return;
    }
    if (target == nullptr) {
        target = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, voice, chord->GetDurationCode()));
        if (target == nullptr)
            return;
        // The insertion takes only the duration code, so the dots are carried over separately.
        // Without this a dotted chord's head would land on a stem with a different length.
        if (chord->GetDots() != target->GetDots())
            target->SetParam(recorder, CDurationChunk::kParamDots, chord->GetDots());
    }
    // When the head cannot be moved, the method stops before the old chord could be deleted.
    if (!chord->ChangeNoteStem(recorder, *head, *target))
        return;
    // A single head that joined a stem already present in the target voice leaves its chord with
    // no notes.
    if (chord->GetNoteCount() == 0)
        chord->Delete(recorder);
    if (measure != nullptr)
        measure->RefreshScoreMeasure(recorder);
}

void CMidiNote::SetPitchAndVelocity(COperationRecorder& recorder, int pitch, int velocity)
{
    // Unchanged values leave no entry in the undo history.
    if (pitch == m_pitch && velocity == m_velocity)
        return;
    auto* scoreNote = dynamic_cast<CNoteChunk*>(GetScoreObject());
    if (scoreNote == nullptr) {
        // The operation needs the model, so an unlinked note that belongs to none is left as it
        // is.
        if (CMidi* model = GetMidi())
            recorder.Perform(std::make_unique<COpMidiNoteChg>(*model, *this, pitch, velocity));
        return;
    }
    // For a linked note the score is edited, not the fields of this note. The pitch goes through
    // this one score note, while the velocity is set head by head from the start of its tie chain.
    if (pitch != m_pitch)
        scoreNote->SetPitch(pitch, recorder);
    if (velocity == m_velocity)
        return;
    CNoteChunk* head = scoreNote->GetChainStart();
    for (int count = 0; head != nullptr && count < kMaxChainLength; ++count, head = head->GetTiedTo())
        head->SetVelocity(recorder, velocity);
}

void CMidiNote::SetPitch(COperationRecorder& recorder, int pitch)
{
    SetPitchAndVelocity(recorder, pitch, m_velocity);
}

void CMidiNote::SetVelocity(COperationRecorder& recorder, int velocity)
{
    SetPitchAndVelocity(recorder, m_pitch, velocity);
}

void CMidiNote::SetTiedDuration(COperationRecorder& recorder, LONG total)
{
    CMidi* model = GetMidi();
    // The comparison uses the whole chain: pieces of 480 and 240 ticks asked for a total of 720
    // record nothing.
    if (model == nullptr || GetTiedDuration(0) == total)
        return;
    SetMidiNoteDuration(recorder, *model, *this, total);
}

void CMidiNote::SetTimeAndTiedDuration(COperationRecorder& recorder, LONG tick, LONG total)
{
    CMidi* model = GetMidi();
    // The tick is compared with this piece's absolute time, but the total with the duration of the
    // whole tie chain.
    if (model == nullptr || (tick == GetAbsoluteTime() && total == GetTiedDuration(0)))
        return;
    SetMidiNoteTimeDuration(recorder, *model, *this, tick, total);
}

CMidiNote* CMidiNote::Insert(COperationRecorder& recorder, CMidiMeasure& measure, CMidiInstrument* instrument,
                             LONG tick, LONG total, int pitch, int velocity)
{
    CMidiTrack* track = measure.GetTrack();
    // The model is reached through the track and its part. When either is missing the method
    // returns before Begin, so no step is left open.
    CMidi* model = track != nullptr && track->GetPart() != nullptr ? &track->GetPart()->GetModel() : nullptr;
    if (model == nullptr)
        return nullptr;
    recorder.Begin(kInsertEventName);
    measure.PrepareScoreInsert(recorder, 0);
    const DWORD id = recorder.NewId();
    // With an undo history the event must come from an operation that can be taken back. Without
    // one it is made directly, and release hands it over to the measure.
    if (recorder.HasUndoHistory()) {
        recorder.Perform(std::make_unique<COpMidiEventIns>(*model, measure, id, tick, kNoteOn, 0));
    } else if (std::unique_ptr<CMidiTrackEvent> made = CreateMidiEvent(static_cast<LONG>(id), kNoteOn, 0)) {
        made->SetTimes(tick, tick);
        measure.AddEvent(*made.release());
    }
    track->UpdateEndOfTrack(recorder, false);
    // The note is looked up by its id because the operation gives no pointer back. This also
    // covers a failed creation: the lookup gives null and the step is still closed by End.
    auto* note = dynamic_cast<CMidiNote*>(measure.FindEventById(static_cast<LONG>(id)));
    if (note != nullptr) {
        // The event was made without instrument, duration, pitch or velocity, so each follows as
        // its own recorded change inside the same step.
        note->SetInstrumentRecorded(recorder, instrument);
        note->SetTiedDuration(recorder, total);
        note->SetPitchAndVelocity(recorder, pitch, velocity);
    }
    recorder.End();
    return note;
}

CMidiTrackEvent* CMidiNote::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    // GetDuration is the length of this piece alone, so copying one piece of a tie chain does not
    // copy the length of the chain.
    return CopyWithDuration(recorder, measure, tick, GetDuration());
}

CMidiNote* CMidiNote::CopyWithDuration(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick, LONG total)
{
    CMidiNote* copy = Insert(recorder, measure, GetInstrument(), tick, total, m_pitch, m_velocity);
    // The voice is stored directly, after Insert has closed its step, and is not a recorded
    // change.
    if (copy != nullptr)
        copy->StoreVoice(GetVoice());
    return copy;
}

void CMidiNote::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteEventName);
    // The values are cleared only for the sake of undo, so without a history this work is skipped.
    if (recorder.HasUndoHistory()) {
        SetTiedDuration(recorder, 0);
        SetPitchAndVelocity(recorder, 0, 0);
    }
    // The base class deletes the event last, and nothing of this note is used afterwards; End
    // needs only the recorder.
    CMidiDurationEvent::Delete(recorder);
    recorder.End();
}

} // namespace ov
