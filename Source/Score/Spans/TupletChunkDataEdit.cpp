// CTupletChunkData: creation, the recorded ratio, deletion, copying the
// properties and pasting.

#include "Score/Spans/TupletChunkData.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/ModelOperations/Chunks/TupletOperations.h"
#include "Score/ObjectIds.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/SpanEditSupport.h"
#include "Score/Staves/Staff.h"

#include <memory>

namespace ov {

namespace {

// The next id of the recorder, or without one of the staff's document
// counter; 0 without either.
DWORD TupletNewId(COperationRecorder* recorder, const CStaff& staff)
{
    if (recorder != nullptr)
        return recorder->NewId();
    LONG* counter = staff.GetIdCounter();
    return counter != nullptr ? NextObjectId(*counter) : 0;
}

} // namespace

// The tuplet is made first, because both end markers are created on it. With a recorder everything
// is recorded; without one it takes effect at once, and the tuplet, its start marker and its end
// marker draw their ids in that order from the staff's counter. Null comes back when the start
// measure has no staff, when no id is to be had or when the created span is no tuplet.
CTupletChunkData* CTupletChunkData::Create(COperationRecorder* recorder, CMeasure& startMeasure, int startPos,
                                           CMeasure& endMeasure, int endPos)
{
    CStaff* staff = startMeasure.GetStaff();
    if (staff == nullptr)
        return nullptr;
    const DWORD id = TupletNewId(recorder, *staff);
    auto* tuplet =
        id != 0 ? dynamic_cast<CTupletChunkData*>(RecordSpanCreation(recorder, *staff, MakeKind("tup-"), id)) : nullptr;
    if (tuplet == nullptr)
        return nullptr;
    if (recorder != nullptr) {
        RecordMarkerCreation(*recorder, *tuplet, startMeasure, MakeKind("tup["), startPos);
        RecordMarkerCreation(*recorder, *tuplet, endMeasure, MakeKind("tup]"), endPos);
    } else {
        CreateLongChunkEnd(*tuplet, startMeasure, MakeKind("tup["), TupletNewId(nullptr, *staff), startPos);
        CreateLongChunkEnd(*tuplet, endMeasure, MakeKind("tup]"), TupletNewId(nullptr, *staff), endPos);
    }
    return tuplet;
}

bool CTupletChunkData::RecordRatio(COperationRecorder& recorder, int first, int second, const CString& text)
{
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTupletSetData>(*this, first, second, text); },
        [&] { return SetRatio(first, second, text); });
}

bool CTupletChunkData::RecordRatioWithDefaultText(COperationRecorder& recorder, RatioPair pair)
{
    // The pair is turned round: its second number becomes the tuplet's first. A pair of 2 and 3
    // records 3 as first and 2 as second, with the default text built from 3 and 2.
    return RecordRatio(recorder, pair.second, pair.first, DefaultText(pair.second, pair.first));
}

bool CTupletChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    recorder.Begin(kDeleteTupletStep);
    // The ratio and the bracket heights are recorded with the values they already have, so that
    // the step holds them ahead of the deletion for undo. Without an undo history only the
    // deletion is needed.
    if (recorder.HasUndoHistory()) {
        SetVoice(recorder, -1);
        RecordRatio(recorder, m_first, m_second, m_text);
        for (const int end : { 0, 1 })
            recorder.Perform(std::make_unique<COpTupletParam>(*this, end, GetBracketHeight(end)));
        SetHidden(recorder, false);
    }
    RecordSpanDeletion(recorder, *this);
    recorder.End();
    return true;
}

void CTupletChunkData::CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other)
{
    // Another kind of span leaves this tuplet unchanged. Only ratio, text and voice are taken
    // over; bracket heights and the hidden state stay as they are.
    const auto* tuplet = dynamic_cast<const CTupletChunkData*>(&other);
    if (tuplet == nullptr)
        return;
    RecordRatio(recorder, tuplet->m_first, tuplet->m_second, tuplet->m_text);
    SetVoice(recorder, tuplet->m_voice);
}

CTupletChunkData* CTupletChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder,
                                              const CPasteAssociationsMap& map, int shift)
{
    return dynamic_cast<CTupletChunkData*>(
        PasteMarkedSpan(*this, staff, recorder, map, shift, MakeKind("tup["), MakeKind("tup]")));
}

} // namespace ov
