// CScoreBuilder: the four staff cursors over the page's systems, and the
// lookups of columns, measures and positions that the creators use.

#include "Recognition/builder/ScoreBuilder.h"

#include "Score/Measures/Measure.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

// There are 9144 score units to the inch: at 300 dpi, 100 pixels become 3048. The product is
// formed in 64 bits because it would pass the int range from about 235,000 pixels. Without a
// resolution the pixels pass unscaled.
int CScoreBuilder::ToScoreUnits(int pixels) const
{
    if (m_nDpi <= 0)
        return pixels;
    return static_cast<int>(static_cast<long long>(pixels) * 9144 / m_nDpi);
}

void CScoreBuilder::ResetCursor(int n)
{
    if (ValidCursor(n))
        m_cursors[static_cast<std::size_t>(n)] = SCursor{};
}

// Keeps the system. Staff -1 stands before the first one, so the next kNext move lands on staff 0.
void CScoreBuilder::ResetStaffCursor(int n)
{
    if (ValidCursor(n))
        m_cursors[static_cast<std::size_t>(n)].staff = -1;
}

// The staff is cleared even when the move fails. Running off the end leaves system -1, so a loop
// over kNext ends with false and a later one starts again at system 0.
bool CScoreBuilder::MoveSystemCursor(int n, int a)
{
    if (!ValidCursor(n))
        return false;
    SCursor& cursor = m_cursors[static_cast<std::size_t>(n)];
    const int target = a == kNext ? cursor.system + 1 : a;
    cursor.staff = -1;
    if (target < 0 || target >= m_systems.GetSystemCount()) {
        cursor.system = -1;
        return false;
    }
    cursor.system = target;
    return true;
}

bool CScoreBuilder::MoveStaveCursor(int n, int a)
{
    if (!ValidCursor(n))
        return false;
    SCursor& cursor = m_cursors[static_cast<std::size_t>(n)];
    // Here -1 is a step back, not an index. Stepping back from staff 0 fails and leaves the cursor
    // before the first staff.
    const int target = a == kNext ? cursor.staff + 1 : a == -1 ? cursor.staff - 1 : a;
    if (target < 0 || target >= GetStaffCount(n)) {
        cursor.staff = -1;
        return false;
    }
    cursor.staff = target;
    return true;
}

// The number counts staves through the page's systems from the top of the list. With systems of 2
// and 3 staves, number 3 leaves 3 - 2 = 1, which is staff 1 of system 1. A number that is negative
// or too large leaves the cursor where it was.
bool CScoreBuilder::SetCursorToStave(int n, int staffNumber)
{
    if (!ValidCursor(n) || staffNumber < 0)
        return false;
    int remaining = staffNumber;
    for (int s = 0; s < m_systems.GetSystemCount(); ++s) {
        const int staves = m_systems.GetSystem(s)->GetStaffCount();
        if (remaining < staves) {
            m_cursors[static_cast<std::size_t>(n)] = SCursor{ s, remaining };
            return true;
        }
        remaining -= staves;
    }
    return false;
}

bool CScoreBuilder::SetCursorToNearestStaff(int n, int y)
{
    return SetCursorToStave(n, m_systems.FindNearestStaff(y));
}

bool CScoreBuilder::SetCursorToStaffBelow(int n, int y)
{
    return SetCursorToStave(n, m_systems.FindStaffByY(y));
}

void CScoreBuilder::CopyCursor(int from, int to)
{
    if (ValidCursor(from) && ValidCursor(to))
        m_cursors[static_cast<std::size_t>(to)] = m_cursors[static_cast<std::size_t>(from)];
}

// Saves the whole set of cursors, so the matching PopStaveCursor also undoes moves of the other
// cursors. Pairs may nest.
void CScoreBuilder::PushStaveCursor()
{
    m_savedCursors.push_back(m_cursors);
}

void CScoreBuilder::PopStaveCursor()
{
    if (m_savedCursors.empty())
        return;
    m_cursors = m_savedCursors.back();
    m_savedCursors.pop_back();
}

CPageSystem* CScoreBuilder::GetSystemGeometry(int n) const
{
    // An unset cursor hands -1 on, so this relies on GetSystem giving null for it; callers test
    // just the pointer.
    return ValidCursor(n) ? m_systems.GetSystem(m_cursors[static_cast<std::size_t>(n)].system) : nullptr;
}

CPageStaff* CScoreBuilder::GetStaffGeometry(int n) const
{
    const CPageSystem* system = GetSystemGeometry(n);
    return system != nullptr ? system->GetStaff(m_cursors[static_cast<std::size_t>(n)].staff) : nullptr;
}

