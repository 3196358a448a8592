/*
 * Creates, places, deletes, copies and pastes slurs through a COperationRecorder. Creation and
 * pasting share SlurMake, which makes the span first and then hangs both markers on it. Deletion
 * and the properties change open and close their own undo step; the other edits open none.
 * Wherever stems are needed, RebuildChunks runs first, because the first and last stems decide the
 * heights of the ends.
 */
#include "Score/Spans/Arcs/SlurChunkData.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/ArcOperations.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace ov {

namespace {

// Two steps between a slur's end and the chord it starts or ends at.
constexpr int kSlurEndClearance = 512;
// The staff selector bits of a note head's position code.
constexpr int kSlurHeadSelectorMask = static_cast<int>(0xFFD0FFFFu);

// A new slur under a new id in the staff with its two markers (recorded
// with an undo history); none when the staff refuses it.
CSlurChunkData* SlurMake(COperationRecorder& recorder, CStaff& staff, CMeasure& startMeasure, int startPos,
                         CMeasure& endMeasure, int endPos)
{
    auto* slur = dynamic_cast<CSlurChunkData*>(RecordSpanCreation(&recorder, staff, MakeKind("slu-"), recorder.NewId(), 0));
    if (slur == nullptr)
        return nullptr;
    // The markers are recorded against the slur, so it must exist in the staff before them.
    RecordMarkerCreation(recorder, *slur, startMeasure, MakeKind("slu["), startPos);
    RecordMarkerCreation(recorder, *slur, endMeasure, MakeKind("slu]"), endPos);
    return slur;
}

// The lowest bottom (below) or highest top of the event's voices.
int SlurEventExtent(const CVerticalEventChunk* event, bool below)
{
    // Starts from the opposite extreme so that the first voice found replaces it. With no event or
    // no duration chunk the extreme itself comes back, which PlaceAboveOrBelow takes as no extent.
    int extent = below ? INT_MAX : INT_MIN;
    for (int slot = 0; event != nullptr && slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        const auto* chunk = dynamic_cast<const CDurationChunk*>(event->GetVoiceChunk(slot));
        if (chunk == nullptr)
            continue;
        extent = below ? std::min(extent, chunk->GetBottom()) : std::max(extent, chunk->GetTop());
    }
    return extent;
}

// Moves the position across 0x8000 into the following measures.
void SlurCarryPosition(CMeasure*& measure, int& position)
{
    // A position of exactly 0x8000 stays in its measure, while 0x9000 becomes 0x1000 in the next
    // one. In the last measure the rest is kept, so the position can stay beyond the end.
    while (measure != nullptr && position > CMeasureChunk::kMeasureEnd) {
        CMeasure* next = measure->GetNext();
        if (next == nullptr)
            break;
        position -= CMeasureChunk::kMeasureEnd;
        measure = next;
    }
}

// Whether later lies at or after earlier along the staff.
bool SlurMeasureNotBefore(const CMeasure* earlier, const CMeasure* later)
{
    // Equal measures count as in order. A null later gives false, after a walk to the end of the
    // staff.
    for (const CMeasure* measure = earlier; measure != nullptr; measure = measure->GetNext()) {
        if (measure == later)
            return true;
    }
    return false;
}

// The slur must cover at least one stem, as front() is taken unchecked. Masking out the staff
// selector leaves a code whose differences can be used as steps.
int SlurFirstHeadPosition(const CSlurChunkData& slur)
{
    const CChunk* head = slur.GetStems().front()->FirstNote();
    return CStemChunk::GetNotePosition(head) & kSlurHeadSelectorMask;
}

} // namespace

CSlurChunkData* CSlurChunkData::CreateSlur(COperationRecorder& recorder, CMeasure& startMeasure, int startPos,
                                           CMeasure& endMeasure, int endPos)
{
    CStaff* staff = startMeasure.GetStaff();
    return staff != nullptr ? SlurMake(recorder, *staff, startMeasure, startPos, endMeasure, endPos) : nullptr;
}

void CSlurChunkData::SetEndHeight(COperationRecorder& recorder, bool start, int y)
{
    const int index = start ? 0 : 3;
    // Only the height changes; the point's x is passed on as it is.
    ChangePoint(recorder, index, SArcPoint{ GetPoint(index).x, y });
}

