#pragma once

// CFrameDocumentWindows: the document windows of the frame layer. Documents
// and templates reach their views (CView) and frames (CFrameWnd) through it,
// and the main window's MDI area through the main window's services
// (MainWindowServices.h). The library installs one instance while its
// static data is set up (AfxSetDocumentWindows); tests may install their own
// and put this one back with AfxSetDocumentWindows(&GetFrameDocumentWindows()).
// GUI thread only.

#include "Mac/MacMFC/Document/DocumentWindows.h"

namespace ov {

class CFrameDocumentWindows final : public IDocumentWindows {
public:
    CWnd* GetViewWnd(CView* pView) override;
    void SetViewDocument(CView* pView, CDocument* pDocument) override;
    void UpdateView(CView* pView, CView* pSender, LPARAM lHint, CObject* pHint) override;
    CFrameWnd* AsFrame(CObject* pObject) override;
    CWnd* GetFrameWnd(CFrameWnd* pFrame) override;
    int GetWindowNumber(CFrameWnd* pFrame) override;
    void SetWindowNumber(CFrameWnd* pFrame, int nWindow) override;
    void UpdateFrameTitle(CFrameWnd* pFrame, BOOL bAddToTitle) override;
    BOOL LoadFrame(CFrameWnd* pFrame, UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                   CCreateContext* pContext) override;
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDocument, BOOL bMakeVisible) override;
    // None, and nothing is styled or arranged, until the main window has
    // installed its services.
    QMdiArea* GetMDIArea() override;
    void StyleFrameWidget(QWidget* pWidget) override;
    void ArrangeMdiArea(QMdiArea* pArea) override;
};

// The frame layer's instance.
CFrameDocumentWindows& GetFrameDocumentWindows();

} // namespace ov
