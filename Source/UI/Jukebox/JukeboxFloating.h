#pragma once

// CJukeboxFloating: the now-playing bar (template 365), a small modeless
// window that shows the jukebox's current and next file, "Loading. Please
// wait..." while a file opens, and offers Pause/Resume and Close. Showing
// it makes it the jukebox's listener, which starts the playlist; closing it
// stops the jukebox and sends the main window's Jukebox command, which
// brings the jukebox dialog back. It is moved by dragging it anywhere.
// There is one bar at a time; it deletes itself when closed. GUI thread
// only.

#include "MIDI/Playback/Jukebox.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "UI/Jukebox/JukeboxButton.h"

namespace ov {

class CJukeboxFloating : public CDialog, public CJukeboxListener {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 365 };
    static constexpr int kIdCurrent = 2142;
    static constexpr int kIdNext = 2141;
    static constexpr int kIdLoading = 2143;
    static constexpr int kIdPause = 4;
    // The main window's Jukebox command.
    static constexpr UINT kIdJukeboxCommand = 22445;

    // The bar; with create set and none open, a new one made modeless
    // (hidden) over the parent. None when there is none or it cannot be
    // made.
    static CJukeboxFloating* GetInstance(bool create, CWnd* pParentWnd = nullptr);

    ~CJukeboxFloating() override;

    // Subscribes the widget's key, mouse and show events.
    BOOL OnInitDialog() override;
    // Close: stops the jukebox, asks the main window for the jukebox
    // dialog, and destroys the bar and, once control is back in the event
    // loop, the object.
    void OnCancel() override;

    void OnTitlesChanged() override;
    void OnLoadingStarted() override;
    void OnLoadingFinished() override;

    // Pauses or resumes the jukebox; the button then offers the other.
    void TogglePause();

    // Shown while the jukebox does not play: the bar starts the playlist.
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    // Space toggles the pause.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    const CString& GetCurrentTitle() const { return m_strCurrent; }
    const CString& GetNextTitle() const { return m_strNext; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    explicit CJukeboxFloating(CWnd* pParentWnd);
    void RefreshTitles();

    CString m_strCurrent;
    CString m_strNext;
    CJukeboxButton m_pauseButton;
    CJukeboxButton m_closeButton;
    CStatic m_loading;
    // The cursor's last screen position while the bar is dragged.
    CPoint m_dragPoint;
};

} // namespace ov
