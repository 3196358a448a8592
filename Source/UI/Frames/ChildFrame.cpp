/*
 * Adds a caption to the title of a document window: SetFrameTitleSuffix stores it in the view's
 * frame and calls OnUpdateFrameTitle, which appends it to the framework's title.
 */
#include "UI/Frames/ChildFrame.h"

#include "Mac/MacMFC/Document/View.h"

namespace ov {

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CMDIChildWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The base writes the plain title first, so repeated updates do not pile up suffixes.
    CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
    if (!bAddToTitle || m_hWnd == nullptr || m_strTitleSuffix.IsEmpty())
        return;
    CString text;
    GetWindowText(text);
    SetWindowText(text + " : " + m_strTitleSuffix);
}

void CChildFrame::SetFrameTitleSuffix(CView* view, const CString& caption)
{
    auto* frame = view != nullptr ? dynamic_cast<CChildFrame*>(view->GetParentFrame()) : nullptr;
    if (frame == nullptr)
        return;
    frame->m_strTitleSuffix = caption;
    frame->OnUpdateFrameTitle(TRUE);
}

} // namespace ov
