// CSystem: edits of the column as a whole. Without an undo history each
// step applies directly; with one each records its operations (a step whose
// operation does not exist yet applies directly and prints the
// not-implemented warning).

#include "Score/Systems/System.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ObjectList.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/GridOperations.h"
#include "Score/ModelOperations/SystemOperations.h"
#include "Score/ObjectIds.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ov {

namespace {

// "Insert multi-measure rest symbol".
constexpr UINT kSystemEditMultiRestStep = 44088;

// The page-line values a column hands on to one it makes or fills.
void SystemEditCopyLineValues(const CSystem& source, CSystem& target, COperationRecorder& recorder)
{
    // The top offset is not among these values; a caller that wants it copied has to set it
    // separately, as CopyInto does.
    for (int param : { CSystem::kLineGap, CSystem::kLeftIndent, CSystem::kRightIndent, CSystem::kNameOffset })
        target.SetParam(recorder, param, source.GetParamValue(param));
}

} // namespace

// A count of 0 only removes the rest and leaves the events alone. The deletions and the new count
// lie between one Begin and End, so they belong to the same step.
void CSystem::SetMultiRest(COperationRecorder& recorder, int count)
{
    recorder.Begin(kSystemEditMultiRestStep);
    if (count != 0) {
        for (CMeasure* measure : m_measures) {
            if (measure == nullptr)
                continue;
            // The events are gathered before the first one is deleted, because deleting may change
            // the chunk list being walked.
            std::vector<CChunk*> events;
            for (CScoreObject* chunk : measure->GetChunks()) {
                if (auto* event = dynamic_cast<CVerticalEventChunk*>(chunk))
                    events.push_back(event);
            }
            for (CChunk* event : events)
                event->Delete(recorder);
        }
    }
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSystemSetMultiRest>(*this, count); },
        [&] { SetMultiRestValue(count); });
    recorder.End();
}

CSystem* CSystem::Split(COperationRecorder& recorder, int width)
{
    if (m_pManager == nullptr)
        return nullptr;
    // Read before the resize below, since setting the width overwrites the displayed width too.
    // With 10000 displayed and a split at 4000, the new column gets 6000.
    const int displayed = m_displayedWidth;
    CSystem* added = m_pManager->AddSystem(recorder, GetIndex() + 1, true);
    if (added == nullptr)
        return nullptr;
    // The content is divided while this column still has its old width; both columns are resized
    // only afterwards.
    for (int row = 0; row < GetMeasureCount(); ++row) {
        CMeasure* measure = GetMeasure(row);
        CMeasure* target = added->GetMeasure(row);
        if (measure != nullptr && target != nullptr)
            measure->SplitAt(width, *target, recorder);
    }
    Resize(recorder, width);
    added->Resize(recorder, displayed - width);
    // With 10000 displayed, a split at 4000 lies below 5000 and moves the rest to the new column,
    // while one at 6000 leaves it here. The new column must receive the count before it is cleared
    // here.
    if (m_multiRest != 0 && width < displayed / 2) {
        added->SetMultiRest(recorder, m_multiRest);
        SetMultiRest(recorder, 0);
    }
    for (int row = 0; row < GetMeasureCount(); ++row) {
        CMeasure* measure = GetMeasure(row);
        CMeasure* target = added->GetMeasure(row);
        if (measure != nullptr && target != nullptr)
            measure->CopyLayoutTo(*target, recorder, true, false);
    }
    SystemEditCopyLineValues(*this, *added, recorder);
    return added;
}

