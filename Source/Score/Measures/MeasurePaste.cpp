// CMeasure: pasting a clipboard measure into a measure of a part.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ModelOperations/Chunks/ClefOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <vector>

namespace ov {

namespace {

// The key signature in force in the measure or in an earlier one of its
// staff.
bool MeasurePasteHasKeyBefore(const CMeasure& measure)
{
    // The walk starts at the measure itself, so its own key signature counts as well as an earlier
    // one.
    for (const CMeasure* walked = &measure; walked != nullptr; walked = walked->GetPrevious()) {
        if (walked->GetKeySignature() != nullptr)
            return true;
    }
    return false;
}

// A staff that opens without a clef takes the first clef found further on
// as its opening clef.
void MeasurePasteOpeningClef(CMeasure& target, COperationRecorder& recorder)
{
    // Only the first measure of a row can lack an opening clef; a clef anywhere in it is enough to
    // leave it alone.
    if (target.GetPrevious() != nullptr || target.FindChunkByKind(MakeKind("clef")) != nullptr)
        return;
    CClefChunk* later = nullptr;
    for (CMeasure* walked = target.GetNext(); walked != nullptr && later == nullptr; walked = walked->GetNext())
        later = dynamic_cast<CClefChunk*>(walked->FindChunkByKind(MakeKind("clef")));
    if (later == nullptr)
        return;
    // The kind is read now because the later clef is deleted below, once the new one at position 0
    // has taken its kind over.
    const int kind = later->GetClefKind();
    CClefChunk* opening = CClefChunk::Insert(recorder, target, 0, recorder.NewId());
    if (opening == nullptr)
        return;
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpClefChg>(*opening, kind); },
        [&] { return ChangeClefKind(*opening, kind); });
    later->Delete(recorder);
}

} // namespace

void CMeasure::PasteInto(CMeasure& target, COperationRecorder& recorder, CPasteAssociationsMap& map,
                         const SPasteOptions* options, int offset)
{
    constexpr int kEnd = CMeasureChunk::kMeasureEnd;
    CMeasure* into = &target;
    // An offset of a whole measure or more moves the target along the row: 0x9000 becomes 0x1000
    // in the next measure. When the row ends first, the paste stops before anything has been
    // changed.
    while (offset >= kEnd) {
        into = into->GetNext();
        offset -= kEnd;
        if (into == nullptr)
            return;
    }
    if (m_pStaff != nullptr && into->GetStaff() != nullptr)
        map.AddAssociation(m_pStaff->GetId(), into->GetStaff());
    into->SetVisible(recorder, IsVisible());
    if (offset == 0)
        into->SetRepeatLast(recorder, IsRepeatLast());

    // The loop runs over a copy, so a paste that alters this measure's own list cannot upset the
    // iteration.
    const std::vector<CScoreObject*> chunks(m_chunks.begin(), m_chunks.end());
    for (CScoreObject* object : chunks) {
        if (CMeasureChunk* chunk = object->AsMeasureChunk())
            chunk->Paste(*into, recorder, map, options, offset);
    }

    // Key, opening clef, spacing and the lower mark are carried over when there are no options,
    // for whole columns, or when inserting with time signatures.
    if (options == nullptr || options->wholeColumns != 0 || (options->insert != 0 && options->timeSignatures != 0)) {
        if (StartsKeySignature()) {
            m_pKeySignature->Paste(*into, recorder, map);
        } else if (!MeasurePasteHasKeyBefore(*into)) {
            // With no key in force up to here, the nearest later one is pasted into this measure;
            // unlike the later clef, it is not deleted here.
            for (CMeasure* walked = into->GetNext(); walked != nullptr; walked = walked->GetNext()) {
                if (CKeySignatureChunk* later = walked->GetKeySignature()) {
                    later->Paste(*into, recorder, map);
                    break;
                }
            }
        }
        MeasurePasteOpeningClef(*into, recorder);
        into->SetLayout(recorder, m_params[kSpaceAbove], m_params[kSpaceBelow], m_params[kLineSpacing]);
        into->SetParam(recorder, kLowerMark, m_params[kLowerMark]);
    }
    into->NormalizeVoices(recorder, false, false);

    map.AddMeasureAssociation(GetId(), 0, into);
    // With an offset the content straddles two measures: at 0x1000, source positions from 0x7000
    // on belong to the next one, which gets its own association.
    if (offset > 0 && into->GetNext() != nullptr)
        map.AddMeasureAssociation(GetId(), kEnd - offset, into->GetNext());
}

} // namespace ov
