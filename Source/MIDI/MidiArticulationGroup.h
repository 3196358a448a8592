#pragma once

// CMidiArticulationGroup: the base of the MIDI note groups that perform the
// articulation record of one stem (CStemChunk::GetArticulations): accents,
// staccato and tenuto, mordents, the single-note tremolo and the turn. The
// group knows its duration chunk and sits in the chunk's list of
// articulation groups; either side dropping the other clears both
// directions (SetChunk, CMidiSyncObject::ForgetChunk). The MIDI model owns
// the group; the chunk only lists it. GUI thread.

#include "Mac/MacMFC/WinTypes.h"
#include "Score/MidiModel.h"
#include "Score/MidiSyncObject.h"

#include <memory>
#include <vector>

namespace ov {

struct CArticulationSet;
class CDurationChunk;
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

class CMidiArticulationGroup : public CMidiSyncObject {
public:
    // The note-group kinds, which order the groups of a chunk and of a MIDI
    // measure.
    enum EKind {
        kSforzato = 4,
        kSforzando = 5,
        kSoftAccent = 6,
        kAccent = 7,
        kStaccato = 8,
        kTenuto = 9,
        kMordent = 14,
        kInvertedMordent = 15,
        kTremolo = 16,
        kTurn = 18,
    };

    CMidiArticulationGroup(LONG objectId, int kind);
    // Leaves its chunk's list.
    ~CMidiArticulationGroup() override;

    LONG GetObjectId() const { return m_objectId; }
    int GetKind() const { return m_kind; }
    CDurationChunk* GetChunk() const { return m_pChunk; }
    // Leaves the list of the former chunk and joins the list of the new one
    // (none: only leaves).
    virtual void SetChunk(CDurationChunk* chunk);
    // The chunk dropped the group: the group forgets it without touching it.
    void ForgetChunk(const CChunk& chunk) override;

    // Whether the group acts on the note head of its stem: every head in
    // the base, the highest one for the ornaments.
    virtual bool ActsOn(const CChunk& head) const;
    // How one of its stem's notes sounds under the group (ticksPerQuarter:
    // the MIDI model's division): the notes played in its place, the note
    // itself first. Without a stem the note plays unchanged.
    virtual std::vector<SMidiPlayedNote> Perform(const SMidiPlayedNote& note, int ticksPerQuarter) const = 0;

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

private:
    LONG m_objectId;
    int m_kind;
    CDurationChunk* m_pChunk = nullptr;
};

// The group the score asks the model for (IMidiModel::
// CreateArticulationGroup: group and variant), with object id -1; none for
// a variant the group does not have.
std::unique_ptr<CMidiArticulationGroup> CreateMidiArticulationGroup(IMidiModel::EArticulationGroup group,
                                                                    int variant);

} // namespace ov
