// COrvella4App: the editor mode, passed on to the main window's tool pages.

#include "Orvella4.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "UI/Frames/MainFrame.h"

namespace ov {

namespace {

CMainFrame* ApplicationMainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

} // namespace

void COrvella4App::SetEditorMode(int nMode, bool bForce)
{
    if (CMainFrame* pMainFrame = ApplicationMainFrame())
        pMainFrame->SetEditorMode(nMode, bForce);
}

void COrvella4App::SetEditorModeForDocument(int nKind, bool bFlag)
{
    if (CMainFrame* pMainFrame = ApplicationMainFrame())
        pMainFrame->SetModeForDocument(nKind, bFlag);
}

} // namespace ov
