/*
 * Adds a vertical position to a measure chunk and lets a drag carry the chunk sideways through the
 * measures of its staff row. RegisterHitAreas offers the handle whose kind MoveToPoint answers to;
 * the drag sets the pitch, finds the target measure, and then changes measure and position.
 * Reading and writing append the pitch and hidden state to the base record.
 */
#include "Score/Chunks/MeasureSimplePosChunk.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <algorithm>

namespace ov {

namespace {

constexpr WORD kFirstVersionWithHiddenSymbol = 582;
// The sub-kind of a simple-position chunk's hit area.
constexpr int kSimplePosHitAreaSubKind = 3;

// The position x (layout units from the measure's left edge) gives in the
// measure, truncated; 0 in a measure without content width.
int SimplePosPositionIn(const CMeasure& measure, LONGLONG x)
{
    const int width = measure.GetContentWidth();
    // The result 0 counts as inside the measure, so a drag across the row stops at a measure
    // without width.
    if (width == 0)
        return 0;
    return static_cast<int>(static_cast<double>(x - measure.GetContentLeft()) / width * CMeasureChunk::kMeasureEnd);
}

} // namespace

CMeasureSimplePosChunk::CMeasureSimplePosChunk(DWORD kind, DWORD id) : CMeasureChunk(kind, id) {}

void CMeasureSimplePosChunk::SetPitch(COperationRecorder& recorder, int pitch)
{
    // Outside a measure the pitch is set directly, without an operation to undo.
    if (GetMeasure() == nullptr) {
        m_pitch = pitch;
        return;
    }
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureChunkSimplePosPitch>(*this, pitch); },
        [&] { m_pitch = pitch; });
}

void CMeasureSimplePosChunk::MoveToPoint(int hitAreaKind, int x, int y, const std::vector<CMeasure*>& row,
                                         COperationRecorder& recorder)
{
    CMeasure* origin = GetMeasure();
    if (hitAreaKind != kHitAreaSimplePos || origin == nullptr)
        return;
    SetPitch(recorder, y);
    // For an empty row both ends are null, so only a missing neighbour or a position inside a
    // measure stops the walk.
    const CMeasure* first = row.empty() ? nullptr : row.front();
    const CMeasure* last = row.empty() ? nullptr : row.back();
    CMeasure* measure = origin;
    LONGLONG along = x;
    int position = SimplePosPositionIn(*measure, along);
    if (position < 0 && measure != first) {
        // Back across the measures of the row while x lies before them.
        while (position < 0 && measure != first && measure->GetPrevious() != nullptr) {
            measure = measure->GetPrevious();
            // Shifts x to the left edge of the previous measure. At x -50 with a nominal width of
            // 200, along becomes 150; content left 20 and width 160 then give 130 / 160 of 0x8000,
            // or 26624.
            along += measure->GetNominalWidth();
            position = SimplePosPositionIn(*measure, along);
        }
        // Where no further neighbour exists the chunk stops at the left edge. Otherwise a drop in
        // the margin after the content is held just below the right edge; in the row's first
        // measure a negative position stays.
        if (measure == origin || (position < 0 && measure != first))
            position = 0;
        else if (measure != origin)
            position = std::min(position, kMeasureEnd - 1);
    } else if (position > kMeasureEnd && measure != last) {
        while (position > kMeasureEnd && measure != last && measure->GetNext() != nullptr) {
            // The width of the measure being left is subtracted, so this must come before the step
            // to the next one.
            along -= measure->GetNominalWidth();
            measure = measure->GetNext();
            position = SimplePosPositionIn(*measure, along);
        }
        if (position > kMeasureEnd && measure != last)
            position = kMeasureEnd;
        else if (measure != origin)
            position = std::max(position, 1);
    }
    // The position was computed for the target measure, so the change of measure must come first.
    if (measure != origin)
        ChangeMeasure(recorder, *measure);
    SetPosition(&recorder, position);
}

void CMeasureSimplePosChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    if (box == nullptr)
        return;
    const int index = pool.Take();
    pool.GetRecord(index).Set(box->GetAnchor(), m_pitch, kSimplePosHitAreaSubKind, this, kHitAreaSimplePos);
    rowHitAreas.push_back(index);
}

bool CMeasureSimplePosChunk::Delete(COperationRecorder& recorder)
{
    if (recorder.HasUndoHistory()) {
        // The value does not change, but the call puts the present pitch into the history before
        // the deletion.
        SetPitch(recorder, m_pitch);
        SetHidden(recorder, false);
    }
    return CMeasureChunk::Delete(recorder);
}

void CMeasureSimplePosChunk::ReadBody(CENFReader& reader)
{
    CMeasureChunk::ReadBody(reader);
    m_pitch = ReadEnfI32(reader);
    // Older records lack this byte; reading it regardless would shift all that follows.
    if (reader.GetVersion() >= kFirstVersionWithHiddenSymbol)
        SetHiddenState(ReadEnfU8(reader) != 0);
    // A code of 0x800000, for example, becomes 0x8800000.
    if ((m_pitch & kStaffSelectorMask) == 0)
        m_pitch |= kOwnStaff;
}

void CMeasureSimplePosChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMeasureChunk::WriteBody(writer, includedOnly);
    WriteEnfI32(writer, m_pitch);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
}

} // namespace ov
