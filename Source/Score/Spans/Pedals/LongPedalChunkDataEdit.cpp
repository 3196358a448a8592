// CLongPedalChunkData: creating, deleting and pasting pedal lines.

#include "Score/Spans/Pedals/LongPedalChunkData.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

constexpr UINT kDeletePedalStep = 44132;
// Highest position that still belongs to a measure. Paste moves on only above it, so exactly
// 0x8000 stays where it is.
constexpr int kPedalMeasureEnd = 0x8000;

// A new line of the kind in the staff under a new id, recorded with an undo
// history; the line, or none.
CLongPedalChunkData* CreatePedalLine(COperationRecorder& recorder, CStaff& staff, int kind)
{
    const DWORD id = recorder.NewId();
    const DWORD spanKind = MakeKind("ped-");
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpLongChunkCreate>(staff, spanKind, id, kind); },
        [&] { return staff.CreateLongChunkData(spanKind, id, kind); });
    // The line is looked up by its id because the recorded operation hands nothing back. The cast
    // gives null both when the staff made no line and when the id names another kind of span.
    return dynamic_cast<CLongPedalChunkData*>(staff.FindSpanData(id));
}

} // namespace

CLongPedalChunkData* CLongPedalChunkData::Create(COperationRecorder& recorder, int kind, CMeasure& startMeasure,
                                                 int startPosition, CMeasure& endMeasure, int endPosition)
{
    CStaff* staff = startMeasure.GetStaff();
    CLongPedalChunkData* line = staff != nullptr ? CreatePedalLine(recorder, *staff, kind) : nullptr;
    if (line == nullptr)
        return nullptr;
    CLongPedalStepChunk::Create(recorder, startMeasure, startPosition, *line);
    CLongPedalStepChunk::Create(recorder, endMeasure, endPosition, *line);
    // Both steps have joined by now, so the pieces are built from the line's full extent.
    line->RebuildChunks();
    return line;
}

bool CLongPedalChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    recorder.Begin(kDeletePedalStep);
    if (recorder.HasUndoHistory()) {
        // Each value is set to what it already is. The line does not change, but the undo history
        // then holds both before the removal.
        SetBasePitch(recorder, m_pitch);
        RecordProperty0(recorder, m_height);
    }
    // Deleting a step takes it off m_steps through Deassociate, so each pass reads the list afresh
    // instead of iterating over it. The size comparison keeps the loop from running forever on a
    // step that stays.
    while (!m_steps.empty()) {
        const std::size_t count = m_steps.size();
        m_steps.back()->Delete(recorder);
        if (m_steps.size() == count) {
            // A step that would not go leaves the line to go with it.
            CLongPedalStepChunk* stuck = m_steps.back();
            DetachStep(*stuck);
        }
    }
    // The removal may destroy this line, so the result is kept in a local and no member is touched
    // afterwards.
    const bool deleted = RecordSpanRemoval(recorder, *this);
    recorder.End();
    return deleted;
}

CLongPedalChunkData* CLongPedalChunkData::Paste(CStaff& staff, COperationRecorder& recorder,
                                                CPasteAssociationsMap& map, int offset)
{
    CLongPedalChunkData* copy = CreatePedalLine(recorder, staff, m_kind);
    if (copy == nullptr)
        return nullptr;
    map.AddAssociation(GetId(), copy);
    copy->CopyPropertiesFrom(recorder, *this);
    const std::vector<CLongPedalStepChunk*> steps = m_steps;
    for (const CLongPedalStepChunk* step : steps) {
        const CMeasure* source = step->GetMeasure();
        // The map is asked with the original position; the offset comes in afterwards. A step
        // without a measure, or whose measure has no counterpart, gets a null target and is
        // skipped.
        CMeasure* target = source != nullptr ? map.FindMeasure(source->GetId(), step->GetPosition()) : nullptr;
        int position = step->GetPosition() + offset;
        // For example, position 0x7000 with offset 0x2000 gives 0x9000, which becomes 0x1000 in
        // the next measure. Running out of measures leaves the target null and ends the loop.
        while (target != nullptr && position > kPedalMeasureEnd) {
            target = target->GetNext();
            position -= kPedalMeasureEnd;
        }
        if (target != nullptr)
            CLongPedalStepChunk::Create(recorder, *target, position, *copy);
    }
    copy->RebuildChunks();
    return copy;
}

void CLongPedalChunkData::CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other)
{
    const auto* line = dynamic_cast<const CLongPedalChunkData*>(&other);
    // A span of another family changes nothing.
    if (line == nullptr)
        return;
    SetBasePitch(recorder, line->m_pitch);
    RecordProperty0(recorder, line->m_height);
}

} // namespace ov
