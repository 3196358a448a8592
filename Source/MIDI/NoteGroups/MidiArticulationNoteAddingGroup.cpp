#include "MIDI/NoteGroups/MidiArticulationNoteAddingGroup.h"

namespace ov {

CMidiArticulationNoteAddingGroup::CMidiArticulationNoteAddingGroup(LONG objectId, int kind, ENewChunk onNewChunk)
    : CMidiArticulationGroup(objectId, kind), m_onNewChunk(onNewChunk)
{
}

CMidiArticulationNoteAddingGroup::~CMidiArticulationNoteAddingGroup()
{
    GetAddedNotes().DeleteAll(true);
}

void CMidiArticulationNoteAddingGroup::SetChunk(CDurationChunk* chunk)
{
    if (m_onNewChunk == kDeleteAddedNotes && chunk != GetChunk())
        GetAddedNotes().DeleteAll(true);
    CMidiArticulationGroup::SetChunk(chunk);
}

void CMidiArticulationNoteAddingGroup::ForgetChunk(const CChunk& chunk)
{
    if (&chunk == static_cast<const CChunk*>(GetChunk()))
        GetAddedNotes().DeleteAll(true);
    CMidiArticulationGroup::ForgetChunk(chunk);
}

void CMidiArticulationNoteAddingGroup::OnEventDestroyed(CMidiTrackEvent& event)
{
    GetAddedNotes().Forget(event);
}

} // namespace ov
