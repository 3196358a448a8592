// CENFPage: the commands that act on every line of a page.

#include "Score/PageLayout/Pages/ENFPage.h"

#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Systems/System.h"

namespace ov {

// A line is judged by its first column alone, so one that starts before firstColumn keeps the
// staff even where it reaches past it: with lines starting at 0, 8 and 16 and firstColumn 9, only
// the third is changed.
void CENFPage::DeleteStaffFrom(COperationRecorder& recorder, const CStaff* staff, int firstColumn)
{
    for (const auto& line : m_lines) {
        const CSystem* first = line->GetFirstColumn();
        CENFStaff* row = line->FindRow(staff);
        if (first != nullptr && first->GetIndex() >= firstColumn && row != nullptr)
            row->DeleteInLine(recorder);
    }
}

void CENFPage::ResetColumnFormats(COperationRecorder& recorder)
{
    for (const auto& line : m_lines)
        line->ResetColumnFormats(recorder);
}

} // namespace ov
