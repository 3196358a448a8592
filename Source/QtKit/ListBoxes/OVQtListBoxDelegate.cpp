/*
 * Paints a row in two steps: Qt's check box at the left if the item has a check state, then the
 * owner's drawing in the space beside it. The check rectangle links the two steps, as its width
 * decides where the owner's area begins. It stays null for an item without a check state, which
 * leaves the owner the full row.
 */
#include "QtKit/ListBoxes/OVQtListBoxDelegate.h"

#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/GDI/ColorRef.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <QtGui/QPainter>

namespace ov {

OVQtListBoxDelegate::OVQtListBoxDelegate(CListBox* listBox, QObject* parent)
    : QItemDelegate(parent), m_listBox(listBox)
{
}

void OVQtListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QRect checkRect;
    const QVariant checkState = index.data(Qt::CheckStateRole);
    if (checkState.isValid()) {
        // The standard delegate's check geometry, placed as it lays items
        // out: at the item's left.
        checkRect = doCheck(option, option.rect, checkState);
        QRect decorationRect;
        QRect displayRect = option.rect;
        // Moves checkRect to its final place; false asks for the layout used in painting, not for
        // a size hint.
        doLayout(option, &checkRect, &decorationRect, &displayRect, false);
        drawCheck(painter, option, checkRect, static_cast<Qt::CheckState>(checkState.toInt()));
    }
    if (m_listBox == nullptr)
        return;

    // The owner draws on Qt's painter, which leaves as it came.
    painter->save();
    // Both colours are read before the device context is set up, so the owner starts with those
    // the painter came with.
    const COLORREF textColor = QColorToColorRef(painter->pen().color());
    const COLORREF backgroundColor = QColorToColorRef(painter->brush().color());
    {
        CDC dc(m_listBox, painter);
        dc.SetTextColor(textColor);
        dc.SetBkColor(backgroundColor);

        const QRect& rect = option.rect;
        DRAWITEMSTRUCT record{};
        record.CtlType = ODT_LISTBOX;
        record.CtlID = static_cast<UINT>(m_listBox->GetDlgCtrlID());
        record.itemID = static_cast<UINT>(index.row());
        record.itemAction = ODA_DRAWENTIRE;
        record.itemState = (option.state & QStyle::State_Selected) ? ODS_SELECTED : 0;
        record.hwndItem = nullptr;
        record.hDC = painter;
        record.rcItem = RECT{rect.left(), rect.top(), rect.right(), rect.bottom()};
        // An item at left 10 with a check box 20 wide gives the owner a left edge of 30.
        if (!checkRect.isNull())
            record.rcItem.left += checkRect.width();
        record.itemData = m_listBox->GetItemData(index.row());
        m_listBox->DrawItem(&record);
        // The painter is Qt's: the context must not end it.
        dc.Detach();
    }
    painter->restore();
}

} // namespace ov
