#include "Score/Spans/Dynamics/CrescendoChunkData.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Dynamics/CrescendoChunk.h"
#include "Score/Texts/TextEncoding.h"

namespace ov {

namespace {

constexpr WORD kFirstVersionWithCrescendoName = 577;
constexpr UINT kDeleteCrescendoStep = 44063;
constexpr UINT kDeleteDecrescendoStep = 44065;

CDynamicCommonChunkData* CreateCrescendoData(DWORD id, int subType)
{
    return new CCrescendoChunkData(id, subType);
}

} // namespace

const CDynamicCommonChunkData::ChunkTypes& CCrescendoChunkData::CCrescendoTypes()
{
    static const ChunkTypes types(MakeKind("cre~"), MakeKind("cre-"), MakeKind("cre["), MakeKind("cre]"),
                                  &CreateCrescendoData);
    return types;
}

CCrescendoChunkData::CCrescendoChunkData(DWORD id, int subType)
    : CRelativeDynamicChunkData(CCrescendoTypes(), id, subType)
{
}

CDynamicCommonChunk* CCrescendoChunkData::CreatePiece(DWORD id)
{
    return new CCrescendoChunk(id, this);
}

bool CCrescendoChunkData::Delete(COperationRecorder& recorder, int flag)
{
    recorder.Begin(GetSubType() == kCrescendo ? kDeleteCrescendoStep : kDeleteDecrescendoStep);
    if (recorder.HasUndoHistory()) {
        SetVoice(recorder, -1);
        SetHidden(recorder, false);
        SetBasePitch(recorder, GetBasePitch());
        SetUncommonName(recorder, CString());
    }
    // The span is gone after this.
    const bool deleted = CRelativeDynamicChunkData::Delete(recorder, flag);
    recorder.End();
    return deleted;
}

void CCrescendoChunkData::CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other)
{
    SetBasePitch(recorder, other.GetBasePitch());
    SetVoice(recorder, other.GetVoice());
    SetUncommonName(recorder, other.GetUncommonName());
    if (const auto* relative = dynamic_cast<const CRelativeDynamicChunkData*>(&other))
        SetBeginEndPermille(recorder, relative->GetBeginPermille(), relative->GetEndPermille());
}

void CCrescendoChunkData::ReadBody(CENFReader& reader)
{
    CRelativeDynamicChunkData::ReadBody(reader);
    if (reader.GetVersion() >= kFirstVersionWithCrescendoName)
        reader.ReadString(m_name, kEncodingUtf8);
}

void CCrescendoChunkData::WriteBody(CENFWriter& writer)
{
    CRelativeDynamicChunkData::WriteBody(writer);
    writer.WriteString(m_name, kEncodingUtf8);
}

} // namespace ov
