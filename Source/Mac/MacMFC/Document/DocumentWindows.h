#pragma once

// IDocumentWindows: the calls that documents and document templates make
// into the windows that show documents: views (CView), their frames
// (CFrameWnd) and the main window's MDI area. Documents and templates hold
// views and frames by pointer only and reach them through this interface,
// which the view and frame layer installs once while the program starts
// (AfxSetDocumentWindows). Until then no view or frame exists: frames cannot
// be made and every query answers none. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

class QMdiArea;
class QWidget;

namespace ov {

class CDocument;
class CFrameWnd;
class CObject;
class CView;
class CWnd;
struct CCreateContext;

class IDocumentWindows {
public:
    // ---- views ----
    // The view as a window (its widget, visibility and parent frame).
    virtual CWnd* GetViewWnd(CView* pView) = 0;
    // Sets the view's back pointer to its document (none to clear it).
    virtual void SetViewDocument(CView* pView, CDocument* pDocument) = 0;
    // CView::OnUpdate.
    virtual void UpdateView(CView* pView, CView* pSender, LPARAM lHint, CObject* pHint) = 0;

    // ---- frames ----
    // The object as a frame, or none when it is no frame.
    virtual CFrameWnd* AsFrame(CObject* pObject) = 0;
    // The frame as a window (DestroyWindow, its widget).
    virtual CWnd* GetFrameWnd(CFrameWnd* pFrame) = 0;
    // The frame's number among the frames of its document: -1 not numbered,
    // 0 the only frame, 1 and up otherwise.
    virtual int GetWindowNumber(CFrameWnd* pFrame) = 0;
    virtual void SetWindowNumber(CFrameWnd* pFrame, int nWindow) = 0;
    // CFrameWnd::OnUpdateFrameTitle.
    virtual void UpdateFrameTitle(CFrameWnd* pFrame, BOOL bAddToTitle) = 0;
    // CFrameWnd::LoadFrame: builds the frame's widgets and, from the
    // context, its first view. On FALSE the frame object is left to the
    // caller, which deletes it.
    virtual BOOL LoadFrame(CFrameWnd* pFrame, UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                           CCreateContext* pContext) = 0;
    // CFrameWnd::InitialUpdateFrame: initial update of the views, showing,
    // numbering and title.
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDocument, BOOL bMakeVisible) = 0;

    // ---- main window ----
    // The main window's MDI area, or none.
    virtual QMdiArea* GetMDIArea() = 0;
    // Gives a document frame's widget the program's window style.
    virtual void StyleFrameWidget(QWidget* pWidget) = 0;
    // Applies the stored arrangement of the area's sub-windows.
    virtual void ArrangeMdiArea(QMdiArea* pArea) = 0;

protected:
    ~IDocumentWindows() = default;
};

// Installs the view and frame layer's implementation (not owned; it must
// outlive every document). Null puts back the one without windows.
void AfxSetDocumentWindows(IDocumentWindows* pWindows);
// The installed implementation, or the one without windows. Never null.
IDocumentWindows* AfxGetDocumentWindows();

} // namespace ov
