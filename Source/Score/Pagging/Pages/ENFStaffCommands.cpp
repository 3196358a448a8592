// CENFStaff: the commands on one staff row of a line: deleting the staff in
// the line, lyric verses, the row's layout values and its voices.

#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kEnfStaffDeleteStep = 44004;

// Every vertical event of the measures, measure by measure in list order.
std::vector<CVerticalEventChunk*> EnfStaffCommandEvents(const std::vector<CMeasure*>& measures)
{
    std::vector<CVerticalEventChunk*> events;
    for (const CMeasure* measure : measures) {
        if (measure != nullptr)
            measure->CollectVerticalEvents(events);
    }
    return events;
}

// The row that takes the texts of the row at the index: the first
// non-ossia row below it, else the nearest non-ossia row above; none when
// the line has no other non-ossia row.
CENFStaff* EnfStaffTextTarget(const CENFSystem& line, int index)
{
    for (int below = index + 1; below < line.GetRowCount(); ++below) {
        if (!line.GetRow(below)->IsOssia())
            return line.GetRow(below);
    }
    for (int above = index - 1; above >= 0; --above) {
        if (!line.GetRow(above)->IsOssia())
            return line.GetRow(above);
    }
    return nullptr;
}

// Clears and hides every measure of the row.
void EnfStaffClearRow(COperationRecorder& recorder, const CENFStaff& row)
{
    for (CMeasure* measure : row.GetMeasures()) {
        if (measure != nullptr)
            measure->Clear(recorder, true);
    }
}

// The ossia rows of the kind next to the row at the index, walking in the
// direction (-1 up, +1 down) while they follow, are cleared and hidden.
void EnfStaffClearOssiaRows(COperationRecorder& recorder, const CENFSystem& line, int index, int direction,
                            int ossiaKind)
{
    for (int other = index + direction; other >= 0 && other < line.GetRowCount(); other += direction) {
        const CENFStaff& row = *line.GetRow(other);
        if (row.GetStaff() == nullptr || row.GetStaff()->GetOssiaKind() != ossiaKind)
            break;
        EnfStaffClearRow(recorder, row);
    }
}

} // namespace

void CENFStaff::DeleteInLine(COperationRecorder& recorder)
{
    recorder.Begin(kEnfStaffDeleteStep);
    const int index = m_pLine != nullptr ? m_pLine->GetRowIndex(this) : -1;
    CENFStaff* target = index >= 0 ? EnfStaffTextTarget(*m_pLine, index) : nullptr;
    if (target != nullptr && target->GetStaff() != nullptr) {
        const int targetRow = target->GetStaff()->GetIndex();
        for (CMeasure* measure : m_measures) {
            CSystem* column = measure != nullptr ? measure->GetSystem() : nullptr;
            CMeasure* destination = column != nullptr ? column->GetMeasure(targetRow) : nullptr;
            if (destination != nullptr)
                measure->MoveTextsTo(recorder, *destination);
        }
    }
    if (index >= 0) {
        EnfStaffClearOssiaRows(recorder, *m_pLine, index, -1, CStaff::kOssiaAbove);
        EnfStaffClearOssiaRows(recorder, *m_pLine, index, 1, CStaff::kOssiaBelow);
    }
    // A signature handed on to a measure of this row is handed on again
    // from there, so that it ends in the first measure after the row.
    for (CMeasure* measure : m_measures) {
        CMeasure* next = measure != nullptr ? measure->GetNext() : nullptr;
        if (next != nullptr)
            measure->MoveSignaturesTo(recorder, *next, !IsOssia());
    }
    EnfStaffClearRow(recorder, *this);
    if (CSystemManager* grid = m_pStaff != nullptr ? m_pStaff->GetManager() : nullptr) {
        // Each measure's normalising runs on through its staff's later
        // measures.
        for (int staff = 0; staff < grid->GetStaffCount(); ++staff) {
            if (CMeasure* first = grid->GetStaff(staff)->GetMeasure(0))
                first->NormalizeVoices(recorder, false, false);
        }
    }
    recorder.End();
}

void CENFStaff::InsertLyricVerse(COperationRecorder& recorder, int verse)
{
    for (CVerticalEventChunk* event : EnfStaffCommandEvents(m_measures))
        event->InsertVerse(recorder, verse);
}

void CENFStaff::RemoveLyricVerse(COperationRecorder& recorder, int verse)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->RemoveVerseAll(recorder, verse);
    }
}

bool CENFStaff::HasLyricVerseEverywhere(int verse) const
{
    return std::all_of(m_measures.begin(), m_measures.end(),
                       [verse](const CMeasure* measure) { return measure == nullptr || measure->AllEventsHaveVerse(verse); });
}

void CENFStaff::SetDistanceAbove(COperationRecorder& recorder, int value)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetLayout(recorder, value, measure->GetParam(CMeasure::kSpaceBelow),
                               measure->GetParam(CMeasure::kLineSpacing));
    }
}

void CENFStaff::SetDistanceBelow(COperationRecorder& recorder, int value)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetLayout(recorder, measure->GetParam(CMeasure::kSpaceAbove), value,
                               measure->GetParam(CMeasure::kLineSpacing));
    }
}

void CENFStaff::SetLineSpacing(COperationRecorder& recorder, int value)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetLayout(recorder, measure->GetParam(CMeasure::kSpaceAbove),
                               measure->GetParam(CMeasure::kSpaceBelow), value);
    }
}

void CENFStaff::DeleteVoice(COperationRecorder& recorder, int voice, bool toEnd)
{
    if (m_pStaff == nullptr || m_measures.empty())
        return;
    m_pStaff->DeleteVoiceInRange(recorder, m_measures.front(), toEnd ? nullptr : m_measures.back(), voice);
}

bool CENFStaff::HasVoice(int voice) const
{
    return std::any_of(m_measures.begin(), m_measures.end(),
                       [voice](const CMeasure* measure) { return measure != nullptr && measure->IsVoiceUsed(voice); });
}

} // namespace ov
