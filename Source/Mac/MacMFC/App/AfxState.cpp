/*
 * Holds the process's two state records and hands out pointers into them; the application, main
 * window and thread getters all read the module record.
 */
#include "Mac/MacMFC/App/AfxState.h"

#include "Mac/MacMFC/Threads/WinApp.h"

namespace ov {

namespace {

AFX_MODULE_STATE g_moduleState;

} // namespace

_AFX_THREAD_STATE::~_AFX_THREAD_STATE() = default;

AFX_MODULE_STATE* AfxGetModuleState()
{
    return &g_moduleState;
}

_AFX_THREAD_STATE* AfxGetThreadState()
{
    // Built on the first call, and shared by all threads despite the type's name.
    static _AFX_THREAD_STATE s_threadState;
    return &s_threadState;
}

CWinApp* AfxGetApp()
{
    return g_moduleState.m_pCurrentWinApp;
}

CWnd* AfxGetMainWnd()
{
    return g_moduleState.m_pMainWnd;
}

CWinThread* AfxGetThread()
{
    return g_moduleState.m_pCurrentWinApp;
}

} // namespace ov
