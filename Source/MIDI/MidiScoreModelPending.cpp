// CMidi as the score's MIDI model (IMidiModel): the calls whose MIDI side
// comes with the note groups and the MIDI event dialog. Each reports that
// it is not built yet and answers none.

#include "MIDI/Midi.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

CMidiSyncObject* CMidi::CreateFermataGroup(CMeasure& /*measure*/, CChunk& /*chunk*/, int /*length*/)
{
    NotImplementedWarn("CMidi::CreateFermataGroup: the note groups", __FILE__, __LINE__);
    return nullptr;
}

void CMidi::SetFermataGroupLength(CMidiSyncObject& /*group*/, int /*length*/)
{
    NotImplementedWarn("CMidi::SetFermataGroupLength: the note groups", __FILE__, __LINE__);
}

void CMidi::RefreshFermataGroup(CMidiSyncObject& /*group*/)
{
    NotImplementedWarn("CMidi::RefreshFermataGroup: the note groups", __FILE__, __LINE__);
}

void CMidi::DeleteFermataGroup(CMidiSyncObject& /*group*/)
{
    NotImplementedWarn("CMidi::DeleteFermataGroup: the note groups", __FILE__, __LINE__);
}

CMidiSyncObject* CMidi::CreateAccelerandoGroup(CTempoChunkData& /*span*/)
{
    NotImplementedWarn("CMidi::CreateAccelerandoGroup: the note groups", __FILE__, __LINE__);
    return nullptr;
}

void CMidi::ClearAccelerandoGroup(CMidiSyncObject& /*group*/)
{
    NotImplementedWarn("CMidi::ClearAccelerandoGroup: the note groups", __FILE__, __LINE__);
}

void CMidi::AddAccelerandoNote(CMidiSyncObject& /*group*/, CChunk& /*note*/, CMeasure& /*measure*/)
{
    NotImplementedWarn("CMidi::AddAccelerandoNote: the note groups", __FILE__, __LINE__);
}

void CMidi::RecomputeAccelerandoGroup(CMidiSyncObject& /*group*/)
{
    NotImplementedWarn("CMidi::RecomputeAccelerandoGroup: the note groups", __FILE__, __LINE__);
}

void CMidi::DeleteAccelerandoGroup(CMidiSyncObject& /*group*/)
{
    NotImplementedWarn("CMidi::DeleteAccelerandoGroup: the note groups", __FILE__, __LINE__);
}

bool CMidi::CreateProgramChange(COperationRecorder& /*recorder*/, CStaff& /*staff*/, int /*tick*/)
{
    NotImplementedWarn("CMidi::CreateProgramChange: the MIDI event dialog", __FILE__, __LINE__);
    return false;
}

bool CMidi::EditChunkEvent(COperationRecorder& /*recorder*/, CChunk& /*chunk*/)
{
    NotImplementedWarn("CMidi::EditChunkEvent: the MIDI event dialog", __FILE__, __LINE__);
    return false;
}

} // namespace ov
