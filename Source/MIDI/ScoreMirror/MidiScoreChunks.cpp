// CMidi as the score's MIDI model (IMidiModel): the events of the chunks a
// measure holds follow them into and out of the MIDI measures and take
// their changes; a measure's events are cleared and a chunk's event is
// deleted through the recorder or opened in the event dialog. Each MIDI measure that changes performs
// again.

#include "MIDI/Model/Midi.h"

#include "MIDI/Edits/MidiEventDialogEdits.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Spans/LongChunkEnd.h"

namespace ov {

namespace {

void ChunkSyncPerformAgain(CMidiMeasure& measure)
{
    measure.MarkChanged(false);
    measure.UpdateChanged(true);
}

// The track event a chunk stands for in a model: its lyric, tempo or
// MIDI event; none for a chunk without one or with an event of another
// model.
CMidiTrackEvent* ChunkSyncEventOf(const CMidi& model, const CChunk& chunk)
{
    auto* event = dynamic_cast<CMidiTrackEvent*>(chunk.GetMidiObject());
    if (event == nullptr || (event->GetMidi() != nullptr && event->GetMidi() != &model))
        return nullptr;
    return event;
}

} // namespace

void CMidi::AttachChunk(CMeasure& measure, CMeasureChunk& chunk)
{
    CMidiMeasure* target = AsScoreMidiMeasure(measure);
    if (target == nullptr || !MidiSyncEnabled())
        return;
    // The chunk's event, wherever it was, takes its place in the target
    // (a tempo event in the first measure of the target's system).
    SyncMidiEvent(chunk, *target, ChunkSyncEventOf(*this, chunk));
    // A column brings its stems and rests, whose note groups follow it.
    if (const auto* column = dynamic_cast<const CVerticalEventChunk*>(&chunk)) {
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            if (CChunk* voice = column->GetVoiceChunk(slot))
                SyncMidiEvent(*voice, *target, nullptr);
        }
    }
    if (const auto* marker = dynamic_cast<const CLongChunkEnd*>(&chunk)) {
        if (marker->IsStartMarker() && marker->GetSpanData() != nullptr)
            CreateMidiGroup(*marker->GetSpanData());
    }
    ChunkSyncPerformAgain(*target);
}

void CMidi::DetachChunk(CMeasure& measure, CMeasureChunk& chunk, bool deleteEvent)
{
    CMidiMeasure* holder = AsScoreMidiMeasure(measure);
    if (holder == nullptr)
        return;
    if (CMidiTrackEvent* event = ChunkSyncEventOf(*this, chunk)) {
        if (CMidiMeasure* held = event->GetMeasure()) {
            held->RemoveEvent(*event, deleteEvent);
            ChunkSyncPerformAgain(*held);
        } else if (deleteEvent) {
            delete event;
        }
    } else {
        DetachMidiEvents(chunk, deleteEvent);
    }
    ChunkSyncPerformAgain(*holder);
}

void CMidi::UpdateChunkEvent(CMeasure& measure, CMeasureChunk& chunk)
{
    CMidiMeasure* target = AsScoreMidiMeasure(measure);
    if (target == nullptr || !MidiSyncEnabled())
        return;
    CMidiTrackEvent* event = ChunkSyncEventOf(*this, chunk);
    if (event != nullptr && event->GetMeasure() != nullptr)
        ResyncFromScore(*event);
    else
        SyncMidiEvent(chunk, *target, event);
    ChunkSyncPerformAgain(*target);
}

void CMidi::ClearMeasureEvents(CMeasure& measure, COperationRecorder& recorder)
{
    if (CMidiMeasure* midiMeasure = AsScoreMidiMeasure(measure)) {
        midiMeasure->ClearEvents(recorder);
        ChunkSyncPerformAgain(*midiMeasure);
    }
}

void CMidi::DeleteChunkEvent(COperationRecorder& recorder, CChunk& chunk)
{
    // An event of a chunk is deleted through its chunk, which takes the
    // event with it; a chunk whose event is missing still goes.
    if (CMidiTrackEvent* event = ChunkSyncEventOf(*this, chunk))
        event->Delete(recorder);
    else
        chunk.Delete(recorder);
}

bool CMidi::EditChunkEvent(COperationRecorder& /*recorder*/, CChunk& chunk)
{
    // The dialog records into the model's recorder, the delete button in a
    // step of its own: both nest in the caller's open transaction, which
    // the caller ends or cancels by the answer.
    CMidiTrackEvent* event = ChunkSyncEventOf(*this, chunk);
    if (event == nullptr)
        return false;
    const int result = RunMidiEventDialog(*this, *event, AfxGetMainWnd(), nullptr, true);
    return result == IDOK || result == IScoreDialogs::kDeleteEventResult;
}

} // namespace ov
