/*
 * Builds and edits the rows that stand for a part's non-ossia staves, without touching the score
 * itself. One of the Build methods fills the list first and sets m_pPart, which FindOrInsert later
 * needs to look up staves; the setters then change only the row values. Row positions go through
 * GetRow, whose at() throws std::out_of_range on a bad position, whereas a bad voice number is
 * ignored or read as 0.
 */
#include "Dialogs/Formatting/StaffRowList.h"

#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

std::size_t VoiceSlot(int voice)
{
    return static_cast<std::size_t>(voice);
}

bool IsVoice(int voice)
{
    return voice >= 0 && voice < CStaffRow::kVoiceCount;
}

} // namespace

void CStaffRowList::AddPartStaves()
{
    if (m_pPart == nullptr || m_pPart->GetSystemManager() == nullptr)
        return;
    const CSystemManager& grid = *m_pPart->GetSystemManager();
    for (int index = 0; index < grid.GetStaffCount(); ++index) {
        CStaff* staff = grid.GetStaff(index);
        if (staff != nullptr && !staff->IsOssia())
            m_rows.push_back(CStaffRow::FromStaff(*staff));
    }
}

void CStaffRowList::BuildFromPart(CPart* part)
{
    Clear();
    // The part must be set before AddPartStaves, which reads it from the member.
    m_pPart = part;
    AddPartStaves();
}

void CStaffRowList::BuildFromSystemLine(const CENFSystem& line)
{
    Clear();
    for (int index = 0; index < line.GetRowCount(); ++index) {
        CENFStaff* row = line.GetRow(index);
        if (row != nullptr && row->GetStaff() != nullptr && !row->GetStaff()->IsOssia())
            m_rows.push_back(CStaffRow::FromLayoutStaff(*row));
    }
    // The part comes from the line's first row even when that row is an ossia and got no entry
    // above.
    CENFStaff* first = line.GetFirstRow();
    m_pPart = first != nullptr && first->GetStaff() != nullptr ? first->GetStaff()->GetPart() : nullptr;
}

void CStaffRowList::BuildMarkedFrom(const CStaffRowList& other)
{
    Clear();
    m_pPart = other.m_pPart;
    AddPartStaves();
    for (const CStaffRow& row : other.m_rows) {
        // After AddPartStaves the rows stand in staff order with no normal staff left out, so a
        // normal index is also a row position here.
        const int index = row.GetNormalIndex();
        if (index >= 0 && index < GetCount())
            GetRow(index).shown = true;
    }
}

// Relies on rows ascending by normal index. With rows 0, 1 and 4, asking for 3 stops at position 2
// and inserts before 4; asking for 5 runs to the end and appends. When the part has no such staff
// the list is left unchanged.
int CStaffRowList::FindOrInsert(int normalIndex)
{
    int position = 0;
    for (; position < GetCount(); ++position) {
        const int index = GetRow(position).GetNormalIndex();
        if (index == normalIndex)
            return position;
        if (index > normalIndex)
            break;
    }
    CStaff* staff = nullptr;
    if (m_pPart != nullptr && m_pPart->GetSystemManager() != nullptr)
        staff = m_pPart->GetSystemManager()->GetNormalStaff(normalIndex);
    if (staff == nullptr)
        return -1;
    m_rows.insert(m_rows.begin() + position, CStaffRow::FromStaff(*staff));
    return position;
}

int CStaffRowList::GetProgram(int row, int voice) const
{
    return IsVoice(voice) ? GetRow(row).programs[VoiceSlot(voice)] : 0;
}

void CStaffRowList::SetProgram(int row, int voice, int value)
{
    if (IsVoice(voice))
        GetRow(row).programs[VoiceSlot(voice)] = value;
}

bool CStaffRowList::IsStaffLaidOut(int row) const
{
    const CStaff* staff = GetStaff(row);
    if (staff == nullptr)
        return false;
    // One placed measure is enough; missing measures are skipped.
    for (int column = 0; column < staff->GetMeasureCount(); ++column) {
        const CMeasure* measure = staff->GetMeasure(column);
        if (measure != nullptr && measure->IsPlaced())
            return true;
    }
    return false;
}

void CStaffRowList::SetNames(int row, const CString& abbreviation, const CString& name)
{
    CStaffRow& target = GetRow(row);
    target.abbreviation = abbreviation;
    target.name = name;
}

bool CStaffRowList::ApplyTemplate(int row, int templateIndex, const CInstrumentTemplateList& templates)
{
    if (templateIndex < 0 || templateIndex >= templates.GetCount())
        return false;
    const TInstrumentTemplate& source = templates.GetTemplate(templateIndex);
    CStaffRow& target = GetRow(row);
    target.name = TemplateName(source);
    target.abbreviation = TemplateAbbreviation(source);
    target.templateIndex = templateIndex;
    target.programs.fill(source.program);
    return true;
}

void CStaffRowList::CopyRowSettings(int to, int from)
{
    // Taken by value, so the copy also holds when both positions are the same.
    const CStaffRow source = GetRow(from);
    CStaffRow& target = GetRow(to);
    target.name = source.name;
    target.abbreviation = source.abbreviation;
    target.templateIndex = source.templateIndex;
    target.programs = source.programs;
}

bool CStaffRowList::PartHasOneStaff() const
{
    // Without a part the answer is true, so PartHasSeveralStaves is false then.
    return m_pPart == nullptr || m_pPart->GetSystemManager() == nullptr || m_pPart->GetSystemManager()->HasOneStaff();
}

} // namespace ov
