/*
 * Checks the channel table of the MIDI console on its own: its row grid, its header and its
 * painted bands, and then the scroll area class that holds the grid. The rows share one grid
 * layout with a spacer that keeps its place below them, so the tests look up the spacer's row to
 * see it move along. Inner widgets without an accessor are found by object name, so renaming one
 * breaks the tests. Tests that read pixels, cell rectangles or scroll ranges show the widget and
 * process events first, because the layout is not settled before that.
 */
#include "QtKit/Console/OVQtMidiConsoleChannelsWidget.h"

#include "QtKit/Console/OVQtMidiConsoleChannelsScrollAreaWidget.h"
#include "QtKit/Themes/Theme.h"
#include "QtKit/Views/OVQtAutoSizeScrollArea.h"
#include "WidgetImage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

namespace ov {
namespace {

// The grid row that holds the spacer below the channel rows; -1 for none.
int ChannelSpacerRow(QGridLayout* grid)
{
    // An item's index says nothing about its row, so the grid has to be asked for the position.
    for (int index = 0; index < grid->count(); ++index) {
        if (grid->itemAt(index)->spacerItem() != nullptr) {
            int row = 0;
            int column = 0;
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            return row;
        }
    }
    return -1;
}

OVQtAutoSizeScrollArea* ChannelScrollArea(OVQtMidiConsoleChannelsWidget& channels)
{
    // Null when no child has both this name and this type.
    return channels.findChild<OVQtAutoSizeScrollArea*>(QStringLiteral("scrollArea"));
}

// Fills every cell of the row with a small widget that paints nothing.
void FillChannelRow(OVQtMidiConsoleChannelsWidget& channels, int row)
{
    for (int column = 0; column < OVQtMidiConsoleChannelsWidget::kColumns; ++column) {
        // Created without a parent, so the row has to exist already: the grid takes a widget over
        // only at a valid position.
        auto* cell = new QWidget;
        cell->setFixedSize(30, 20);
        channels.SetCellWidget(cell, row, column, Qt::AlignCenter);
    }
}

TEST(OVQtMidiConsoleChannelsWidget, FormHasTwelveHeadersAndTheirButtons)
{
    OVQtMidiConsoleChannelsWidget channels;
    EXPECT_EQ(channels.GetRowCount(), 0);
    EXPECT_EQ(channels.GetChannelHeader()->text(), QStringLiteral("Chan."));
    EXPECT_EQ(channels.GetMuteHeader()->text(), QStringLiteral("Mute"));
    EXPECT_EQ(channels.GetLockButton()->objectName(), QStringLiteral("btnLock"));
    EXPECT_EQ(channels.GetPortButton()->minimumSize(), QSize(26, 18));
    auto* partName = channels.findChild<QAbstractButton*>(QStringLiteral("btnPartName"));
    ASSERT_NE(partName, nullptr);
    // isVisible() would be false for any child here, as the window is not shown; isHidden() tells
    // whether the button itself is hidden.
    EXPECT_TRUE(partName->isHidden());
    EXPECT_TRUE(channels.GetLockButton()->styleSheet().startsWith(QStringLiteral("QToolButton")));
    auto* header = channels.findChild<QWidget*>(QStringLiteral("widgetHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->layout()->count(), 12);
    EXPECT_EQ(ChannelScrollArea(channels)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(ChannelScrollArea(channels)->GetOrientation(), OVQtAutoSizeScrollArea::kVertical);
}

TEST(OVQtMidiConsoleChannelsWidget, InsertingAtTheTopMovesRowsDown)
{
    OVQtMidiConsoleChannelsWidget channels;
    QGridLayout* grid = channels.GetGrid();
    QWidget* first = nullptr;
    // Each new row goes in at 0 and pushes the earlier ones down. In the end the labels read 2, 1,
    // 0 from the top, with the spacer below them in row 3.
    for (int n = 0; n < 3; ++n) {
        channels.InsertRow(0);
        auto* label = new QLabel(QString::number(n));
        channels.SetCellWidget(label, 0, 2, Qt::AlignRight);
        if (first == nullptr)
            first = label;
    }
    EXPECT_EQ(channels.GetRowCount(), 3);
    EXPECT_EQ(ChannelSpacerRow(grid), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid->rowMinimumHeight(row), 37);
    QLayoutItem* moved = grid->itemAtPosition(2, 2);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->widget(), first) << "the first row ends at the bottom";
    EXPECT_EQ(moved->alignment(), Qt::AlignRight) << "keeping its alignment";

    // Calls out of range must change nothing. With 3 rows, an insertion is valid at 0 to 3, but
    // cells exist only in rows 0 to 2 and columns 0 to 11. The refused labels have channels as
    // their parent, so they are still deleted with it.
    const int items = grid->count();
    channels.InsertRow(5);
    channels.InsertRow(-1);
    channels.SetCellWidget(new QLabel(&channels), 0, 12, Qt::AlignLeft);
    channels.SetCellWidget(new QLabel(&channels), 3, 0, Qt::AlignLeft);
    EXPECT_EQ(channels.GetRowCount(), 3);
    EXPECT_EQ(grid->count(), items);
}

TEST(OVQtMidiConsoleChannelsWidget, ClearRowsDeletesTheRowWidgets)
{
    OVQtMidiConsoleChannelsWidget channels;
    channels.InsertRow(0);
    channels.InsertRow(1);
    // Row 1 stays without widgets, so clearing also meets empty cells.
    FillChannelRow(channels, 0);
    // A QPointer turns null when its widget is deleted. No events are processed before the check,
    // so ClearRows has to delete at once; deleteLater() would fail here.
    const QPointer<QWidget> cell = channels.GetGrid()->itemAtPosition(1 - 1, 4)->widget();
    channels.ClearRows();
    EXPECT_EQ(channels.GetRowCount(), 0);
    EXPECT_TRUE(cell.isNull());
    EXPECT_EQ(ChannelScrollArea(channels)->widget()->sizeHint().height(), 0);
    channels.InsertRow(0);
    EXPECT_EQ(ChannelSpacerRow(channels.GetGrid()), 1) << "the spacer moves at the next insertion";
}

TEST(OVQtMidiConsoleChannelsWidget, LockColumnMayShrinkToNothing)
{
    OVQtMidiConsoleChannelsWidget channels;
    QGridLayout* grid = channels.GetGrid();
    EXPECT_GT(grid->columnMinimumWidth(OVQtMidiConsoleChannelsWidget::kLockColumn), 0);
    channels.ShowLockColumn(false);
    EXPECT_EQ(grid->columnMinimumWidth(OVQtMidiConsoleChannelsWidget::kLockColumn), 0);
    // The other columns keep their width, which comes from the header: column 6 is at least as
    // wide as its label needs.
    EXPECT_EQ(grid->columnMinimumWidth(6), channels.findChild<QLabel*>(QStringLiteral("labelInstrument"))->minimumSizeHint().width());
}

TEST(OVQtMidiConsoleChannelsWidget, RowsArePaintedAsAlternatingBands)
{
    OVQtMidiConsoleChannelsWidget channels;
    // Five rows of at least 37 pixels take 185 or more, so a height of 400 leaves room to sample
    // below the last one.
    channels.resize(812, 400);
    for (int row = 0; row < 5; ++row) {
        channels.InsertRow(row);
        FillChannelRow(channels, row);
    }
    channels.show();
    QCoreApplication::processEvents();
    QWidget* content = ChannelScrollArea(channels)->widget();
    const QImage image = RenderOverWhite(*content);
    QGridLayout* grid = channels.GetGrid();
    const QColor even = GetCurrentTheme().GetColor(TC_CHANNEL_BACK);
    const QColor odd = GetCurrentTheme().GetColor(TC_CHANNEL_BACK_ALT);
    // With equal colors the checks below could not tell the bands apart.
    ASSERT_NE(even, odd);
    for (int row = 0; row < 5; ++row) {
        // The cell widget covers the center but paints nothing, so the band shows through it. The
        // second sample, 2 pixels to the right of the cell, falls between two columns: the band
        // has to run on there without a gap.
        const QRect cell = grid->cellRect(row, 0);
        const QColor expected = row % 2 == 0 ? even : odd;
        EXPECT_EQ(QColor(image.pixel(cell.center())), expected) << "row " << row;
        EXPECT_EQ(QColor(image.pixel(cell.right() + 2, cell.center().y())), expected)
            << "the spacing between cells of row " << row;
    }
    const QRect last = grid->cellRect(4, 0);
    const QColor below(image.pixel(last.center().x(), last.bottom() + 4));
    EXPECT_NE(below, even) << "no band below the last row";
    EXPECT_NE(below, odd);
    EXPECT_EQ(channels.findChild<QLabel*>(QStringLiteral("labelTrack"))->width(), grid->cellRect(0, 0).width())
        << "the header follows the grid";
}

TEST(OVQtMidiConsoleChannelsWidget, WheelScrollsTheGridVertically)
{
    OVQtMidiConsoleChannelsWidget channels;
    // Twelve rows of at least 37 pixels need 444 or more, so a height of 150 leaves something to
    // scroll.
    channels.resize(812, 150);
    for (int row = 0; row < 12; ++row) {
        channels.InsertRow(row);
        FillChannelRow(channels, row);
    }
    channels.show();
    QCoreApplication::processEvents();
    OVQtAutoSizeScrollArea* area = ChannelScrollArea(channels);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    // An angle of -120 is one notch of a usual wheel, turned to scroll down. The event goes to the
    // viewport, where a scroll area receives its wheel input.
    QWheelEvent wheel(QPointF(50, 20), area->mapToGlobal(QPoint(50, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area->viewport(), &wheel);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
}

TEST(OVQtAutoSizeScrollArea, HintsFollowTheContentAndTheDirection)
{
    // Without a direction the area scrolls vertically. The minimum hint is 0 only along the
    // scrolled direction, so the area can shrink there and scroll instead.
    OVQtAutoSizeScrollArea vertical;
    auto* content = new QWidget;
    content->setMinimumSize(200, 90);
    vertical.setWidget(content);
    // A plain widget without a layout has the size hint (-1, -1). The area passes that on
    // unchanged and does not put the minimum of 200 x 90 in its place.
    EXPECT_EQ(vertical.sizeHint(), content->sizeHint());
    EXPECT_EQ(vertical.minimumSizeHint().height(), 0);
    OVQtAutoSizeScrollArea horizontal(nullptr, OVQtAutoSizeScrollArea::kHorizontal);
    EXPECT_EQ(horizontal.minimumSizeHint().width(), 0);
}

} // namespace
} // namespace ov
