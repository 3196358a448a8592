// CENFSystem: building a line from its columns, its width and height, its
// staff rows and the lookups over rows and columns.

#include "Score/PageLayout/Pages/ENFSystem.h"

#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace ov {

CENFSystem::CENFSystem(CStaffPositionPool& positionPool) : m_pPositionPool(&positionPool)
{
    m_rows.reserve(10);
    m_columns.reserve(10);
}

// Rows hold a pointer to this line, so they are destroyed while it is still whole, and before its
// staff positions are released.
CENFSystem::~CENFSystem()
{
    m_rows.clear();
    ReleaseStaffPositions();
}

// Columns are added left to right, before SetWidth and BuildStaffRows, which both work from what
// is gathered here. A null column is ignored.
void CENFSystem::AddColumn(CSystem* column)
{
    if (column == nullptr)
        return;
    // Line gap, indents, name position and top offset come from the first column alone; later
    // columns cannot change them.
    if (m_columns.empty()) {
        m_lineDistance = column->GetParamValue(CSystem::kLineGap);
        m_leftIndent = column->GetParamValue(CSystem::kLeftIndent);
        m_rightIndent = column->GetParamValue(CSystem::kRightIndent);
        m_namePosition = column->GetParamValue(CSystem::kNameOffset);
        m_extraDistance = column->GetParamValue(CSystem::kTopOffset);
    }
    CENFColumnRecord record;
    record.pColumn = column;
    m_columns.push_back(record);
    const auto staves = static_cast<std::size_t>(column->GetMeasureCount());
    if (m_shownStaves.size() < staves)
        m_shownStaves.resize(staves, false);
    // A staff visible in any one column is shown for the whole line, so flags are only ever set
    // here, not cleared.
    for (std::size_t row = 0; row < staves; ++row) {
        if (column->IsRowVisible(static_cast<int>(row)))
            m_shownStaves[row] = true;
    }
    // Zero marks the height as not worked out; GetHeight then sums it anew.
    m_height = 0;
    // The sum of the columns' own widths is the divisor by which SetWidth shares out the line.
    m_naturalWidth += column->GetWidth();
}

// Spreads the width left between the indents over the columns in proportion to their own widths.
// Only the displayed widths change; FixColumnWidths makes them lasting.
void CENFSystem::SetWidth(int width)
{
    // The indents of a damaged file may be anything: the sums stay in range.
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    const double content = static_cast<double>(width) - (static_cast<double>(m_leftIndent) + m_rightIndent);
    m_contentWidth = static_cast<int>(std::clamp(content, kLowest, kHighest));
    // With columns of 100 and 300 and a content width of 600, the shares are 150 and 450.
    // Fractions are cut off, so the shares may add up to slightly less than the content width.
    for (const CENFColumnRecord& record : m_columns) {
        // Columns without natural width share nothing.
        const double share = m_naturalWidth > 0
            ? static_cast<double>(record.pColumn->GetWidth()) * m_contentWidth / static_cast<double>(m_naturalWidth)
            : 0.0;
        record.pColumn->SetDisplayedWidth(static_cast<int>(std::clamp(share, kLowest, kHighest)));
    }
}

// Takes the given height out of the spaces above and below the rows; the staves themselves keep
// their size. The height is the amount to remove, not the height to reach.
void CENFSystem::Compress(int height)
{
    long long spaces = 0;
    for (const auto& row : m_rows)
        spaces += static_cast<long long>(row->GetSpaceAbove()) + row->GetSpaceBelow();
    // Without spaces, or with less space than must go, nothing is changed at all rather than
    // compressed part of the way.
    if (spaces <= 0 || spaces < height)
        return;
    // The factor is the part of each space that stays. Removing 50 from spaces of 200 in all gives
    // 0.75, so a space of 40 becomes 30.
    const double factor = 1.0 - static_cast<double>(height) / static_cast<double>(spaces);
    for (const auto& row : m_rows) {
        row->SetSpaces(static_cast<int>(row->GetSpaceAbove() * factor),
                       static_cast<int>(row->GetSpaceBelow() * factor));
    }
    m_height = 0;
}

