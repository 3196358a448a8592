// CMainFrame: the commands that concern the whole program rather than one
// document, and the files dropped on the window.

#include "UI/Frames/MainFrame.h"

#include "ApplicationProperties.h"
#include "Document/Orvella4DocSeams.h"
#include "MIDI/Dialogs/MidiDeviceDialog.h"
#include "MIDI/Dialogs/VstPlaybackSetupDialog.h"
#include "MIDI/NativeSounds/NativeSoundsDevice.h"
#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Timer/Timer16.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Orvella4.h"
#include "QtKit/Console/OVMiniConsoleWidget.h"
#include "QtKit/Palettes/BlueTabBar.h"
#include "QtKit/TaskEvent.h"
#include "QtKit/Views/OVQtMdiArea.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "UI/ActionRegistry.h"
#include "UI/Jukebox/JukeboxDialog.h"
#include "UI/Jukebox/JukeboxFloating.h"
#include "UI/TaskDlg.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QStatusBar>

namespace ov {

namespace {

// A drop the window takes: files offered for copying.
bool IsFileCopy(const QDropEvent& event)
{
    // QDragEnterEvent derives from QDropEvent, so this one test serves both dragEnterEvent and
    // dropEvent. It accepts URLs of every scheme; dropEvent sorts out those that name no local
    // file.
    return event.proposedAction() == Qt::CopyAction && event.mimeData() != nullptr && event.mimeData()->hasUrls();
}

// Flips a bool value of the application settings; the new value.
bool ToggleSetting(UINT nId)
{
    IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    // Without a settings owner nothing is stored and the result is false, so OnEcho then takes its
    // stop branch.
    if (pSettings == nullptr)
        return false;
    const bool bValue = !pSettings->GetBool(nId);
    pSettings->SetBool(nId, bValue);
    return bValue;
}

// A missing settings owner reads as false, the same answer ToggleSetting gives in that case.
bool GetSetting(UINT nId)
{
    const IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    return pSettings != nullptr && pSettings->GetBool(nId);
}

constexpr int kVstDeviceIndex = 4;
// The console's hint that the channels' programs changed.
constexpr int kProgramsChangedHint = 18;

bool HasVstDevice()
{
    return GetNativeSoundsDevice(kVstDeviceIndex) != nullptr;
}

} // namespace

void CMainFrame::OnTabbedView()
{
    ToggleSetting(kSettingMdiTabbed);
}

void CMainFrame::OnUpdateTabbedView(CCmdUI* pCmdUI)
{
    const bool bTabbed = GetMdiTabbedSetting();
    pCmdUI->SetCheck(bTabbed ? 1 : 0);
    // The state update runs again and again, so the area is switched only when it disagrees with
    // the setting. This is also the one place in these commands that applies the setting;
    // OnTabbedView merely stores it.
    if (IsMdiTabbedMode(m_pMdiArea) != bTabbed)
        SetMdiTabbedMode(m_pMdiArea, bTabbed);
}

void CMainFrame::OnToggleMiniConsole()
{
    m_miniConsole.SetShown(!m_miniConsole.IsShown());
    OVQtAction* pPlaybackConsole = GetActionRegistry()->FindAction(ID_PLAYBACK_CONSOLE);
    // IsShown is read again after the flip, so hiding the mini console leaves the other console
    // alone. Triggering runs the command as a menu choice would, hence the isChecked test: an
    // unchecked action must not be triggered, or the command would run for a console that is not
    // open.
    if (pPlaybackConsole != nullptr && pPlaybackConsole->isChecked() && m_miniConsole.IsShown())
        pPlaybackConsole->trigger();
}

void CMainFrame::OnUpdateToggleMiniConsole(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_miniConsole.IsShown() ? 1 : 0);
}

void CMainFrame::OnEcho()
{
    CMidiPlayback& playback = CMidiPlayback::GetInstance();
    // ToggleSetting returns the value just stored, so the echo follows the same state that
    // OnUpdateEcho shows as the check mark.
    if (ToggleSetting(kSettingMidiEcho))
        playback.StartEcho();
    else
        playback.StopEcho();
}

void CMainFrame::OnUpdateEcho(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(GetSetting(kSettingMidiEcho) ? 1 : 0);
}

