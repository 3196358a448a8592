/*
 * Plays staccato and tenuto by changing the performed duration of a stem's heads. One Apply serves
 * both: m_which picks the percentage and the formula, and the result is held to at least one tick,
 * then to the measure's end where no measure follows. Pieces split off at a barline are adopted,
 * and removing a note deletes the added notes in its measure.
 */
#include "MIDI/NoteGroups/MidiStaccatoTenuto.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/NoteGroups/MidiGroupScore.h"
#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Durations/DurationChunk.h"

#include <algorithm>

namespace ov {

// Any value other than kWhichStaccato makes a tenuto, here as in Apply, so kind and formula agree.
CMidiStaccatoTenuto::CMidiStaccatoTenuto(LONG objectId, int which)
    : CMidiArticulationNoteAddingGroup(objectId, which == kWhichStaccato ? kStaccato : kTenuto, kKeepAddedNotes),
      m_which(which)
{
}

void CMidiStaccatoTenuto::Apply(CMidiMeasure& measure)
{
    const CArticulationSet* record = GetRecord();
    if (record == nullptr)
        return;
    const CArticulationSet::EByte percent =
        m_which == kWhichStaccato ? CArticulationSet::kStaccatoLength : CArticulationSet::kTenutoLength;
    // Returns before any note is touched, so durations and added notes stay as they are.
    if ((static_cast<unsigned char>((*record)[percent]) & 0x80) != 0)
        return;
    for (CNoteBaseChunk* head : ChunkHeads(GetChunk())) {
        CMidiNote* note = HeadNoteIn(head, measure);
        if (note == nullptr || note->GetNextTie() != nullptr || !AppliesTo(*note))
            continue;
        const int notated = static_cast<int>(note->GetDuration());
        long long length =
            std::max(1, m_which == kWhichStaccato ? record->GetStaccatoTicks(notated) : record->GetTenutoTicks(notated));
        // The last measure of a track has no following measure to tie into.
        if (measure.GetNext() == nullptr)
            length = std::min<long long>(length, static_cast<long long>(measure.GetLength()) - note->GetTime());
        // The cap comes after the minimum of one tick and can undo it: a note at time 1920 in a
        // last measure of 1920 ticks gets 0 and keeps its duration.
        if (length > 0)
            SetPerformedDuration(*note, static_cast<LONG>(length));
        AdoptTiedPieces(*note, *this);
    }
    GetAddedNotes().Sort();
}

bool CMidiStaccatoTenuto::RemoveEvent(CMidiTrackEvent& event)
{
    // Read before the base removal, so the deletion below does not depend on the state that leaves
    // the event in.
    CMidiMeasure* measure = event.GetMeasure();
    CMidiArticulationGroup::RemoveEvent(event);
    if (measure != nullptr)
        GetAddedNotes().DeleteInMeasure(*measure, true);
    return true;
}

} // namespace ov