// The sum is kept until something sets m_height back to 0, so code that changes a row's spaces or
// extent must do that too.
int CENFSystem::GetHeight()
{
    if (m_height == 0) {
        // The line distance counts twice. With a top offset of 10, a distance of 20 and one row of
        // height 40 with 30 above and below, the height is 10 + 40 + 100 = 150.
        long long height = static_cast<long long>(m_extraDistance) + 2LL * m_lineDistance;
        for (const auto& row : m_rows)
            height += static_cast<long long>(row->GetSpaceAbove()) + row->GetSpaceBelow() + row->GetHeight();
        m_height = static_cast<int>(std::clamp<long long>(height, INT_MIN, INT_MAX));
    }
    return m_height;
}

// Makes one row for each shown staff, fills it with that staff's measures from every column, then
// links neighbouring rows. Boxes and hit areas are not built here; RebuildStaffRows does that.
void CENFSystem::BuildStaffRows(CChunkBoxPool& boxPool, CChunkHitAreaPool& hitAreaPool,
                                CChunkMarkerPool& velocityMarkerPool, CChunkMarkerPool& tempoMarkerPool)
{
    // The old rows are destroyed here, so row pointers taken earlier from GetRow or FindRow no
    // longer hold.
    m_rows.clear();
    m_height = 0;
    const CSystem* first = GetFirstColumn();
    if (first == nullptr)
        return;
    // The first column sets the number of staves. One that exists only in a later column gets no
    // row, even if its flag is set.
    const int staves = first->GetMeasureCount();
    if (static_cast<int>(m_shownStaves.size()) < staves)
        m_shownStaves.resize(static_cast<std::size_t>(staves), false);
    const bool anyShown = std::any_of(m_shownStaves.begin(), m_shownStaves.begin() + staves, [](bool on) { return on; });
    // A line must not end up without rows: if all staves are hidden, the first normal staff is
    // shown, or staff 0 if there is none.
    if (!anyShown) {
        const CSystemManager* grid = first->GetManager();
        const CStaff* normal = grid != nullptr ? grid->GetNormalStaff(0) : nullptr;
        const int index = normal != nullptr ? normal->GetIndex() : 0;
        if (index >= 0 && index < staves)
            m_shownStaves[static_cast<std::size_t>(index)] = true;
    }
    for (int staff = 0; staff < staves; ++staff) {
        const bool shown = m_shownStaves[static_cast<std::size_t>(staff)];
        std::unique_ptr<CENFStaff> row;
        if (shown) {
            row = std::make_unique<CENFStaff>(first->GetStaffOfRow(staff), this, boxPool, hitAreaPool,
                                              velocityMarkerPool, tempoMarkerPool);
        }
        // Hidden staves are walked as well, so that their measures are marked as not placed.
        for (const CENFColumnRecord& record : m_columns) {
            CMeasure* measure = record.pColumn->GetMeasure(staff);
            // A null measure is passed on too, which keeps a row's measure index equal to the
            // column index.
            if (row != nullptr)
                row->AddMeasure(measure);
            if (measure != nullptr)
                measure->SetPlaced(shown);
        }
        if (row != nullptr) {
            // The extent is final only after the last measure, so a staff with too small a span
            // gets the default one here.
            row->NormalizeExtent();
            m_rows.push_back(std::move(row));
        }
    }
    // This needs a second pass, because a row's next neighbour is known only when all rows exist.
    // Neighbours are shown rows; UpdateLinkFlags looks at the hidden staves between them.
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const CStaff* previous = index > 0 ? m_rows[index - 1]->GetStaff() : nullptr;
        const CStaff* next = index + 1 < m_rows.size() ? m_rows[index + 1]->GetStaff() : nullptr;
        m_rows[index]->UpdateLinkFlags(previous, next);
    }
}

void CENFSystem::RebuildStaffRows(bool lyricsOnly, bool showHidden)
{
    // The insets are brought up to date before the rows receive m_columns, which carries them.
    UpdateInsets();
    for (const auto& row : m_rows) {
        row->BuildBoxes(m_columns, lyricsOnly, showHidden);
        // Hit areas are registered from the boxes, so the boxes must be built first.
        row->RegisterHitAreas();
    }
}

