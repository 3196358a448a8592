// CStaff: making the clefs, key signatures and layout at the start of a
// staff consistent.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

// Gives the first visible measure in list order, or null when all are hidden or missing. The
// callers take their model clef, key or layout from it.
CMeasure* StaffStartFirstVisible(const std::vector<CMeasure*>& measures)
{
    for (CMeasure* measure : measures) {
        if (measure != nullptr && measure->IsVisible())
            return measure;
    }
    return nullptr;
}

} // namespace

// Leaves the staff with one clef at its start, of the kind found at the first visible measure, or
// treble if there is none to copy. The force flag is only passed on to the deletion.
void CStaff::ResetClefs(COperationRecorder& recorder, bool force)
{
    const CMeasure* visible = StaffStartFirstVisible(m_measures);
    const CClefChunk* model = visible != nullptr ? visible->GetStartClef() : nullptr;
    // The kind is read out as a number before the deletions, because the model may be among the
    // clefs deleted.
    const int kind = model != nullptr ? model->GetClefKind() : CClefChunk::kTreble;
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->DeleteChunksOfKind(recorder, MakeKind("clef"), force);
    }
    if (CMeasure* first = GetMeasure(0)) {
        if (CClefChunk* clef = CClefChunk::Insert(recorder, *first, 0, recorder.NewId()))
            clef->SetKind(&recorder, kind);
    }
    // Comes last, when the old clefs are gone and the new one has its kind.
    RelinkClefs();
}

void CStaff::ResetKeySignatures(COperationRecorder& recorder)
{
    const CMeasure* visible = StaffStartFirstVisible(m_measures);
    const CKeySignatureChunk* model = visible != nullptr ? visible->GetKeySignature() : nullptr;
    // As with the clefs, the values are taken before the model can be deleted. Without a model the
    // new signature has a count of 0.
    const int kind = model != nullptr ? model->GetAccidentalKind() : CKeySignatureChunk::kSharps;
    const int count = model != nullptr ? model->GetCount() : 0;
    for (CMeasure* measure : m_measures) {
        // GetKeySignature can also return a signature carried over from an earlier measure, so
        // only a measure that starts one may delete it.
        if (measure != nullptr && measure->StartsKeySignature())
            measure->GetKeySignature()->Delete(recorder);
    }
    if (CMeasure* first = GetMeasure(0)) {
        if (CKeySignatureChunk* key = CKeySignatureChunk::Insert(recorder, recorder.NewId(), *first))
            key->Change(recorder, count, kind, true);
    }
    RelinkKeySignatures();
}

// Gives the measures before the first visible one the same spacing as that one. If the first
// measure is visible, the loop stops at once and nothing is changed.
void CStaff::CopyLeadingLayout(COperationRecorder& recorder)
{
    const CMeasure* visible = StaffStartFirstVisible(m_measures);
    if (visible == nullptr)
        return;
    const int spaceAbove = visible->GetParam(CMeasure::kSpaceAbove);
    const int spaceBelow = visible->GetParam(CMeasure::kSpaceBelow);
    const int lineSpacing = visible->GetParam(CMeasure::kLineSpacing);
    for (CMeasure* measure : m_measures) {
        if (measure == visible)
            break;
        if (measure != nullptr)
            measure->SetLayout(recorder, spaceAbove, spaceBelow, lineSpacing);
    }
}

// Compares each signature with the last one kept. For 2 sharps, 2 sharps, 1 flat, 2 sharps, only
// the second is deleted; the last stays because a different one stands before it.
void CStaff::RemoveRedundantKeySignatures(COperationRecorder& recorder)
{
    const CKeySignatureChunk* previous = nullptr;
    for (CMeasure* measure : m_measures) {
        CKeySignatureChunk* key = measure != nullptr ? measure->GetKeySignature() : nullptr;
        // The same pointer as before means that the measure only continues the signature already
        // in force, which is no repetition.
        if (key == nullptr || key == previous)
            continue;
        if (previous != nullptr && measure->StartsKeySignature()
            && key->GetAccidentalKind() == previous->GetAccidentalKind() && key->GetCount() == previous->GetCount()) {
            key->Delete(recorder);
            // Skips the assignment below, so previous keeps pointing to the signature that stays
            // and not to the deleted one.
            continue;
        }
        previous = key;
    }
    RelinkKeySignatures();
}

void CStaff::RemoveRedundantClefs(COperationRecorder& recorder, CScoreObjectList* removed)
{
    // Holds back relinking while the measures drop their clefs. It must be paired with the resume
    // below, so a return added in between would leave relinking suspended.
    SuspendClefRelinking();
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->RemoveRedundantClefs(recorder, removed);
    }
    ResumeClefRelinking();
}

void CStaff::MoveLeadingSignaturesToFirstMeasure(COperationRecorder& recorder)
{
    CMeasure* first = GetMeasure(0);
    // Returns before Begin, so that each Begin below meets its End.
    if (first == nullptr || first->IsVisible())
        return;
    recorder.Begin(0);
    if (first->GetStartClef() == nullptr) {
        // Looks only through the hidden measures that follow the first, and stops at the first
        // visible one.
        for (CMeasure* measure = first->GetNext(); measure != nullptr && !measure->IsVisible();
             measure = measure->GetNext()) {
            auto* clef = dynamic_cast<CClefChunk*>(measure->FindNextChunk(nullptr, MakeKind("clef")));
            if (clef == nullptr)
                continue;
            // The first clef found ends the search either way. One further into its measure does
            // not apply from the measure's start, so it stays where it is and no later clef is
            // tried.
            if (clef->GetPosition() == 0)
                clef->ChangeMeasure(recorder, *first);
            break;
        }
    }
    if (first->GetKeySignature() == nullptr) {
        for (CMeasure* measure = first->GetNext(); measure != nullptr && !measure->IsVisible();
             measure = measure->GetNext()) {
            CKeySignatureChunk* found = measure->GetKeySignature();
            if (found == nullptr)
                continue;
            // Unlike the clef, the signature is not moved but made anew in the first measure, so
            // its values are read before the original is deleted.
            const int count = found->GetCount();
            const int accidentalKind = found->GetAccidentalKind();
            const bool showAtLineEnd = found->ShowsAtLineEnd();
            if (CKeySignatureChunk* copy = CKeySignatureChunk::Insert(recorder, recorder.NewId(), *first))
                copy->Change(recorder, count, accidentalKind, showAtLineEnd);
            found->Delete(recorder);
            break;
        }
    }
    // Both chains are relinked inside the recorded group, even if neither search found anything.
    RelinkClefs();
    RelinkKeySignatures();
    recorder.End();
}

} // namespace ov
