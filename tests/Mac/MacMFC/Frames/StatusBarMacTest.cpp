/*
 * Drives the status bar through its public interface and checks the Qt widgets behind it. Creation
 * is the central step: it fills the row, looks up the command actions and takes the search model,
 * so actions and main window services have to be in place beforehand. Afterwards the tests change
 * texts, widths and enabled states, click panes, and read the results back from the widgets.
 * Visibility and paint checks also need the bar to be shown, since a child of a hidden parent is
 * never visible.
 */
#include "Mac/MacMFC/Frames/StatusBarMac.h"

#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Themes/OVQtToolBtnStyle.h"
#include "WidgetImage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace ov {
namespace {

// What the bar's row holds, left to right: a widget or the stretch (null).
std::vector<QWidget*> RowOf(const CStatusBarMac& bar)
{
    // A bar without a layout gives an empty row. For a spacer item widget() returns null, which is
    // how the stretch gets into the list.
    std::vector<QWidget*> row;
    const QLayout* layout = bar.layout();
    for (int i = 0; layout != nullptr && i < layout->count(); ++i)
        row.push_back(layout->itemAt(i)->widget());
    return row;
}

// Builds the row that creation should produce: search field, pane 0, the stretch, then panes 1 to
// nLastPane. Since pane 0 stands left of the stretch, a bar of 5 panes is expected with nLastPane
// 4.
std::vector<QWidget*> ExpectedRow(const CStatusBarMac& bar, int nLastPane)
{
    std::vector<QWidget*> row{bar.GetSearchField(), bar.GetPane(0), nullptr};
    for (int i = 1; i <= nLastPane; ++i)
        row.push_back(bar.GetPane(i));
    return row;
}

class StatusBarMacTest : public testing::Test {
protected:
    // Creates the bar without a parent, so the returned pointer is its sole owner.
    std::unique_ptr<CStatusBarMac> NewBar(int nPanes)
    {
        auto bar = std::make_unique<CStatusBarMac>();
        EXPECT_TRUE(bar->Create(nullptr, nPanes));
        return bar;
    }
};

TEST_F(StatusBarMacTest, EmptyBeforeCreate)
{
    CStatusBarMac bar;
    EXPECT_EQ(bar.GetPaneCount(), 0);
    EXPECT_EQ(bar.GetPane(0), nullptr);
    EXPECT_EQ(bar.GetSearchField(), nullptr);
    EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
    // Before creation there are no child widgets, so each setter has to return quietly instead of
    // reaching for a pane or the search field.
    bar.SetPaneText(0, "Ready", TRUE);
    bar.SetPaneWidth(0, 10);
    bar.EnablePaneButtons(TRUE, TRUE, TRUE, TRUE, TRUE);
    bar.SetSearchText("clef");
    bar.FocusSearch();
    EXPECT_TRUE(bar.GetSearchText().IsEmpty());
}

TEST_F(StatusBarMacTest, TenPanesFillTheRowAndTheLastOneCarriesTheZoomMenu)
{
    const auto bar = NewBar(10);
    EXPECT_EQ(bar->GetPaneCount(), 10);
    EXPECT_EQ(RowOf(*bar), ExpectedRow(*bar, 9));
    // Valid pane indexes end at 9; the one after that gives null and not the last pane.
    EXPECT_EQ(bar->GetPane(10), nullptr);
    EXPECT_EQ(bar->GetSearchField()->maximumWidth(), 250);
    EXPECT_EQ(bar->GetPane(0)->minimumWidth(), 50);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->GetPane(i)->styleSheet(), QStringLiteral("QToolButton { border: none; }")) << i;

    QToolButton* menuPane = bar->GetPane(9);
    EXPECT_EQ(menuPane->popupMode(), QToolButton::InstantPopup);
    ASSERT_NE(menuPane->menu(), nullptr);
    // The pane is the menu's parent, so Qt deletes the menu along with it.
    EXPECT_EQ(menuPane->menu()->parent(), menuPane);
    EXPECT_FALSE(menuPane->menu()->actions().isEmpty());
    EXPECT_TRUE(menuPane->styleSheet().startsWith(QStringLiteral("QToolButton { border: none; padding-right: 5px;}")));
}

