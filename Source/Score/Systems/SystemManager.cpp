// CSystemManager: construction, the virtual passes and the lookups.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ObjectIds.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

// The part may be null: the id counter and settings lookups both allow for it. The grid starts
// without rows or columns.
CSystemManager::CSystemManager(CPart* part) : m_pPart(part) {}

CSystemManager::~CSystemManager()
{
    // Every staff's span data goes while all staves stand: a span may keep
    // markers with MIDI events in another staff's measures (a pedal's steps
    // visiting the staff above), and those events still reach that staff's
    // instruments as they go.
    for (CStaff* staff : m_staves) {
        if (staff == nullptr)
            continue;
        // A copy of the list, because RemoveSpanData changes the staff's own list while this loop
        // runs.
        const CScoreObjectList spans = staff->GetSpanData();
        for (CScoreObject* span : spans) {
            staff->RemoveSpanData(*span);
            delete span;
        }
    }
    for (CStaff* staff : m_staves)
        delete staff;
    m_staves.clear();
    for (CSystem* system : m_systems)
        delete system;
    m_systems.clear();
}

void CSystemManager::SetIncluded(bool included)
{
    for (CSystem* system : m_systems)
        system->SetIncluded(included);
    for (CStaff* staff : m_staves)
        staff->SetIncluded(included);
}

bool CSystemManager::IncludeIfSelected()
{
    bool any = false;
    // The call stands left of the ||, so it runs for every column even after one has answered
    // true. Swapped round, the first true would keep the remaining columns and staves from being
    // asked.
    for (CSystem* system : m_systems)
        any = system->IncludeIfSelected() || any;
    for (CStaff* staff : m_staves)
        any = staff->IncludeIfSelected() || any;
    return any;
}

// Neighbouring columns share a barline, so taking each column's right one gathers all but the very
// first, which is added at the end. Three columns thus give four barlines, none of them twice.
void CSystemManager::CollectInto(CScoreObjectList& list)
{
    for (CSystem* system : m_systems) {
        system->CollectInto(list);
        if (system->GetRightBarline() != nullptr)
            system->GetRightBarline()->CollectInto(list);
    }
    for (CStaff* staff : m_staves)
        staff->CollectInto(list);
    if (CSystem* first = GetFirstSystem(); first != nullptr && first->GetLeftBarline() != nullptr)
        first->GetLeftBarline()->CollectInto(list);
}

// Returns a reference, so an increment by the caller advances the shared counter itself. The
// counter is looked up on each call, since the grid falls back on its own one only while no score
// supplies another.
LONG& CSystemManager::GetIdCounter()
{
    CScore* score = m_pPart != nullptr ? m_pPart->GetScore() : nullptr;
    LONG* counter = score != nullptr ? score->GetIdCounter() : nullptr;
    return counter != nullptr ? *counter : m_ownIdCounter;
}

DWORD CSystemManager::NewId()
{
    return NextObjectId(GetIdCounter());
}

// Any index outside the grid gives null, and so does a slot that Resize left empty; GetSystem
// behaves the same way.
CStaff* CSystemManager::GetStaff(int index) const
{
    return index >= 0 && index < GetStaffCount() ? m_staves[static_cast<std::size_t>(index)] : nullptr;
}

CSystem* CSystemManager::GetSystem(int index) const
{
    return index >= 0 && index < GetSystemCount() ? m_systems[static_cast<std::size_t>(index)] : nullptr;
}

CStaff* CSystemManager::GetNormalStaff(int n) const
{
    for (CStaff* staff : m_staves) {
        // The countdown comes last in the condition, so only normal staves use it up. With rows
        // normal, ossia, normal, n = 1 gives the third row.
        if (staff != nullptr && !staff->IsOssia() && n-- == 0)
            return staff;
    }
    return nullptr;
}

int CSystemManager::CountNormalStaves() const
{
    return static_cast<int>(
        std::count_if(m_staves.begin(), m_staves.end(), [](const CStaff* staff) { return staff != nullptr && !staff->IsOssia(); }));
}

// Ossia staves do not advance the count: in rows normal, ossia, normal the last has index 1. A
// miss gives kNotFound, which is INT_MAX and not -1, so a test for a negative result would not
// catch it.
int CSystemManager::GetNormalStaffIndex(const CStaff* staff) const
{
    int normal = 0;
    for (const CStaff* row : m_staves) {
        if (row == nullptr || row->IsOssia())
            continue;
        if (row == staff)
            return normal;
        ++normal;
    }
    return kNotFound;
}

