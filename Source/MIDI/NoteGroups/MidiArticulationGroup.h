#pragma once

// CMidiArticulationGroup: the base of the MIDI note groups that perform the
// articulation record of one stem (CStemChunk::GetArticulations): accents,
// staccato and tenuto, mordents, the single-note tremolo and the turn. The
// group knows its duration chunk, sits in the chunk's list of articulation
// groups and is registered with the chunk's MIDI measure; its members are
// the MIDI notes of the chunk's heads. Either side dropping the other
// clears both directions (SetChunk, ForgetChunk); a group that lost its
// chunk leaves its members and measures. The MIDI model owns the group;
// the chunk only lists it. GUI thread.

#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "Score/MidiModel.h"

#include <memory>
#include <vector>

namespace ov {

struct CArticulationSet;
class CChunk;
class CDurationChunk;
class CNoteBaseChunk;
class CNoteChunk;
class CStemChunk;

// One note as it sounds: start and length in MIDI ticks, MIDI pitch and
// note-on velocity.
struct SMidiPlayedNote {
    int time = 0;
    int length = 0;
    int pitch = 0;
    int velocity = 0;

    bool operator==(const SMidiPlayedNote& other) const
    {
        return time == other.time && length == other.length && pitch == other.pitch && velocity == other.velocity;
    }
};

class CMidiArticulationGroup : public CMidiNoteGroup {
public:
    CMidiArticulationGroup(LONG objectId, int kind);
    // Leaves its chunk's list.
    ~CMidiArticulationGroup() override;

    CDurationChunk* GetChunk() const { return m_pChunk; }
    // Leaves the list and the MIDI measure of a former chunk and joins those
    // of the new one (none: only leaves); in any case the members become
    // the MIDI notes of the chunk's heads, in the chunk's order.
    virtual void SetChunk(CDurationChunk* chunk);
    // The chunk dropped the group: the group forgets it without touching
    // it, and leaves its members and measures.
    void ForgetChunk(const CChunk& chunk) override;

    // Whether the group acts on the note head of its stem: every head in
    // the base, the highest one for the ornaments.
    virtual bool ActsOn(const CChunk& head) const;

    // ---- CMidiNoteGroup ----
    // The chunk's MIDI measure while the group has members.
    std::vector<CMidiMeasure*> GetMeasures() const override;
    // Prunes, then registers with the measure of the first member.
    void AttachToMeasures() override;
    // The note lists the group, then the event is appended as it comes.
    bool AddEvent(CMidiTrackEvent& event) override;
    // The event leaves; the measure is left only when no member remains
    // and no chunk holds the group there.
    bool RemoveEvent(CMidiTrackEvent& event) override;
    // The absolute time of the chunk's first head that has a MIDI note.
    LONG GetStartTime() const override;

protected:
    // The chunk as a note stem, none for another chunk.
    const CStemChunk* GetStem() const;
    // The stem's record, none without a stem.
    const CArticulationSet* GetRecord() const;
    // The stem's highest head (the last in its note order), none without.
    const CNoteChunk* GetHighestHead() const;
    // Whether the head is the stem's highest; the ornaments act on it only.
    bool IsHighestHead(const CChunk& head) const;
    // The pitch a staff step above (upper, with the record's ornament
    // accidental above) or below (with the accidental below) the highest
    // head; -1 without a head.
    int GetNeighbourPitch(bool upper) const;
    // The MIDI note of the head when it lies in the measure, else none.
    static CMidiNote* HeadNoteIn(const CNoteBaseChunk* head, const CMidiMeasure& measure);

private:
    CDurationChunk* m_pChunk = nullptr;
};

// The group the score asks the model for (IMidiModel::
// CreateArticulationGroup: group and variant), with object id -1; none for
// a variant the group does not have.
std::unique_ptr<CMidiArticulationGroup> CreateMidiArticulationGroup(IMidiModel::EArticulationGroup group,
                                                                    int variant);

} // namespace ov
