#include "Mac/MacMFC/Threads/WinThread.h"

#include "Mac/MacMFC/AfxState.h"
#include "Mac/MacMFC/NotImplemented.h"

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>

namespace ov {

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    state->m_nLastHit = 0;
    state->m_nLastStatus = 0;
    state->m_ptCursorLast = CPoint(QCursor::pos());
    // The Win32 thread data behind a thread object has no counterpart here.
    NotImplementedWarn(__FILE__, __LINE__);
}

CWinThread::~CWinThread()
{
    NotImplementedWarn("tags: event loop message timer", __FILE__, __LINE__);
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::Run()
{
    QApplication::exec();
    return 1;
}

BOOL CWinThread::PumpMessage()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return 0;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd;
}

} // namespace ov
