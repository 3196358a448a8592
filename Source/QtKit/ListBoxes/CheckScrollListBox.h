#pragma once

// CCheckScrollListBox: a scroll list box whose items carry check boxes.
// The check states live in the list widget's items; changes made here run
// with the list's signals blocked. Clicking a check box toggles it through
// the item delegate's standard check handling. GUI thread only.

#include "QtKit/ListBoxes/ScrollListBox.h"

#include <QtCore/QObject>

namespace ov {

class CCheckScrollListBox : public QObject, public CScrollListBox {
    Q_OBJECT
    DECLARE_DYNAMIC(CCheckScrollListBox)

public:
    CCheckScrollListBox();
    ~CCheckScrollListBox() override;

    // The scroll list box's record, then an unchecked check box.
    LRESULT OnItemInserted(WPARAM wParam, LPARAM lParam) override;

    // False for an index outside the list.
    bool GetCheck(int nIndex) const;
    // Nothing for an index outside the list.
    void SetCheck(int nIndex, bool bChecked);
    int GetCheckCount() const;
    // Sets or clears a Qt item flag of the item.
    void SetItemFlag(int nFlag, int nIndex, bool bOn);
    void SetCheckable(int nIndex, bool bOn);

signals:
    void checkBoxClicked(int index);
};

} // namespace ov
