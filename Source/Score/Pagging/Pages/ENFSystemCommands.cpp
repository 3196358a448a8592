// CENFSystem: the commands on the staves of one line: adding a staff next
// to a row, the rows' spacing, showing and clearing staves, voice tables,
// reordering the rows and merging two lines.

#include "Score/PageLayout/Pages/ENFSystem.h"

#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Carries out the editing commands on the staves of one line. Several commands first find the grid
// of the part through the line's first column, then turn the request into a range of column
// indexes, and the staves or measures in that range make the change through the recorder passed
// in. A line without columns has no grid, so those commands end there without changing anything.
// Merging instead pairs the columns of two neighbouring lines, and the check that precedes it
// reports a mismatch to the user.
constexpr UINT kEnfSystemMergeMessage = 61471;

// The grid of the line's part, or none for a line without columns.
CSystemManager* EnfSystemGrid(const CENFSystem& line)
{
    const CSystem* first = line.GetFirstColumn();
    return first != nullptr ? first->GetManager() : nullptr;
}

// The column range of a command: the line's columns, or with toEnd from
// the line's first column to the part's last. False for a line without
// columns.
bool EnfSystemColumnRange(const CENFSystem& line, bool toEnd, int& first, int& last)
{
    const CSystemManager* grid = EnfSystemGrid(line);
    if (grid == nullptr)
        return false;
    // The first column exists here because the grid was reached through it. The results may be
    // written even when the function returns false, so callers must test the return value before
    // using them.
    first = line.GetFirstColumn()->GetIndex();
    last = toEnd ? grid->GetSystemCount() - 1 : line.GetLastColumn()->GetIndex();
    // A negative first index or a range that runs backwards is refused, so the loops over columns
    // start at a valid index.
    return first >= 0 && last >= first;
}

// Each measure of the staff in the range, in column order.
template <class Visit>
void EnfSystemEachMeasure(const CStaff& staff, int first, int last, Visit&& visit)
{
    for (int column = first; column <= last; ++column) {
        // A staff may have no measure at a column; such columns are passed over and the visit goes
        // on.
        if (CMeasure* measure = staff.GetMeasure(column))
            visit(*measure);
    }
}

bool EnfSystemIsOssiaOfKind(const CStaff* staff, int kind)
{
    return staff != nullptr && staff->GetOssiaKind() == kind;
}

// Shows message 61471 through the line's document (an error box carries
// the stop icon).
void EnfSystemShowMergeMessage(const CENFSystem& line)
{
    const CSystem* first = line.GetFirstColumn();
    const CPart* part = first != nullptr ? first->GetPart() : nullptr;
    IScoreDocument* document = part != nullptr && part->GetScore() != nullptr ? part->GetScore()->GetDocument()
                                                                               : nullptr;
    if (document != nullptr)
        document->ShowErrorMessage(kEnfSystemMergeMessage);
}

bool EnfSystemSameColumnCount(const CENFSystem& line, const CENFSystem* other)
{
    // A missing neighbour is treated like a different column count: both show the message and give
    // false.
    if (other != nullptr && other->GetColumnCount() == line.GetColumnCount())
        return true;
    EnfSystemShowMergeMessage(line);
    return false;
}

// Column by column the lower line's measures join the upper line's column;
// the columns are taken first, as each join deletes the lower column.
bool EnfSystemMergeLines(COperationRecorder& recorder, const CENFSystem& upper, const CENFSystem& lower)
{
    // The columns are joined by position, so both lines need the same number. The test is repeated
    // here because the merge commands do not call the CanMerge checks themselves.
    if (upper.GetColumnCount() != lower.GetColumnCount())
        return false;
    std::vector<CSystem*> targets;
    std::vector<CSystem*> sources;
    for (int index = 0; index < upper.GetColumnCount(); ++index) {
        targets.push_back(upper.GetColumn(index));
        sources.push_back(lower.GetColumn(index));
    }
    for (std::size_t index = 0; index < targets.size(); ++index) {
        // A failed join stops the loop, but the joins before it have already been made. False can
        // therefore mean that nothing moved or that just the leading columns did.
        if (!sources[index]->MoveMeasuresInto(*targets[index], recorder))
            return false;
    }
    return true;
}

} // namespace