TEST_F(StatusBarMacTest, FewerPanesLeaveTheOthersOutOfTheRow)
{
    const auto bar = NewBar(5);
    EXPECT_EQ(RowOf(*bar), ExpectedRow(*bar, 4));
    // A second creation is refused and must leave the first row as it was: the count stays 5
    // although 10 panes are asked for.
    EXPECT_FALSE(bar->Create(nullptr, 10)) << "built once";
    EXPECT_EQ(bar->GetPaneCount(), 5);
    EXPECT_EQ(RowOf(*bar), ExpectedRow(*bar, 4));
    // Pane 9 exists as a widget even when the bar has 5 panes, but it gets its menu just when it
    // is part of the row.
    EXPECT_EQ(bar->GetPane(9)->menu(), nullptr);
    // Without this the loop below would pass for the wrong reason, as isVisible() is false for
    // children of a hidden bar.
    bar->show();
    for (int i = 5; i < CStatusBarMac::kPaneCount; ++i)
        EXPECT_FALSE(bar->GetPane(i)->isVisible()) << "pane " << i << " is not in the row";
    EXPECT_TRUE(bar->GetPane(4)->isVisible());
}

TEST_F(StatusBarMacTest, IsTheFramesMessageBarWindow)
{
    const auto bar = NewBar(10);
    EXPECT_EQ(bar->objectName(), QStringLiteral("CStatusBarMac"));
    EXPECT_EQ(CWnd::FromWidget(bar.get()), static_cast<CWnd*>(bar.get()));
    ASSERT_TRUE(bar->property(kControlIDProperty).isValid());
    EXPECT_EQ(bar->property(kControlIDProperty).value<ControlID>(), (ControlID{0xE801, kKindGroupBox}));
    EXPECT_EQ(bar->GetDlgCtrlID(), 0xE801);
    EXPECT_EQ(bar->GetKindTag(), 0u);
    EXPECT_STREQ(bar->GetRuntimeClass()->m_lpszClassName, "CStatusBarMac");

    // The window part has no kind of its own: its text does not change.
    bar->SetWindowText("Status");
    EXPECT_TRUE(bar->windowTitle().isEmpty());
}

TEST_F(StatusBarMacTest, PaneTextGoesToPanesBelowTheCount)
{
    const auto bar = NewBar(5);
    bar->SetPaneText(0, "Ready", FALSE);
    // Text outside ASCII checks that the bytes are decoded as UTF-8 on their way to the widget.
    bar->SetPaneText(4, "Seite 1 von 3 – Ü", FALSE);
    // Pane 5 has a widget, but the count is 5 and the last index is therefore 4. The limit is the
    // count given at creation, not the number of widgets.
    bar->SetPaneText(5, "hidden", FALSE);
    bar->SetPaneText(-1, "none", FALSE);
    bar->SetPaneText(1, nullptr, FALSE);
    EXPECT_EQ(bar->GetPane(0)->text(), QStringLiteral("Ready"));
    EXPECT_EQ(bar->GetPane(4)->text(), QStringLiteral("Seite 1 von 3 – Ü"));
    EXPECT_TRUE(bar->GetPane(5)->text().isEmpty());
    EXPECT_TRUE(bar->GetPane(1)->text().isEmpty());
}

TEST_F(StatusBarMacTest, UpdateFlagRepaintsTheBarEvenForAnIndexBeyondThePanes)
{
    const auto bar = NewBar(10);
    int paints = 0;
    // Counts paint events sent to the bar itself. Returning false passes the event on, so the bar
    // still paints as usual.
    struct PaintCounter : QObject {
        explicit PaintCounter(int& count) : m_count(count) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++m_count;
            return false;
        }
        int& m_count;
    } counter(paints);
    bar->installEventFilter(&counter);
    bar->resize(800, 30);
    bar->show();
    // Showing and resizing cause paints of their own. They are worked off here so that the count
    // restarted below holds just those caused by SetPaneText.
    QCoreApplication::processEvents();

    paints = 0;
    bar->SetPaneText(10, "beyond", FALSE);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 0);

    // Index 10 is past the last pane, so no text changes, yet the update flag is still honoured.
    // Repainting must therefore not depend on the index check.
    bar->SetPaneText(10, "beyond", TRUE);
    QCoreApplication::processEvents();
    EXPECT_GT(paints, 0);
    for (int i = 0; i < CStatusBarMac::kPaneCount; ++i)
        EXPECT_NE(bar->GetPane(i)->text(), QStringLiteral("beyond"));
    bar->removeEventFilter(&counter);
}

