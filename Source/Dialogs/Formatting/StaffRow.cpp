/*
 * Copies a score staff, or the staff behind a layout row, into an editable value whose staff and
 * layoutStaff pointers stay non-owning.
 */
#include "Dialogs/Formatting/StaffRow.h"

#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Staves/Staff.h"

namespace ov {

CStaffRow CStaffRow::FromStaff(CStaff& staff)
{
    CStaffRow row;
    row.FillFromStaff(staff);
    row.ossia = staff.IsOssia();
    return row;
}

CStaffRow CStaffRow::FromLayoutStaff(CENFStaff& layoutStaff)
{
    CStaffRow row;
    // Without a staff the row keeps its defaults but still counts as shown.
    if (layoutStaff.GetStaff() != nullptr)
        row.FillFromStaff(*layoutStaff.GetStaff());
    row.SetLayoutStaff(&layoutStaff);
    return row;
}

void CStaffRow::FillFromStaff(CStaff& source)
{
    staff = &source;
    name = source.GetName();
    abbreviation = source.GetAbbreviation();
    templateIndex = source.GetTemplateRow();
    // Only the low byte is kept: 0x105 becomes 5.
    for (int voice = 0; voice < kVoiceCount; ++voice)
        programs[static_cast<std::size_t>(voice)] = source.GetVoiceProgram(voice) & 0xFF;
}

void CStaffRow::SetLayoutStaff(CENFStaff* row)
{
    layoutStaff = row;
    shown = true;
}

int CStaffRow::GetNormalIndex() const
{
    // -1 also stands for a row without a staff.
    return staff != nullptr ? staff->GetNormalIndex() : -1;
}

CPart* CStaffRow::GetPart() const
{
    return staff != nullptr ? staff->GetPart() : nullptr;
}

} // namespace ov
