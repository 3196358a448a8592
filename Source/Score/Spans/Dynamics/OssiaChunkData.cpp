/*
 * Creates, pastes, snaps and lays out the span that marks an ossia passage, and defines its
 * pieces, which draw nothing. Creating and pasting both go through MakeOssia and add the markers
 * after the span exists. RebuildChunks makes the pieces between the markers and then calls
 * UpdateGeometry, which turns the marker places into a total length. Marker changes take a
 * recorder, while the layout takes none because it is derived from the markers and can be worked
 * out again.
 */
#include "Score/Spans/Dynamics/OssiaChunkData.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

constexpr int kOssiaStep = 256;
constexpr DWORD kOssiaSelectMode = 0x100;

// A new ossia under an id from the recorder in the staff's span list
// (recorded with an undo history); none when the staff refuses it.
COssiaChunkData* MakeOssia(COperationRecorder& recorder, CStaff& staff)
{
    // The cast gives null for a refused creation as well as for an object of another type, so
    // callers need a single test.
    return dynamic_cast<COssiaChunkData*>(RecordSpanCreation(&recorder, staff, MakeKind("oss-"), recorder.NewId(), 0));
}

} // namespace

COssiaChunkData::COssiaChunkData(DWORD id) : CLongChunkData(MakeKind("oss-"), id) {}

COssiaChunkData* COssiaChunkData::CreateOssia(COperationRecorder& recorder, CMeasure& beginMeasure,
                                              int beginPosition, CMeasure& endMeasure, int endPosition)
{
    CStaff* staff = beginMeasure.GetStaff();
    COssiaChunkData* ossia = staff != nullptr ? MakeOssia(recorder, *staff) : nullptr;
    if (ossia == nullptr)
        return nullptr;
    RecordMarkerCreation(recorder, *ossia, beginMeasure, ossia->GetStartMarkerKind(), beginPosition);
    RecordMarkerCreation(recorder, *ossia, endMeasure, ossia->GetEndMarkerKind(), endPosition);
    return ossia;
}

void COssiaChunkData::SnapMarkers(COperationRecorder& recorder)
{
    CLongChunkEnd* begin = GetStartMarker();
    CLongChunkEnd* end = GetEndMarker();
    // Snapping comes before the order test below, which must see the final positions.
    for (CLongChunkEnd* marker : { begin, end }) {
        if (marker == nullptr)
            continue;
        // Both comparisons are strict: 1637 becomes 0 and 31131 becomes 0x7FFF, while 1638 and
        // 31130 stay. Each zone is about a twentieth of the range.
        if (marker->GetPosition() < kSnapStart)
            marker->SetPosition(&recorder, 0);
        else if (marker->GetPosition() > kSnapEnd)
            marker->SetPosition(&recorder, kLastPosition);
    }
    // Markers in different measures are not reordered. Equal positions count as crossed, since the
    // begin has to stand before the end.
    if (begin == nullptr || end == nullptr || begin->GetMeasure() != end->GetMeasure()
        || begin->GetPosition() < end->GetPosition())
        return;
    // Saved because the next line overwrites it. With begin at 20000 and end at 10000 the markers
    // trade places and move one unit apart each: begin 9999, end 20001. Two markers at 5000 become
    // 4999 and 5001.
    const int former = begin->GetPosition();
    begin->SetPosition(&recorder, end->GetPosition() - 1);
    end->SetPosition(&recorder, former + 1);
}

void COssiaChunkData::AdjustMarkers(COperationRecorder& recorder)
{
    SnapMarkers(recorder);
}

COssiaChunkData* COssiaChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder, CPasteAssociationsMap& map,
                                            int offset)
{
    COssiaChunkData* copy = MakeOssia(recorder, staff);
    if (copy != nullptr)
        PasteMarkersInto(*copy, recorder, map, offset);
    return copy;
}

void COssiaChunkData::RebuildChunks()
{
    RebuildMarkerPieces([this](DWORD id) { return new COssiaChunk(id, this); });
    // Must follow the rebuild: without pieces UpdateGeometry returns at once and the former length
    // stays.
    UpdateGeometry();
}

void COssiaChunkData::UpdateGeometry()
{
    const std::vector<CLongChunk*>& pieces = GetPieces();
    const CLongChunkEnd* begin = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    if (pieces.empty() || begin == nullptr || end == nullptr)
        return;
    const CMeasure* last = pieces.back()->GetMeasure();
    // Position 0 stands for the left edge of the measure, so x 0 is used in place of the marker's
    // own x.
    const int startX = begin->GetPosition() != 0 ? begin->GetX() : 0;
    // Position 0x7FFF stands for the right edge, so the full measure width is used. If the last
    // piece has no measure, the marker's x is the fallback.
    const int endX = end->GetPosition() != kLastPosition || last == nullptr ? end->GetX() : last->GetWidth();
    const int total = LayPiecesEndToEnd(startX, endX);
    // Keeps the length at 1 or more, as its initial value does, even when the laid-out pieces add
    // up to 0.
    m_totalLength = total < 1 ? 1 : total;
}

bool COssiaChunkData::IsComplete() const
{
    return true;
}

bool COssiaChunkData::Delete(COperationRecorder& recorder, int flag)
{
    // Named by the enclosing command ("Delete ossia", "Delete staff").
    recorder.Begin(0);
    const bool deleted = CLongChunkData::Delete(recorder, flag);
    recorder.End();
    return deleted;
}

void COssiaChunkData::SetBasePitch(COperationRecorder& /*recorder*/, int /*pitch*/) {}

void COssiaChunkData::CopyPropertiesFrom(COperationRecorder& /*recorder*/, const CLongChunkData& /*source*/) {}

// --- COssiaChunk ---

COssiaChunk::COssiaChunk(DWORD id, COssiaChunkData* ossia) : CDynamicCommonChunk(MakeKind("oss~"), id, ossia) {}

void COssiaChunk::Draw(CScoreDrawContext& /*dc*/, CChunkBox* /*box*/, DWORD /*stateFlags*/, int /*extra*/) {}

int COssiaChunk::GetVoice() const
{
    return -1;
}

bool COssiaChunk::MatchesTool(DWORD toolFlags, UINT /*command*/, int mode) const
{
    // With tool bit 0x100 set, modes 0 and 2 match, and modes 1 and 3 do not. The command plays no
    // part, as the piece stands for none.
    return (mode & 1) == 0 && (toolFlags & kOssiaSelectMode) != 0;
}

UINT COssiaChunk::GetCommandId() const
{
    return 0;
}

int COssiaChunk::GetHandleY() const
{
    return COssiaChunkData::kBasePitch;
}

int COssiaChunk::GetBoxAbove() const
{
    return kOssiaStep;
}

} // namespace ov
