// CENFPage: what lies under a point, and which line holds a column.

#include "Score/PageLayout/Pages/ENFPage.h"

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Systems/System.h"

#include <cstdint>

namespace ov {

namespace {

// The squared distance of the point outside the row's extent: x in layout
// units, the device y's distance above the top line or below the bottom
// line converted to layout units.
double EnfPageRowCost(const CENFStaff& row, CPoint point, CScoreDrawContext& dc)
{
    // The step conversions below refer to the selected row. The selection is left changed, so the
    // callers save the former row and put it back after their loop.
    dc.SetStaffRow(&row);
    const int topY = dc.StepToY(row.GetTopStep() | CScoreDrawContext::kRowSelf);
    const int bottomY = dc.StepToY(row.GetBottomStep() | CScoreDrawContext::kRowSelf);
    // A scale of zero or less would spoil the divisions below; 100 makes device and layout units
    // equal.
    const double scale = dc.GetScale() > 0.0 ? dc.GetScale() : 100.0;
    double cost = 0.0;
    if (point.x < row.GetLeftX()) {
        const double dx = static_cast<double>(point.x) - row.GetLeftX();
        cost += dx * dx;
    }
    if (point.x > row.GetRightX()) {
        const double dx = static_cast<double>(point.x) - row.GetRightX();
        cost += dx * dx;
    }
    if (point.y < topY) {
        // At scale 200 a point 30 device units above the top line is 15 layout units away and adds
        // 225. A point within the extent in both directions costs 0.
        const double dy = (static_cast<double>(topY) - point.y) * 100.0 / scale;
        cost += dy * dy;
    }
    if (point.y > bottomY) {
        const double dy = (static_cast<double>(point.y) - bottomY) * 100.0 / scale;
        cost += dy * dy;
    }
    return cost;
}

} // namespace

// Returns false only when the page has no rows, and then leaves row and line untouched. There is
// no distance limit, so a point far outside still gets a row.
bool CENFPage::FindNearestStaff(CPoint point, CScoreDrawContext& dc, CENFStaff*& row, CENFSystem*& line) const
{
    const CENFStaff* previous = dc.GetStaffRow();
    bool found = false;
    // Costs are kept as 64-bit integers (truncated), as they are compared.
    std::int64_t best = 0;
    for (const auto& candidateLine : m_lines) {
        for (int index = 0; index < candidateLine->GetRowCount(); ++index) {
            CENFStaff* candidate = candidateLine->GetRow(index);
            const double exact = EnfPageRowCost(*candidate, point, dc);
            // Converting a double beyond the 64-bit range is undefined, so huge costs are capped.
            // Truncation makes near distances equal: half a unit away costs 0.25, which becomes 0,
            // the same as a hit.
            const auto cost = exact < 9.0e18 ? static_cast<std::int64_t>(exact) : INT64_MAX;
            // Strictly less, so among equal costs the earliest row in line and row order wins.
            if (!found || cost < best) {
                found = true;
                best = cost;
                row = candidate;
                line = candidateLine.get();
            }
        }
    }
    dc.SetStaffRow(previous);
    return found;
}

// Unlike FindNearestStaff this needs a real hit: x within the row's edges, both included, and y
// between its outer staff lines. On a miss row and line keep their values.
bool CENFPage::FindStaffAt(CPoint point, CScoreDrawContext& dc, CENFStaff*& row, CENFSystem*& line) const
{
    const CENFStaff* previous = dc.GetStaffRow();
    bool found = false;
    for (const auto& candidateLine : m_lines) {
        for (int index = 0; index < candidateLine->GetRowCount() && !found; ++index) {
            CENFStaff* candidate = candidateLine->GetRow(index);
            if (point.x < candidate->GetLeftX() || point.x > candidate->GetRightX())
                continue;
            // YToStep measures against the selected row, so the candidate must be selected before
            // the conversion.
            dc.SetStaffRow(candidate);
            // The mask drops the bits above the low sixteen, which leaves a plain step to compare
            // with the staff's outer lines.
            const int step = dc.YToStep(point.y, false, CScoreDrawContext::kRowSelf) & 0xFFFF;
            if (step >= CENFStaff::kBottomLineStep && step <= CENFStaff::kTopLineStep) {
                row = candidate;
                line = candidateLine.get();
                found = true;
            }
        }
        if (found)
            break;
    }
    dc.SetStaffRow(previous);
    return found;
}

// Both ends of a line's column range count as inside. Lines without a first column are passed
// over, and a column on none of the lines gives null.
CENFSystem* CENFPage::FindSystemOfColumn(int columnIndex) const
{
    for (const auto& line : m_lines) {
        const CSystem* first = line->GetFirstColumn();
        const CSystem* last = line->GetLastColumn();
        if (first != nullptr && first->GetCachedIndex() <= columnIndex && columnIndex <= last->GetCachedIndex())
            return line.get();
    }
    return nullptr;
}

// Compares bar numbers, not column indexes: with lines covering bars 1 to 4 and 5 to 8, number 6
// gives the second. If numbers repeat, the first matching line wins.
CENFSystem* CENFPage::FindSystemOfMeasureNumber(int number) const
{
    for (const auto& line : m_lines) {
        const CSystem* first = line->GetFirstColumn();
        const CSystem* last = line->GetLastColumn();
        if (first != nullptr && first->GetBarNumber() <= number && number <= last->GetBarNumber())
            return line.get();
    }
    return nullptr;
}

CENFSystem* CENFPage::FindSystemOfMeasure(const CSystem* column) const
{
    for (const auto& line : m_lines) {
        if (line->ContainsColumn(column))
            return line.get();
    }
    return nullptr;
}

void CENFPage::CollectBoxesInRect(const CRect& band, CScoreDrawContext& dc, DWORD toolFlags, UINT command, int mode,
                                  std::vector<int>& boxes) const
{
    for (const auto& line : m_lines)
        line->CollectBoxesInRect(band, dc, toolFlags, command, mode, boxes);
}

void CENFPage::CollectMeasuresInRect(const CRect& band, CScoreDrawContext& dc,
                                     std::vector<CMeasure*>& measures) const
{
    for (const auto& line : m_lines)
        line->CollectMeasuresInRect(band, dc, measures);
}

} // namespace ov