void CSystem::AbsorbNext(CSystem& next, COperationRecorder& recorder, bool keepPositions)
{
    for (int row = 0; row < GetMeasureCount(); ++row) {
        CMeasure* measure = GetMeasure(row);
        CMeasure* other = next.GetMeasure(row);
        if (measure != nullptr && other != nullptr)
            measure->Merge(*other, recorder, keepPositions);
    }
    // The larger count wins and the two are not added: rests of 4 and 2 give 4.
    const int count = std::max(m_multiRest, next.m_multiRest);
    // Tested after the merge, so chunks that came over from the next column count as well. Setting
    // a nonzero count deletes the vertical events, which would destroy the music just merged.
    const bool holdsChunks = std::any_of(m_measures.begin(), m_measures.end(), [](const CMeasure* measure) {
        return measure != nullptr && !measure->GetChunks().empty();
    });
    if (count != 0 && !holdsChunks)
        SetMultiRest(recorder, count);
}

void CSystem::CopyInto(CSystem& target, COperationRecorder& recorder, bool withVisibility, bool keepLines)
{
    for (int row = 0; row < GetMeasureCount(); ++row) {
        const CMeasure* measure = GetMeasure(row);
        CMeasure* other = target.GetMeasure(row);
        if (measure != nullptr && other != nullptr)
            measure->CopyLayoutTo(*other, recorder, withVisibility, keepLines);
    }
    SystemEditCopyLineValues(*this, target, recorder);
    if (!withVisibility)
        target.SetParam(recorder, kTopOffset, m_topOffset);
}

void CSystem::Delete(COperationRecorder& recorder)
{
    // Done first, while the next column can still be reached and the signatures still exist; the
    // steps below clear the measures and delete a signature left here.
    if (CSystem* next = GetNext())
        MoveTimeSignatureToNext(recorder, *next);
    if (recorder.HasUndoHistory()) {
        for (int param = kLineGap; param <= kTopOffset; ++param)
            SetParam(recorder, param, 0);
    }
    // On a copy: a measure deleted without a history leaves its slot.
    const std::vector<CMeasure*> measures = m_measures;
    for (CMeasure* measure : measures) {
        if (measure != nullptr)
            measure->Delete(recorder);
    }
    PrepareDelete(recorder);
    // This has to be the last step: without an undo history Remove destroys the column, so no
    // member may be used after it.
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSystemDel>(*this, 1); }, [&] { Remove(true, nullptr); });
}

void CSystem::Clear(COperationRecorder& recorder)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->Clear(recorder, false);
    }
}

void CSystem::PrepareDelete(COperationRecorder& recorder)
{
    // Recorded as they stand, so that undo gives a re-created column its
    // width and its barlines their types back.
    Resize(recorder, GetWidth());
    // Each barline's value 0 is set to what it already is; the point is the record this leaves,
    // not a change.
    for (CBarlineChunk* barline : { m_pLeftBarline, m_pRightBarline }) {
        if (barline != nullptr)
            CBarlineChunk::SetParam(*barline, recorder, 0, barline->GetParam(0));
    }
    // A signature is still here when the column has no next one to take it, or when the next
    // column starts its own.
    if (StartsTimeSignature()) {
        if (auto* signature = dynamic_cast<CTimeSignatureChunk*>(m_pTimeSignature))
            signature->Delete(recorder);
    }
    // When Delete has run without a history, the measures have already left their slots and this
    // loop meets only nulls. Otherwise it empties the measures that are still in place.
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->Clear(recorder, false);
    }
}

// The column leaves the grid before it is queued or destroyed, so the manager does not keep a
// pointer to it. With a list the object lives on until the list's owner deletes it; without one it
// is gone on return.
void CSystem::Remove(bool keepRight, CScoreObjectList* deleted)
{
    if (m_pManager != nullptr)
        m_pManager->RemoveSystem(this, keepRight, deleted);
    if (deleted != nullptr)
        deleted->push_back(this);
    else
        delete this;
}

