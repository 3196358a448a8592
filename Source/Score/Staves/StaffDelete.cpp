// CStaff: deleting, clearing and hiding a staff with the ossia staves
// beside it, deleting its spans, and showing an ossia staff only where an
// ossia is written.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/GridOperations.h"
#include "Score/ModelOperations/StaffOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Systems/SystemManager.h"

#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace ov {

namespace {

constexpr UINT kStaffDeleteStep = 44004;
constexpr UINT kStaffDrumSetStep = 44160;

// The staff of the row when it is an ossia staff of the kind, else none.
CStaff* StaffDeleteOssiaAt(const CSystemManager* grid, int row, int ossiaKind)
{
    CStaff* staff = grid != nullptr && row >= 0 ? grid->GetStaff(row) : nullptr;
    return staff != nullptr && staff->GetOssiaKind() == ossiaKind ? staff : nullptr;
}

} // namespace

void CStaff::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kStaffDeleteStep);
    if (!IsOssia()) {
        // Collected first: each deletion renumbers the rows.
        std::vector<CStaff*> ossias;
        for (int row = m_row - 1; CStaff* above = StaffDeleteOssiaAt(m_pManager, row, kOssiaAbove); --row)
            ossias.push_back(above);
        for (int row = m_row + 1; CStaff* below = StaffDeleteOssiaAt(m_pManager, row, kOssiaBelow); ++row)
            ossias.push_back(below);
        for (CStaff* ossia : ossias)
            ossia->Delete(recorder);
    }
    DeleteAllSpans(recorder);
    for (int column = GetMeasureCount() - 1; column >= 0; --column) {
        if (CMeasure* measure = GetMeasure(column))
            measure->Delete(recorder);
    }
    // Recorded as they stand: undo makes the staff again with a new staff's
    // values and would otherwise lose its name and instrument template.
    if (recorder.HasUndoHistory()) {
        recorder.Perform(std::make_unique<COpStaffNameAbbr>(*this, m_name, m_abbreviation));
        recorder.Perform(std::make_unique<COpStaffTemplate>(*this, m_templateRow));
    }
    SetGroupingFlags(recorder, m_groupingFlags);
    recorder.Begin(kStaffDrumSetStep);
    SetPercussionMap(recorder, m_drumMap);
    recorder.End();
    CPart* part = GetPart();
    CSystemManager* grid = m_pManager;
    // The staff is gone after this.
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpStaffDel>(*this); },
        [&] {
            if (grid != nullptr)
                grid->RemoveStaff(this);
        });
    if (part != nullptr)
        part->UpdateStaffGroups(recorder);
    recorder.End();
}

void CStaff::Clear(COperationRecorder& recorder)
{
    if (!IsOssia()) {
        for (int row = m_row - 1; row > 0; --row) {
            CStaff* above = StaffDeleteOssiaAt(m_pManager, row, kOssiaAbove);
            if (above == nullptr)
                break;
            above->Clear(recorder);
        }
        for (int row = m_row + 1;; ++row) {
            CStaff* below = StaffDeleteOssiaAt(m_pManager, row, kOssiaBelow);
            if (below == nullptr)
                break;
            below->Clear(recorder);
        }
    }
    DeleteAllSpans(recorder);
    for (CMeasure* measure : std::vector<CMeasure*>(m_measures)) {
        if (measure != nullptr)
            measure->Clear(recorder, true);
    }
}

void CStaff::HideEverywhere(COperationRecorder& recorder)
{
    // Unlike Clear, an ossia staff in the part's first row goes with the
    // staff below it: a hidden staff keeps no visible ossia.
    if (!IsOssia()) {
        for (int row = m_row - 1; row >= 0; --row) {
            CStaff* above = StaffDeleteOssiaAt(m_pManager, row, kOssiaAbove);
            if (above == nullptr)
                break;
            above->HideEverywhere(recorder);
        }
        for (int row = m_row + 1;; ++row) {
            CStaff* below = StaffDeleteOssiaAt(m_pManager, row, kOssiaBelow);
            if (below == nullptr)
                break;
            below->HideEverywhere(recorder);
        }
    }
    DeleteAllSpans(recorder);
    HideAllMeasures(recorder);
}

void CStaff::DeleteAllSpans(COperationRecorder& recorder)
{
    // Deleting one span may take others along (a beam its tuplets), so the
    // list is read anew after each; a span its deletion left is passed over.
    std::size_t passed = 0;
    while (passed < m_spanData.size()) {
        CScoreObject* spanData = *std::next(m_spanData.begin(), static_cast<std::ptrdiff_t>(passed));
        if (CLongChunkData* span = spanData->AsSpanData())
            span->Delete(recorder, 0);
        if (passed < m_spanData.size()
            && *std::next(m_spanData.begin(), static_cast<std::ptrdiff_t>(passed)) == spanData)
            ++passed;
    }
    if (CPart* part = GetPart())
        part->Relayout();
}

void CStaff::DeleteVoiceInRange(COperationRecorder& recorder, CMeasure* first, CMeasure* last, int voice)
{
    const int from = first != nullptr ? GetMeasureIndex(first) : 0;
    const int to = last != nullptr ? GetMeasureIndex(last) : GetMeasureCount() - 1;
    if (from < 0 || to < 0)
        return;
    for (int column = from; column <= to; ++column) {
        if (CMeasure* measure = GetMeasure(column))
            measure->DeleteVoice(recorder, voice);
    }
}

bool CStaff::UpdateOssiaVisibility(COperationRecorder& recorder)
{
    if (!IsOssia())
        return true;
    // The ossia pieces belong to their spans, not to the measures' lists.
    std::set<const CMeasure*> written;
    for (CScoreObject* object : m_spanData) {
        const auto* span = object->GetKind() == MakeKind("oss-") ? object->AsSpanData() : nullptr;
        if (span == nullptr)
            continue;
        CScoreObjectList pieces;
        span->CollectChunks(pieces);
        for (const CScoreObject* piece : pieces)
            if (const auto* placed = dynamic_cast<const CMeasureChunk*>(piece))
                written.insert(placed->GetMeasure());
    }
    bool anyOssia = false;
    for (CMeasure* measure : std::vector<CMeasure*>(m_measures)) {
        if (measure == nullptr)
            continue;
        if (written.count(measure) != 0) {
            anyOssia = true;
            if (!measure->IsVisible())
                measure->SetVisible(recorder, true);
        } else if (measure->IsVisible()) {
            measure->DeleteChunksExcept(recorder, { MakeKind("clef") });
            measure->SetVisible(recorder, false);
        }
    }
    return anyOssia;
}

} // namespace ov
