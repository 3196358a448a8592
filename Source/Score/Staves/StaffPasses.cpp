// CStaff: the passes that the system manager and the score run over every
// measure or every span of a staff.

#include "Score/Staves/Staff.h"

#include "Score/Measures/Measure.h"
#include "Score/Spans/LongChunkData.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace ov {

namespace {

// Compares pointers only and does not look into the object.
bool StaffPassesIsListed(const CScoreObjectList& list, const CScoreObject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

} // namespace

// Like the other passes over m_measures, skips empty slots, which stand for measures that are not
// there.
void CStaff::UpdateTimingAll()
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->UpdateTiming();
    }
}

void CStaff::ShowAllMeasures(COperationRecorder& recorder)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetVisible(recorder, true);
    }
}

// Hides the measures but leaves their contents in place; no rests are added or removed here.
void CStaff::HideAllMeasures(COperationRecorder& recorder)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetVisible(recorder, false);
    }
}

// Both ends are inclusive and are cut to the staff: -2 to 99 on a staff of 8 measures means
// columns 0 to 7. If first lies after last, nothing happens.
void CStaff::ShowMeasures(COperationRecorder& recorder, int first, int last, bool fill)
{
    const int end = std::min(last, GetMeasureCount() - 1);
    for (int column = std::max(first, 0); column <= end; ++column) {
        CMeasure* measure = GetMeasure(column);
        // Measures already visible are passed over, so fill adds a rest only to those that this
        // call brings into view.
        if (measure == nullptr || measure->IsVisible())
            continue;
        measure->SetVisible(recorder, true);
        if (fill)
            measure->AddWholeRest(recorder);
    }
}

void CStaff::SetLayoutAll(COperationRecorder& recorder, int spaceAbove, int spaceBelow, int lineSpacing)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetLayout(recorder, spaceAbove, spaceBelow, lineSpacing);
    }
}

// Takes an inclusive column range, cut to the staff as in ShowMeasures.
void CStaff::SetLineSpacing(COperationRecorder& recorder, int value, int first, int last)
{
    const int end = std::min(last, GetMeasureCount() - 1);
    for (int column = std::max(first, 0); column <= end; ++column) {
        if (CMeasure* measure = GetMeasure(column))
            measure->SetParam(recorder, CMeasure::kLineSpacing, value);
    }
}

void CStaff::SetLines(COperationRecorder& recorder, int first, int last, int count, int bottomLine, int hiddenLines)
{
    const int end = std::min(last, GetMeasureCount() - 1);
    for (int column = std::max(first, 0); column <= end; ++column) {
        CMeasure* measure = GetMeasure(column);
        if (measure == nullptr)
            continue;
        // Three separate recorded changes per measure. The values are passed on as they are, with
        // no check here that they fit together.
        measure->SetParam(recorder, CMeasure::kLineCount, count);
        measure->SetParam(recorder, CMeasure::kBottomLine, bottomLine);
        measure->SetParam(recorder, CMeasure::kHiddenLines, hiddenLines);
    }
}

// This and the two setters below write the parameter without a recorder, so they leave no undo
// entry; SetLayoutAll and SetLineSpacing are the recorded ways.
void CStaff::SetMarginDirect0(int value)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetParamDirect(CMeasure::kSpaceAbove, value);
    }
}

void CStaff::SetMarginDirect1(int value)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetParamDirect(CMeasure::kSpaceBelow, value);
    }
}

void CStaff::SetLineSpacingDirect(int value)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetParamDirect(CMeasure::kLineSpacing, value);
    }
}

// Works inwards from both ends of the staff. Each direction goes through measures without vertical
// events up to and including the first one that has some, then stops. On a staff with no events at
// all, both loops cross every measure.
void CStaff::FixSpanMarkersAtEnds(COperationRecorder& recorder, CScoreObjectList* collected)
{
    // Loops over a copy of the slots, so changes to m_measures during the fixes do not disturb
    // this direction.
    for (CMeasure* measure : std::vector<CMeasure*>(m_measures)) {
        if (measure == nullptr)
            continue;
        measure->FixLeadingSpanMarkers(recorder, collected);
        // Tested after the fix, so the measure that holds the first events is treated as well.
        if (measure->CountVerticalEvents() > 0)
            break;
    }
    for (auto it = m_measures.rbegin(); it != m_measures.rend(); ++it) {
        CMeasure* measure = *it;
        if (measure == nullptr)
            continue;
        measure->FixTrailingSpanMarkers(recorder, collected);
        if (measure->CountVerticalEvents() > 0)
            break;
    }
}

