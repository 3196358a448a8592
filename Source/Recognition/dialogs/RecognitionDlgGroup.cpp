// CRecognitionDlg: grouping selected pages of the page list into one
// score-part entry.

#include "Recognition/dialogs/RecognitionDlg.h"

#include "Dialogs/PartNameDlg.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"

#include <QtCore/QSignalBlocker>

#include <memory>
#include <vector>

namespace ov {

namespace {

constexpr UINT kPartEntryPrefix = 24620; // "PART: "

} // namespace

void CRecognitionDlg::OnGroupToScorePart()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return;
    // All rows are checked before the name is asked for or anything is moved, so a refusal leaves
    // the list as it was. A header among them is refused, which keeps parts from nesting.
    for (const int row : selected) {
        const CRecogItem* item = ItemAt(row);
        if (item == nullptr || item->IsHeader())
            return;
    }
    CString first;
    m_pageList.GetText(selected.front(), first);
    // The suggested name is the first entry's text up to its last dot, which also drops the page
    // suffix: "sonata.tif p  2" gives "sonata".
    const int dot = first.ReverseFind('.');
    CPartNameDlg dialog(this);
    dialog.m_strName = dot >= 0 ? first.Left(dot) : first;
    if (dialog.DoModal() != IDOK)
        return;
    auto pages = std::make_unique<CRecogList>();
    // Ownership moves from m_items to the part's list in row order. The rows must still exist
    // here, because ItemAt reads the pointers from them.
    for (const int row : selected)
        pages->AddTail(TakeItem(ItemAt(row)));
    auto header = std::make_unique<CRecogItem>(dialog.m_strName, 0, std::move(pages));
    {
        const QSignalBlocker blocker(m_pageList.GetControlWidget());
        // Deleting from the bottom keeps the remaining indices valid, and no row above the first
        // selected one shifts, so the header can take that place.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            m_pageList.DeleteString(static_cast<UINT>(*it));
        const int row = m_pageList.InsertString(selected.front(), LoadResString(kPartEntryPrefix) + dialog.m_strName);
        if (row >= 0) {
            m_pageList.SetItemDataPtr(row, header.get());
            // Index -1 clears the whole selection, leaving the new header as the one selected row.
            m_pageList.SetSel(-1, FALSE);
            m_pageList.SetSel(row, TRUE);
        }
        m_items.push_back(std::move(header));
    }
    OnSelChange();
}

} // namespace ov
