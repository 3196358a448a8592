/*
 * Plays pairs of beamed eighths long-short. For each voice slot ApplyBefore keeps one pending
 * stem, which CarriedEighth may supply from the previous measure, and passes it to SwingPair when
 * the next stem directly follows it in the beam. SwingPair changes the performed times and puts
 * the second note's stored second time and duration back, and CarriedEighth later compares the two
 * durations to recognise notes already swung. MeasureChanged marks the neighbours that share a
 * beam with the measure.
 */
#include "MIDI/Styles/StyleSwing.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiGroupScore.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <vector>

namespace ov {

namespace {

constexpr int kEighthCode = 5;

// A stem (not a rest) in the slot, none otherwise.
CDurationChunk* StemIn(const CVerticalEventChunk& event, int slot)
{
    auto* chunk = dynamic_cast<CDurationChunk*>(event.GetVoiceChunk(slot));
    return chunk != nullptr && dynamic_cast<CRestChunk*>(chunk) == nullptr ? chunk : nullptr;
}

bool IsBeamedEighth(const CDurationChunk* stem)
{
    // Takes null, so a result of StemIn can be passed straight in; callers reach for the beam only
    // after this test has succeeded.
    return stem != nullptr && stem->GetDurationCode() == kEighthCode && stem->IsBeamed();
}

// One tied head, in either direction, is enough to count the whole stem as tied.
bool HeadsTied(const CDurationChunk& stem)
{
    for (CNoteBaseChunk* head : ChunkHeads(&stem)) {
        const CMidiNote* note = MidiNoteOf(head);
        if (note != nullptr && (note->GetPrevTie() != nullptr || note->GetNextTie() != nullptr))
            return true;
    }
    return false;
}

std::vector<CVerticalEventChunk*> EventsOf(const CMeasure& measure)
{
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    return events;
}

// The last eighth of the previous measure of the staff in the slot, when
// its first note is not swung yet and ends exactly at the tick.
CDurationChunk* CarriedEighth(const CMeasure& measure, int slot, LONG tick)
{
    const CMeasure* previous = measure.GetPrevious();
    if (previous == nullptr)
        return nullptr;
    const std::vector<CVerticalEventChunk*> events = EventsOf(*previous);
    if (events.empty())
        return nullptr;
    CDurationChunk* stem = StemIn(*events.back(), slot);
    if (!IsBeamedEighth(stem))
        return nullptr;
    const std::vector<CNoteBaseChunk*> heads = ChunkHeads(stem);
    const CMidiNote* note = heads.empty() ? nullptr : MidiNoteOf(heads.front());
    // The end alone can't tell a swung note: an eighth of 240 ticks at 1680, played second in a
    // pair, starts at 1760, lasts 160 and still ends at 1920. Its second duration stays 240,
    // though, and that difference rules it out.
    if (note == nullptr || note->GetSecondDuration() != note->GetDuration()
        || note->GetAbsoluteTime() + note->GetDuration() != tick)
        return nullptr;
    return stem;
}

// Whether the first (last) column of the measure holds a beamed eighth
// whose beam goes on across the barline.
bool BeamCrossesStart(const CMeasure& measure)
{
    const std::vector<CVerticalEventChunk*> events = EventsOf(measure);
    if (events.empty())
        return false;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        const CDurationChunk* stem = StemIn(*events.front(), slot);
        // A stem that opens the measure without being its beam's first continues a beam from
        // before the barline.
        if (IsBeamedEighth(stem) && !stem->GetBeam()->IsFirstStem(*stem))
            return true;
    }
    return false;
}

bool BeamCrossesEnd(const CMeasure& measure)
{
    const std::vector<CVerticalEventChunk*> events = EventsOf(measure);
    if (events.empty())
        return false;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        const CDurationChunk* stem = StemIn(*events.back(), slot);
        if (IsBeamedEighth(stem) && !stem->GetBeam()->IsLastStem(*stem))
            return true;
    }
    return false;
}

} // namespace

void CStyleSwing::ApplyBefore(CMidiMeasure& measure)
{
    const CMeasure* score = measure.GetScoreMeasure();
    CMidiTrack* track = measure.GetTrack();
    if (score == nullptr || track == nullptr || measure.GetSystem() == nullptr)
        return;
    const LONG start = measure.GetSystem()->GetStartTick();
    const std::vector<CVerticalEventChunk*> events = EventsOf(*score);
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        // Starting afresh for each slot keeps a pair within one voice.
        CDurationChunk* pending = CarriedEighth(*score, slot, start);
        for (const CVerticalEventChunk* event : events) {
            CDurationChunk* current = StemIn(*event, slot);
            if (current == nullptr)
                continue;
            // IsBeamed is tested before the beam is used. A stem that can't close a pair may still
            // open the next one.
            if (current->GetDurationCode() != kEighthCode || pending == nullptr || !current->IsBeamed()
                || current->GetBeam()->GetPreviousStem(*current) != pending) {
                pending = IsBeamedEighth(current) ? current : nullptr;
                continue;
            }
            // A tied pair is left unswung but is still used up, so the grouping of the following
            // eighths doesn't shift.
            if (!HeadsTied(*pending) && !HeadsTied(*current))
                SwingPair(*track, *pending, *current);
            // Four eighths of one beam thus pair as 1-2 and 3-4, never as 2-3.
            pending = nullptr;
        }
    }
    // Sorting waits until all slots are done, since the walk goes voice by voice and not in order
    // of time.
    GetAddedNotes().Sort();
}

void CStyleSwing::SwingPair(CMidiTrack& track, const CDurationChunk& first, const CDurationChunk& second)
{
    LONG lengthening = 0;
    for (CNoteBaseChunk* head : ChunkHeads(&first)) {
        CMidiNote* note = MidiNoteOf(head);
        if (note == nullptr)
            continue;
        const LONG duration = note->GetDuration();
        // Multiplying before dividing keeps the integer result close: 240 ticks become 320, a
        // lengthening of 80. The second note then starts 80 later and lasts 160, so the pair still
        // fills 480.
        const LONG swung = 4 * duration / 3;
        SetPerformedDuration(*note, swung);
        lengthening = swung - duration;
        AdoptTiedPieces(*note, *this);
    }
    for (CNoteBaseChunk* head : ChunkHeads(&second)) {
        CMidiNote* note = MidiNoteOf(head);
        if (note == nullptr)
            continue;
        // Saved before the move and written back after it, so that the second values keep
        // describing the note as it stood before the swing.
        const LONG secondTime = note->GetSecondTime();
        const LONG secondDuration = note->GetSecondDuration();
        track.MoveNoteTo(*note, note->GetAbsoluteTime() + lengthening, 2 * note->GetDuration() / 3);
        note->SetSecondTime(secondTime);
        note->SetSecondDuration(secondDuration);
        AdoptTiedPieces(*note, *this);
    }
}

void CStyleSwing::MeasureChanged(CMidiMeasure& measure)
{
    const CMeasure* score = measure.GetScoreMeasure();
    if (score == nullptr)
        return;
    // The two ends are tested separately, as beams may cross both barlines and then both
    // neighbours must be marked.
    if (BeamCrossesStart(*score)) {
        if (CMidiMeasure* previous = measure.GetPrevious())
            previous->MarkChanged(false);
    }
    if (BeamCrossesEnd(*score)) {
        if (CMidiMeasure* next = measure.GetNext())
            next->MarkChanged(false);
    }
}

} // namespace ov
