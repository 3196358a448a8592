#include "Score/ScoreSyncObject.h"

#include "Score/MidiSyncObject.h"

namespace ov {

CScoreSyncObject::CScoreSyncObject() = default;

CScoreSyncObject::~CScoreSyncObject()
{
    if (m_pMidiObject != nullptr && m_pMidiObject->m_pScoreObject == this)
        m_pMidiObject->m_pScoreObject = nullptr;
    m_pMidiObject = nullptr;
}

CMidiSyncObject* CScoreSyncObject::UnlinkMidi()
{
    CMidiSyncObject* former = m_pMidiObject;
    if (former == nullptr)
        return nullptr;
    if (former->m_pScoreObject == this)
        former->m_pScoreObject = nullptr;
    m_pMidiObject = nullptr;
    return former;
}

void CScoreSyncObject::LinkMidiObject(CMidiSyncObject* midiObject)
{
    if (m_pMidiObject == midiObject)
        return;
    if (midiObject == nullptr) {
        m_pMidiObject = nullptr;
        return;
    }
    // Both former partners let go, so no object is left pointing at one
    // that no longer points back.
    if (m_pMidiObject != nullptr)
        m_pMidiObject->Unlink();
    UnlinkMidi();
    midiObject->Unlink();
    m_pMidiObject = midiObject;
    midiObject->m_pScoreObject = this;
}

} // namespace ov
