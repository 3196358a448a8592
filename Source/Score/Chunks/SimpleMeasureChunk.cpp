#include "Score/Chunks/SimpleMeasureChunk.h"

#include "Score/ENFValues.h"
#include "Score/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Operations/PasteAssociationsMap.h"
#include "Score/Pagging/ChunkBox.h"
#include "Score/RecordPool.h"

namespace ov {

namespace {

constexpr UINT kDeleteSymbolStep = 44040;
// Position codes carry the staff step in bits 8 and up.
constexpr int kSymbolStepUnit = 256;

} // namespace

CSimpleMeasureChunk::CSimpleMeasureChunk(DWORD kind, DWORD id) : CMeasureSimplePosChunk(kind, id) {}

int CSimpleMeasureChunk::GetExtentBelow() const
{
    return 1;
}

int CSimpleMeasureChunk::GetExtentAbove() const
{
    return 1;
}

bool CSimpleMeasureChunk::IsSingleSymbol() const
{
    return true;
}

void CSimpleMeasureChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    const int x = xOffset + GetX();
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, x - width / 2, GetPitch() - kSymbolStepUnit * GetExtentAbove(),
                              x + m_boxWidth * width, GetPitch() + kSymbolStepUnit * GetExtentBelow(), x);
    rowBoxes.push_back(index);
}

bool CSimpleMeasureChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteSymbolStep);
    SetPitch(recorder, GetPitch());
    const bool deleted = CMeasureChunk::Delete(recorder);
    recorder.End();
    return deleted;
}

void CSimpleMeasureChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                                const SPasteOptions* /*options*/, int offset)
{
    const DWORD id = recorder.NewId();
    recorder.WarnUnrecorded("recorded symbol insertion");
    measure.InsertSimpleChunkNow(GetKind(), m_type, id, GetPosition() + offset);
    auto* copy = dynamic_cast<CSimpleMeasureChunk*>(measure.FindChunk(id));
    if (copy == nullptr)
        return;
    map.AddObject(GetId(), copy);
    copy->SetPitch(recorder, GetPitch());
}

void CSimpleMeasureChunk::SortChildren()
{
    UpdateBoxWidth();
}

void CSimpleMeasureChunk::ReadBody(CENFReader& reader)
{
    CMeasureSimplePosChunk::ReadBody(reader);
    m_type = ReadEnfU16(reader);
}

void CSimpleMeasureChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMeasureSimplePosChunk::WriteBody(writer, includedOnly);
    WriteEnfU16(writer, m_type);
}

CSimpleMeasureChunk* InsertSimpleChunk(COperationRecorder& recorder, CMeasure& measure, DWORD kind, int type,
                                       int position)
{
    const DWORD id = recorder.NewId();
    recorder.WarnUnrecorded("recorded symbol insertion");
    measure.InsertSimpleChunkNow(kind, type, id, position);
    return dynamic_cast<CSimpleMeasureChunk*>(measure.FindChunk(id));
}

} // namespace ov
