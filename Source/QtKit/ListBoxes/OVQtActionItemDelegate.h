#pragma once

// OVQtActionItemDelegate: draws the entries of the tool search's pop-up list
// as the styled delegate does, each entry 40 pixels high (the height of
// its tool icon). GUI thread only.

#include <QtWidgets/QStyledItemDelegate>

namespace ov {

class OVQtActionItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ov
