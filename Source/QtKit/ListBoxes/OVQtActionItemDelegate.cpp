/*
 * Replaces only the height of the styled delegate's size hint; the width still follows the entry's
 * content.
 */
#include "QtKit/ListBoxes/OVQtActionItemDelegate.h"

namespace ov {

namespace {

constexpr int kEntryHeight = 40;

} // namespace

QSize OVQtActionItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kEntryHeight);
    return size;
}

} // namespace ov