// Finds or makes the staff that serves the request, preferring one that already exists: a free
// ossia next to the row, or a normal staff that is hidden in this line. A new staff is inserted
// into the part only when neither is found. Returns the staff, or null when the row is not in this
// line, has no staff, or the insertion gives none.
CStaff* CENFSystem::AddStaffNear(COperationRecorder& recorder, const CENFStaff* row, bool below, int kind, int x)
{
    CSystemManager* grid = EnfSystemGrid(*this);
    if (grid == nullptr || GetRowIndex(row) < 0 || row->GetStaff() == nullptr)
        return nullptr;
    CStaff* rowStaff = row->GetStaff();
    const int d = rowStaff->GetIndex();
    const int count = grid->GetStaffCount();
    CStaff* serving = nullptr;
    int insertAt = -1;
    if (kind == CStaff::kOssiaAbove || kind == CStaff::kOssiaBelow) {
        // An ossia of the kind asked for on the side it belongs to may
        // already stand there.
        const bool natural = below == (kind == CStaff::kOssiaBelow);
        // Indexes here count the staves of the whole part, not the rows shown in the line, so the
        // neighbour may be a staff that is hidden here.
        const int neighbour = below ? d + 1 : d - 1;
        CStaff* candidate = natural && neighbour >= 0 && neighbour < count ? grid->GetStaff(neighbour) : nullptr;
        if (EnfSystemIsOssiaOfKind(candidate, kind)) {
            const CENFStaff* candidateRow = FindRow(candidate);
            // The ossia can be reused when it is hidden in this line or has no ossia value at x;
            // otherwise a second one is inserted.
            if (candidateRow == nullptr || candidateRow->GetOssiaValueAt(x) == 0)
                serving = candidate;
        }
        insertAt = below ? d + 1 : d;
    } else if (below) {
        // Ossias directly below the row are skipped to reach the next normal staff. With the row
        // at 2, an ossia below at 3, an ossia above at 4 and a shown staff at 5, the new staff
        // goes in at 4, so the ossia at 3 stays with the row and the one at 4 stays with the staff
        // under it.
        int lastOssiaAbove = -1;
        int index = d + 1;
        for (; index < count && grid->GetStaff(index)->IsOssia(); ++index) {
            if (EnfSystemIsOssiaOfKind(grid->GetStaff(index), CStaff::kOssiaAbove))
                lastOssiaAbove = index;
        }
        // A hidden normal staff is shown in this line's columns alone, as toEnd is false, and no
        // staff is inserted.
        if (index < count && !IsStaffShown(index)) {
            serving = grid->GetStaff(index);
            ShowStaff(recorder, index, false);
        } else {
            insertAt = lastOssiaAbove >= 0 ? lastOssiaAbove : index;
        }
    } else {
        // The same search upwards. With the row at 5, an ossia above at 4, an ossia below at 3 and
        // a shown staff at 2, the new staff goes in at 4, between the two ossias. If the search
        // runs past the top without meeting an ossia below, index is -1 and the staff goes in at
        // 0.
        int lastOssiaBelow = -1;
        int index = d - 1;
        for (; index >= 0 && grid->GetStaff(index)->IsOssia(); --index) {
            if (EnfSystemIsOssiaOfKind(grid->GetStaff(index), CStaff::kOssiaBelow))
                lastOssiaBelow = index;
        }
        if (index >= 0 && !IsStaffShown(index)) {
            serving = grid->GetStaff(index);
            ShowStaff(recorder, index, false);
        } else {
            insertAt = lastOssiaBelow >= 0 ? lastOssiaBelow + 1 : index + 1;
        }
    }
    if (serving == nullptr) {
        CPart* part = GetFirstColumn()->GetPart();
        serving = part != nullptr ? part->InsertStaff(recorder, insertAt, kind, rowStaff) : nullptr;
    }
    // Runs for a reused staff as well as for a new one.
    if (serving != nullptr)
        serving->CopyLeadingLayout(recorder);
    return serving;
}

// The row index picks a shown row, but the values are written to the measures of that row's staff.
// With toEnd they also reach columns of the lines that follow, up to the part's last column.
void CENFSystem::SetStaffSpacing(COperationRecorder& recorder, int rowIndex, int above, int below, int spacing,
                                 bool toEnd)
{
    const CENFStaff* row = GetRow(rowIndex);
    int first = 0;
    int last = 0;
    if (row == nullptr || row->GetStaff() == nullptr || !EnfSystemColumnRange(*this, toEnd, first, last))
        return;
    EnfSystemEachMeasure(*row->GetStaff(), first, last,
                         [&](CMeasure& measure) { measure.SetLayout(recorder, above, below, spacing); });
}

// Takes a staff index of the part rather than a row index, since a hidden staff has no row in the
// line.
void CENFSystem::ShowStaff(COperationRecorder& recorder, int staffIndex, bool toEnd)
{
    CSystemManager* grid = EnfSystemGrid(*this);
    CStaff* staff = grid != nullptr ? grid->GetStaff(staffIndex) : nullptr;
    int first = 0;
    int last = 0;
    if (staff != nullptr && EnfSystemColumnRange(*this, toEnd, first, last))
        staff->ShowMeasures(recorder, first, last, false);
}

