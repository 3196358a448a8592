/*
 * Keeps the one pointer to the installed services in file scope; RebuildMainMenuBar reads it anew
 * on each call, so installing, replacing or removing services takes effect at once.
 */
#include "Mac/MacMFC/Frames/MainWindowServices.h"

namespace ov {

namespace {

IMainWindowServices* g_pMainWindowServices = nullptr;

} // namespace

void AfxSetMainWindowServices(IMainWindowServices* pServices)
{
    g_pMainWindowServices = pServices;
}

IMainWindowServices* AfxGetMainWindowServices()
{
    return g_pMainWindowServices;
}

BOOL RebuildMainMenuBar(UINT nIDMenu)
{
    if (g_pMainWindowServices == nullptr)
        return FALSE;
    g_pMainWindowServices->RebuildMenuBar(nIDMenu);
    return TRUE;
}

} // namespace ov