// Makes the displayed width each column's own width, through the recorder. SetWidth must have set
// the displayed widths before.
void CENFSystem::FixColumnWidths(COperationRecorder& recorder)
{
    for (const CENFColumnRecord& record : m_columns) {
        if (record.pColumn != nullptr)
            record.pColumn->Resize(recorder, record.pColumn->GetDisplayedWidth());
    }
}

// Empties the rows but keeps them, so row pointers stay valid.
void CENFSystem::ResetStaffRows()
{
    UpdateInsets();
    for (const auto& row : m_rows) {
        row->ClearHitAreas();
        row->ClearBoxes(false);
        row->ClearVelocityMarkers();
        row->ClearTempoMarkers();
    }
}

// ---- rows and columns ----

CENFStaff* CENFSystem::GetRow(int index) const
{
    return index >= 0 && index < GetRowCount() ? m_rows[static_cast<std::size_t>(index)].get() : nullptr;
}

CENFStaff* CENFSystem::GetFirstRow() const
{
    return GetRow(0);
}

CENFStaff* CENFSystem::GetLastRow() const
{
    // With no rows the index is -1, which GetRow answers with null.
    return GetRow(GetRowCount() - 1);
}

CSystem* CENFSystem::GetColumn(int index) const
{
    return index >= 0 && index < GetColumnCount() ? m_columns[static_cast<std::size_t>(index)].pColumn : nullptr;
}

CSystem* CENFSystem::GetFirstColumn() const
{
    return GetColumn(0);
}

CSystem* CENFSystem::GetLastColumn() const
{
    return GetColumn(GetColumnCount() - 1);
}

CENFStaff* CENFSystem::FindRow(const CStaff* staff) const
{
    // A null staff matches nothing, not even a row that has no staff itself.
    for (const auto& row : m_rows) {
        if (staff != nullptr && row->GetStaff() == staff)
            return row.get();
    }
    return nullptr;
}

bool CENFSystem::ContainsStaff(const CStaff* staff) const
{
    return FindRow(staff) != nullptr;
}

bool CENFSystem::ContainsColumn(const CSystem* column) const
{
    return column != nullptr
        && std::any_of(m_columns.begin(), m_columns.end(),
                       [column](const CENFColumnRecord& record) { return record.pColumn == column; });
}

// Gives the position among the shown rows, which differs from the staff index once a staff above
// is hidden. Null or a row of another line gives -1.
int CENFSystem::GetRowIndex(const CENFStaff* row) const
{
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        if (row != nullptr && m_rows[index].get() == row)
            return static_cast<int>(index);
    }
    return -1;
}

CENFStaff* CENFSystem::GetFirstNormalRow() const
{
    return GetNormalRow(0);
}

CENFStaff* CENFSystem::GetNormalRow(int n) const
{
    for (const auto& row : m_rows) {
        // The count goes down only on rows that are not ossias. For rows normal, ossia, normal, n
        // = 1 gives the third; a negative n finds none.
        if (!row->IsOssia() && n-- == 0)
            return row.get();
    }
    return nullptr;
}

// GetNormalRow finds a row for n from 0 up to one less than this count.
int CENFSystem::CountNormalRows() const
{
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const auto& row) { return !row->IsOssia(); }));
}

void CENFSystem::CollectBoxesInRect(const CRect& band, CScoreDrawContext& dc, DWORD toolFlags, UINT command, int mode,
                                    std::vector<int>& boxes)
{
    // All rows share one result list, and each decides for itself what the band takes in.
    for (const auto& row : m_rows)
        row->CollectBoxesInRect(band, dc, toolFlags, command, mode, boxes);
}

void CENFSystem::CollectMeasuresInRect(const CRect& band, CScoreDrawContext& dc, std::vector<CMeasure*>& measures)
{
    for (const auto& row : m_rows)
        row->CollectMeasuresInRect(band, dc, measures);
}

} // namespace ov
