#pragma once

// CMidiObject: the base of every object of the MIDI model. It adds to the
// score link (CMidiSyncObject) the object id the operations address it by
// and three flags: selected, marked (inside the marked range) and picked
// (what an editing command acts on). A note overrides IsSelected and
// IsMarked to answer for its whole tie chain; nothing else overrides them.
//
// GUI thread.

#include "Mac/MacMFC/WinTypes.h"
#include "Score/MidiSyncObject.h"
#include "Score/Operations/Midi/MidiPath.h"

namespace ov {

class CMidiObject : public CMidiSyncObject, public IMidiPathObject {
public:
    // -1: no id.
    explicit CMidiObject(LONG id = -1) : m_id(id) {}
    ~CMidiObject() override = default;

    LONG GetId() const { return m_id; }
    void SetId(LONG id) { m_id = id; }

    virtual bool IsSelected() const { return m_selected != 0; }
    virtual void Select() { m_selected = 1; }
    virtual void Deselect() { m_selected = 0; }
    virtual bool IsMarked() const { return m_marked != 0; }
    virtual void Mark() { m_marked = 1; }
    virtual void Unmark() { m_marked = 0; }
    virtual bool IsPicked() const { return m_picked != 0; }
    virtual void SetPicked(bool picked) { m_picked = picked ? 1 : 0; }
    // Picked takes the marked flag, both through the virtual operations;
    // answers the new picked flag.
    virtual bool PickMarked();

    // ---- IMidiPathObject: none above the object unless a class says ----
    DWORD GetPathId() const override { return static_cast<DWORD>(m_id); }
    IMidiPathObject* GetPathPart() const override { return nullptr; }
    IMidiPathObject* GetPathTrack() const override { return nullptr; }
    IMidiPathObject* GetPathSystem() const override { return nullptr; }

protected:
    // The score partner when it is of the class, none otherwise.
    template <typename T>
    T* GetScorePartner() const
    {
        return dynamic_cast<T*>(GetScoreObject());
    }

private:
    LONG m_id;
    BYTE m_selected = 0;
    BYTE m_marked = 0;
    BYTE m_picked = 0;
};

} // namespace ov