void CMainFrame::OnPlaybackSetup()
{
    // Playback stops before the dialog opens, because DoModal holds this handler until the user
    // closes it.
    CMidiPlayback::GetInstance().Stop();
    CMidiDeviceDialog dialog;
    dialog.DoModal();
    // The dialog's result is not examined: the page switch, the console notice and the VST editor
    // below follow a cancel as well as an OK.
    if (m_pTabBar != nullptr)
        m_pTabBar->SelectPage(CBlueTabBar::kPagePlayback);
    IDocMidiConsole& console = GetDocMidiConsole();
    // Only the model the console currently shows is told; with none shown there is nobody to
    // notify.
    if (CMidi* shown = console.GetShownModel())
        console.Notify(*shown, kProgramsChangedHint);
    if (CNativeSoundsDevice* vst = GetNativeSoundsDevice(kVstDeviceIndex))
        vst->ShowEditor(0, nullptr);
}

void CMainFrame::OnVstPlaybackSetup()
{
    CVstPlaybackSetupDialog dialog;
    const bool confirmed = dialog.DoModal() == IDOK;
    // The device is looked up after the dialog has closed, so the pointer is not held across the
    // modal loop.
    CNativeSoundsDevice* device = GetNativeSoundsDevice(kVstDeviceIndex);
    // Both conditions are needed for the reopening. A cancel with a device present, or an OK
    // without one, goes to the timing update instead.
    if (confirmed && device != nullptr) {
        // Close comes before Open so that the device starts afresh with the plug-ins chosen in the
        // dialog.
        device->Close();
        device->Open();
    } else if (auto* app = dynamic_cast<COrvella4App*>(AfxGetApp())) {
        app->UpdateAllScoreTiming();
    }
}

void CMainFrame::OnTaskWindow()
{
    CTaskDlg taskWindow;
    taskWindow.DoModal();
}

void CMainFrame::OnTransportPlayPause()
{
    m_miniConsole.OnPlayPause();
}

void CMainFrame::OnTransportStop()
{
    m_miniConsole.OnStop();
}

void CMainFrame::OnTransportToBeginning()
{
    m_miniConsole.OnRewind();
}

void CMainFrame::OnUpdateTransport(CCmdUI* pCmdUI)
{
    // The three transport commands share this handler; the console tells them apart through the
    // CCmdUI.
    m_miniConsole.OnUpdateCommand(pCmdUI);
}

void CMainFrame::OnVstEditor()
{
    CNativeSoundsDevice* device = GetNativeSoundsDevice(kVstDeviceIndex);
    // The command's enabled state dates from the last update, so the handler checks for the device
    // itself.
    if (device == nullptr)
        return;
    if (device->IsEditorVisible(0))
        device->HideEditor(0);
    else
        device->ShowEditor(0, nullptr);
}

void CMainFrame::OnUpdateVstEditor(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasVstDevice() ? TRUE : FALSE);
}

void CMainFrame::OnMidiPanic()
{
    // The playback is stopped first; silencing the notes while it still ran would let it start new
    // ones straight afterwards.
    CMidiPlayback::GetInstance().Stop();
    AllNotesOff16();
}

void CMainFrame::OnJukebox()
{
    // With false the call only finds a bar that already exists. That bar is brought forward and
    // the playlist dialog is skipped, so a second bar is not requested.
    if (CJukeboxFloating* bar = CJukeboxFloating::GetInstance(false)) {
        bar->ShowWindow(SW_SHOW);
        bar->BringWindowToTop();
        return;
    }
    CJukeboxDialog dialog(this);
    // The bar is asked for with true only after OK, so cancelling the dialog leaves no bar behind.
    if (dialog.DoModal() != IDOK)
        return;
    // Shown, the bar starts the playlist.
    if (CJukeboxFloating* bar = CJukeboxFloating::GetInstance(true, this))
        bar->ShowWindow(SW_SHOW);
}

void CMainFrame::OnFocusToolSearch()
{
    // The search starts at the main status bar, not at the frame: bars taken out of it become
    // hidden children of the main window and would carry the same object name.
    if (auto* pStatusBar = statusBar()->findChild<CStatusBarMac*>(QLatin1String(kStatusBarName)))
        pStatusBar->FocusSearch();
}

