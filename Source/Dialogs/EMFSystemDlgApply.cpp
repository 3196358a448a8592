// CEMFSystemDlg: turning the collected choices into score changes (Apply,
// OK), and inserting and removing staves.

#include "Dialogs/EMFSystemDlg.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

namespace {

constexpr UINT kNoCheckedStaff = 167;

} // namespace

// Requires at least one checked row, but only while m_bVisibilityChecked is set; otherwise it
// passes at once. A failure shows an error box before returning false.
bool CEMFSystemDlg::HasCheckedRow()
{
    if (!m_bVisibilityChecked)
        return true;
    for (int row = 0; row < m_nRowCount; ++row) {
        // Rows count from m_nFirstRow: with a first row of 4, row 2 tests entry 6. Rows past the
        // end of the flags count as unchecked.
        const std::size_t listRow = static_cast<std::size_t>(m_nFirstRow + row);
        if (listRow < m_rowFlags.size() && (m_rowFlags[listRow] & kRowChecked) != 0)
            return true;
    }
    AfxMessageBox(kNoCheckedStaff, MB_ICONERROR);
    return false;
}

bool CEMFSystemDlg::CommitOrApply(bool /*bWarn*/, int* pResult)
{
    // An open cell edit uses up the call: it is committed and the rest waits for another call.
    if (IsCellEditing()) {
        CommitCellEdit();
        return false;
    }
    UpdateData(TRUE);
    ExchangeApplyChecks(true);
    // Both exchanges come first because this tests members, not controls.
    if (!HasCheckedRow())
        return false;
    if (pResult != nullptr)
        *pResult = IDOK;
    NotImplementedWarn("applying the System Manager's visibility, names and voices", __FILE__, __LINE__);
    return true;
}

void CEMFSystemDlg::OnInsertAbove()
{
    NotImplementedWarn("inserting a staff from the System Manager", __FILE__, __LINE__);
}

void CEMFSystemDlg::OnInsertBelow()
{
    NotImplementedWarn("inserting a staff from the System Manager", __FILE__, __LINE__);
}

void CEMFSystemDlg::OnRemove()
{
    NotImplementedWarn("removing a staff from the System Manager", __FILE__, __LINE__);
}

} // namespace ov
