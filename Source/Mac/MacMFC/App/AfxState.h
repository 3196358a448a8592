#pragma once

// The framework's process-wide state records. Both are single records of the
// process, written and read on the GUI thread without a lock.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CFrameWnd;
class CPushRoutingFrame;
class CPushRoutingView;
class CView;
class CWinApp;
class CWinThread;
class CWnd;

struct AFX_MODULE_STATE {
    // The window part of the main frame; set when the main frame is created.
    CWnd* m_pMainWnd = nullptr;
    // The application object; its constructor records itself here and its
    // destructor clears the record when it still names it.
    CWinApp* m_pCurrentWinApp = nullptr;
};

// The state of message handling, one record for the whole process despite
// its name.
class _AFX_THREAD_STATE {
public:
    virtual ~_AFX_THREAD_STATE();

    // Last hit test and status of the message loop, and the cursor position
    // recorded when the application thread was constructed.
    int m_nLastHit = 0;
    int m_nLastStatus = 0;
    CPoint m_ptCursorLast;

    // The frame and view that are routing a command, and the records that
    // made them so.
    CFrameWnd* m_pRoutingFrame = nullptr;
    CPushRoutingFrame* m_pPushRoutingFrame = nullptr;
    CView* m_pRoutingView = nullptr;
    CPushRoutingView* m_pPushRoutingView = nullptr;
};

AFX_MODULE_STATE* AfxGetModuleState();
_AFX_THREAD_STATE* AfxGetThreadState();

// The application object, or null before its constructor ran.
CWinApp* AfxGetApp();
// The main frame's window, or null before the main frame exists.
CWnd* AfxGetMainWnd();
// The application's thread part, or null when there is no application object.
CWinThread* AfxGetThread();

// Trace output of the framework: writes nothing.
inline void AfxTrace(LPCSTR, ...)
{
}

} // namespace ov
