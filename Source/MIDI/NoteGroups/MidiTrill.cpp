/*
 * Turns a note under a trill line into a run of short notes alternating between two pitches. Apply
 * cuts the note to one step, draws the others from a CMidiNoteGenerator, chains them as pieces and
 * stretches the last to the old end. One generator serves all members of the measure, so Finish
 * must wait until the loop is over.
 */
#include "MIDI/NoteGroups/MidiTrill.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiNoteGenerator.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Spans/TrillChunkData.h"

#include <algorithm>
#include <cmath>

namespace ov {

LONG CMidiTrill::GetTrillStep(LONG ticks, int speed, int division)
{
    const long long length = std::max<LONG>(ticks, 1);
    if (speed <= 0 || division <= 0)
        return 0;
    // The number of notes, rounded up to an even one.
    const double count = 2.0 * std::ceil(speed * (static_cast<double>(length) / division) * 0.5);
    // At division 480 and speed 5, a note of 480 ticks gives 2 x ceil(2.5) = 6 notes of 80 ticks.
    // With more notes than ticks the division yields 0 and the note plays plain.
    const long long step = count >= 1.0 ? length / static_cast<long long>(count) : 0;
    return step > 0 && step < length ? static_cast<LONG>(step) : 0;
}

void CMidiTrill::Apply(CMidiMeasure& measure)
{
    const auto* trill = GetScorePartner<CTrillChunkData>();
    if (trill == nullptr) {
        GetAddedNotes().DeleteAll(true);
        return;
    }
    CMidiNoteGenerator generator(*this, GetAddedNotes(), measure);
    const std::vector<CMidiTrackEvent*> members = GetMembers();
    for (CMidiTrackEvent* member : members) {
        auto* note = dynamic_cast<CMidiNote*>(member);
        const auto* head = note != nullptr ? dynamic_cast<const CNoteChunk*>(note->GetScoreObject()) : nullptr;
        const CMidi* model = note != nullptr ? note->GetMidi() : nullptr;
        if (head == nullptr || model == nullptr || note->GetMeasure() != &measure || !AppliesTo(*note))
            continue;
        // Freed before the note is cut, so the tie does not hang on the shortened note; it goes
        // back at once if the note plays plain.
        CMidiNote* tied = DetachNextTie(*note);
        const LONG step = GetTrillStep(note->GetDuration(), trill->GetTrillValue(), model->GetDivision());
        if (step <= 0) {
            note->SetNextTie(tied);
            continue;
        }
        // Must be read before SetPerformedDuration cuts the note, as it is the end the whole trill
        // has to reach.
        const long long end = static_cast<long long>(note->GetTime()) + note->GetDuration();
        const LONG measureStart = note->GetAbsoluteTime() - note->GetTime();
        const int upper = head->ComputeMidiPitch(head->GetPosition() + 1, trill->GetAccidental());
        SetPerformedDuration(*note, step);
        CMidiNote* last = note;
        // The note itself is number 0. For 250 ticks and a step of 41, k runs from 1 to 5, since
        // six steps make 246 and a seventh would pass the end; the last note then grows from 41 to
        // 45. Odd numbers take the upper pitch.
        for (long long k = 1; note->GetTime() + (k + 1) * step <= end; ++k) {
            CMidiNote* made = generator.Generate(*note, static_cast<LONG>(measureStart + note->GetTime() + k * step), step);
            if (made == nullptr)
                break;
            if (k % 2 == 1)
                made->StorePitch(upper);
            last->SetNextPiece(made);
            last = made;
        }
        // The last note takes the remainder.
        const long long lastEnd = static_cast<long long>(last->GetTime()) + last->GetDuration();
        if (last != note && lastEnd != end) {
            if (CMidiTrack* track = last->GetTrack())
                track->SetNoteDuration(*last, static_cast<LONG>(end - last->GetTime()));
        }
        RelinkPiece(*last, tied);
    }
    generator.Finish();
}

} // namespace ov
