/*
 * Holds the span side of a crescendo or decrescendo wedge: its pitch, its opening and the undoable
 * ways to copy, delete and store them. The type table given to the base class carries the kind
 * tags and a factory that makes a span from an id and a sub-type, and the span in turn makes the
 * pieces that draw it. Reading and writing both run the relative-dynamics body first and the
 * opening last, so the two orders must stay the same.
 */
#include "Score/Spans/Dynamics/HairpinChunkData.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ModelOperations/Chunks/DynamicsOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Dynamics/HarpinChunk.h"

namespace ov {

namespace {

constexpr UINT kDeleteHairpinCrescendoStep = 44063;
constexpr UINT kDeleteHairpinDecrescendoStep = 44065;

CDynamicCommonChunkData* CreateHairpinData(DWORD id, int subType)
{
    return new CHairpinChunkData(id, subType);
}

} // namespace

const CDynamicCommonChunkData::ChunkTypes& CHairpinChunkData::CHairpinTypes()
{
    // Built on the first call and kept until the program ends, so the reference passed to the base
    // constructor stays valid.
    static const ChunkTypes types(MakeKind("dyn~"), MakeKind("dyn-"), MakeKind("dyn["), MakeKind("dyn]"),
                                  &CreateHairpinData);
    return types;
}

CHairpinChunkData::CHairpinChunkData(DWORD id, int subType) : CRelativeDynamicChunkData(CHairpinTypes(), id, subType)
{
    SetBasePitchDirect(kDefaultHairpinPitch);
}

bool CHairpinChunkData::IsHairpin() const
{
    return true;
}

CDynamicCommonChunk* CHairpinChunkData::CreatePiece(DWORD id)
{
    return new CHarpinChunk(id, this);
}

bool CHairpinChunkData::Delete(COperationRecorder& recorder, int flag)
{
    recorder.Begin(GetSubType() == kCrescendo ? kDeleteHairpinCrescendoStep : kDeleteHairpinDecrescendoStep);
    SetVoice(recorder, -1);
    SetHidden(recorder, false);
    // These calls write the present values back, so they do not alter the wedge; what matters is
    // the record, which has to be made while the span still exists.
    if (recorder.HasUndoHistory()) {
        recorder.Perform(std::make_unique<COpDynamicsBeginEndPermill>(*this, GetBeginPermille(), GetEndPermille()));
        SetBasePitch(recorder, GetBasePitch());
        SetProperty(recorder, 0, m_opening);
        SetHidden(recorder, false);
    }
    // The span is gone after this.
    const bool deleted = CRelativeDynamicChunkData::Delete(recorder, flag);
    // The step is closed whether or not the deletion succeeded, and from here on a local result is
    // used instead of a member.
    recorder.End();
    return deleted;
}

void CHairpinChunkData::CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other)
{
    SetBasePitch(recorder, other.GetBasePitch());
    SetProperty(recorder, 0, other.GetProperty0());
    SetVoice(recorder, other.GetVoice());
    // Pitch, opening and voice come from the general span interface, but the per-mille pair exists
    // only in relative dynamics, so for another kind of source the copy ends here.
    const auto* relative = dynamic_cast<const CRelativeDynamicChunkData*>(&other);
    if (relative == nullptr)
        return;
    // Not routed through SetBeginEndPermille, which would open a properties step of its own inside
    // the caller's.
    RecordOrApply(
        &recorder,
        [&] {
            return std::make_unique<COpDynamicsBeginEndPermill>(*this, relative->GetBeginPermille(),
                                                                relative->GetEndPermille());
        },
        [&] { SetBeginEndPermilleDirect(relative->GetBeginPermille(), relative->GetEndPermille()); });
}

void CHairpinChunkData::ReadBody(CENFReader& reader)
{
    CRelativeDynamicChunkData::ReadBody(reader);
    m_opening = ReadEnfI32(reader);
}

void CHairpinChunkData::WriteBody(CENFWriter& writer)
{
    CRelativeDynamicChunkData::WriteBody(writer);
    WriteEnfI32(writer, m_opening);
}

} // namespace ov
