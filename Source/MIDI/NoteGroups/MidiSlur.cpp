/*
 * Plays legato by lengthening untied notes under a slur by a percentage of their own duration.
 * Apply first finds the latest end among all members, whatever their measure, then changes only
 * the notes of the measure it was given, adopts the pieces split off and sorts the added notes.
 */
#include "MIDI/NoteGroups/MidiSlur.h"

#include "MIDI/Events/MidiNote.h"
#include "Score/Spans/Arcs/SlurChunkData.h"

#include <algorithm>

namespace ov {

void CMidiSlur::Apply(CMidiMeasure& measure)
{
    const auto* slur = GetScorePartner<CSlurChunkData>();
    if (slur == nullptr)
        return;
    // Taken before the loop below lengthens anything, so the limit does not move with the notes it
    // is meant to hold.
    long long slurEnd = 0;
    for (const CMidiTrackEvent* member : GetMembers()) {
        const auto* note = dynamic_cast<const CMidiNote*>(member);
        if (note != nullptr)
            slurEnd = std::max(slurEnd, static_cast<long long>(note->GetAbsoluteTime()) + note->GetDuration());
    }
    // A copy keeps the loop valid if splitting a note alters the member list.
    const std::vector<CMidiTrackEvent*> members = GetMembers();
    for (CMidiTrackEvent* member : members) {
        auto* note = dynamic_cast<CMidiNote*>(member);
        if (note == nullptr || note->GetMeasure() != &measure || note->GetNextTie() != nullptr || !AppliesTo(*note))
            continue;
        const long long notated = note->GetDuration();
        long long length = notated;
        if (!slur->IsExtendDurationOff())
            length += slur->GetExtendDuration() * notated / 100;
        const long long start = note->GetAbsoluteTime();
        // With 10 percent, 480 ticks become 528; if the slur ends 500 ticks after the note starts,
        // it gets 500.
        length = std::min(length, slurEnd - start);
        if (length > 0)
            SetPerformedDuration(*note, static_cast<LONG>(length));
        AdoptTiedPieces(*note, *this);
    }
    GetAddedNotes().Sort();
}

bool CMidiSlur::RemoveEvent(CMidiTrackEvent& event)
{
    CMidiMeasure* measure = event.GetMeasure();
    CMidiNormalNoteAddingGroup::RemoveEvent(event);
    if (measure != nullptr)
        GetAddedNotes().DeleteInMeasure(*measure, true);
    return true;
}

} // namespace ov
