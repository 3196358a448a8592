/*
 * Checks the height a list widget asks of its layout: the summed heights of its first rows up to a
 * set limit, plus the frame above and below. Its minimum height is zero.
 */
#include "QtKit/ListBoxes/OVQtAutoSizeListWidget.h"

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractScrollArea>

namespace ov {
namespace {

TEST(OVQtAutoSizeListWidgetTest, AsksForTheRoomOfItsFirstRows)
{
    OVQtAutoSizeListWidget list;
    const int frame = 2 * list.frameWidth();
    EXPECT_EQ(list.sizeHint().height(), 0);

    for (const char* text : {"one", "two", "three"})
        list.addItem(QString::fromLatin1(text));
    // One row taller than its neighbours shows that heights are summed row by row; one height
    // times the row count would miss the 31.
    list.item(1)->setSizeHint(QSize(40, 31));
    list.SetVisibleRows(8);
    const int threeRows = list.sizeHintForRow(0) + list.sizeHintForRow(1) + list.sizeHintForRow(2);
    EXPECT_EQ(list.sizeHintForRow(1), 31);
    EXPECT_EQ(list.sizeHint().height(), threeRows + frame);
    EXPECT_EQ(list.sizeHint().width(), list.sizeHintForColumn(0) + frame);

    list.SetVisibleRows(2);
    EXPECT_EQ(list.GetVisibleRows(), 2);
    EXPECT_EQ(list.sizeHint().height(), list.sizeHintForRow(0) + 31 + frame);
    // With no rows to show, the frame is left out too, so the height is 0.
    list.SetVisibleRows(0);
    EXPECT_EQ(list.sizeHint().height(), 0);
}

TEST(OVQtAutoSizeListWidgetTest, MinimumHeightIsZero)
{
    OVQtAutoSizeListWidget list;
    list.addItem(QStringLiteral("row"));
    EXPECT_EQ(list.minimumSizeHint().height(), 0);
    EXPECT_EQ(list.minimumSizeHint().width(), list.QAbstractScrollArea::minimumSizeHint().width());
}

} // namespace
} // namespace ov
