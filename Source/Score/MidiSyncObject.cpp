/*
 * Keeps both pointers of a score-MIDI link in step: linking frees the former partners of both
 * sides before setting either pointer.
 */
#include "Score/MidiSyncObject.h"

#include "Score/ScoreSyncObject.h"

namespace ov {

CMidiSyncObject::CMidiSyncObject() = default;

CMidiSyncObject::~CMidiSyncObject()
{
    if (m_pScoreObject != nullptr && m_pScoreObject->m_pMidiObject == this)
        m_pScoreObject->m_pMidiObject = nullptr;
    m_pScoreObject = nullptr;
}

void CMidiSyncObject::Unlink()
{
    if (m_pScoreObject == nullptr)
        return;
    if (m_pScoreObject->m_pMidiObject == this)
        m_pScoreObject->m_pMidiObject = nullptr;
    m_pScoreObject = nullptr;
}

void CMidiSyncObject::LinkScoreObject(CScoreSyncObject* scoreObject)
{
    if (m_pScoreObject == scoreObject)
        return;
    if (scoreObject == nullptr) {
        // The destructor can no longer clear the former partner's pointer after this, so that
        // partner must not use its link once this object is gone.
        m_pScoreObject = nullptr;
        return;
    }
    Unlink();
    if (CMidiSyncObject* former = scoreObject->m_pMidiObject)
        former->Unlink();
    scoreObject->UnlinkMidi();
    m_pScoreObject = scoreObject;
    scoreObject->m_pMidiObject = this;
}

} // namespace ov
