/*
 * Exercises the palette bars and tool windows that the main frame creates through the program-wide
 * palette manager. Each test loads a fresh frame over its own settings, fetches bars or dialogs
 * from the manager, and works them by clicking buttons or by calling the tool command directly.
 * The results are read back from the manager, the settings and the command ids on the bars. The
 * manager outlives the frames, so SetUp resets its tools and mode, while the bars themselves live
 * and die with the frame.
 */
#include "UI/Frames/MainFrame.h"

#include "ApplicationProperties.h"
#include "Dialogs/Palette/PalCustomTimeSignatureDlg.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Palettes/PaletteBar.h"
#include "QtKit/Palettes/PaletteSelectorDlg.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/Palette/PaletteCommands.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "UI/ActionRegistry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

namespace ov {
namespace {

constexpr UINT kPaletteFrameMenu = 128;
constexpr DWORD kPaletteFrameStyle = 0xCF8000;

// Gives one entry per action of the bar, with -1 where the action has no tool button, such as the
// spacer of the recent bar. Positions therefore agree with the index that GetButton takes.
std::vector<int> BarCommands(CPaletteBar* pBar)
{
    std::vector<int> commands;
    for (int nItem = 0; nItem < pBar->actions().size(); ++nItem) {
        COVToolBtn* pButton = CPaletteBar::GetButton(pBar, nItem);
        commands.push_back(pButton != nullptr ? pButton->GetCommandID() : -1);
    }
    return commands;
}

// A loaded main frame over window and palette settings of the test; the
// program-wide tool state starts each test with no tool in Insert mode.
class MainFramePaletteTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_savedOwner = GetAppPropertiesOwner();
        // All options have to be defined before ResetToDefaults gives them their values, and the
        // owner is swapped before the frame is created, so that loading it already works on the
        // settings of the test.
        m_settings.BeginOptionDefinitions(false);
        m_settings.DefineBool(kSettingSuppressSymbolSelector, true, false);
        RegisterApplicationPropertiesExtra(m_settings);
        m_settings.DefineBool(kSettingRecentBarCycles, true, true);
        m_settings.DefineBool(kSettingExplainRecentBar, true, true);
        CPaletteManager::RegisterRecentCombinationsSetting(m_settings);
        m_settings.ResetToDefaults();
        GetAppPropertiesOwner() = &m_settings;
        CPaletteManager& tools = GetPaletteManager();
        tools.ClearTools(true);
        // The first argument is the mask of flags to change, the second their new values. With all
        // bits in the mask every flag left by an earlier test is cleared and Insert alone remains.
        tools.SetModeFlags(0xFFFFFFFF, kModeInsert);
        m_pFrame = new CMainFrame;
        // A failed ASSERT in SetUp skips the test body, so no test runs on a frame that did not
        // load; TearDown still runs.
        ASSERT_TRUE(m_pFrame->LoadFrame(kPaletteFrameMenu, kPaletteFrameStyle, nullptr, nullptr));
        m_pFrame->resize(1000, 800);
        // The tool commands are the score view's: a main-frame entry of each
        // stands in for an active score view.
        static const bool registered = [] {
            for (UINT nID = kFirstPaletteTool; nID <= kLastPaletteTool; ++nID) {
                GetActionRegistry()->RegisterCommand(
                    nID, kActionTargetMainFrame, [](CObject* pTarget) { return pTarget != nullptr; },
                    [nID](CObject*) { OnPaletteToolCommand(GetPaletteManager(), nID); });
            }
            return true;
        }();
        static_cast<void>(registered);
        // Brings the enabled state of the commands up to date for the new frame, as the tests go
        // on to click their buttons.
        GetActionRegistry()->UpdateAllActions();
    }
    void TearDown() override
    {
        // The frame goes while the settings of the test are still in place; the saved owner
        // returns last, before m_settings is destroyed with the fixture. If the test has already
        // closed the frame the pointer is null and the delete does nothing.
        delete m_pFrame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GetAppPropertiesOwner() = m_savedOwner;
    }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_savedOwner = nullptr;
    // Turns null by itself when the frame is deleted, which is what makes the delete in TearDown
    // valid after a test that closed it.
    QPointer<CMainFrame> m_pFrame;
};