// Clears a staff together with the ossias that belong to it, in the line or on to the part's end.
void CENFSystem::ClearStaffGroup(COperationRecorder& recorder, int staffIndex, bool toEnd)
{
    CSystemManager* grid = EnfSystemGrid(*this);
    int first = 0;
    int last = 0;
    if (grid == nullptr || grid->GetStaff(staffIndex) == nullptr || !EnfSystemColumnRange(*this, toEnd, first, last))
        return;
    // The group grows upwards over ossias above and downwards over ossias below, and stops at the
    // first staff of another kind. For staff 3 with an ossia above at 2 and an ossia below at 4,
    // staves 2 to 4 are cleared.
    int top = staffIndex;
    while (top > 0 && EnfSystemIsOssiaOfKind(grid->GetStaff(top - 1), CStaff::kOssiaAbove))
        --top;
    int bottom = staffIndex;
    while (bottom + 1 < grid->GetStaffCount() && EnfSystemIsOssiaOfKind(grid->GetStaff(bottom + 1), CStaff::kOssiaBelow))
        ++bottom;
    for (int index = top; index <= bottom; ++index) {
        EnfSystemEachMeasure(*grid->GetStaff(index), first, last,
                             [&](CMeasure& measure) { measure.Clear(recorder, true); });
    }
}

// Fills the table with 1 where a shown row has the voice. It is indexed by staff index, so staves
// hidden in the line keep zeros, and staves beyond the table's size are left out.
void CENFSystem::GetVoiceTable(VoiceTable& table) const
{
    for (auto& entry : table)
        entry.fill(0);
    for (const auto& row : m_rows) {
        const int staff = row->GetStaffIndex();
        if (staff < 0 || staff >= kVoiceTableRows)
            continue;
        for (int voice = 0; voice < kVoiceTableVoices; ++voice)
            table[static_cast<std::size_t>(staff)][static_cast<std::size_t>(voice)] = row->HasVoice(voice) ? 1 : 0;
    }
}

// Takes a table laid out as GetVoiceTable fills it and deletes the voices whose cell is 0. It
// walks the shown rows, not the table, so the zeros of hidden staves delete nothing; staves beyond
// the table are left alone.
void CENFSystem::DeleteVoicesNotInTable(COperationRecorder& recorder, const VoiceTable& table, bool toEnd)
{
    for (const auto& row : m_rows) {
        const int staff = row->GetStaffIndex();
        if (staff < 0 || staff >= kVoiceTableRows)
            continue;
        for (int voice = 0; voice < kVoiceTableVoices; ++voice) {
            if (table[static_cast<std::size_t>(staff)][static_cast<std::size_t>(voice)] == 0)
                row->DeleteVoice(recorder, voice, toEnd);
        }
    }
}

void CENFSystem::ReorderStaves(const std::vector<int>& order, COperationRecorder& recorder, int mode)
{
    // With mode 8 the first column's reordering runs on through the part by
    // itself; the line's other columns must not be reordered twice.
    constexpr int kToEnd = 8;
    if (mode == kToEnd) {
        if (CSystem* first = GetFirstColumn())
            first->ReorderRows(order, recorder, mode);
        return;
    }
    for (const CENFColumnRecord& record : m_columns)
        record.pColumn->ReorderRows(order, recorder, mode);
}

// Not a silent query: when the answer is false it tries to show the merge message.
bool CENFSystem::CanMergeWithNext() const
{
    return EnfSystemSameColumnCount(*this, m_pPage != nullptr ? m_pPage->GetNextSystem(this, true) : nullptr);
}

bool CENFSystem::CanMergeWithPrevious() const
{
    return EnfSystemSameColumnCount(*this, GetPreviousSystem());
}

// This line is the upper one and stays, while the next line's columns are used up by the joins.
// Without a next line or with unequal column counts it returns false and shows no message.
bool CENFSystem::MergeWithNext(COperationRecorder& recorder)
{
    const CENFSystem* next = m_pPage != nullptr ? m_pPage->GetNextSystem(this, true) : nullptr;
    return next != nullptr && EnfSystemMergeLines(recorder, *this, *next);
}

// Here this line is the lower one, so its own columns are deleted by the joins. Callers must not
// count on this line's columns afterwards.
bool CENFSystem::MergeWithPrevious(COperationRecorder& recorder)
{
    const CENFSystem* previous = GetPreviousSystem();
    return previous != nullptr && EnfSystemMergeLines(recorder, *previous, *this);
}

} // namespace ov
