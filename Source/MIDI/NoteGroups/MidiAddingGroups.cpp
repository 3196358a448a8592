/*
 * Hands the tied pieces after a note to a group: each gets it as generating group and joins the
 * added notes in chain order, while the note itself is not adopted.
 */
#include "MIDI/NoteGroups/MidiAddingGroups.h"

#include "MIDI/Events/MidiNote.h"

namespace ov {

void CMidiNoteAddingGroup::AdoptTiedPieces(CMidiNote& note, CMidiNoteGroup& group)
{
    CMidiNote* piece = note.GetNextTie();
    for (int count = 0; piece != nullptr && count < CMidiNote::kMaxChainLength; ++count) {
        piece->SetGeneratingGroup(&group);
        m_addedNotes.Append(*piece);
        piece = piece->GetNextTie();
    }
}

} // namespace ov
