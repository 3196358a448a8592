#pragma once

// OVQtListBoxDelegate: the item delegate of owner-drawn list boxes. It
// draws an item's check box (when the item has a check state) the standard
// way, and hands the rest of the item to the list box's DrawItem with a
// Win32 draw-item record over a device context on Qt's painter. Size hints
// and check toggling stay the standard item delegate's. Made and owned by
// CListBox::InstallItemDelegate. GUI thread only.

#include <QtWidgets/QItemDelegate>

namespace ov {

class CListBox;

class OVQtListBoxDelegate : public QItemDelegate {
    Q_OBJECT

public:
    // The list box (not owned) must outlive the delegate's painting.
    OVQtListBoxDelegate(CListBox* listBox, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CListBox* m_listBox;
};

} // namespace ov
