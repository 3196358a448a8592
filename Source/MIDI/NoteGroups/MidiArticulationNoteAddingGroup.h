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

    // How the ornament plays a note (ticksPerQuarter: the model's
    // division): the notes played in its place, the note itself first; the
    // note alone when the ornament does not fit it. The note alone here.
    virtual std::vector<SMidiPlayedNote> Perform(const SMidiPlayedNote& note, int ticksPerQuarter) const;

protected:
    // What the group made in a measure it left goes.
    void OnMeasureLeft(CMidiMeasure& measure) override;
    // What follows the last generated note: the note's detached tied piece
    // as its tied piece, or so only where it continues it.
    enum ETail { kTieOn, kTieWhereContinued };
    // The stem's highest head's MIDI note in the measure, when the group
    // plays it, is cut to the first of the notes Perform gives and followed
    // by the others, generated and chained to it; a note the ornament does
    // not fit plays plain with its tie chain whole.
    void ApplyOrnament(CMidiMeasure& measure, ETail tail);

private:
    ENewChunk m_onNewChunk;
};

} // namespace ov