TEST_F(MainFramePaletteTest, BarsStandInTheirOrderOnTheLeft)
{
    CPaletteManager& tools = GetPaletteManager();
    CPaletteBar* pRests = tools.GetPaletteBar(CPaletteManager::kBarRests);
    CPaletteBar* pNotes = tools.GetPaletteBar(CPaletteManager::kBarNotes);
    CPaletteBar* pRecent = tools.GetPaletteBar(CPaletteManager::kBarRecent);
    ASSERT_NE(pRests, nullptr);
    ASSERT_NE(pNotes, nullptr);
    ASSERT_NE(pRecent, nullptr);
    // The tool bar areas are laid out only when the window is shown, so the positions below mean
    // nothing before this.
    m_pFrame->show();
    QCoreApplication::processEvents();
    for (CPaletteBar* pBar : {pRests, pNotes, pRecent})
        EXPECT_EQ(m_pFrame->toolBarArea(pBar), Qt::LeftToolBarArea);
    EXPECT_EQ(pRecent->x(), pRests->x()) << "bar 2 under bar 0";
    EXPECT_GT(pRecent->y(), pRests->y());
    EXPECT_TRUE(m_pFrame->toolBarBreak(pNotes));
    EXPECT_GT(pNotes->x(), pRests->x()) << "bar 1 after the break";

    EXPECT_EQ(BarCommands(pRests),
              (std::vector<int>{16422, 16423, 16424, 16425, 16426, 16427, 16428, 16429, 16430, 16431, 64349}));
    EXPECT_EQ(BarCommands(pNotes), (std::vector<int>{16400, 16401, 16402, 16403, 16404, 16405, 16406, 16407, 16408,
                                                     16432, 16416, 16418, 16420, 16409, 16415, 16410, 16574, 16499,
                                                     64349}));
    // Indexes count from 0 in the list above: 15 is 16410 and 16 is 16574, which open menus, while
    // 14 is 16415, a plain button.
    EXPECT_NE(CPaletteBar::GetButton(pNotes, 15)->GetMenu(), nullptr) << "the beam group";
    EXPECT_NE(CPaletteBar::GetButton(pNotes, 16)->GetMenu(), nullptr) << "the grace group";
    EXPECT_EQ(CPaletteBar::GetButton(pNotes, 14)->GetMenu(), nullptr);
    EXPECT_EQ(BarCommands(pRecent), (std::vector<int>{-1, 64703, 16528, 16436, 16574, 16575, 16504, 16505}))
        << "the spacer, the switch and the stored combinations";
    // The spacer is no tool button, so its widget is reached through its action; it is half as
    // high as the button below it.
    EXPECT_EQ(pRecent->widgetForAction(pRecent->actions().front())->height(),
              CPaletteBar::GetButton(pRecent, 1)->height() / 2);
}

TEST_F(MainFramePaletteTest, RecentButtonChecksItsTool)
{
    m_settings.SetOptionBool(kSettingSuppressSymbolSelector, true);
    CPaletteManager& tools = GetPaletteManager();
    GetActionRegistry()->RegisterCommand(
        16528, kActionTargetMainFrame, [](CObject* pTarget) { return pTarget != nullptr; },
        [](CObject*) { OnPaletteToolCommand(GetPaletteManager(), 16528); });
    // Rebuilds the bar before the button is fetched, so the pointer belongs to the bar as it now
    // stands. Index 2 is the first combination, after the spacer and the switch.
    tools.RefreshRecentBar(true);

    COVToolBtn* pButton = CPaletteBar::GetButton(tools.GetPaletteBar(CPaletteManager::kBarRecent), 2);
    ASSERT_EQ(pButton->GetCommandID(), 16528);
    pButton->click();
    EXPECT_EQ(tools.GetCheckedTool(), 16528u);
    EXPECT_FALSE(m_pFrame->GetPaletteSelector()->GetDialogWidget()->isVisible()) << "option 8377 is on";

    // The bar cycles: the tool just used moves to the front.
    tools.ToggleTool(16436);
    // Starting from 16528, 16436, 16574, 16575, 16504, 16505, this puts 16436 in front of 16528.
    // The next command puts 16403 before both, and 16505 drops off the end because the bar keeps
    // six.
    tools.RememberCombination();
    OnPaletteToolCommand(tools, 16403);
    EXPECT_EQ(BarCommands(tools.GetPaletteBar(CPaletteManager::kBarRecent)),
              (std::vector<int>{-1, 64703, 16403, 16436, 16528, 16574, 16575, 16504}));
}

TEST_F(MainFramePaletteTest, ToolClickShowsTheSymbolSelector)
{
    CPaletteManager& tools = GetPaletteManager();
    // Index 3 of the rests bar is 16425, a tool; index 10, clicked further down, is 64349, the
    // last button.
    CPaletteBar::GetButton(tools.GetPaletteBar(CPaletteManager::kBarRests), 3)->click();
    EXPECT_TRUE(m_pFrame->GetPaletteSelector()->GetDialogWidget()->isVisible());
    // Hidden again first, otherwise the window left open by the first click would hide the result
    // of the second.
    m_pFrame->ShowPaletteSelector(SW_HIDE);
    CPaletteBar::GetButton(tools.GetPaletteBar(CPaletteManager::kBarRests), 10)->click();
    EXPECT_FALSE(m_pFrame->GetPaletteSelector()->GetDialogWidget()->isVisible()) << "64349 is no tool button";
}

