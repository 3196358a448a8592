/*
 * Turns one written note into several played ones. ApplyOrnament takes the highest head's note,
 * asks the virtual Perform how it sounds, cuts the note to the first result and has a generator
 * make the rest into the group's added notes. Those notes belong to the group, so losing the
 * chunk, leaving a measure or being destroyed deletes them, while OnEventDestroyed only drops the
 * entry of a note that is already going.
 */
#include "MIDI/NoteGroups/MidiArticulationNoteAddingGroup.h"

#include "MIDI/Model/MidiMeasure.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/NoteGroups/MidiNoteGenerator.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"

namespace ov {

CMidiArticulationNoteAddingGroup::CMidiArticulationNoteAddingGroup(LONG objectId, int kind, ENewChunk onNewChunk)
    : CMidiArticulationGroup(objectId, kind), m_onNewChunk(onNewChunk)
{
}

CMidiArticulationNoteAddingGroup::~CMidiArticulationNoteAddingGroup()
{
    GetAddedNotes().DeleteAll(true);
}

void CMidiArticulationNoteAddingGroup::SetChunk(CDurationChunk* chunk)
{
    // Compared before the base call, while GetChunk still gives the old chunk; setting the same
    // chunk again keeps the added notes.
    if (m_onNewChunk == kDeleteAddedNotes && chunk != GetChunk())
        GetAddedNotes().DeleteAll(true);
    CMidiArticulationGroup::SetChunk(chunk);
}

void CMidiArticulationNoteAddingGroup::ForgetChunk(const CChunk& chunk)
{
    if (&chunk == static_cast<const CChunk*>(GetChunk()))
        GetAddedNotes().DeleteAll(true);
    CMidiArticulationGroup::ForgetChunk(chunk);
}

void CMidiArticulationNoteAddingGroup::OnEventDestroyed(CMidiTrackEvent& event)
{
    GetAddedNotes().Forget(event);
}

std::vector<SMidiPlayedNote> CMidiArticulationNoteAddingGroup::Perform(const SMidiPlayedNote& note,
                                                                       int /*ticksPerQuarter*/) const
{
    return { note };
}

void CMidiArticulationNoteAddingGroup::ApplyOrnament(CMidiMeasure& measure, ETail tail)
{
    CMidiNoteGenerator generator(*this, GetAddedNotes(), measure);
    CMidiNote* note = HeadNoteIn(GetHighestHead(), measure);
    const CMidi* model = note != nullptr ? note->GetMidi() : nullptr;
    if (model != nullptr && AppliesTo(*note)) {
        // The following tied piece is taken off so that the generated notes can be chained in
        // between. Both branches below have to deal with it, or the chain would stay cut.
        CMidiNote* tied = DetachNextTie(*note);
        const SMidiPlayedNote notated{ static_cast<int>(note->GetTime()), static_cast<int>(note->GetDuration()),
                                       note->GetPitch(), note->GetVelocity() };
        const std::vector<SMidiPlayedNote> played = Perform(notated, model->GetDivision());
        // Fewer than two notes means the ornament does not fit, so the note keeps its length and
        // gets its tied piece back.
        if (played.size() < 2) {
            note->SetNextTie(tied);
        } else {
            // Perform works in measure ticks but Generate takes absolute ones. A note at tick 480
            // of its measure and 2400 absolute gives 1920 to add to each played time.
            const LONG measureStart = note->GetAbsoluteTime() - note->GetTime();
            SetPerformedDuration(*note, played.front().length);
            CMidiNote* last = note;
            for (std::size_t index = 1; index < played.size(); ++index) {
                CMidiNote* made = generator.Generate(*note, measureStart + played[index].time, played[index].length);
                // The chain ends at the last note made, and the tail below is attached to that
                // one.
                if (made == nullptr)
                    break;
                made->StorePitch(played[index].pitch);
                last->SetNextPiece(made);
                last = made;
            }
            if (tail == kTieOn)
                last->SetNextTie(tied);
            else
                RelinkPiece(*last, tied);
        }
    }
    generator.Finish();
}

void CMidiArticulationNoteAddingGroup::OnMeasureLeft(CMidiMeasure& measure)
{
    GetAddedNotes().DeleteInMeasure(measure, true);
}

} // namespace ov
