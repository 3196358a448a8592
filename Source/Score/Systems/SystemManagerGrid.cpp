// CSystemManager: new grids, bar numbers and appending another part's grid.

#include "Score/Systems/SystemManager.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <utility>

namespace ov {

namespace {

// Builds and extends a part's grid, where a staff is a row and a column is a CSystem holding one
// measure per row. The creating methods put the staff in first, then the first column with its two
// barlines, and end by numbering the bars. Bar numbers live in the barlines and are recounted left
// to right from a starting setting or from the barline before a given column. Appending another
// grid first gives both the same rows, then moves the columns over, recounts and joins the staves
// row by row.
constexpr UINT kStartingNumberSetting = 8242;
constexpr int kInitialColumnWidth = 100;

bool RowsMatch(const CStaff& first, const CStaff& second)
{
    return first.GetOssiaKind() == second.GetOssiaKind() && first.IsPercussion() == second.IsPercussion()
        && first.IsTablature() == second.IsTablature();
}

} // namespace

void CSystemManager::CreateInitialGrid(CPart* part)
{
    m_pPart = part;
    InsertStaff(NewId(), CStaff::kNormal, 0);
    InsertSystemWithMeasures(0, kInitialColumnWidth, CBarlineChunk::kSingle);
    RenumberBars();
}

void CSystemManager::CreateGrid(CPart* part, DWORD staffId, DWORD systemId, DWORD measureId, DWORD leftBarlineId,
                                DWORD rightBarlineId)
{
    m_pPart = part;
    // The staff must stand before the column is built: the column takes its measure order from the
    // staff count and its one measure goes to row 0.
    InsertStaff(staffId, CStaff::kNormal, 0);
    AppendFirstColumn(systemId, measureId, leftBarlineId, rightBarlineId);
}

void CSystemManager::CreateFirstSystem(DWORD systemId, DWORD measureId, DWORD leftBarlineId, DWORD rightBarlineId)
{
    AppendFirstColumn(systemId, measureId, leftBarlineId, rightBarlineId);
}

// Gives the new column, or null when the grid already has one. Without a staff the column still
// gets its barlines, but no measure.
CSystem* CSystemManager::AppendFirstColumn(DWORD systemId, DWORD measureId, DWORD leftBarlineId,
                                           DWORD rightBarlineId)
{
    // Two new barlines cannot join columns that exist already.
    if (!m_systems.empty())
        return nullptr;
    auto* system = new CSystem(systemId);
    system->SetManager(this);
    system->RebuildMeasureOrder(GetStaffCount());
    SetSystemAt(0, system);
    // Each row takes an empty slot for the column, and only the first row then has it filled.
    for (CStaff* staff : m_staves)
        staff->InsertMeasureSlot(0, nullptr);
    if (CStaff* first = GetStaff(0)) {
        auto* measure = new CMeasure(measureId);
        // A measure is entered twice, in the column by row and in the staff by column, and the two
        // must agree.
        system->PutMeasure(0, measure);
        first->SetMeasure(0, measure);
    }
    system->SetBarline(true, new CBarlineChunk(leftBarlineId, m_pPart, CBarlineChunk::kSingle), nullptr);
    system->SetBarline(false, new CBarlineChunk(rightBarlineId, m_pPart, CBarlineChunk::kSingle), nullptr);
    LinkMidiSystem(*system, 0);
    RenumberBars();
    return system;
}

// A right barline holds the number of the bar after it, so the one before the column gives the
// count to go on from. If it is missing, the whole part is counted again.
void CSystemManager::RenumberBarsFrom(int column)
{
    const CSystem* before = GetSystem(column - 1);
    const CBarlineChunk* counted = before != nullptr ? before->GetRightBarline() : nullptr;
    if (counted == nullptr) {
        RenumberBars();
        return;
    }
    CountBars(column, counted->GetMeasureNumber());
}

// With a start of 1 and multi-rests of 0, 4 and 0, the first left barline gets 1 and the right
// ones 2, 6 and 7. Without a part or score the count starts from 0.
void CSystemManager::RenumberBars()
{
    CSystem* first = GetFirstSystem();
    if (first == nullptr)
        return;
    int number = 0;
    if (m_pPart != nullptr && m_pPart->GetScore() != nullptr) {
        const IPropertiesOwner* settings = GetSettings();
        number = settings != nullptr ? settings->GetOptionInt(kStartingNumberSetting) : 1;
        // A document without the setting numbers from its default.
        if (number < 0)
            number = 1;
    }
    if (first->GetLeftBarline() != nullptr)
        first->GetLeftBarline()->SetMeasureNumber(number);
    CountBars(0, number);
}

void CSystemManager::NumberPickupFromZero()
{
    // The 0 goes into the setting, not just the barlines, so later full recounts start from it
    // too.
    if (IPropertiesOwner* settings = GetSettings())
        settings->SetOptionInt(kStartingNumberSetting, 0);
    RenumberBars();
}

void CSystemManager::CountBars(int column, int number)
{
    // The starting number is a setting of any size: the count stops at the
    // largest number rather than wrap.
    long long running = number;
    for (std::size_t index = static_cast<std::size_t>(column); index < m_systems.size(); ++index) {
        CSystem* system = m_systems[index];
        // A column without a multi-rest counts as one bar. The sum is made in the wider type, so
        // it cannot overflow before it is capped.
        running = std::min<long long>(running + std::max(system->GetMultiRest(), 1), INT_MAX);
        if (system->GetRightBarline() != nullptr)
            system->GetRightBarline()->SetMeasureNumber(static_cast<int>(running));
        // The cached index is refreshed from the given column on only, so a count after columns
        // move must start no later than the first moved one.
        system->SetCachedIndex(static_cast<int>(index));
    }
}

CStaff* CSystemManager::InsertFilledStaff(int ossiaKind, int row)
{
    CStaff* staff = InsertStaff(0, ossiaKind, row);
    for (int column = 0; column < GetSystemCount(); ++column) {
        auto* measure = new CMeasure(NewId());
        GetSystem(column)->PutMeasure(staff->GetIndex(), measure);
        staff->SetMeasure(column, measure);
    }
    return staff;
}

// Moves the columns of the other grid behind this one's and leaves the other without columns. If
// either grid has none, nothing changes. Rows are paired from the top staff down or from the
// bottom staff up.
void CSystemManager::AppendPart(CSystemManager& other, bool fromBottom)
{
    if (m_systems.empty() || other.m_systems.empty())
        return;
    using RowPair = std::pair<CStaff*, CStaff*>;
    std::deque<RowPair> pairs;
    const int ownRows = GetStaffCount();
    const int otherRows = other.GetStaffCount();
    if (!fromBottom) {
        int own = 0;
        int theirs = 0;
        for (; own < ownRows && theirs < otherRows; ++own, ++theirs) {
            CStaff* mine = GetStaff(own);
            CStaff* their = other.GetStaff(theirs);
            if (RowsMatch(*mine, *their)) {
                pairs.emplace_back(mine, their);
            } else {
                // Rows that differ use up both staves, with no search further on: normal and
                // tablature against a single tablature give three rows, not two.
                pairs.emplace_back(mine, nullptr);
                pairs.emplace_back(nullptr, their);
            }
        }
        for (; own < ownRows; ++own)
            pairs.emplace_back(GetStaff(own), nullptr);
        for (; theirs < otherRows; ++theirs)
            pairs.emplace_back(nullptr, other.GetStaff(theirs));
    } else {
        int own = ownRows - 1;
        int theirs = otherRows - 1;
        for (; own >= 0 && theirs >= 0; --own, --theirs) {
            CStaff* mine = GetStaff(own);
            CStaff* their = other.GetStaff(theirs);
            if (RowsMatch(*mine, *their)) {
                pairs.emplace_front(mine, their);
            } else {
                // Pushed to the front in reverse, so that this part's staff still ends up above
                // the other's.
                pairs.emplace_front(nullptr, their);
                pairs.emplace_front(mine, nullptr);
            }
        }
        for (; own >= 0; --own)
            pairs.emplace_front(GetStaff(own), nullptr);
        for (; theirs >= 0; --theirs)
            pairs.emplace_front(nullptr, other.GetStaff(theirs));
    }

    // Both grids take the rows of the list, in list order.
    for (std::size_t row = 0; row < pairs.size(); ++row) {
        // Going down the list, all rows above are already in place, so the list position is also
        // the row to insert at.
        if (pairs[row].first == nullptr)
            pairs[row].first = InsertFilledStaff(pairs[row].second->GetOssiaKind(), static_cast<int>(row));
    }
    // This must come before the columns move, as the new staff gets its measures from the columns
    // the other grid still holds.
    for (std::size_t row = 0; row < pairs.size(); ++row) {
        if (pairs[row].second == nullptr)
            pairs[row].second = other.InsertFilledStaff(pairs[row].first->GetOssiaKind(), static_cast<int>(row));
    }

    // Taken now, because the last column is a different one once the others are added.
    CBarlineChunk* seam = GetLastSystem()->GetRightBarline();
    CSystem* joined = other.m_systems.front();
    for (CSystem* system : other.m_systems) {
        system->SetManager(this);
        m_systems.push_back(system);
    }
    other.m_systems.clear();
    if (seam != nullptr && joined->GetLeftBarline() != nullptr) {
        // The two columns at the join share one barline: the seam takes in the left barline and
        // then replaces it.
        seam->MergeFrom(*joined->GetLeftBarline());
        joined->SetBarline(true, seam, nullptr);
    }
    for (CSystem* system : m_systems) {
        if (system->GetRightBarline() != nullptr)
            system->GetRightBarline()->SetPart(m_pPart);
    }
    RenumberBars();
    for (const RowPair& pair : pairs)
        pair.first->AppendStaff(*pair.second);
}

} // namespace ov
