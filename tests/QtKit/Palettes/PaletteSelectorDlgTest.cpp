/*
 * Tests a dialog that offers command buttons on fourteen grid pages, held in a stack and named in
 * a list. The fixture puts settings of its own in place of the application's before it creates the
 * dialog, because the dialog stores its geometry there when hidden and reads it back when shown.
 * The tests cover the page order, the cells and sizes of chosen buttons, and the jump to the page
 * of a command.
 */
#include "QtKit/Palettes/PaletteSelectorDlg.h"

#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Dialogs/OVQtPageWidget.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStackedWidget>

#include <gtest/gtest.h>

namespace ov {
namespace {

// A created selector over settings of its own that keep its geometry.
class PaletteSelectorDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_savedOwner = GetAppPropertiesOwner();
        m_settings.BeginValueDefinitions(true);
        // The geometry starts out empty, so a value found later must have been written by hiding
        // the dialog.
        m_settings.DefineBinary(kSettingPaletteSelectorGeometry, true, {});
        // The function returns a reference to the application's pointer, so this assignment swaps
        // the settings. TearDown must put the old pointer back, because m_settings goes with the
        // fixture.
        GetAppPropertiesOwner() = &m_settings;
        ASSERT_TRUE(m_dialog.CreateFromId(static_cast<UINT>(-1)));
    }
    void TearDown() override { GetAppPropertiesOwner() = m_savedOwner; }

    OVQtPageWidget* Page(int nPage)
    {
        auto* stack = m_dialog.GetDialogWidget()->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        // An index without a page gives null, from the stack and then through the cast.
        return qobject_cast<OVQtPageWidget*>(stack->widget(nPage));
    }

    // Declared before the dialog and therefore destroyed after it.
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_savedOwner = nullptr;
    CPaletteSelectorDlg m_dialog;
};

TEST_F(PaletteSelectorDlgTest, FourteenPagesInTheListsOrder)
{
    QDialog* dialog = m_dialog.GetDialogWidget();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Symbol Selection"));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "a fixed size";
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
    ASSERT_EQ(list->count(), 14);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Barlines & Repeats"));
    EXPECT_EQ(list->item(13)->text(), QStringLiteral("Tuplets"));
    EXPECT_EQ(Page(6)->objectName(), QStringLiteral("pageKeySignatures"));
    // Buttons are summed page by page, so a command on two pages counts twice; 16421, for one,
    // sits on pages 0 and 7.
    int buttons = 0;
    for (int nPage = 0; nPage < 14; ++nPage)
        buttons += Page(nPage)->GetGridWidget()->findChildren<COVToolBtn*>().size();
    EXPECT_EQ(buttons, 164);
    m_dialog.SetCurrentPage(9);
    EXPECT_EQ(m_dialog.GetCurrentPage(), 9);
    EXPECT_EQ(dialog->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex(), 9);
}

// Where a button must be: its page and command id, its grid cell with the spans, and its size in
// pixels.
struct TPaletteCell {
    int nPage;
    int nID;
    int row, column, rowSpan, columnSpan;
    int width, height;
};

TEST_F(PaletteSelectorDlgTest, ButtonsSitInTheirCells)
{
    // Size follows span in this table: a single cell is 31 by 31, a button over two rows 31 by 46,
    // and one over two columns 69 by 31.
    const TPaletteCell cells[] = {
        {0, 16416, 0, 0, 1, 1, 31, 31},  {0, 16421, 0, 5, 1, 1, 31, 31},
        {2, 16456, 0, 0, 2, 1, 31, 46},  {2, 16469, 0, 7, 2, 1, 31, 46},
        {2, 16473, 2, 0, 1, 2, 69, 31},  {2, 16465, 2, 2, 1, 2, 69, 31},
        {2, 16462, 3, 0, 1, 2, 69, 31},  {2, 16472, 4, 6, 1, 2, 69, 31},
        {4, 16555, 1, 0, 1, 2, 69, 31},  {4, 16517, 4, 0, 1, 2, 69, 31},
        {6, 16482, 0, 0, 2, 1, 31, 46},  {6, 16489, 0, 7, 2, 1, 31, 46},
        {6, 16490, 2, 1, 2, 1, 31, 46},  {6, 16496, 2, 7, 2, 1, 31, 46},
        {7, 16421, 3, 0, 1, 1, 31, 31},  {11, 32957, 0, 3, 1, 1, 31, 31},
    };
    for (const TPaletteCell& cell : cells) {
        COVToolBtn* button = Page(cell.nPage)->FindButton(cell.nID);
        ASSERT_NE(button, nullptr) << cell.nID;
        QGridLayout* grid = Page(cell.nPage)->GetGrid();
        // The table holds no -1, so a button that is not in the grid, and whose position is never
        // filled in, fails the checks below.
        int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, cell.row) << cell.nID;
        EXPECT_EQ(column, cell.column) << cell.nID;
        EXPECT_EQ(rowSpan, cell.rowSpan) << cell.nID;
        EXPECT_EQ(columnSpan, cell.columnSpan) << cell.nID;
        EXPECT_EQ(button->size(), QSize(cell.width, cell.height)) << cell.nID;
        EXPECT_EQ(button->GetVariant(), 1) << cell.nID;
    }
    EXPECT_EQ(Page(6)->GetGrid()->itemAtPosition(2, 0), nullptr) << "the empty cell before the flat keys";
}

TEST_F(PaletteSelectorDlgTest, SelectsTheFirstPageOfACommand)
{
    // Starting on another page than the one expected makes sure that standing still cannot pass
    // for a jump.
    m_dialog.SetCurrentPage(5);
    m_dialog.SelectPageOfCommand(16416);
    EXPECT_EQ(m_dialog.GetCurrentPage(), 0) << "the accidentals come before the notes";
    m_dialog.SelectPageOfCommand(16410);
    EXPECT_EQ(m_dialog.GetCurrentPage(), 7);
    m_dialog.SelectPageOfCommand(57600);
    EXPECT_EQ(m_dialog.GetCurrentPage(), 7) << "a command on no page changes nothing";
}

TEST_F(PaletteSelectorDlgTest, GeometrySurvivesHideAndShow)
{
    QDialog* dialog = m_dialog.GetDialogWidget();
    dialog->show();
    dialog->move(123, 87);
    const QRect geometry = dialog->geometry();
    dialog->hide();
    EXPECT_FALSE(m_settings.GetBinary(kSettingPaletteSelectorGeometry).empty());
    // The hidden dialog is moved elsewhere, so the old position can only come back from the
    // settings.
    dialog->move(300, 300);
    dialog->show();
    EXPECT_EQ(dialog->geometry(), geometry);
    // Hidden while m_settings is still in place, so this write does not go to the settings that
    // TearDown puts back.
    dialog->hide();
}

} // namespace
} // namespace ov