bool CSystem::DeleteIfEmpty(CScoreObjectList* deleted, bool onlyAtEnds)
{
    if (!IsEmpty())
        return false;
    // Both searches step over empty columns and stop at the first one with content. In the order
    // full, empty, this, full the column stays, because content lies on both sides; in the order
    // full, this, empty it goes.
    if (onlyAtEnds) {
        bool fullAfter = false;
        for (const CSystem* column = GetNext(); column != nullptr && !fullAfter; column = column->GetNext())
            fullAfter = !column->IsEmpty();
        bool fullBefore = false;
        for (const CSystem* column = GetPrevious(); column != nullptr && !fullBefore; column = column->GetPrevious())
            fullBefore = !column->IsEmpty();
        if (fullAfter && fullBefore)
            return false;
    }
    Remove(false, deleted);
    // After true without a deleted list the column no longer exists, so the caller must not use
    // its pointer.
    return true;
}

void CSystem::CarryClefChanges(LONG& idCounter)
{
    if (!IsEmpty())
        return;
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        CClefChunk* clef = measure->GetEndClef();
        CMeasure* following = measure->GetNext();
        // The end clef a measure reports may belong to another measure, so only a clef placed in
        // this very measure counts. Without a following measure there is nowhere to carry it.
        if (clef == nullptr || clef->GetMeasure() != measure || following == nullptr)
            continue;
        const CMeasure* preceding = measure->GetPrevious();
        // If the preceding measure already ends with the same clef object, the clef does not
        // change in this column and no copy is needed.
        if (preceding != nullptr && preceding->GetEndClef() == clef)
            continue;
        // The id is drawn only here, so rows that are skipped use up none of the counter.
        following->CreateStartClef(*clef, NextObjectId(idCounter));
    }
}

void CSystem::UnifyKeySignatures(COperationRecorder& recorder)
{
    const auto visible = std::find_if(m_measures.begin(), m_measures.end(),
                                      [](const CMeasure* measure) { return measure != nullptr && measure->IsVisible(); });
    // If no measure is visible, row 0 serves as the model; if the column has no measure there
    // either, nothing happens.
    const CMeasure* reference = visible != m_measures.end() ? *visible : GetMeasure(0);
    if (reference == nullptr)
        return;
    // Null means that the model starts no key signature of its own. The other measures then lose
    // theirs, even if a signature from an earlier column governs the model.
    const CKeySignatureChunk* key = reference->StartsKeySignature() ? reference->GetKeySignature() : nullptr;
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr || measure == reference)
            continue;
        if (measure->StartsKeySignature()) {
            CKeySignatureChunk* own = measure->GetKeySignature();
            if (key == nullptr)
                own->Delete(recorder);
            else
                own->Change(recorder, key->GetCount(), key->GetAccidentalKind(), key->ShowsAtLineEnd());
        } else if (key != nullptr) {
            // Insert takes no key values, so a Change has to follow. It runs only if the measure
            // really starts a signature afterwards.
            CKeySignatureChunk* inserted = CKeySignatureChunk::Insert(recorder, recorder.NewId(), *measure);
            if (inserted != nullptr && measure->StartsKeySignature())
                inserted->Change(recorder, key->GetCount(), key->GetAccidentalKind(), key->ShowsAtLineEnd());
        }
    }
}

void CSystem::TakeOverAttributes(CSystem& target, COperationRecorder& recorder, bool topOffset) const
{
    // Rows are paired by number up to the shorter of the two columns; a row with an empty slot on
    // either side is skipped.
    for (int row = 0; row < GetMeasureCount() && row < target.GetMeasureCount(); ++row) {
        const CMeasure* source = GetMeasure(row);
        CMeasure* measure = target.GetMeasure(row);
        if (source == nullptr || measure == nullptr)
            continue;
        for (int param = 0; param < CMeasure::kParamCount; ++param) {
            if (measure->GetParam(param) != source->GetParam(param))
                measure->SetParam(recorder, param, source->GetParam(param));
        }
    }
    // The loop below relies on the numbering of EParam: it ends at 3 or, with the top offset, at
    // 4, so the lock, number 5, is not carried over.
    const int last = topOffset ? kTopOffset : kNameOffset;
    for (int param = kLineGap; param <= last; ++param) {
        if (target.GetParamValue(param) != GetParamValue(param))
            target.SetParam(recorder, param, GetParamValue(param));
    }
}

} // namespace ov
