/*
 * Places, deletes, pastes and stores measure chunks that consist of one symbol. Deletion and
 * insertion both go through RecordOrApply, which receives one callable that builds an operation
 * and one that changes the measure directly. A paste first carries its position forward into the
 * right measure, then inserts the symbol through InsertSimpleChunk and sets the pitch on the
 * result. The stored record holds the type but not the box width, which is worked out again after
 * loading.
 */
#include "Score/Chunks/SimpleMeasureChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"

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
    // With x 100, width 10 and a box width of 2, the box runs from 95 to 120 and keeps 100 as its
    // anchor. The half unit on the left is an integer division, so a width of 7 gives 3.
    pool.GetRecord(index).Set(this, x - width / 2, GetPitch() - kSymbolStepUnit * GetExtentAbove(),
                              x + m_boxWidth * width, GetPitch() + kSymbolStepUnit * GetExtentBelow(), x);
    rowBoxes.push_back(index);
}

bool CSimpleMeasureChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteSymbolStep);
    SetPitch(recorder, GetPitch());
    // The pitch has to be set before this call: without an undo history the symbol is destroyed
    // here, so afterwards only the recorder and the local result may be used.
    const bool deleted = DeleteSymbolAtom(recorder);
    recorder.End();
    return deleted;
}

void CSimpleMeasureChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                                const SPasteOptions* /*options*/, int offset)
{
    PasteCopy(measure, recorder, map, offset);
}

CSimpleMeasureChunk* CSimpleMeasureChunk::PasteCopy(CMeasure& measure, COperationRecorder& recorder,
                                                    CPasteAssociationsMap& map, int offset)
{
    int position = GetPosition() + offset;
    CMeasure* target = &measure;
    // With a measure end of 0x8000, position 0x9000 becomes 0x1000 in the next measure, while
    // exactly 0x8000 stays where it is. A negative position is not carried back.
    while (position > kMeasureEnd) {
        target = target->GetNext();
        // Nothing has been inserted or noted yet, so giving up here leaves the measures and the
        // map as they were.
        if (target == nullptr)
            return nullptr;
        position -= kMeasureEnd;
    }
    CSimpleMeasureChunk* copy = InsertSimpleChunk(recorder, *target, GetKind(), m_type, position);
    if (copy == nullptr)
        return nullptr;
    map.AddAssociation(GetId(), copy);
    copy->SetPitch(recorder, GetPitch());
    return copy;
}

bool CSimpleMeasureChunk::DeleteSymbolAtom(COperationRecorder& recorder)
{
    CMeasure* measure = GetMeasure();
    // A symbol outside any measure has nothing to be deleted from, and no operation is recorded
    // for it.
    if (measure == nullptr)
        return false;
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSimpleMeasureChunkDel>(*this); },
        [&] { return DetachFromMeasure(*measure, true, nullptr); });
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
    // The id is drawn before either path runs, because the operation, the direct insertion and the
    // lookup below must all use the same one.
    const DWORD id = recorder.NewId();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSimpleMeasureChunkIns>(measure, kind, type, id, position); },
        [&] { measure.InsertSimpleChunkNow(kind, type, id, position); });
    // The chunk is found by its id because the insertion hands back no pointer; the cast also
    // gives null for a chunk of another class.
    return dynamic_cast<CSimpleMeasureChunk*>(measure.FindChunk(id));
}

} // namespace ov