int CScoreBuilder::GetStaffIndex(int n) const
{
    return ValidCursor(n) ? m_cursors[static_cast<std::size_t>(n)].staff : -1;
}

int CScoreBuilder::GetSystemIndex(int n) const
{
    return ValidCursor(n) ? m_cursors[static_cast<std::size_t>(n)].system : -1;
}

int CScoreBuilder::GetStaffCount(int n) const
{
    const CPageSystem* system = GetSystemGeometry(n);
    // The 0 makes MoveStaveCursor fail while the cursor is on no system.
    return system != nullptr ? system->GetStaffCount() : 0;
}

int CScoreBuilder::GetSystemCount() const
{
    return m_systems.GetSystemCount();
}

// m_pageColumns holds the first column of each system, so a column is the last when its successor
// is in that list or absent. A null column counts as last too, which ends the loops that walk the
// columns.
bool CScoreBuilder::IsLastColumnOfSystem(const CSystem* column) const
{
    const CSystem* next = column != nullptr ? column->GetNext() : nullptr;
    return next == nullptr || std::find(m_pageColumns.begin(), m_pageColumns.end(), next) != m_pageColumns.end();
}

CSystem* CScoreBuilder::FindColumnAt(int n, int x, int* offset) const
{
    const int system = GetSystemIndex(n);
    if (system < 0 || system >= static_cast<int>(m_pageColumns.size()))
        return nullptr;
    CSystem* column = m_pageColumns[static_cast<std::size_t>(system)];
    int passed = 0;
    // A column's right edge belongs to the next one: with widths 1000 and 800, x = 1000 is offset
    // 0 of the second. An x beyond the system stays in the last column with an offset above its
    // width, and one left of the system gives a negative offset in the first.
    while (!IsLastColumnOfSystem(column) && x >= passed + column->GetWidth()) {
        passed += column->GetWidth();
        column = column->GetNext();
    }
    if (offset != nullptr)
        *offset = x - passed;
    return column;
}

// The staff index counts visible rows, as hidden staves are not on the page. With the middle one
// of three rows hidden, index 1 is row 2. Index -1 matches nothing and gives null.
CMeasure* CScoreBuilder::VisibleMeasure(const CSystem* column, int staffIndex) const
{
    int visible = 0;
    for (int row = 0; column != nullptr && row < column->GetMeasureCount(); ++row) {
        CMeasure* measure = column->GetMeasure(row);
        if (measure == nullptr || !measure->IsVisible())
            continue;
        if (visible++ == staffIndex)
            return measure;
    }
    return nullptr;
}

CMeasure* CScoreBuilder::FindMeasureAt(int n, int x, int* offset) const
{
    // The offset is set once a column is found, even if the staff has no visible measure there.
    const CSystem* column = FindColumnAt(n, x, offset);
    return column != nullptr ? VisibleMeasure(column, GetStaffIndex(n)) : nullptr;
}

int CScoreBuilder::GetMeasureFraction(const CMeasure* measure, int x) const
{
    if (measure == nullptr)
        return 0;
    const int start = measure->GetImageContentStart();
    const int span = measure->GetNominalWidth() - start;
    // An empty content area has no scale.
    if (span <= 0)
        return 0;
    // Scales the content area to 0x8000: with start 200 and width 1000, x = 600 gives 400 * 32768
    // / 800 = 16384. The result is not clamped, so callers have to handle values below 0 or past
    // the end.
    return static_cast<int>((static_cast<long long>(x) - start) * 32768 / span);
}

// Appends from left to right without clearing the vector. A column with too few visible rows adds
// nothing.
void CScoreBuilder::GetStaffMeasures(int n, std::vector<CMeasure*>& measures) const
{
    const int system = GetSystemIndex(n);
    if (system < 0 || system >= static_cast<int>(m_pageColumns.size()))
        return;
    const CSystem* column = m_pageColumns[static_cast<std::size_t>(system)];
    const int staff = GetStaffIndex(n);
    for (;;) {
        if (CMeasure* measure = VisibleMeasure(column, staff))
            measures.push_back(measure);
        // Tested after the measure is taken, so that the last column is included.
        if (IsLastColumnOfSystem(column))
            break;
        column = column->GetNext();
    }
}

void CScoreBuilder::GetStaffChords(int n, std::vector<CVerticalEventChunk*>& chords) const
{
    std::vector<CMeasure*> measures;
    GetStaffMeasures(n, measures);
    for (const CMeasure* measure : measures)
        measure->CollectVerticalEvents(chords);
}

} // namespace ov