void CSlurChunkData::PlaceAboveOrBelow(COperationRecorder& recorder, bool below)
{
    // Refreshes the stem list, as the ends are measured from its first and last entries.
    RebuildChunks();
    if (m_stems.empty())
        return;
    SetArch(recorder, !below);
    // Heights count 256 to a step, so the ends lie 512 beyond the chords: a lowest bottom of -100
    // puts the end at -612, a highest top of 1000 at 1512.
    const int clearance = below ? -kSlurEndClearance : kSlurEndClearance;
    const int first = SlurEventExtent(m_stems.front()->GetVerticalEvent(), below);
    const int last = SlurEventExtent(m_stems.back()->GetVerticalEvent(), below);
    // An end whose event gave no extent keeps its height; the two ends are decided separately.
    if (first != INT_MAX && first != INT_MIN)
        SetEndHeight(recorder, true, first + clearance);
    if (last != INT_MAX && last != INT_MIN)
        SetEndHeight(recorder, false, last + clearance);
    AdjustControlHeights(recorder);
}

void CSlurChunkData::SetSlurExtendDuration(COperationRecorder& recorder, int value, bool on)
{
    recorder.Begin(kSlurPropertiesStep);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSlurExtendDurationValue>(*this, value, on); },
        [&] { SetExtendDuration(value, on); });
    recorder.End();
}

bool CSlurChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    recorder.Begin(kDeleteLegatoStep);
    // Without a history the voice and the shown state are left alone, as the slur goes at once.
    if (recorder.HasUndoHistory()) {
        SetVoice(recorder, -1);
        SetHidden(recorder, false);
    }
    RecordPoints(recorder);
    RecordMarkersDeletion(recorder, *this);
    // Percentage and switch are read apart because SetExtendDuration joins them again; the values
    // recorded are the present ones. This comes before the removal, while the slur is still in its
    // staff.
    const int percentage = GetExtendDuration();
    const bool on = !IsExtendDurationOff();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSlurExtendDurationValue>(*this, percentage, on); },
        [&] { SetExtendDuration(percentage, on); });
    const bool deleted = RecordSpanRemoval(recorder, *this);
    recorder.End();
    return deleted;
}

void CSlurChunkData::CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other)
{
    // A span of another kind has no slur properties to give, so nothing changes.
    const auto* slur = dynamic_cast<const CSlurChunkData*>(&other);
    if (slur == nullptr)
        return;
    for (int index = 0; index < kPointCount; ++index)
        ChangePoint(recorder, index, slur->GetPoint(index));
    const int percentage = slur->GetExtendDuration();
    const bool on = !slur->IsExtendDurationOff();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSlurExtendDurationValue>(*this, percentage, on); },
        [&] { SetExtendDuration(percentage, on); });
}

bool CSlurChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map,
                               int shift)
{
    const CLongChunkEnd* start = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    if (staff.IsTablature() || start == nullptr || end == nullptr || start->GetMeasure() == nullptr
        || end->GetMeasure() == nullptr)
        return false;
    // A marker just before the measure's first note (position -1) lands
    // with the measure's start.
    CMeasure* startMeasure = map.FindMeasure(start->GetMeasure()->GetId(), std::max(start->GetPosition(), 0));
    CMeasure* endMeasure = map.FindMeasure(end->GetMeasure()->GetId(), std::max(end->GetPosition(), 0));
    int startPos = start->GetPosition() + shift;
    int endPos = end->GetPosition() + shift;
    // The shift may push a marker past its measure: 0x7000 shifted by 0x2000 is 0x9000 and lands
    // at 0x1000 of the following measure. The checks below therefore look at the measures after
    // carrying.
    SlurCarryPosition(startMeasure, startPos);
    SlurCarryPosition(endMeasure, endPos);
    if (startMeasure == nullptr || endMeasure == nullptr || startMeasure->GetStaff() != &staff
        || !SlurMeasureNotBefore(startMeasure, endMeasure))
        return false;
    // An end before the start within one measure is moved to the measure's end instead of refusing
    // the paste.
    if (startMeasure == endMeasure && endPos < startPos)
        endPos = CMeasureChunk::kMeasureEnd;
    CSlurChunkData* slur = SlurMake(recorder, staff, *startMeasure, startPos, *endMeasure, endPos);
    if (slur == nullptr)
        return false;
    // The voice must be set before RebuildChunks, which collects only the stems of that voice.
    slur->SetVoice(recorder, GetVoice());
    slur->CopyPropertiesFrom(recorder, *this);
    slur->RebuildChunks();
    if (!m_stems.empty() && !slur->GetStems().empty()) {
        // Moves both ends by as much as the first note head moved, at 256 per step: a head two
        // steps higher raises them by 512. The heights come from the source slur, so the ones just
        // copied are replaced, not added to. Without stems on both sides the copied heights stay.
        const int shiftHeight = (SlurFirstHeadPosition(*slur) - SlurFirstHeadPosition(*this)) * 256;
        slur->SetEndHeight(recorder, true, GetEndHeight(true) + shiftHeight);
        slur->SetEndHeight(recorder, false, GetEndHeight(false) + shiftHeight);
    }
    return true;
}

} // namespace ov
