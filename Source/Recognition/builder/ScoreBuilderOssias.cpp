// CScoreBuilder: ossia staves the ossia search entered into the staff
// table: their page staves, their staff rows and their ossia spans.

#include "Recognition/builder/ScoreBuilder.h"

#include "Recognition/staves/StaveTable.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/Dynamics/OssiaChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kOssiaCursor = 3;
// The end of a measure in the units of GetMeasureFraction.
constexpr int kOssiaMeasureEnd = 0x8000;

} // namespace

// Numbers the page staves through all systems without restarting. An inserted ossia takes the
// place of the staff under the cursor and pushes that staff one index down, so the next turn meets
// the same staff again with the next number. With a table of A, ossia, B, number 1 stands on B,
// the ossia goes in there, and B is then numbered 2.
void CScoreBuilder::AddOssias(const TStaveTable& staves)
{
    const int count = std::clamp(staves.count, 0, kMaxStaves);
    int number = 0;
    for (bool system = MoveSystemCursor(kOssiaCursor, 0); system; system = MoveSystemCursor(kOssiaCursor, kNext)) {
        for (int i = 0; MoveStaveCursor(kOssiaCursor, i); ++i, ++number) {
            CPageStaff* staff = GetStaffGeometry(kOssiaCursor);
            // The table now counts the ossias among the staves: every page
            // staff takes its place in it.
            staff->m_nNumber = number;
            staff->m_nWork1 = number;
            if (number < count && !staff->m_bOssia && staves.staves[static_cast<std::size_t>(number)].ossiaMark != 0)
                AddOssia(staves.staves[static_cast<std::size_t>(number)], number, kOssiaCursor);
        }
    }
    // Waits until all ossias are in, because each one splits the gap above its staff.
    SetStaffDistances();
}

// Expects cursor n on the staff below the ossia. It adds a page staff, a row of the part and the
// span that joins the two ends.
COssiaChunkData* CScoreBuilder::AddOssia(const TStaveRecord& record, int number, int n)
{
    CPageSystem* system = GetSystemGeometry(n);
    const int staffIndex = GetStaffIndex(n);
    const int systemIndex = GetSystemIndex(n);
    CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    if (system == nullptr || staffIndex < 0 || grid == nullptr || systemIndex >= static_cast<int>(m_pageColumns.size()))
        return nullptr;
    CSystem* firstColumn = m_pageColumns[static_cast<std::size_t>(systemIndex)];
    // This measure and the two end measures are looked up before anything is inserted; afterwards
    // the same staff index would name the ossia.
    const CMeasure* below = VisibleMeasure(firstColumn, staffIndex);
    int leftOffset = 0;
    int rightOffset = 0;
    CMeasure* left = MeasureAtPixel(n, record.left, &leftOffset);
    CMeasure* right = MeasureAtPixel(n, record.right, &rightOffset);
    if (below == nullptr || below->GetStaff() == nullptr || left == nullptr || right == nullptr)
        return nullptr;
    const int from = std::clamp(GetMeasureFraction(left, leftOffset), 0, kOssiaMeasureEnd);
    const int to = std::clamp(GetMeasureFraction(right, rightOffset), 0, kOssiaMeasureEnd);

    const int lines = record.FirstSample().lineCount;
    CPageStaff* staff = system->InsertStaff(staffIndex, PageStaffBox(record), number, true, lines, record.spacing);
    staff->m_nWork1 = number;
    // The new row takes over this index: for a staff in row 2 the ossia becomes row 2 and the
    // staff moves to row 3.
    const int row = below->GetStaff()->GetIndex();
    CStaff* ossia = grid->AddStaff(*m_pRecorder, CStaff::kOssiaAbove, row);
    if (ossia == nullptr)
        return nullptr;
    // The ossia row shows only in this system, four of its staff's heights
    // a line space.
    const int lineSpacing = ToScoreUnits(record.FirstSample().BottomLine() - record.FirstSample().TopLine()) / 4;
    // Hidden in every column of the part first, then shown again in this system's columns. The
    // reverse order would hide it everywhere.
    for (int c = 0; c < grid->GetSystemCount(); ++c)
        if (CMeasure* measure = grid->GetSystem(c)->GetMeasure(row))
            measure->SetVisible(false);
    for (CSystem* column = firstColumn; column != nullptr; column = column->GetNext()) {
        if (CMeasure* measure = column->GetMeasure(row)) {
            measure->SetVisible(true);
            measure->SetParam(*m_pRecorder, CMeasure::kLineSpacing, lineSpacing);
            if (lines > 0)
                measure->SetStaffLines(lines);
        }
        // Columns of later systems follow in the same chain, so the walk must stop here.
        if (IsLastColumnOfSystem(column))
            break;
    }
    // The ends were found on the staff below; the span needs the measures of the same columns in
    // the ossia's row. The fractions carry over unchanged.
    CMeasure* start = left->GetSystem() != nullptr ? left->GetSystem()->GetMeasure(row) : nullptr;
    CMeasure* end = right->GetSystem() != nullptr ? right->GetSystem()->GetMeasure(row) : nullptr;
    if (start == nullptr || end == nullptr)
        return nullptr;
    return COssiaChunkData::CreateOssia(*m_pRecorder, *start, from, *end, to);
}

} // namespace ov
