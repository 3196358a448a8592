/*
 * Checks an item delegate that hands the painting of a list widget's rows to the DrawItem of a
 * list box attached to that widget. A recording list box keeps each record and text colour it
 * receives and fills its rectangle blue, so the tests can compare numbers as well as pixels. One
 * test paints through the widget itself; the other calls the delegate with a painter of its own
 * and checks that the painter comes back unchanged.
 */
#include "QtKit/ListBoxes/OVQtListBoxDelegate.h"

#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyledItemDelegate>

#include <vector>

namespace ov {
namespace {

// A list box over a list widget that records its items' drawing.
class CRecordingListBox : public CListBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT record) override
    {
        m_records.push_back(*record);
        // The record's hDC leads back to the CDC set on the delegate's painter; once painting is
        // over, the same lookup gives null.
        CDC* dc = CDC::FromPainter(record->hDC);
        m_textColors.push_back(dc != nullptr ? dc->GetTextColor() : 0xDEADu);
        // The owner fills its part of the item.
        dc->FillSolidRect(record->rcItem.left, record->rcItem.top, record->rcItem.right - record->rcItem.left + 1,
                          record->rcItem.bottom - record->rcItem.top + 1, RGB(0, 0, 255));
    }
    std::vector<DRAWITEMSTRUCT> m_records;
    std::vector<COLORREF> m_textColors;
};

class OVQtListBoxDelegateTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_widget.resize(200, 100);
        m_widget.addItem(QStringLiteral("plain"));
        m_widget.addItem(QStringLiteral("checked"));
        m_widget.item(1)->setCheckState(Qt::Checked);
        ASSERT_TRUE(m_list.Attach(&m_widget));
    }

    QListWidget m_widget;
    CRecordingListBox m_list;
};

TEST_F(OVQtListBoxDelegateTest, OwnerDrawsRightOfTheCheckBox)
{
    OVQtListBoxDelegate delegate(&m_list);
    m_widget.setItemDelegate(&delegate);
    // grab renders the widget at once without showing it, so both rows pass through the delegate
    // here.
    const QImage image = m_widget.grab().toImage();
    const QRect plain = m_widget.visualItemRect(m_widget.item(0));
    const QRect checked = m_widget.visualItemRect(m_widget.item(1));
    // setItemDelegate takes no ownership and the tested delegate is a local, so the view gets
    // another one, owned by the widget, before the local goes.
    m_widget.setItemDelegate(new QStyledItemDelegate(&m_widget));

    ASSERT_EQ(m_list.m_records.size(), 2u);
    const RECT& first = m_list.m_records[0].rcItem;
    const RECT& second = m_list.m_records[1].rcItem;
    EXPECT_EQ(first.left, plain.left());
    EXPECT_EQ(first.right, plain.right());
    EXPECT_GT(second.left, checked.left());
    EXPECT_LT(second.left, checked.center().x());
    EXPECT_EQ(second.top, checked.top());
    EXPECT_EQ(second.bottom, checked.bottom());
    // A COLORREF keeps its top byte zero; an alpha value carried over from a Qt colour would show
    // up here.
    EXPECT_EQ(m_list.m_textColors[0] & 0xFF000000u, 0u);

    // The owner's fill starts where the check box ends.
    const QPoint viewport = m_widget.viewport()->mapTo(&m_widget, QPoint(0, 0));
    const QPoint insideCheck = viewport + QPoint(checked.left() + 1, checked.center().y());
    const QPoint ownerPart = viewport + QPoint(second.left + 2, checked.center().y());
    EXPECT_EQ(image.pixelColor(ownerPart), QColor(0, 0, 255));
    EXPECT_NE(image.pixelColor(insideCheck), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(viewport + QPoint(plain.left() + 1, plain.center().y())), QColor(0, 0, 255));
}

TEST_F(OVQtListBoxDelegateTest, PainterLeavesAsItCame)
{
    OVQtListBoxDelegate delegate(&m_list);
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(10, 20, 30));
    painter.setBrush(QColor(40, 50, 60));
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 20);
    // Selected but without the focus state, so the record must carry ODS_SELECTED and no other
    // bit.
    option.state = QStyle::State_Selected | QStyle::State_Enabled;
    delegate.paint(&painter, option, m_widget.model()->index(0, 0));
    EXPECT_EQ(painter.pen().color(), QColor(10, 20, 30));
    EXPECT_EQ(painter.brush().color(), QColor(40, 50, 60));
    EXPECT_TRUE(painter.isActive());
    EXPECT_EQ(CDC::FromPainter(&painter), nullptr);
    ASSERT_EQ(m_list.m_records.size(), 1u);
    EXPECT_EQ(m_list.m_records[0].itemState, ODS_SELECTED);
    EXPECT_EQ(m_list.m_textColors[0], RGB(10, 20, 30));
    // Right and bottom name the last pixel inside, as in QRect: 200 by 20 from the origin ends at
    // 199 and 19. The recorder adds 1 to get the width and height back.
    EXPECT_EQ(m_list.m_records[0].rcItem.right, 199);
    EXPECT_EQ(m_list.m_records[0].rcItem.bottom, 19);
}

} // namespace
} // namespace ov
