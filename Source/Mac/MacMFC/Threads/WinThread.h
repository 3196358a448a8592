#pragma once

// CWinThread: the thread part of the application object, with the main
// window and the run of the event loop. The layer has no message pump of its
// own: Qt's event loop is the program's only loop, and this object never
// starts a thread. GUI thread only.

#include "Mac/MacMFC/Windows/CmdTarget.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"

namespace ov {

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    // Resets the message state of the process (last hit and status 0, the
    // cursor position recorded). Needs the Qt application to exist.
    CWinThread();
    ~CWinThread() override;

    // FALSE here; the application overrides it.
    virtual BOOL InitInstance();
    // Runs Qt's event loop until it ends; 1 whatever the loop returned.
    virtual int Run();
    // There is no Win32 message pump to drive: FALSE.
    virtual BOOL PumpMessage();
    // 0 here; the application overrides it.
    virtual int ExitInstance();
    // Whether the message should be followed by idle processing; the base
    // test answers FALSE for every message (the event loop runs no idle
    // processing).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // AfxInternalPreTranslateMessage: TRUE when the thread's own message
    // map, a window on the way from the target to the main window, or the
    // main window took the message. FALSE for null.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The idle command-state refresh, run only when code asks for it (the
    // event loop never calls it). A count of 0 or less sends
    // WM_IDLEUPDATECMDUI (TRUE, 0) to the main window and every window
    // below it; then every other frame of the frame list applies its show
    // delay (m_nShowDelay: SW_HIDE hides, a positive command shows, -1
    // nothing; it is reset to -1) and, when visible or about to be shown,
    // gets the same message with its windows. A positive count does
    // nothing. TRUE when the count is negative.
    virtual BOOL OnIdle(LONG lCount);
    // The active window when set, else the main window, else the window
    // object of the application's active window (null for none).
    virtual CWnd* GetMainWnd();

    // A message without target window handled by the thread's message maps,
    // most derived first: a window message by an ON_MESSAGE entry, a
    // registered message (0xC000 and above) by the ON_REGISTERED_MESSAGE
    // entry whose variable holds it; the handler gets both parameters. TRUE
    // when a handler ran.
    BOOL DispatchThreadMessage(MSG* pMsg);

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;

protected:
    // The main window the thread works with: its own when set, else the
    // one the main frame recorded in the module state (null for none).
    CWnd* GetMainFrameWindow() const;
};

} // namespace ov
