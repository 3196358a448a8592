#pragma once

// CWinThread: the thread part of the application object, with the main
// window and the run of the event loop. The layer has no message pump of its
// own: Qt's event loop is the program's only loop, and this object never
// starts a thread. GUI thread only.

#include "Mac/MacMFC/CmdTarget.h"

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
    // The active window when set, else the main window (null for neither).
    virtual CWnd* GetMainWnd();

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
};

} // namespace ov
