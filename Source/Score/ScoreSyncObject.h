#pragma once

// CScoreSyncObject: the score's half of the one-to-one link between a score
// object and its counterpart in the MIDI model (a CMidiSyncObject). The MIDI
// model sets the links when it builds its mirror of the score; the score
// object only keeps the pointer. Neither side owns the other; destroying one
// side clears the other's pointer when it points back.
//
// GUI thread.

namespace ov {

class CMidiSyncObject;

class CScoreSyncObject {
public:
    CScoreSyncObject();
    // Clears the counterpart's link when it points back at this object.
    virtual ~CScoreSyncObject();

    CScoreSyncObject(const CScoreSyncObject&) = delete;
    CScoreSyncObject& operator=(const CScoreSyncObject&) = delete;

    // Breaks the link in both directions (the counterpart's link only when
    // it points back at this object) and returns the former counterpart, or
    // none when there was none.
    virtual CMidiSyncObject* UnlinkMidi();

    // Links with the MIDI object both ways, unlinking a former counterpart of
    // either side first. With none only this object's link is emptied and
    // the former counterpart is left untouched: the callers delete it right
    // after, or have deleted it already.
    void LinkMidiObject(CMidiSyncObject* midiObject);

    CMidiSyncObject* GetMidiObject() const { return m_pMidiObject; }

private:
    friend class CMidiSyncObject; // the two halves keep each other's pointer

    CMidiSyncObject* m_pMidiObject = nullptr;
};

} // namespace ov
