/*
 * Lets a combo box written for Win32 owner drawing paint and measure the rows of a Qt list.
 * Painting has two layers: the style draws the row without content, then DrawItem draws the
 * content over it on the same painter. Measuring fills a record, passes it to MeasureItem and
 * reads the answer back. The model row serves as the item ID and as the index for the item data.
 */
#include "QtKit/ListBoxes/OVQtComboBoxDelegate.h"

#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Windows/OwnerDraw.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace ov {

OVQtComboBoxDelegate::OVQtComboBoxDelegate(CComboBox* comboBox, QObject* parent)
    : QStyledItemDelegate(parent), m_comboBox(comboBox)
{
}

void OVQtComboBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem background(option);
    // This fills in the index's text and icon, so they are cleared afterwards; otherwise Qt's text
    // would show beneath the owner's.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    // Without a combo box the row keeps just its background.
    if (m_comboBox == nullptr)
        return;

    // The owner draws on Qt's painter, which leaves as it came.
    painter->save();
    {
        // The inner block ends the device context before restore() puts the painter's state back.
        CDC dc(m_comboBox, painter);
        const QRect& rect = option.rect;
        DRAWITEMSTRUCT record{};
        record.CtlType = ODT_COMBOBOX;
        record.CtlID = static_cast<UINT>(m_comboBox->GetDlgCtrlID());
        record.itemID = static_cast<UINT>(index.row());
        record.itemAction = ODA_DRAWENTIRE;
        record.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                           ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0);
        record.hDC = painter;
        record.rcItem = RECT{ rect.left(), rect.top(), rect.right(), rect.bottom() };
        record.itemData = m_comboBox->GetItemData(index.row());
        m_comboBox->DrawItem(&record);
        // The painter is Qt's: the context must not end it.
        dc.Detach();
    }
    painter->restore();
}

QSize OVQtComboBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_comboBox == nullptr)
        return QStyledItemDelegate::sizeHint(option, index);
    MEASUREITEMSTRUCT record{};
    record.CtlType = ODT_COMBOBOX;
    record.CtlID = static_cast<UINT>(m_comboBox->GetDlgCtrlID());
    record.itemID = static_cast<UINT>(index.row());
    record.itemData = m_comboBox->GetItemData(index.row());
    m_comboBox->MeasureItem(&record);
    // The record starts zeroed, so a height of 0 means the combo box gave none and the standard
    // hint is used.
    if (record.itemHeight == 0)
        return QStyledItemDelegate::sizeHint(option, index);
    return QSize(static_cast<int>(record.itemWidth), static_cast<int>(record.itemHeight));
}

} // namespace ov