TEST_F(StatusBarMacTest, ZeroWidthHidesThePaneForGood)
{
    const auto bar = NewBar(10);
    bar->show();
    bar->SetPaneWidth(2, 120);
    EXPECT_EQ(bar->GetPane(2)->minimumWidth(), 120);
    EXPECT_TRUE(bar->GetPane(2)->isVisible());

    bar->SetPaneWidth(2, 0);
    EXPECT_FALSE(bar->GetPane(2)->isVisible());
    // A later positive width is stored as the minimum width but doesn't show the pane again, so
    // zero is a one-way switch.
    bar->SetPaneWidth(2, 80);
    EXPECT_EQ(bar->GetPane(2)->minimumWidth(), 80);
    EXPECT_FALSE(bar->GetPane(2)->isVisible());

    // Negative widths count as zero: the minimum becomes 0 and the pane is hidden.
    bar->SetPaneWidth(3, -7);
    EXPECT_EQ(bar->GetPane(3)->minimumWidth(), 0);
    EXPECT_FALSE(bar->GetPane(3)->isVisible());

    // Indexes on either side of the range are ignored, and pane 1 serves as a sample that nothing
    // else got hidden.
    bar->SetPaneWidth(12, 0);
    bar->SetPaneWidth(-1, 0);
    EXPECT_TRUE(bar->GetPane(1)->isVisible());
}

TEST_F(StatusBarMacTest, PageViewButtonsShowTheirCommandsIcons)
{
    const auto bar = NewBar(10);
    // Command ids in pane order, beginning with the first page button. They don't run in sequence,
    // so an id can't be worked out from the pane number.
    const int ids[] = {906, 904, 905, 903, 902};
    const std::array<int, 4> lightIcons[] = {{40900, 40901, 40902, 40903},
                                             {40904, 40905, 40906, 40907},
                                             {40908, 40909, 40910, 40911},
                                             {40912, 40913, 40914, 40915},
                                             {40916, 40917, 40918, 40919}};
    for (int i = 0; i < CStatusBarMac::kPageButtonCount; ++i) {
        auto* button = qobject_cast<COVToolBtn*>(bar->GetPane(CStatusBarMac::kFirstPageButton + i));
        // Stops the test here on a wrong button type, because the lines below use the pointer.
        ASSERT_NE(button, nullptr) << "pane " << i + 4;
        EXPECT_EQ(button->GetCommandID(), ids[i]);
        EXPECT_EQ(button->size(), QSize(30, 20));
        EXPECT_EQ(button->minimumSize(), button->maximumSize()) << "fixed size";
        ASSERT_NE(button->GetToolBtnStyle(), nullptr);
        EXPECT_EQ(button->GetToolBtnStyle()->GetImageIds(), lightIcons[i]);
    }
}

TEST_F(StatusBarMacTest, PageViewButtonsDrawTheirPictures)
{
    // Each page view has a picture of its own over the bare button face.
    const auto bar = NewBar(10);
    // A button of the same size without a picture gives the image to compare with. The sizes have
    // to match, as images of different size are unequal whatever they show.
    COVToolBtn nothing(QSize(30, 20), 1, nullptr, 0, true);
    const QImage empty = RenderOverWhite(nothing);
    std::vector<QImage> images;
    for (int pane = 4; pane <= 8; ++pane) {
        images.push_back(RenderOverWhite(*bar->GetPane(pane)));
        EXPECT_NE(images.back(), empty) << "pane " << pane << " draws its picture";
    }
    // Compares neighbours: i = 1 sets pane 4 against pane 5, and i = 4 sets pane 7 against pane 8.
    for (std::size_t i = 1; i < images.size(); ++i)
        EXPECT_NE(images[i], images[i - 1]) << "panes " << i + 3 << " and " << i + 4;
}

TEST_F(StatusBarMacTest, EnablePaneButtonsSetsPanesFourToEight)
{
    const auto bar = NewBar(10);
    // The five flags map to panes 4 to 8 in order, so the third TRUE-or-FALSE value belongs to
    // pane 6. Panes 3 and 9 border that range and must stay enabled.
    bar->EnablePaneButtons(TRUE, FALSE, TRUE, FALSE, FALSE);
    const bool expected[] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar->GetPane(4 + i)->isEnabled(), expected[i]) << "pane " << 4 + i;
    EXPECT_TRUE(bar->GetPane(3)->isEnabled());
    EXPECT_TRUE(bar->GetPane(9)->isEnabled());
}