namespace {

// Runs the measure's edit on every measure, in order; true when any changed.
bool StaffPassesAnyMeasure(const std::vector<CMeasure*>& measures,
                           bool (CMeasure::*edit)(COperationRecorder&, double), COperationRecorder& recorder,
                           double factor)
{
    bool changed = false;
    for (CMeasure* measure : measures) {
        // The edit runs on each measure even after one has reported a change; the result only sums
        // up.
        if (measure != nullptr && (measure->*edit)(recorder, factor))
            changed = true;
    }
    return changed;
}

// Runs the measure's edit on every measure, then normalizes the voices from
// the first measure on (the normalization goes on along the row).
void StaffPassesThenNormalize(const std::vector<CMeasure*>& measures, void (CMeasure::*edit)(COperationRecorder&),
                              COperationRecorder& recorder)
{
    // All edits come before the normalization, which then sees the finished row and has to run
    // only once.
    for (CMeasure* measure : measures) {
        if (measure != nullptr)
            (measure->*edit)(recorder);
    }
    // An empty staff, or one whose first slot is null, is not normalized.
    if (!measures.empty() && measures.front() != nullptr)
        measures.front()->NormalizeVoices(recorder, false, false);
}

} // namespace

bool CStaff::SmoothTempoAll(COperationRecorder& recorder, double factor)
{
    return StaffPassesAnyMeasure(m_measures, &CMeasure::SmoothTempo, recorder, factor);
}

bool CStaff::SmoothVelocityAll(COperationRecorder& recorder, double factor)
{
    return StaffPassesAnyMeasure(m_measures, &CMeasure::SmoothVelocity, recorder, factor);
}

void CStaff::MergeEventsAll(COperationRecorder& recorder)
{
    StaffPassesThenNormalize(m_measures, &CMeasure::MergeEvents, recorder);
}

void CStaff::SplitVoicesAll(COperationRecorder& recorder)
{
    StaffPassesThenNormalize(m_measures, &CMeasure::SplitVoices, recorder);
}

bool CStaff::RemoveRubatoMarks(COperationRecorder& recorder)
{
    bool changed = false;
    for (CMeasure* measure : m_measures) {
        // The call comes first in the expression, so a change found earlier cannot keep it from
        // running.
        if (measure != nullptr)
            changed = measure->DeleteTempoRubato(recorder) || changed;
    }
    return changed;
}

void CStaff::RepairTiesAll(COperationRecorder& recorder)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->RepairTiesAll(recorder);
    }
}

void CStaff::RestackAll()
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->RestackAll();
    }
}

// Returns the lowest pitch that the measures report for the kind. INT_MAX is the start value and
// comes back when the staff has no measures, so callers must not calculate with it unchecked.
int CStaff::MinChunkValue(DWORD kind, bool selectedOnly) const
{
    int lowest = INT_MAX;
    for (const CMeasure* measure : m_measures) {
        if (measure != nullptr)
            lowest = std::min(lowest, measure->GetLowestPitch(kind, selectedOnly));
    }
    return lowest;
}

// The least common multiple is the smallest division into which the subdivision of each measure
// fits: 4 and 6 give 12. A staff without measures gives 1.
int CStaff::QuarterDivisions() const
{
    int divisions = 1;
    for (const CMeasure* measure : m_measures) {
        if (measure != nullptr)
            divisions = std::lcm(divisions, measure->GetSubdivision());
    }
    return divisions;
}

// Objects that are no span data lose only their own mark; spans also pass it on to their chunks.
void CStaff::UnmarkSpans()
{
    for (CScoreObject* object : m_spanData) {
        object->Unmark();
        if (auto* span = object->AsSpanData())
            span->MarkChunks(false);
    }
}

// Moving a span can change m_spanData, so the loop runs over a copy. Each span is looked up in the
// live list again, and one that an earlier move took off this staff is passed over.
void CStaff::FollowStaffAll(COperationRecorder& recorder)
{
    for (CScoreObject* object : CScoreObjectList(m_spanData)) {
        auto* span = object->AsSpanData();
        if (span != nullptr && StaffPassesIsListed(m_spanData, span))
            span->MoveToMarkersStaff(recorder);
    }
}

void CStaff::DeleteInvalidSpans(COperationRecorder& recorder)
{
    for (CScoreObject* object : CScoreObjectList(m_spanData)) {
        auto* span = object->AsSpanData();
        // The lookup in the live list comes before IsValid, so a span that went away with an
        // earlier deletion is not asked and not deleted a second time.
        if (span != nullptr && StaffPassesIsListed(m_spanData, span) && !span->IsValid())
            span->Delete(recorder, 0);
    }
}

void CStaff::RebuildSpansDeletingBroken(COperationRecorder& recorder)
{
    for (CScoreObject* object : CScoreObjectList(m_spanData)) {
        auto* span = object->AsSpanData();
        if (span == nullptr || !StaffPassesIsListed(m_spanData, span))
            continue;
        // The chunks have to be rebuilt before they are collected, as the test below judges the
        // span by its fresh pieces.
        span->RebuildChunks();
        CScoreObjectList pieces;
        span->CollectChunks(pieces);
        // A span that yields no piece after the rebuild has nothing left to show and is deleted;
        // the others keep their new chunks.
        if (pieces.empty())
            span->Delete(recorder, 0);
    }
}

} // namespace ov