int CSystemManager::GetStaffIndex(const CStaff* staff) const
{
    const auto found = std::find(m_staves.begin(), m_staves.end(), staff);
    // The null test is needed because a search for null could otherwise match an empty slot and
    // return its row.
    return staff != nullptr && found != m_staves.end() ? static_cast<int>(found - m_staves.begin()) : kNotFound;
}

int CSystemManager::GetSystemIndex(const CSystem* system) const
{
    if (system == nullptr)
        return kNotFound;
    // The column's number from the last NumberSystems is checked before it
    // is trusted, so a column numbered elsewhere is still searched.
    const int cached = system->GetCachedIndex();
    // The range is tested before the slot is read, as a number cached before columns were removed
    // may lie past the end. A stale number only costs the linear search below.
    if (cached >= 0 && cached < GetSystemCount() && m_systems[static_cast<std::size_t>(cached)] == system)
        return cached;
    const auto found = std::find(m_systems.begin(), m_systems.end(), system);
    return found != m_systems.end() ? static_cast<int>(found - m_systems.begin()) : kNotFound;
}

CSystem* CSystemManager::GetFirstSystem() const
{
    return m_systems.empty() ? nullptr : m_systems.front();
}

CSystem* CSystemManager::GetLastSystem() const
{
    return m_systems.empty() ? nullptr : m_systems.back();
}

// With placedOnly, a first-row measure that is not placed hands the search on to the measures
// below it; without it the first row's measure is returned as it is, possibly null.
CMeasure* CSystemManager::GetFirstMeasure(bool placedOnly) const
{
    CSystem* first = GetFirstSystem();
    if (first == nullptr)
        return nullptr;
    CMeasure* measure = first->GetMeasure(0);
    if (!placedOnly || measure == nullptr || measure->IsPlaced())
        return measure;
    return measure->GetMeasureBelow(true);
}

// Answers 0 for a grid without columns, which is also the number of a pickup bar, so 0 alone does
// not show that the grid is empty.
int CSystemManager::GetFirstBarNumber() const
{
    CSystem* first = GetFirstSystem();
    return first != nullptr ? first->GetBarNumber() : 0;
}

int CSystemManager::GetLastBarNumber() const
{
    CSystem* last = GetLastSystem();
    return last != nullptr ? last->GetBarNumber() : 0;
}

// Relies on bar numbers rising from column to column. If columns start at bars 1, 2 and 6, a
// search for 4 stops at the 6 and returns the column of bar 2, whose rest spans bars 2 to 5. A
// number before the first bar gives null, as there is no previous column yet.
CSystem* CSystemManager::FindSystemByBarNumber(int number) const
{
    CSystem* previous = nullptr;
    for (CSystem* system : m_systems) {
        const int first = system->GetBarNumber();
        if (first == number)
            return system;
        if (first > number)
            return previous;
        previous = system;
    }
    CSystem* last = GetLastSystem();
    // The last column has no successor to mark its end, so its rest length does: starting at bar
    // 10 with a rest of 4 it covers bars 10 to 13. The sum is formed in 64 bits to keep it from
    // overflowing.
    if (last != nullptr && last->GetMultiRest() >= 2
        && static_cast<long long>(number) < static_cast<long long>(last->GetBarNumber()) + last->GetMultiRest())
        return last;
    return nullptr;
}

CScoreObject* CSystemManager::FindSpanData(DWORD id) const
{
    for (const CStaff* staff : m_staves) {
        if (CScoreObject* spanData = staff->FindSpanData(id))
            return spanData;
    }
    return nullptr;
}

// Null when the grid has no part or the part has no score.
IPropertiesOwner* CSystemManager::GetSettings() const
{
    return m_pPart != nullptr && m_pPart->GetScore() != nullptr ? m_pPart->GetScore()->GetDocumentProperties()
                                                                 : nullptr;
}

bool CSystemManager::HasPercussionStaff() const
{
    return std::any_of(m_staves.begin(), m_staves.end(), [](const CStaff* staff) { return staff->IsPercussion(); });
}

// Empty slots are passed over but still counted, so a staff's row index always equals its place in
// m_staves.
void CSystemManager::NumberStaves()
{
    for (std::size_t row = 0; row < m_staves.size(); ++row) {
        if (m_staves[row] != nullptr)
            m_staves[row]->SetRowIndex(static_cast<int>(row));
    }
}

// Columns before the given one keep their numbers, which is enough after an insertion or removal
// there: a change at column 5 leaves 0 to 4 correct. A negative start counts as 0, and one past
// the end does nothing.
void CSystemManager::NumberSystems(int from)
{
    for (std::size_t column = static_cast<std::size_t>(std::max(from, 0)); column < m_systems.size(); ++column) {
        if (m_systems[column] != nullptr)
            m_systems[column]->SetCachedIndex(static_cast<int>(column));
    }
}

} // namespace ov
