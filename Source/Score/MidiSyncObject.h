#pragma once

// CMidiSyncObject: the MIDI model's half of the one-to-one link between a
// score object and its counterpart in the MIDI model (CScoreSyncObject is the
// score's half). Every object of the MIDI model derives from it; the score
// model knows MIDI objects only through it and the small interfaces of
// MidiModel.h. Neither side owns the other.
//
// A link set through LinkScoreObject or CScoreSyncObject::LinkMidiObject is
// two-way: an object never keeps pointing at a partner that points elsewhere,
// so destroying either side can always clear the other's pointer.
//
// GUI thread, like the score (the loader links nothing).

namespace ov {

class CChunk;
class CScoreSyncObject;

class CMidiSyncObject {
public:
    CMidiSyncObject();
    // Clears the partner's link when it points back at this object.
    virtual ~CMidiSyncObject();

    CMidiSyncObject(const CMidiSyncObject&) = delete;
    CMidiSyncObject& operator=(const CMidiSyncObject&) = delete;

    // Breaks the link in both directions (the partner's link only when it
    // points back at this object).
    virtual void Unlink();

    // A chunk drops this object from its list of note groups (it is going,
    // or the group was taken out): an articulation note group that uses the
    // chunk forgets it; nothing in the base.
    virtual void ForgetChunk(const CChunk& /*chunk*/) {}

    // Links with the score object, unlinking a former partner of either side
    // first. With none only this object's link is emptied: the former score
    // partner is left untouched (the callers delete one side right after).
    void LinkScoreObject(CScoreSyncObject* scoreObject);

    CScoreSyncObject* GetScoreObject() const { return m_pScoreObject; }

private:
    friend class CScoreSyncObject; // the two halves keep each other's pointer

    CScoreSyncObject* m_pScoreObject = nullptr;
};

} // namespace ov