void CMainFrame::RegisterCommands(ICommandActions& actions)
{
    using Handler = void (CMainFrame::*)();
    using UpdateHandler = void (CMainFrame::*)(CCmdUI*);
    // One row of the command table. Member pointers keep the rows free of any instance, as
    // registration happens in a static method and the frame is supplied only when a command runs.
    struct SCommand {
        UINT nID;
        Handler handler;
        UpdateHandler update; // null: the shared default
    };
    const SCommand commands[] = {
        {ID_WINDOW_TABBED_VIEW, &CMainFrame::OnTabbedView, &CMainFrame::OnUpdateTabbedView},
        {ID_TOGGLE_MINI_CONSOLE, &CMainFrame::OnToggleMiniConsole, &CMainFrame::OnUpdateToggleMiniConsole},
        {ID_MIDI_ECHO, &CMainFrame::OnEcho, &CMainFrame::OnUpdateEcho},
        {ID_PLAYBACK_SETUP, &CMainFrame::OnPlaybackSetup, nullptr},
        {ID_TASK_WINDOW, &CMainFrame::OnTaskWindow, nullptr},
        {ID_OFFER_USER_GUIDE, &CMainFrame::OfferUserGuide, nullptr},
        {COVMiniConsoleWidget::kPlayPauseID, &CMainFrame::OnTransportPlayPause, &CMainFrame::OnUpdateTransport},
        {COVMiniConsoleWidget::kStopID, &CMainFrame::OnTransportStop, &CMainFrame::OnUpdateTransport},
        {COVMiniConsoleWidget::kRewindID, &CMainFrame::OnTransportToBeginning, &CMainFrame::OnUpdateTransport},
        {ID_VST_EDITOR, &CMainFrame::OnVstEditor, &CMainFrame::OnUpdateVstEditor},
        {ID_MIDI_PANIC, &CMainFrame::OnMidiPanic, nullptr},
        {ID_JUKEBOX, &CMainFrame::OnJukebox, nullptr},
        {ID_FOCUS_TOOL_SEARCH, &CMainFrame::OnFocusToolSearch, nullptr},
    };
    for (const SCommand& command : commands) {
        // Stays empty for rows without an update method, which selects the shared default.
        ActionUpdateHandler update;
        if (command.update != nullptr) {
            // The member pointer is captured by value because the table is a local array that is
            // gone by the time the command is used.
            update = [method = command.update](CObject* pTarget, CCmdUI* pCmdUI) {
                (static_cast<CMainFrame*>(pTarget)->*method)(pCmdUI);
            };
        }
        // The first lambda tests whether a target is a main frame. The handlers use static_cast,
        // which checks nothing, so they rely on being called only for targets that pass this test.
        actions.RegisterCommand(
            command.nID, kActionTargetMainFrame,
            [](CObject* pTarget) { return dynamic_cast<CMainFrame*>(pTarget) != nullptr; },
            [method = command.handler](CObject* pTarget) { (static_cast<CMainFrame*>(pTarget)->*method)(); },
            update);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // Qt delivers no drop to a widget that ignored the drag's enter event, so this decision also
    // controls whether dropEvent is reached.
    if (IsFileCopy(*pEvent))
        pEvent->acceptProposedAction();
    else
        pEvent->ignore();
}

void CMainFrame::dropEvent(QDropEvent* pEvent)
{
    // Tested again because the proposed action can change during the drag, for instance when a
    // modifier key is pressed.
    if (!IsFileCopy(*pEvent)) {
        pEvent->ignore();
        return;
    }
    pEvent->acceptProposedAction();
    for (const QUrl& url : pEvent->mimeData()->urls()) {
        // Only files of this machine open; other addresses are no files.
        const QString path = url.toLocalFile();
        // toLocalFile returns an empty string for a URL that is not a file: a file URL for /tmp/a
        // yields /tmp/a, a web address yields nothing and is skipped while the remaining URLs go
        // on.
        if (path.isEmpty())
            continue;
        // Opening is posted so that the drop returns to its source before any document loads or
        // shows a dialog. Each task owns its UTF-8 copy of the path, since the event and the
        // loop's strings are gone when it runs, and it looks up the application only then.
        PostTask([name = path.toUtf8()] {
            if (CWinApp* pApp = AfxGetApp())
                pApp->OpenDocumentFile(name.constData());
        });
    }
}

} // namespace ov
