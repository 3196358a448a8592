// CPaletteManager: the palette tool bars of the main window, the recent bar
// and the custom-value windows.

#include "Score/Pagging/Palette/PaletteManager.h"

#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Mac/MacMFC/App/StartupData.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Palettes/PaletteBar.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMessageBox>

#include <algorithm>

namespace ov {

namespace {

// The recent bar's first button follows its spacer and the 64703 button.
constexpr int kFirstRecentItem = 2;
// Counts buttons, not combinations: one combination can fill up to four of them, with its tool,
// beam, dot and grace.
constexpr int kRecentButtonCount = 6;

// The last entry is a command rather than a palette tool, and ConnectToolButtons leaves it out.
const std::vector<int> kRestsBarTools = {16422, 16423, 16424, 16425, 16426, 16427, 16428,
                                         16429, 16430, 16431, static_cast<int>(kCommandSymbolSelection)};
const std::vector<int> kNotesBarTools = {16400, 16401, 16402, 16403, 16404, 16405, 16406, 16407,
                                         16408, 16432, 16416, 16418, 16420, 16409, 16415, 16410,
                                         16574, 16499, static_cast<int>(kCommandSymbolSelection)};

QSize PaletteButtonSize()
{
    const CSize& size = AfxToolButtonSizes()[2];
    return QSize(size.cx, size.cy);
}

// A click on a palette tool shows the symbol selector, unless the user
// turned that off.
void OnPaletteButtonClicked()
{
    // Without application settings the selector is shown, just as when the option is off.
    const IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    if (pSettings != nullptr && pSettings->GetOptionBool(kSettingSuppressSymbolSelector))
        return;
    if (IMainWindowServices* pServices = AfxGetMainWindowServices())
        pServices->ShowPaletteSelector(SW_SHOW);
}

// Looks at the buttons already on the bar, so it must run after they are added. The id is tested
// only here: a recent button that gets another command later keeps the connection it has.
void ConnectToolButtons(CPaletteBar* pBar)
{
    for (COVToolBtn* pButton : pBar->findChildren<COVToolBtn*>(QString(), Qt::FindDirectChildrenOnly)) {
        const auto nID = static_cast<UINT>(pButton->GetCommandID());
        if (nID != kCommandSymbolSelection && nID != kCommandShowLastUsedSymbols)
            QObject::connect(pButton, &QToolButton::clicked, pButton, &OnPaletteButtonClicked);
    }
}

} // namespace

// The result can be null even for a valid index: before the bars are made, or after Qt has deleted
// them, since QPointer clears itself.
CPaletteBar* CPaletteManager::GetPaletteBar(int nBar) const
{
    return nBar >= 0 && nBar < kBarCount ? m_bars[static_cast<std::size_t>(nBar)].data() : nullptr;
}

void CPaletteManager::CreatePaletteBars(CWnd* pMainFrame)
{
    // Runs before the window is checked, so a call without a usable main window still removes the
    // old bars and custom-value windows.
    DestroyPaletteBars();
    auto* pWindow = qobject_cast<QMainWindow*>(pMainFrame != nullptr ? pMainFrame->GetSafeHwnd() : nullptr);
    if (pWindow == nullptr)
        return;

    const QSize buttonSize = PaletteButtonSize();
    // The main window is the Qt parent and owns the bars; m_bars only tracks them.
    for (QPointer<CPaletteBar>& bar : m_bars)
        bar = new CPaletteBar(pWindow);
    CPaletteBar* pRests = m_bars[kBarRests];
    CPaletteBar* pNotes = m_bars[kBarNotes];
    CPaletteBar* pRecent = m_bars[kBarRecent];
    pWindow->addToolBar(Qt::LeftToolBarArea, pRests);
    pWindow->addToolBar(Qt::LeftToolBarArea, pRecent);
    pWindow->addToolBarBreak(Qt::LeftToolBarArea);
    pWindow->addToolBar(Qt::LeftToolBarArea, pNotes);

    CPaletteBar::AddButtons(pRests, kRestsBarTools, buttonSize);
    CPaletteBar::AddButtons(pNotes, kNotesBarTools, buttonSize);
    // The menu lists the three beam tools, the same set that ToggleTool keeps to one checked at a
    // time.
    CPaletteBar::AttachMenu(pNotes, static_cast<int>(kToolRightBeam),
                            {static_cast<int>(kToolRightBeam), static_cast<int>(kToolMiddleBeam),
                             static_cast<int>(kToolLeftBeam)});
    CPaletteBar::AttachMenu(pNotes, static_cast<int>(kToolAcciaccatura),
                            {static_cast<int>(kToolAcciaccatura), static_cast<int>(kToolAppoggiatura)});
    // The spacer and the button after it take items 0 and 1, which is why kFirstRecentItem is 2.
    // Another item put before the recent buttons would need that constant changed too.
    CPaletteBar::AddSpacer(pRecent, buttonSize);
    COVToolBtn* pLastUsed = CPaletteBar::AddButton(pRecent, static_cast<int>(kCommandShowLastUsedSymbols), buttonSize);
    QObject::connect(pLastUsed, &QToolButton::clicked, pLastUsed, [this] { OnShowLastUsedSymbols(); });
    // The buttons have no tool yet; RefreshRecentBar gives them their commands, and it is not
    // called from here.
    for (int nButton = 0; nButton < kRecentButtonCount; ++nButton)
        CPaletteBar::AddEmptyButton(pRecent, buttonSize);
    for (CPaletteBar* pBar : {pRests, pRecent, pNotes})
        ConnectToolButtons(pBar);

    for (int nDialog = 0; nDialog < kCustomCount; ++nDialog)
        m_customWindows[nDialog] = MakePaletteCustomWindow(nDialog, pMainFrame);
    // The stored numbers are put in before the change handlers are set, so filling the windows
    // cannot copy values back into the manager.
    if ((m_dwModeFlags & kModeRestoring) == 0) {
        m_customWindows[kCustomTimeSignature]->SetValues(m_wNumerator, m_wDenominator);
        m_customWindows[kCustomRhythmicGroup]->SetValues(m_wDivisions, m_wDivisionValue);
    }
    for (int nDialog = 0; nDialog < kCustomCount; ++nDialog) {
        IPaletteCustomWindow* pWindow = m_customWindows[nDialog].get();
        // The index is captured by value, so each handler keeps its own window's number after the
        // loop ends.
        pWindow->SetChangeHandler([this, nDialog] { CopyCustomValues(nDialog); });
        pWindow->Create(pMainFrame);
    }
}

// Works when nothing has been made yet, as on the first call from CreatePaletteBars: resetting an
// empty pointer and deleting null do nothing. Deleting a bar also takes it out of its Qt parent,
// so the main window will not delete it a second time.
void CPaletteManager::DestroyPaletteBars()
{
    for (std::unique_ptr<IPaletteCustomWindow>& window : m_customWindows)
        window.reset();
    for (QPointer<CPaletteBar>& bar : m_bars) {
        delete bar.data();
        bar = nullptr;
    }
}

void CPaletteManager::RefreshRecentBar(bool bForce)
{
    const IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    const bool bCycles = pSettings != nullptr && pSettings->GetBool(kSettingRecentBarCycles);
    CPaletteBar* pBar = GetPaletteBar(kBarRecent);
    // With the setting off the bar keeps the symbols it shows, unless the caller forces a refresh.
    if ((!bCycles && !bForce) || pBar == nullptr)
        return;
    const int nItemCount = pBar->actions().size();
    int nItem = kFirstRecentItem;
    std::vector<UINT> placed;
    for (const TToolCombination& combination : m_recent) {
        // Fills the buttons from the most recent combination on, leaving out empty slots and ids
        // already placed. If 16404 and 16403 were both used with the same dot, items 2, 3 and 4
        // become 16404, the dot and 16403. Buttons that are not reached keep their earlier
        // command.
        for (const UINT nID : {combination.nTool, combination.nBeamTool, combination.nDotTool, combination.nGraceTool}) {
            if (nItem >= nItemCount)
                return;
            if (nID == 0 || std::find(placed.begin(), placed.end(), nID) != placed.end())
                continue;
            placed.push_back(nID);
            if (COVToolBtn* pButton = CPaletteBar::GetButton(pBar, nItem))
                pButton->SetCommand(static_cast<int>(nID));
            // Advances even when the item has no button, so that place is passed over along with
            // its id.
            ++nItem;
        }
    }
}

void CPaletteManager::OnShowLastUsedSymbols()
{
    IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    if (pSettings == nullptr)
        return;
    // The explanation comes before the setting changes and only informs: however the box is
    // closed, the flip below still happens.
    if (pSettings->GetBool(kSettingExplainRecentBar)) {
        QMessageBox box(GetPaletteBar(kBarRecent));
        box.setWindowTitle(LoadResString(kCommandShowLastUsedSymbols).ToQString());
        box.setText(QCoreApplication::translate(
            "QObject", "When activated, this button will cycle the last selected symbols.\nWhen it is deactivated, "
                       "it will stop cycling and \"lock in\" the last used symbols."));
        box.setCheckBox(new QCheckBox(QCoreApplication::translate("QObject", "Don't show this message again.")));
        box.exec();
        // Read after exec returns, while the box still owns the check box; without a tick the
        // explanation appears again next time.
        if (box.checkBox()->isChecked())
            pSettings->SetBool(kSettingExplainRecentBar, false);
    }
    pSettings->SetBool(kSettingRecentBarCycles, !pSettings->GetBool(kSettingRecentBarCycles));
    // Sees the setting just flipped: switched on, the bar catches up with the recent list at once;
    // switched off, the call returns early and the symbols stay as they are.
    RefreshRecentBar(false);
}

} // namespace ov
