#pragma once

// CMidiConsole: the program's one MIDI console, the mixer window of one
// document's MIDI model. A modeless tool window without caption: the master
// strip on top (tempo, transpose-all, master volume, play position and the
// transport buttons; MidiConsoleMaster.cpp) and the channel strip below.
// Documents and frames make it, point it at another model or close it; the
// playback engine, the port set-up and the documents reach it through the
// free Notify functions, which do nothing while no console exists. Its
// posted tasks hold a weak handle and do nothing once it has gone.
// GUI thread only.

#include "MIDI/Dialogs/MCButton.h"
#include "MIDI/Dialogs/MCScrollBar.h"
#include "MIDI/Dialogs/TrPlDlg.h"
#include "Mac/MacMFC/Controls/Button.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <functional>
#include <memory>

namespace Ui {
class CMidiConsole;
}

namespace ov {

class CDocument;
class CMidi;
class CMidiConsoleViewProxy;
class CView;
class CObject;
class IScoreWindowDocument;

class CMidiConsole : public CDialog {
    DECLARE_DYNAMIC(CMidiConsole)

public:
    static constexpr UINT IDD = 20609;
    // The settings of the console's top-left corner.
    static constexpr UINT kSettingLeft = 1280;
    static constexpr UINT kSettingTop = 1281;
    // The ids of the two slider adapters (twice their bars' ids).
    static constexpr UINT kIdVolumeAdapter = 41776;
    static constexpr UINT kIdPositionAdapter = 42206;

    // The console of the model (none for a console that shows nothing yet);
    // it becomes the program's console. The caller creates the window
    // (CreateFromId with IDD) and shows it.
    explicit CMidiConsole(CMidi* model, CWnd* pParentWnd = nullptr);
    ~CMidiConsole() override;

    // The program's console, or none.
    static CMidiConsole* GetConsole();
    // The master strip's engine codes (device volume, transposition) go to
    // the sender instead of the engine; none puts the engine back.
    static void SetEngineMessageSender(std::function<void(DWORD message)> sender);

    CMidi* GetMidi() const { return m_pMidi; }
    // The document of the shown model, or none.
    IScoreWindowDocument* GetShownDocument() const;
    // Points the console at another model and refreshes it; the proxy view
    // leaves the old model's document for the new one's.
    void SetMidi(CMidi* model);
    // The view the console adds to the shown model's document, so that the
    // document's view updates reach it; the console's own edits name it as
    // their sender, so they do not come back.
    CView* GetViewProxy() const;
    // Closes as the user closing it would; the console deletes itself.
    void Close();

    // Whether closing runs the document's follow-up (a MIDI-only document
    // offers its conversion to a score): those who close the console to
    // open it again clear it first.
    bool GetCloseFollowUp() const { return m_bCloseFollowUp != 0; }
    void SetCloseFollowUp(bool followUp) { m_bCloseFollowUp = followUp ? 1 : 0; }
    // Whether the activated frames take the console along.
    bool GetFollowActive() const { return m_bFollowActive != 0; }

    // Rebuilds everything the console shows from the model.
    void Refresh();
    // A hint of the document, the engine or the port set-up.
    void OnUpdate(int hint);

    // ---- the master strip (MidiConsoleMaster.cpp) ----
    void UpdateTransportButtons();
    // 1; 0 without a model.
    int UpdateTempo();
    void ShowTempo();
    bool UpdateVolume();
    // The percentage (0 to 100) on every enabled output device, or on the
    // one device when only one is enabled; 1.
    int SetMasterVolume(int percent);
    // The device index of the first enabled port; -1 for none, or with
    // onlyOne when several are enabled.
    int GetVolumeDevice(bool onlyOne) const;
    // The transport's position in the slider and as measure:beat, unless a
    // drag of the slider just ended.
    void UpdatePosition();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnPlay();
    void OnRewind();
    void OnStop();
    void OnSetDefaultTempo();
    void OnRestoreDefaults();
    void OnLockAll();
    void OnTransposeAll();
    // The model's all-locked flag and the lock-all button cleared.
    void ClearLockAll();

    // ---- window handlers ----
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnMove(int x, int y) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;

    // What the strip last read from the model.
    double GetMasterVolume() const { return m_masterVolume; }
    double GetTempo() const { return m_tempo; }
    int GetTransposeAll() const { return m_transposeAll; }
    bool IsInitialised() const { return m_nInitialised != 0; }
    const CTrPlDlg& GetRows() const { return m_rows; }

private:
    // The form of the console's Qt dialog; none without one.
    Ui::CMidiConsole* Form() const;
    // The form's widgets get their control ids.
    QWidget* CreateDialogWidget();
    void ConnectSignals();
    // The channel rows built again for the model, deleted, and their
    // columns first to last refreshed.
    void RebuildRows();
    void DestroyRows();
    void RefreshRows(int first, int last);
    // The transport buttons' pictures of their states.
    void SetTransportImages();
    // The transpose-all list refilled and selected.
    void FillTransposeAll();
    // The position slider's range, steps and place; measure:beat shown.
    void SetUpPosition();
    void ShowMeasureBeat(int tick);
    void OnPositionScroll(UINT nSBCode, int position);
    void OnVolumeScroll(UINT nSBCode, int position);
    // The window placed at the stored corner (when asked) and cut to the
    // work area of its screen.
    void PlaceInWorkArea(bool atStoredCorner);
    void SaveCorner();
    // The channel strip shows the lock column only with a score.
    void ShowScoreParts();
    // The member runs later, when the console still exists.
    void PostWeakTask(void (CMidiConsole::*member)());
    // The proxy view joins the shown model's document or leaves its own.
    void AttachProxy();
    void DetachProxy();
    void AlignHeader();

    CStatic m_muteHeader;
    CStatic m_channelHeader;
    CStatic m_measureBeat;
    CStatic m_volumeValue;
    CButton m_tempoButton;
    CStatic m_tempoValue;
    CMCButton m_stopButton;
    CMCButton m_rewindButton;
    CMCButton m_playButton;
    CLScroll m_positionAdapter;
    CScrollBar m_volumeBar;
    CMCScrollBar m_volumeAdapter;
    // The form has no tempo slider: never attached.
    CMCScrollBar m_tempoAdapter;
    CScrollBar m_positionBar;
    CComboBox m_transposeList;
    CButton m_lockAll;
    BYTE m_bCloseFollowUp = 1;
    BYTE m_bFollowActive = 1;
    CMidi* m_pMidi = nullptr;
    CTrPlDlg m_rows;
    int m_nDragging = 0;
    signed char m_transposeAll = 0;
    double m_masterVolume = 100.0;
    double m_tempo = 120.0;
    BYTE m_bPlaying = 0;
    BYTE m_bPaused = 0;
    BYTE m_bRecording = 0;
    int m_nInitialised = 0;
    std::unique_ptr<CMidiConsoleViewProxy> m_pProxy;
    // Hands out weak handles only: its deleter does nothing.
    std::shared_ptr<CMidiConsole> m_self;
};

// The console's OnUpdate with the hint; nothing without a console.
void NotifyMidiConsole(CDocument* document, int hint, CObject* hintObject);
// The console's UpdatePosition when it shows the model.
void NotifyMidiConsolePosition(CMidi* model);
// The shown model's all-locked flag cleared and the lock-all button
// unchecked.
void ClearMidiConsoleLockAll();
// A frame of the document became active: a console that follows the active
// document and is hidden or shows another model closes without its
// follow-up, and the document's console command opens it for the document.
void FollowActiveDocumentWithMidiConsole(IScoreWindowDocument& document);

} // namespace ov
