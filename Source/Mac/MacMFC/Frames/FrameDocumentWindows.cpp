/*
 * Forwards the document layer's requests to the real view, frame and main-window objects. One
 * static instance is registered while static data is set up, and from then on calls through
 * IDocumentWindows arrive here. View and frame requests go straight to the object passed in, which
 * must not be null except in AsFrame; MDI requests go to whatever main-window services are
 * installed at that moment.
 */
#include "Mac/MacMFC/Frames/FrameDocumentWindows.h"

#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/MainWindowServices.h"

namespace ov {

namespace {

// Must stay above g_installed: statics of one source file are initialised in order, so the object
// exists before its address is handed out.
CFrameDocumentWindows g_frameDocumentWindows;

// Documents made after the library is loaded find their views and frames.
[[maybe_unused]] const bool g_installed = (AfxSetDocumentWindows(&g_frameDocumentWindows), true);

} // namespace

CFrameDocumentWindows& GetFrameDocumentWindows()
{
    return g_frameDocumentWindows;
}

CWnd* CFrameDocumentWindows::GetViewWnd(CView* pView)
{
    return pView;
}

void CFrameDocumentWindows::SetViewDocument(CView* pView, CDocument* pDocument)
{
    pView->m_pDocument = pDocument;
}

void CFrameDocumentWindows::UpdateView(CView* pView, CView* pSender, LPARAM lHint, CObject* pHint)
{
    pView->OnUpdate(pSender, lHint, pHint);
}

// Gives null both for a null object and for one that is not a frame, so callers can use it as a
// type test.
CFrameWnd* CFrameDocumentWindows::AsFrame(CObject* pObject)
{
    return dynamic_cast<CFrameWnd*>(pObject);
}

CWnd* CFrameDocumentWindows::GetFrameWnd(CFrameWnd* pFrame)
{
    return pFrame;
}

int CFrameDocumentWindows::GetWindowNumber(CFrameWnd* pFrame)
{
    return pFrame->m_nWindow;
}

void CFrameDocumentWindows::SetWindowNumber(CFrameWnd* pFrame, int nWindow)
{
    pFrame->m_nWindow = nWindow;
}

void CFrameDocumentWindows::UpdateFrameTitle(CFrameWnd* pFrame, BOOL bAddToTitle)
{
    pFrame->OnUpdateFrameTitle(bAddToTitle);
}

BOOL CFrameDocumentWindows::LoadFrame(CFrameWnd* pFrame, UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                                      CCreateContext* pContext)
{
    return pFrame->LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

void CFrameDocumentWindows::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDocument, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDocument, bMakeVisible);
}

QMdiArea* CFrameDocumentWindows::GetMDIArea()
{
    // Looked up on each call and not kept, because the services may be installed after this object
    // and a stored null would hide them.
    IMainWindowServices* pServices = AfxGetMainWindowServices();
    return pServices != nullptr ? pServices->GetMDIArea() : nullptr;
}

void CFrameDocumentWindows::StyleFrameWidget(QWidget* pWidget)
{
    if (IMainWindowServices* pServices = AfxGetMainWindowServices())
        pServices->StyleFrameWidget(pWidget);
}

void CFrameDocumentWindows::ArrangeMdiArea(QMdiArea* pArea)
{
    if (IMainWindowServices* pServices = AfxGetMainWindowServices())
        pServices->ArrangeMdiArea(pArea);
}

} // namespace ov
