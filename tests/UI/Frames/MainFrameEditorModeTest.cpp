/*
 * Checks how the main frame ties its editor mode to the tabbed tool bar and the playback
 * transport. The layout test turns the content layout of a page into a line of text and compares
 * it with an expected line, so a moved, missing or wrongly sized button shows up as a text
 * difference. The mode tests drive the frame through SetEditorMode or SetModeForDocument and then
 * read back the current page, the mask of enabled pages, the presence of the print preview tab and
 * the stored mode. Several tables depend on the order of their rows, because a row may expect what
 * the row before it left behind.
 */
#include "UI/Frames/MainFrame.h"

#include "QtKit/Console/OVMiniConsoleWidget.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Dialogs/OVQtBluePageWidget.h"
#include "QtKit/Palettes/BlueTabBar.h"
#include "QtKit/Themes/OVQtToolBtnStyle.h"
#include "QtKit/Themes/Theme.h"
#include "UI/Frames/MainFrameFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabWidget>

#include <string>
#include <vector>

namespace ov {
namespace {

// One bit per page, so a set of pages is an OR of flags: 1 | 32 = 33 means Input/Output and print
// preview, and all six give 63. The page with flag 4 has no name here and appears as a bare 4 in
// the tables.
constexpr int kToolPageFlags[] = {1, 2, 4, 8, 16, 32};
constexpr int kPageInputOutput = 1;
constexpr int kPageNoteEditor = 2;
constexpr int kPagePlayback = 8;
constexpr int kPageImageEditor = 16;
constexpr int kPagePrintPreview = 32;
constexpr int kVoiceVisibilityCommand = 33189;
constexpr int kVoiceColorCommand = 32839;

// "id" for a 44 x 44 button, "undo" and "redo" for the two-button groups,
// "|" for a separator, "console" for a mini-console strip and "stretch".
std::string DescribeItem(QLayoutItem* item)
{
    // The tool button and the console strip are widgets too, so both casts must come before the
    // plain widget test below, which would otherwise report them as separators.
    if (auto* button = qobject_cast<COVToolBtn*>(item->widget())) {
        const bool bSquare = button->size() == QSize(44, 44);
        // The size goes into the text, so a button of the wrong size fails the comparison with its
        // command id in the message.
        return std::to_string(button->GetCommandID()) + (bSquare ? "" : " (not 44 x 44)");
    }
    if (qobject_cast<COVMiniConsoleWidget*>(item->widget()) != nullptr)
        return "console";
    if (item->widget() != nullptr)
        return "|";
    if (item->spacerItem() != nullptr)
        return "stretch";
    QLayout* group = item->layout();
    // What is left can only be a nested layout. It counts as a group just when it holds two items
    // 3 pixels apart; everything else becomes "?", which no expected line contains.
    if (group == nullptr || group->count() != 2 || group->spacing() != 3)
        return "?";
    auto* command = qobject_cast<COVToolBtn*>(group->itemAt(0)->widget());
    auto* arrow = qobject_cast<COVToolBtn*>(group->itemAt(1)->widget());
    // A null from either cast means that the group holds something other than two tool buttons.
    // The test must come before the sizes are read through the pointers.
    if (command == nullptr || arrow == nullptr || command->size() != QSize(33, 45) || arrow->size() != QSize(15, 45))
        return "?";
    // Both ids have to match as a pair, so an undo button beside the redo arrow gives "?" and not
    // "undo".
    if (command->GetCommandID() == 57643 && arrow->GetCommandID() == 34110)
        return "undo";
    if (command->GetCommandID() == 57644 && arrow->GetCommandID() == 34111)
        return "redo";
    return "?";
}

std::string DescribePage(CBlueTabBar* pTabBar, int nFlag)
{
    QLayout* layout = pTabBar->GetPage(nFlag)->GetContentLayout();
    std::string text;
    // Items are joined by single spaces in layout order, with none before the first, which is the
    // form of the expected strings.
    for (int index = 0; index < layout->count(); ++index)
        text += (index > 0 ? " " : "") + DescribeItem(layout->itemAt(index));
    return text;
}

class MainFrameEditorModeTest : public MainFrameFixture {
protected:
    CBlueTabBar* TabBar() const { return m_pFrame->GetTabBar(); }

