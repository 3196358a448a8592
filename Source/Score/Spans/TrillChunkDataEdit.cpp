// CTrillChunkData: creation, the recorded value and accidental, the pieces
// and their layout, the covered stems, deletion, copying the properties,
// pasting and the fitting after recognition.

#include "Score/Spans/TrillChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/ModelOperations/Chunks/TrillOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/SpanEditSupport.h"
#include "Score/Spans/SpanVoiceWalk.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace ov {

CTrillChunkData* CTrillChunkData::Create(COperationRecorder& recorder, CMeasure& startMeasure, int startPos,
                                         CMeasure& endMeasure, int endPos)
{
    // The start measure alone decides the staff, and without one no id is taken from the recorder.
    CStaff* staff = startMeasure.GetStaff();
    if (staff == nullptr)
        return nullptr;
    auto* trill =
        dynamic_cast<CTrillChunkData*>(RecordSpanCreation(&recorder, *staff, MakeKind("tri-"), recorder.NewId()));
    if (trill == nullptr)
        return nullptr;
    // The markers need an existing span to belong to, so they are recorded after it.
    RecordMarkerCreation(recorder, *trill, startMeasure, MakeKind("tri["), startPos);
    RecordMarkerCreation(recorder, *trill, endMeasure, MakeKind("tri]"), endPos);
    return trill;
}

void CTrillChunkData::RecordTrillValue(COperationRecorder& recorder, int value)
{
    recorder.Begin(kTrillPropertiesStep);
    // The first lambda builds the undoable operation, the second changes the value directly when
    // there is no history. Both lead to SetTrillValue, so the MIDI refresh is the same either way.
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTrillChangeValue>(*this, value); }, [&] { SetTrillValue(value); });
    recorder.End();
}

void CTrillChunkData::SetTrillAccidental(COperationRecorder& recorder, int accidental)
{
    recorder.Begin(kChangeAccidentalStep);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTrillChangeAccdt>(*this, accidental); },
        [&] { SetAccidentalDirect(accidental); });
    recorder.End();
}

void CTrillChunkData::RebuildChunks()
{
    CLongChunkEnd* start = GetStartMarker();
    CLongChunkEnd* end = GetEndMarker();
    if (start != nullptr && end != nullptr)
        RebuildPieces(start->GetMeasure(), end->GetMeasure());
    else
        RebuildPieces(nullptr, nullptr);
    RebuildStems();
    // Comes last because the layout works on the pieces just gathered.
    UpdateGeometry();
}

void CTrillChunkData::UpdateGeometry()
{
    const CLongChunkEnd* start = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    // Without pieces or a marker, the previous total length stays as it was.
    if (GetPieces().empty() || start == nullptr || end == nullptr)
        return;
    // Markers at the same x in one measure would give a length of 0; it is raised to 1.
    m_totalLength = std::max(LayPiecesEndToEnd(start->GetX(), end->GetX()), 1);
}

void CTrillChunkData::RebuildStems()
{
    // Runs before the marker test, so a trill that lost a marker does not stay listed in its old
    // stems.
    RemoveFromAllStems();
    const CLongChunkEnd* start = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    if (start == nullptr || end == nullptr)
        return;
    ForEachVoiceChunkBetween(*start, end, m_voice, [this](CChunk& chunk) {
        // The trill is added through the stem rather than by filling m_stems here, so that both
        // sides of the link are set. Chunks that are not stems are passed over.
        if (auto* stem = AsStem(&chunk))
            stem->AddTrill(*this);
    });
}

void CTrillChunkData::FitTrill()
{
    CLongChunkEnd* start = GetStartMarker();
    CMeasure* measure = start != nullptr ? start->GetMeasure() : nullptr;
    // The width is a divisor further down, so a measure without a positive width is left alone.
    if (measure == nullptr || measure->GetWidth() <= 0)
        return;
    const CVerticalEventChunk* nearest = nullptr;
    int distance = 0;
    for (const CScoreObject* object : measure->GetChunks()) {
        const auto* event = AsVerticalEvent(object);
        if (event == nullptr)
            continue;
        const int gap = std::abs(event->GetPosition() - start->GetPosition());
        // The strict comparison keeps the earlier event in the list when two are equally near.
        if (nearest == nullptr || gap < distance) {
            nearest = event;
            distance = gap;
        }
    }
    // 9/8 of a line spacing as a share of the measure's width in 1/0x8000.
    const long long tolerance = 9LL * measure->GetParam(CMeasure::kLineSpacing) / 8 * CMeasureChunk::kMeasureEnd
        / measure->GetWidth();
    // With a line spacing of 16 and a width of 1152, the reach is 18 units, or 18 * 0x8000 / 1152
    // = 512 positions. An event 512 away still attracts the marker, one 513 away does not.
    if (nearest == nullptr || distance > tolerance)
        return;
    const int position = nearest->GetPosition();
    // One position before the event, and one after it for the end marker, puts the event strictly
    // between them: an event at 4096 gives 4095 and 4097. The voice walk counts only what stands
    // between the markers.
    start->SetPositionDirect(position - 1);
    CLongChunkEnd* end = GetEndMarker();
    if (end != nullptr && end->GetMeasure() == measure)
        end->SetPositionDirect(position + 1);
    // The positions were set directly, so the list must be sorted again before anything relies on
    // its order.
    measure->SortChunks();
}

bool CTrillChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    recorder.Begin(kDeleteTrillStep);
    // These resets matter only for undo, which can then bring the old settings back; without a
    // history they are skipped. They run while markers and staff are still in place.
    if (recorder.HasUndoHistory()) {
        SetTrillAccidental(recorder, 0);
        SetVoice(recorder, -1);
        SetHidden(recorder, false);
        SetBasePitch(recorder, kDefaultHeight);
    }
    RecordMarkersDeletion(recorder, *this);
    // The value is recorded unchanged, so the step holds it without altering the trill.
    const int value = m_value;
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTrillChangeValue>(*this, value); }, [&] { SetTrillValue(value); });
    // Leaving the staff makes the model unreachable.
    RemoveFromAllStems();
    // Follows the stems' departure, which still takes notes out of the group.
    DeleteMidiGroup();
    // The span itself goes last, after its markers, stems and group.
    RecordSpanRemoval(recorder, *this);
    recorder.End();
    return true;
}

void CTrillChunkData::CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other)
{
    // A span of another kind is ignored, leaving this trill unchanged.
    const auto* trill = dynamic_cast<const CTrillChunkData*>(&other);
    if (trill == nullptr)
        return;
    SetVoice(recorder, trill->m_voice);
    // Takes only bits 0-5, so a stored 0x48 in the other trill arrives here as 8.
    const int value = trill->GetTrillValue();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTrillChangeValue>(*this, value); }, [&] { SetTrillValue(value); });
}

CTrillChunkData* CTrillChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder,
                                            const CPasteAssociationsMap& map, int shift)
{
    // The shared paste helper does the work and is told the marker kinds to create; a failed paste
    // comes through the cast as null.
    return dynamic_cast<CTrillChunkData*>(
        PasteMarkedSpan(*this, staff, recorder, map, shift, MakeKind("tri["), MakeKind("tri]")));
}

} // namespace ov
