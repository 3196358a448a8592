#pragma once

// OVQtComboBoxDelegate: the item delegate of an owner-drawn combo box's
// drop-down list. It paints the item's standard background (the highlight
// of the current entry) and hands the item to the combo box's DrawItem with
// a Win32 draw-item record over a device context on Qt's painter; its size
// hint is the combo box's MeasureItem answer. Made and owned by
// CComboBox::InstallItemDelegate. GUI thread only.

#include <QtWidgets/QStyledItemDelegate>

namespace ov {

class CComboBox;

class OVQtComboBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The combo box (not owned) must outlive the delegate's painting.
    explicit OVQtComboBoxDelegate(CComboBox* comboBox, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CComboBox* m_comboBox;
};

} // namespace ov