    // Collects the enabled pages into one mask, so that a single comparison covers all six: with
    // only Input/Output and print preview enabled the result is 1 | 32 = 33.
    int EnabledPages() const
    {
        int nMask = 0;
        for (const int nFlag : kToolPageFlags)
            nMask |= TabBar()->GetPage(nFlag)->isEnabled() ? nFlag : 0;
        return nMask;
    }
    // The page object exists even while its tab is hidden, so the test asks the tab widget for its
    // index; indexOf gives -1 for a page that is not among the tabs.
    bool PrintPreviewShown() const
    {
        return TabBar()->GetTabWidget()->indexOf(TabBar()->GetPage(kPagePrintPreview)) >= 0;
    }
    bool TransportEnabled() const { return m_pFrame->GetMiniConsole()->IsEnabled() != FALSE; }
};

TEST_F(MainFrameEditorModeTest, EachPageHoldsItsTools)
{
    const struct {
        int nFlag;
        const char* contents;
    } pages[] = {
        {kPageInputOutput, "57601 57603 32867 32863 32818 34109 57607 | 57600 32807 32808 | 32925 64719 | console | stretch"},
        {kPageNoteEditor, "57601 57603 32818 | 33186 32855 32872 32935 32834 32836 32851 33189 32839 33159 16529 | undo redo "
                      "375 33207 32807 32808 | console | stretch"},
        {4, "57601 57603 32818 | 33186 32855 32872 32935 32851 33189 32839 33159 32853 63505 63506 undo redo 375 32807 "
            "32808 | console | stretch"},
        {kPagePlayback, "57601 57603 | 33186 32855 32872 32935 22464 33174 | 33131 33133 33132 375 undo redo 32807 32808 "
                    "32809 | console | stretch"},
        {kPageImageEditor, "57601 57603 32867 32863 | 375 57607 32807 32808 142 143 | 371 32805 374 32771 365 373 372 33194 "
                       "33173 34107 undo redo | stretch"},
        {kPagePrintPreview, "57607 375 32818 33199 stretch"},
    };
    // EXPECT and not ASSERT, so one wrong page does not hide the results of the others; the page
    // flag is printed on failure.
    for (const auto& page : pages)
        EXPECT_EQ(DescribePage(TabBar(), page.nFlag), page.contents) << page.nFlag;
    // The pages 1, 2, 4 and 8 list a console in the table above, the image editor and print
    // preview do not, hence four strips.
    EXPECT_EQ(m_pFrame->GetMiniConsole()->GetStrips().size(), 4u) << "one strip per page with a console";
}

// Nothing is done to the frame first: the values are those that loading it in SetUp leaves.
TEST_F(MainFrameEditorModeTest, CreationEndsInTheModeOfNoDocument)
{
    EXPECT_EQ(m_pFrame->GetEditorMode(), kEditorModeNoDocument);
    EXPECT_EQ(TabBar()->GetCurrentPage(), kPageInputOutput);
    EXPECT_EQ(EnabledPages(), kPageInputOutput | kPagePrintPreview);
    EXPECT_FALSE(PrintPreviewShown());
    EXPECT_FALSE(TransportEnabled());
    EXPECT_NE(m_pFrame->GetPaletteSelector(), nullptr);
}

TEST_F(MainFrameEditorModeTest, ModesSwitchThePages)
{
    constexpr int kAll = 63;
    // 63 without bit 16 is 47: in the score modes every page but the image editor is enabled.
    constexpr int kScorePages = kAll & ~kPageImageEditor;
    const struct {
        int nMode;
        bool bForce;
        int nPrevious;
        int nCurrentPage;
        int nEnabled;
        int nStoredMode;
    } cases[] = {
        {0, false, 1, kPageInputOutput, kPageInputOutput | kPagePrintPreview, 0},
        {1, false, 0, kPageNoteEditor, kScorePages, 1},
        {5, false, 0, kPageNoteEditor, kScorePages, 5},
        {2, false, 1, kPagePlayback, kPageInputOutput | kPagePlayback | kPagePrintPreview, 2},
        {3, false, 1, kPageImageEditor, kPageInputOutput | kPageImageEditor | kPagePrintPreview, 3},
        {4, false, 1, kPagePrintPreview, kPageInputOutput | kPagePrintPreview, 4},
        {1, false, 4, kPagePrintPreview, kPageInputOutput | kPagePrintPreview, 4}, // print preview stays
        {5, false, 4, kPagePrintPreview, kPageInputOutput | kPagePrintPreview, 4},
        {1, true, 4, kPageNoteEditor, kScorePages, 1},                       // Main View forces it
        {2, false, 4, kPagePlayback, kPageInputOutput | kPagePlayback | kPagePrintPreview, 2},
        {7, false, 2, kPagePlayback, kAll, 2},                               // page kept, nothing stored
        {-3, false, 3, kPageImageEditor, kAll, 3},
    };
    // Each row starts from its own previous mode, set by force because an unforced change may be
    // held back by print preview. In the row 4 -> 1 without force the second call changes nothing:
    // page 32, mask 33 and mode 4 stay. With force the same step gives page 2, mask 47 and mode 1.
    for (const auto& c : cases) {
        m_pFrame->SetEditorMode(c.nPrevious, true);
        m_pFrame->SetEditorMode(c.nMode, c.bForce);
        const std::string name = std::to_string(c.nPrevious) + " -> " + std::to_string(c.nMode);
        EXPECT_EQ(TabBar()->GetCurrentPage(), c.nCurrentPage) << name;
        EXPECT_EQ(EnabledPages(), c.nEnabled) << name;
        // The preview tab is expected among the tabs exactly when it is the current page, although
        // its page is enabled in every row.
        EXPECT_EQ(PrintPreviewShown(), c.nCurrentPage == kPagePrintPreview) << name;
        EXPECT_EQ(m_pFrame->GetEditorMode(), c.nStoredMode) << name;
    }
}

TEST_F(MainFrameEditorModeTest, ActiveDocumentKindSetsTheModeAndTheTransport)
{
    const struct {
        int nKind;
        bool bFlag;
        int nMode;
        bool bTransport;
    } cases[] = {
        {kEditorDocumentScore, false, kEditorModeScore, true},
        {kEditorDocumentScore, true, kEditorModeScoreOverlay, true},
        {kEditorDocumentMidi, false, kEditorModeMidi, true},
        {kEditorDocumentPageImage, false, kEditorModePageImage, false},
        {0, false, kEditorModePageImage, false}, // only the transport goes off
    };
    // Starting from the page image mode makes the first row prove a real change, and keeps print
    // preview from holding the mode.
    m_pFrame->SetEditorMode(kEditorModePageImage, true);
    for (const auto& c : cases) {
        // Switched on before each row, so a transport found off was turned off by
        // SetModeForDocument and is no leftover. The mode is not reset: the last row, kind 0,
        // expects the page image mode that the row before it set.
        m_pFrame->GetMiniConsole()->SetEnabled(TRUE);
        m_pFrame->SetModeForDocument(c.nKind, c.bFlag);
        EXPECT_EQ(m_pFrame->GetEditorMode(), c.nMode) << c.nKind << " " << c.bFlag;
        EXPECT_EQ(TransportEnabled(), c.bTransport) << c.nKind << " " << c.bFlag;
    }

    // Print preview stays when a score view becomes active.
    m_pFrame->SetEditorMode(kEditorModePrintPreview, true);
    m_pFrame->SetModeForDocument(kEditorDocumentScore, false);
    EXPECT_EQ(m_pFrame->GetEditorMode(), kEditorModePrintPreview);
    EXPECT_EQ(TabBar()->GetCurrentPage(), kPagePrintPreview);
}

TEST_F(MainFrameEditorModeTest, ClosingTheLastDocumentWindowGivesTheModeOfNoDocument)
{
    m_pFrame->show();
    CMDIChildWnd* pChild = OpenChild("Score", kScoreMenuBar);
    QCoreApplication::processEvents();
    m_pFrame->SetModeForDocument(kEditorDocumentScore, false);
    ASSERT_EQ(m_pFrame->GetEditorMode(), kEditorModeScore);
    const QString scoreFirstMenu = m_pFrame->menuBar()->actions().value(0)->text();

    // A guarded pointer, since the window is to be destroyed below and a plain pointer could not
    // tell.
    QPointer<QWidget> pSubWindow = pChild->GetSafeHwnd();
    pSubWindow->close();
    // The window is deleted through a posted deferred delete, which processEvents alone does not
    // carry out here; it has to be sent by name before the frame can be seen without a document.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(pSubWindow.isNull());
    EXPECT_EQ(m_pFrame->GetEditorMode(), kEditorModeNoDocument);
    EXPECT_EQ(TabBar()->GetCurrentPage(), kPageInputOutput);
    EXPECT_EQ(EnabledPages(), kPageInputOutput | kPagePrintPreview);
    EXPECT_FALSE(PrintPreviewShown());
    EXPECT_EQ(m_pFrame->menuBar()->actions().size(), 4) << "the main menus";
}

TEST_F(MainFrameEditorModeTest, VoiceButtonsShowTheColourModeAndVisibility)
{
    const CTheme& theme = GetCurrentTheme();
    auto normalIcon = [&](int nID) { return static_cast<int>(theme.GetIconBitmapId(nID, 0, 0, false)); };
    const struct {
        int nColorMode;
        bool bVisible;
        int nColorIcon;
        int nVisibilityIcon;
    } cases[] = {
        {2, false, 647906, 647958}, {3, true, 647907, 33189}, {4, true, 647908, 33189},
        {9, false, 647908, 647958}, // an unknown colour mode keeps the icons
        {1, true, 32839, 33189},
    };
    // The rows build on each other: colour mode 9 is unknown and must leave 647908 from the row
    // with mode 4, while the visibility icon still changes to 647958. Both pages that carry the
    // two buttons, 2 and 4, are checked, as each has its own button objects.
    for (const auto& c : cases) {
        m_pFrame->SetVoiceButtonIcons(c.nColorMode, c.bVisible);
        for (const int nFlag : {kPageNoteEditor, 4}) {
            EXPECT_EQ(TabBar()->FindButton(nFlag, kVoiceColorCommand)->GetToolBtnStyle()->GetImageIds()[0],
                      normalIcon(c.nColorIcon))
                << c.nColorMode << " page " << nFlag;
            EXPECT_EQ(TabBar()->FindButton(nFlag, kVoiceVisibilityCommand)->GetToolBtnStyle()->GetImageIds()[0],
                      normalIcon(c.nVisibilityIcon))
                << c.nColorMode << " page " << nFlag;
        }
    }
}

TEST_F(MainFrameEditorModeTest, VoiceColorButtonRectIsThatOfTheCurrentPage)
{
    m_pFrame->show();
    // Positions on the screen are settled only once the window is shown and its layout events have
    // run, so this is repeated after the page changes.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_pFrame->GetVoiceColorButtonRect().IsRectEmpty()) << "Input/Output has no Voice Color button";

    m_pFrame->SetEditorMode(kEditorModeScore, true);
    QCoreApplication::processEvents();
    const COVToolBtn* pButton = TabBar()->FindButton(kPageNoteEditor, kVoiceColorCommand);
    const QPoint topLeft = pButton->mapToGlobal(QPoint(0, 0));
    // The right and bottom edges are the corner plus 44, the side of a square tool button, in
    // screen coordinates.
    EXPECT_EQ(m_pFrame->GetVoiceColorButtonRect(), CRect(topLeft.x(), topLeft.y(), topLeft.x() + 44, topLeft.y() + 44));
}

} // namespace
} // namespace ov