TEST_F(MainFramePaletteTest, TimeSignatureWindowFollowsItsTool)
{
    CPaletteManager& tools = GetPaletteManager();
    tools.SetCustomTimeSignature(4, 4);
    // The manager keeps its time signature from test to test, so 4/4 is set first and the bars are
    // made again after it. The dialog has to be fetched after this call.
    tools.CreatePaletteBars(m_pFrame);
    auto* pDialog = static_cast<CPalCustomTimeSignatureDlg*>(tools.GetCustomDialog(CPaletteManager::kCustomTimeSignature));
    QDialog* pWindow = pDialog->GetDialogWidget();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->parentWidget(), m_pFrame.data());
    EXPECT_FALSE(pWindow->isVisible());

    tools.ToggleTool(kToolCustomTimeSignature);
    EXPECT_TRUE(pWindow->isVisible());
    auto* pDenominator = pWindow->findChild<OVQtSpinBox*>(QStringLiteral("scrollBar2"));
    EXPECT_EQ(pDenominator->value(), 4);
    // One step down from 4 is 2, not 3: the box moves between note values. The change reaches the
    // manager at once.
    pDenominator->stepBy(-1);
    EXPECT_EQ(tools.GetCustomDenominator(), 2);
    pWindow->findChild<OVQtSpinBox*>(QStringLiteral("scrollBar1"))->setValue(5);
    EXPECT_EQ(tools.GetCustomNumerator(), 5);

    // A restore leaves the custom values alone.
    tools.SetModeFlags(kModeRestoring, kModeRestoring);
    // The box steps back up to 4, but while the restoring flag is set the manager keeps its 2.
    // This difference is what the last check of the test relies on.
    pDenominator->stepBy(1);
    EXPECT_EQ(tools.GetCustomDenominator(), 2);
    tools.SetModeFlags(kModeRestoring, 0);

    // The flag is cleared by now, so switching the tool off hides the window and takes over the 4
    // still shown in it, replacing the 2.
    tools.ToggleTool(kToolCustomTimeSignature);
    EXPECT_FALSE(pWindow->isVisible());
    EXPECT_EQ(tools.GetCustomDenominator(), 4) << "toggling copies the window's numbers";
}

TEST_F(MainFramePaletteTest, LastUsedSymbolsButtonExplainsOnceAndSwitchesCycling)
{
    CPaletteManager& tools = GetPaletteManager();
    COVToolBtn* pSwitch = CPaletteBar::GetButton(tools.GetPaletteBar(CPaletteManager::kBarRecent), 1);
    ASSERT_EQ(pSwitch->GetCommandID(), 64703);
    QString title;
    QString text;
    // The click opens a modal box and does not return until it is closed. The timer is therefore
    // armed beforehand and fires inside the event loop of the box, where it reads the texts, ticks
    // the check box and accepts.
    QTimer::singleShot(0, [&] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(pBox, nullptr);
        title = pBox->windowTitle();
        text = pBox->text();
        pBox->checkBox()->setChecked(true);
        pBox->accept();
    });
    pSwitch->click();
    EXPECT_EQ(title, QLatin1String("Show Last Used Symbols"));
    EXPECT_TRUE(text.startsWith(QLatin1String("When activated, this button will cycle the last selected symbols.")));
    // The ticked check box turns off the explanation, and the click itself turned cycling from on
    // to off.
    EXPECT_FALSE(m_settings.GetBool(kSettingExplainRecentBar));
    EXPECT_FALSE(m_settings.GetBool(kSettingRecentBarCycles));
    EXPECT_FALSE(m_pFrame->GetPaletteSelector()->GetDialogWidget()->isVisible()) << "64703 is no tool button";

    // Locked in: a new tool leaves the bar alone; switched on again (with no
    // explanation) the bar follows.
    OnPaletteToolCommand(tools, 16403);
    EXPECT_EQ(CPaletteBar::GetButton(tools.GetPaletteBar(CPaletteManager::kBarRecent), 2)->GetCommandID(), 16528);
    // No timer is armed this time: a second explanation would block the test. The tool used while
    // the bar was locked, 16403, comes to the front as soon as cycling is on.
    pSwitch->click();
    EXPECT_TRUE(m_settings.GetBool(kSettingRecentBarCycles));
    EXPECT_EQ(CPaletteBar::GetButton(tools.GetPaletteBar(CPaletteManager::kBarRecent), 2)->GetCommandID(), 16403);
}

TEST_F(MainFramePaletteTest, ClosingSavesTheRecentCombinations)
{
    CPaletteManager& tools = GetPaletteManager();
    OnPaletteToolCommand(tools, 16450);
    m_pFrame->show();
    QCoreApplication::processEvents();
    m_pFrame->close();
    const std::vector<BYTE> saved = m_settings.GetBinary(kSettingRecentCombinations);
    ASSERT_EQ(saved.size(), 48u);
    // The id is stored low byte first: 16450 is 66 + 64 * 256, so the first byte is 66 and the
    // second 64. The latest tool leads the list.
    EXPECT_EQ(saved[0] | (saved[1] << 8), 16450);
    // Closing only posts the deletion of the frame; it is carried out here, after which the
    // manager must no longer hand out the bars and dialogs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tools.GetPaletteBar(CPaletteManager::kBarRests), nullptr) << "the bars went with the frame";
    EXPECT_EQ(tools.GetCustomDialog(CPaletteManager::kCustomRest), nullptr);
}

} // namespace
} // namespace ov
