/*
 * Adds a check state to each row on top of the record the base class attaches to it. The state is
 * kept in the widget's item alone, so the count is made by asking every row afresh.
 */
#include "QtKit/ListBoxes/CheckScrollListBox.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"

#include <QtWidgets/QListWidget>

namespace ov {

IMPLEMENT_DYNAMIC(CCheckScrollListBox, CScrollListBox)

CCheckScrollListBox::CCheckScrollListBox() = default;

CCheckScrollListBox::~CCheckScrollListBox() = default;

LRESULT CCheckScrollListBox::OnItemInserted(WPARAM wParam, LPARAM lParam)
{
    // The base class comes first, and its result is returned whether or not a check box could be
    // added.
    const LRESULT result = CScrollListBox::OnItemInserted(wParam, lParam);
    if (QListWidgetItem* item = GetItem(static_cast<int>(wParam))) {
        // An item reports changes through its model, so blocking the model keeps the list from
        // emitting itemChanged for changes made by code.
        const OVQtSignalBlocker blocker(GetListWidget()->model());
        item->setCheckState(Qt::Unchecked);
    }
    return result;
}

bool CCheckScrollListBox::GetCheck(int nIndex) const
{
    const QListWidgetItem* item = GetItem(nIndex);
    // A partially checked item counts as not checked.
    return item != nullptr && item->checkState() == Qt::Checked;
}

void CCheckScrollListBox::SetCheck(int nIndex, bool bChecked)
{
    QListWidgetItem* item = GetItem(nIndex);
    if (item == nullptr)
        return;
    const OVQtSignalBlocker blocker(GetListWidget()->model());
    item->setCheckState(bChecked ? Qt::Checked : Qt::Unchecked);
}

int CCheckScrollListBox::GetCheckCount() const
{
    int nChecked = 0;
    for (int nIndex = 0; nIndex < GetCount(); ++nIndex) {
        if (GetCheck(nIndex))
            ++nChecked;
    }
    return nChecked;
}

void CCheckScrollListBox::SetItemFlag(int nFlag, int nIndex, bool bOn)
{
    QListWidgetItem* item = GetItem(nIndex);
    if (item == nullptr)
        return;
    const OVQtSignalBlocker blocker(GetListWidget()->model());
    item->setFlags(item->flags().setFlag(static_cast<Qt::ItemFlag>(nFlag), bOn));
}

void CCheckScrollListBox::SetCheckable(int nIndex, bool bOn)
{
    SetItemFlag(Qt::ItemIsUserCheckable, nIndex, bOn);
}

} // namespace ov
