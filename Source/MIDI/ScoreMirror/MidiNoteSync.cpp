// The MIDI notes of note heads and tablature notes: made or brought up to
// date from their heads, and chained where tied heads sound as one note;
// the program-wide switch that stops all of it while MIDI edits are
// written back into the notation.

#include "MIDI/ScoreMirror/MidiEventSync.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/ScoreMirror/MidiEventSyncSupport.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiTicks.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Model/MidiPart.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"

#include <algorithm>

namespace ov {

namespace {

// Off at start; GUI thread only.
bool g_midiSyncEnabled = false;

constexpr int kMaxMidiData = 127;

CMidiNote* NoteSyncMidiNoteOf(const CChunk* head)
{
    return head != nullptr ? dynamic_cast<CMidiNote*>(head->GetMidiObject()) : nullptr;
}

// Start and length cut at the measure's length: what would run past its
// end ends there; what would start at or after it is an empty note at the
// end.
void NoteSyncCut(long long& start, long long& length, long long measureLength)
{
    if (start + length <= measureLength)
        return;
    length = measureLength - start;
    if (length <= 0) {
        start = measureLength;
        length = 0;
    }
}

// The tie chain's pieces after the note that stand for no head (made to
// carry a note over a system's end) go: the head's own successor follows.
void NoteSyncDropMadePieces(CMidiNote& note)
{
    for (int count = 0; count < CMidiNote::kMaxChainLength; ++count) {
        CMidiNote* next = note.GetNextTie();
        if (next == nullptr || next->GetScoreObject() != nullptr)
            return;
        note.SetNextTie(next->GetNextTie());
        if (CMidiMeasure* holder = next->GetMeasure())
            holder->RemoveEvent(*next, true);
        else
            delete next;
    }
}

// Links the note behind the head it is tied from and in front of the head
// it is tied to, where those heads' notes sound at the same pitch without
// a gap; other links go, and so do the links a note group made to pieces
// that do not continue it (the groups link them again as they apply).
void NoteSyncTies(const CNoteBaseChunk& head, CMidiNote& note)
{
    const auto* noteHead = dynamic_cast<const CNoteChunk*>(&head);
    CMidiNote* after = noteHead != nullptr ? NoteSyncMidiNoteOf(noteHead->GetTiedTo()) : nullptr;
    CMidiNote* before = noteHead != nullptr ? NoteSyncMidiNoteOf(noteHead->GetTiedFrom()) : nullptr;
    if (after != nullptr && (after->GetPitch() != note.GetPitch() || !IsMidiNoteContinuation(&note, after)))
        after = nullptr;
    if (before != nullptr && (before->GetPitch() != note.GetPitch() || !IsMidiNoteContinuation(before, &note)))
        before = nullptr;
    NoteSyncDropMadePieces(note);
    note.SetNextTie(after);
    note.SetNextPiece(nullptr);
    note.SetPrevTie(before);
    note.SetPrevPiece(nullptr);
}

// The longest voice of a column, in score units.
int LongestVoice(const CVerticalEventChunk& event)
{
    int longest = 0;
    for (int voice = 0; voice < CVerticalEventChunk::kVoiceCount; ++voice) {
        if (const auto* chunk = dynamic_cast<const CDurationChunk*>(event.GetVoiceChunk(voice)))
            longest = std::max(longest, chunk->GetDurationTicks(false));
    }
    return longest;
}

// Where a grace column sounds that the timing leaves without a time (-1),
// in score units from the measure's start, instead of at the measure's
// start over the notes before it: right after the grace columns before it
// in its run when one of them has a time (a second grace column before one
// note); in a run after the measure's last note (a trill's closing notes,
// or notes leading over the barline), one after another so that the last
// ends with the staff's own notes. -1 for a run before a note that none of
// its columns times.
int TimelessGraceStart(const CVerticalEventChunk& event)
{
    const CMeasure* measure = event.GetMeasure();
    if (measure == nullptr || !event.IsGrace() || event.GetTimeOffset() >= 0)
        return -1;
    const CScoreObjectList& chunks = measure->GetChunks();
    const auto at = std::find(chunks.begin(), chunks.end(), &event);
    if (at == chunks.end())
        return -1;
    int lead = 0;
    for (auto back = at; back != chunks.begin();) {
        const CVerticalEventChunk* earlier = AsVerticalEvent(*--back);
        if (earlier == nullptr)
            continue;
        if (!earlier->IsGrace())
            break;
        lead += LongestVoice(*earlier);
        if (earlier->GetTimeOffset() >= 0)
            return earlier->GetTimeOffset() + lead;
    }
    int rest = 0;
    for (auto on = at; on != chunks.end(); ++on) {
        const CVerticalEventChunk* later = AsVerticalEvent(*on);
        if (later == nullptr)
            continue;
        if (!later->IsGrace())
            return -1;
        rest += LongestVoice(*later);
    }
    return std::max(0, measure->GetFilledDuration() - rest);
}

} // namespace

LONG GetMidiSpan(const CDurationChunk& chunk, const CMidiMeasure& measure, LONG& start)
{
    long long from = measure.UnitsToTicks(std::max(chunk.GetTimeOffset(), 0));
    const CVerticalEventChunk* event = chunk.GetVerticalEvent();
    const int graceStart = event != nullptr ? TimelessGraceStart(*event) : -1;
    if (graceStart >= 0)
        from = measure.UnitsToTicks(graceStart);
    long long ticks = measure.UnitsToTicks(std::max(chunk.GetDurationTicks(false), 0));
    NoteSyncCut(from, ticks, measure.GetLength());
    start = ClampToTicks(from);
    return ClampToTicks(ticks);
}

bool MidiSyncEnabled()
{
    return g_midiSyncEnabled;
}

void SetMidiSyncEnabled(bool enabled)
{
    g_midiSyncEnabled = enabled;
}

CMidiNote* SyncMidiNote(CNoteBaseChunk& head, CMidiMeasure& measure, CMidiNote* note)
{
    if (!MidiSyncEnabled())
        return note;
    const int pitch = std::clamp(head.GetSoundingPitch(), 0, kMaxMidiData);
    auto* duration = dynamic_cast<CDurationChunk*>(head.GetStemChunk());
    const CVerticalEventChunk* event = duration != nullptr ? duration->GetVerticalEvent() : nullptr;
    CMeasure* scoreMeasure = duration != nullptr ? duration->GetMeasure() : nullptr;
    CStaff* staff = scoreMeasure != nullptr ? scoreMeasure->GetStaff() : nullptr;

    // Performed: where the column sounds, for the length left after the
    // grace notes; notated: from where the grace notes start, for the
    // whole value.
    const long long length = measure.GetLength();
    LONG performedStart = 0;
    const LONG performedTicks = duration != nullptr ? GetMidiSpan(*duration, measure, performedStart) : 0;
    const long long start = performedStart;
    const long long ticks = performedTicks;
    const long long lead = event != nullptr ? measure.UnitsToTicks(std::max(event->GetGraceBorrow(), 0)) : 0;
    const long long own = duration != nullptr ? measure.UnitsToTicks(std::max(duration->GetGraceBorrow(), 0)) : 0;
    long long secondStart = start - lead;
    long long secondTicks = lead + own + ticks;
    NoteSyncCut(secondStart, secondTicks, length);
    const int velocity = std::clamp(head.GetEffectiveVelocity(), 0, kMaxMidiData);

    if (note == nullptr) {
        note = new CMidiNote(measure.GetTrack() != nullptr && measure.GetTrack()->GetPart() != nullptr
                                 ? measure.GetTrack()->GetPart()->GetModel().NewId()
                                 : 0,
                             pitch, velocity, ClampToTicks(start), ClampToTicks(ticks));
        note->SetSecondTime(ClampToTicks(secondStart));
        note->SetSecondDuration(ClampToTicks(secondTicks));
        measure.AddEvent(*note);
    } else {
        note->StorePitch(pitch);
        note->StoreVelocities(velocity, velocity, false);
        note->StoreReleaseVelocities(velocity, velocity, false);
        note->SetTimes(ClampToTicks(start), ClampToTicks(secondStart));
        note->SetDurations(ClampToTicks(ticks), ClampToTicks(secondTicks));
        if (note->GetMeasure() == &measure)
            measure.PlaceEvent(*note, nullptr);
    }
    if (duration != nullptr)
        SyncEventVoice(*note, staff, duration->GetVoice());
    note->LinkToChunk(&head);
    note->UpdateEndEvent();
    NoteSyncTies(head, *note);
    measure.MarkChanged(false);
    return note;
}

void LinkMidiTie(CNoteBaseChunk& head, CNoteBaseChunk& next)
{
    if (!MidiSyncEnabled())
        return;
    for (CNoteBaseChunk* each : { &head, &next }) {
        const CMeasure* scoreMeasure = each->GetMeasure();
        auto* midiMeasure = scoreMeasure != nullptr ? dynamic_cast<CMidiMeasure*>(scoreMeasure->GetMidiObject()) : nullptr;
        if (NoteSyncMidiNoteOf(each) == nullptr && midiMeasure != nullptr)
            SyncMidiNote(*each, *midiMeasure, nullptr);
    }
    CMidiNote* first = NoteSyncMidiNoteOf(&head);
    CMidiNote* second = NoteSyncMidiNoteOf(&next);
    if (first != nullptr && second != nullptr && first != second && first->GetPitch() == second->GetPitch()
        && IsMidiNoteContinuation(first, second))
        first->SetNextTie(second);
}

void UnlinkMidiTie(CNoteBaseChunk& head)
{
    if (!MidiSyncEnabled())
        return;
    if (CMidiNote* note = NoteSyncMidiNoteOf(&head))
        note->SetPrevTie(nullptr);
}

} // namespace ov