TEST_F(StatusBarMacTest, PaneClicksRunTheirCommands)
{
    FakeCommandActions actions;
    std::map<UINT, int> triggered;
    // These actions have to exist before the bar is created, or its panes would find nothing to
    // trigger.
    for (const UINT nID : {32876u, 32818u, 906u, 902u})
        QObject::connect(actions.Add(nID), &QAction::triggered, [&triggered, nID] { ++triggered[nID]; });

    const auto bar = NewBar(10);
    bar->GetPane(1)->click();
    bar->GetPane(2)->click();
    bar->GetPane(3)->click();
    bar->GetPane(4)->click();
    bar->GetPane(8)->click();
    bar->GetPane(0)->click();
    // Panes 1 and 2 share command 32876, hence the count of 2. The click on pane 0 adds nothing,
    // and because whole maps are compared, an extra trigger of any of the four ids would fail the
    // test.
    EXPECT_EQ(triggered, (std::map<UINT, int>{{32876, 2}, {32818, 1}, {906, 1}, {902, 1}}));
}

TEST_F(StatusBarMacTest, CommandsWithoutActionsDoNothing)
{
    // Actions are available but hold no command yet, so the bar is created without finding 32876.
    FakeCommandActions actions;
    const auto bar = NewBar(10);
    // Added after the bar looked its commands up: not the bar's.
    int triggered = 0;
    QObject::connect(actions.Add(32876), &QAction::triggered, [&triggered] { ++triggered; });
    bar->GetPane(1)->click();
    bar->GetPane(3)->click();
    EXPECT_EQ(triggered, 0);
}

TEST_F(StatusBarMacTest, SearchTextRoundTripsAndFocusSelectsIt)
{
    const auto bar = NewBar(10);
    bar->SetSearchText("Violinschlüssel");
    EXPECT_EQ(bar->GetSearchText(), CString("Violinschlüssel"));
    // Null clears the field just as an empty string would.
    bar->SetSearchText(nullptr);
    EXPECT_TRUE(bar->GetSearchText().IsEmpty());

    bar->SetSearchText("forte");
    auto* lineEdit = bar->GetSearchField()->findChild<QLineEdit*>();
    ASSERT_NE(lineEdit, nullptr);
    // Setting the text must not select it, otherwise the check after FocusSearch() would prove
    // nothing.
    EXPECT_FALSE(lineEdit->hasSelectedText());
    bar->FocusSearch();
    EXPECT_EQ(lineEdit->selectedText(), QStringLiteral("forte"));
}

class ModelMainWindow : public IMainWindowServices {
public:
    void RebuildMenuBar(UINT) override {}
    void SetStatusBarWidget(CStatusBarMac*) override {}
    QMdiArea* GetMDIArea() override { return nullptr; }
    void StyleFrameWidget(QWidget*) override {}
    void ArrangeMdiArea(QMdiArea*) override {}
    QAbstractItemModel* GetToolSearchModel() override { return &m_model; }

    // Public so that the test can compare its address with the model the completer uses.
    QStandardItemModel m_model;
};

TEST_F(StatusBarMacTest, SearchFieldCompletesFromTheMainWindowsModel)
{
    {
        // Scoped so that this bar is gone before the main window is installed.
        const auto bar = NewBar(10);
        EXPECT_EQ(bar->GetSearchField()->findChild<QCompleter*>(), nullptr) << "no main window, no model";
    }
    // Declared ahead of the bar, so the model outlives the completer that refers to it.
    ModelMainWindow mainWindow;
    IMainWindowServices* previous = AfxGetMainWindowServices();
    AfxSetMainWindowServices(&mainWindow);
    const auto bar = NewBar(10);
    // The earlier services come back right after creation, before the checks. The completer still
    // has the model, which shows that the bar took it while being created.
    AfxSetMainWindowServices(previous);
    auto* completer = bar->GetSearchField()->findChild<QCompleter*>();
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->model(), &mainWindow.m_model);
}

} // namespace
} // namespace ov
