#pragma once

// CMidiArticulationNoteAddingGroup: the articulation groups that generate
// notes (staccato and tenuto their tied pieces, the ornaments their notes).
// The added notes go with the group, and with its chunk when the chunk
// drops it; the ornaments also delete them when they move to another
// stem. GUI thread.

#include "MIDI/NoteGroups/MidiAddingGroups.h"
#include "MIDI/NoteGroups/MidiArticulationGroup.h"

namespace ov {

class CMidiArticulationNoteAddingGroup : public CMidiArticulationGroup, public CMidiNoteAddingGroup {
public:
    enum ENewChunk { kKeepAddedNotes, kDeleteAddedNotes };

    CMidiArticulationNoteAddingGroup(LONG objectId, int kind, ENewChunk onNewChunk);
    // Deletes its added notes with their tied pieces.
    ~CMidiArticulationNoteAddingGroup() override;

    void SetChunk(CDurationChunk* chunk) override;
    void ForgetChunk(const CChunk& chunk) override;
    // An added note destroyed elsewhere is forgotten.
    void OnEventDestroyed(CMidiTrackEvent& event) override;

private:
    ENewChunk m_onNewChunk;
};

} // namespace ov
