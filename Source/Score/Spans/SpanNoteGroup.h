#pragma once

// CSpanNoteGroup: the MIDI note group an object keeps for its performance
// (a glissando, a two-note tremolo, an arpeggio). The model makes the group
// on first need and keeps it; the owner holds only the pointer and asks its
// score for the model every time, so that an owner left behind by a model
// that went never reaches for it. GUI thread.

namespace ov {

class CMidiSyncObject;
class CScoreObject;
class CStemChunk;
class CStaff;
class IMidiModel;

// The MIDI model of the staff's score; none without one.
IMidiModel* GetStaffMidiModel(const CStaff* staff);

class CSpanNoteGroup {
public:
    using Creator = CMidiSyncObject* (IMidiModel::*)(CScoreObject& owner);

    explicit CSpanNoteGroup(Creator create) : m_create(create) {}

    // The group as last made or seen, without asking the model.
    CMidiSyncObject* Get() const { return m_pGroup; }
    // The group, made for the owner when missing; none without a model.
    CMidiSyncObject* Ensure(IMidiModel* model, CScoreObject& owner);
    // The group made before, none when the model went.
    CMidiSyncObject* Existing(IMidiModel* model);
    // The stem's notes join the group (made when missing), then the group
    // refreshes the stem's measure; nothing without a model.
    void AddStemNotes(IMidiModel* model, CScoreObject& owner, CStemChunk& stem);
    // The stem's notes leave the group made before, then the group refreshes
    // the stem's measure.
    void RemoveStemNotes(IMidiModel* model, CStemChunk& stem);
    // The model deletes the group; the pointer is cleared in every case.
    void Delete(IMidiModel* model);

private:
    Creator m_create;
    CMidiSyncObject* m_pGroup = nullptr;
};

} // namespace ov
