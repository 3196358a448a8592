#pragma once

// COVMiniConsole: the mini console, a modeless tool dialog holding one
// control strip, and at the same time the controller of every strip: it
// keeps the strips made for the tab pages, connects their signals, follows
// the MIDI model of the active score, moves every strip to the play
// position and sends tempo changes to the playback engine. While the
// floating dialog is shown the embedded strips are hidden, and shown again
// when it is hidden. Its geometry is kept in a binary application setting.
//
// The main window owns the one console as a member and creates its dialog
// at start-up, hidden. Strips belong to their parent widgets; the console
// only keeps pointers, which must not outlive them. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <vector>

class QWidget;

namespace ov {

class CCmdUI;
class COVMiniConsoleWidget;
class IMiniConsoleDocument;
class IMiniConsoleMidi;

// The binary application setting that keeps the console's geometry.
constexpr unsigned kSettingMiniConsoleGeometry = 8361;

class COVMiniConsole : public CDialog {
    Q_OBJECT

public:
    // The hint of a change of the playback state.
    static constexpr int kPlaybackHint = 13;
    // The engine's tempo-scale message code (top byte).
    static constexpr DWORD kTempoScaleCode = 0x9D;

    explicit COVMiniConsole(CWnd* pParentWnd = nullptr);
    ~COVMiniConsole() override;

    // A strip under the parent, connected and kept in the strip list.
    COVMiniConsoleWidget* CreateWidget(QWidget* pParent);
    using CDialog::CreateWidget;
    // The dialog's own strip; none before the dialog is created.
    COVMiniConsoleWidget* GetOwnWidget() const;
    const std::vector<COVMiniConsoleWidget*>& GetStrips() const { return m_strips; }

    // A tool window of fixed size whose show and hide restore and save its
    // geometry.
    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;

    bool IsShown() const { return m_bShown; }
    void SetShown(bool bShown);
    // Shows the dialog beside the active score view (or at the main
    // window's central area) and hides the strips.
    void ShowAtDefaultPosition();
    void SetEnabled(BOOL bEnabled);
    BOOL IsEnabled() const { return m_bEnabled; }
    int GetCurrentMeasure() const { return m_nCurrentMeasure; }

    // The update handler of the commands 1171 to 1173.
    void OnUpdateCommand(CCmdUI* pCmdUI);
    virtual void OnRewind();
    virtual void OnStop();
    virtual void OnPlayPause();

    // Every strip (the dialog's own too) to the tick and its measure.
    void SetPosition(int nTick);
    void OnTempoChanged(int nValue);
    void OnMeasureTimeChanged(int nTick);
    void OnMeasureNumberChanged(int nNumber);

    // The followed model of the main window's console: setting one gives
    // every strip its play range. Nothing (none) without a main window.
    static void SetFollowedMidi(IMiniConsoleMidi* pMidi);
    static IMiniConsoleMidi* GetFollowedMidi();
    // The transport's position changed.
    static void OnTransportPosition(IMiniConsoleMidi* pMidi);
    // The playback state of the document changed (hint 13).
    static void OnPlaybackUpdate(COVMiniConsole* pConsole, IMiniConsoleDocument* pDocument, int nHint);

    // The tempo-scale message of a tempo slider value in the range.
    static DWORD TempoMessage(int nValue, int nMinimum, int nMaximum);

private:
    void ConnectStrip(COVMiniConsoleWidget* pStrip);
    // The strips and the dialog's own one.
    std::vector<COVMiniConsoleWidget*> AllStrips() const;
    void SetStripsVisible(bool bVisible);

    std::vector<COVMiniConsoleWidget*> m_strips;
    bool m_bShown = false;
    IMiniConsoleMidi* m_pFollowed = nullptr; // not owned
    int m_nCurrentMeasure = 0;
    BOOL m_bEnabled = FALSE;
};

} // namespace ov
