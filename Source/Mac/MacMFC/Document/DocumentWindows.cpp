/*
 * Keeps the single pointer through which documents and templates reach the window layer. It starts
 * at an object whose methods do nothing and answer null, FALSE or -1, so callers use the getter's
 * result without a null check. The setter swaps the pointer without a lock and takes no ownership.
 */
#include "Mac/MacMFC/Document/DocumentWindows.h"

namespace ov {

namespace {

// Before the view and frame layer is installed there are no views or frames.
class CNoDocumentWindows final : public IDocumentWindows {
public:
    CWnd* GetViewWnd(CView*) override { return nullptr; }
    void SetViewDocument(CView*, CDocument*) override {}
    void UpdateView(CView*, CView*, LPARAM, CObject*) override {}
    CFrameWnd* AsFrame(CObject*) override { return nullptr; }
    CWnd* GetFrameWnd(CFrameWnd*) override { return nullptr; }
    int GetWindowNumber(CFrameWnd*) override { return -1; }
    void SetWindowNumber(CFrameWnd*, int) override {}
    void UpdateFrameTitle(CFrameWnd*, BOOL) override {}
    BOOL LoadFrame(CFrameWnd*, UINT, DWORD, CWnd*, CCreateContext*) override { return FALSE; }
    void InitialUpdateFrame(CFrameWnd*, CDocument*, BOOL) override {}
    QMdiArea* GetMDIArea() override { return nullptr; }
    void StyleFrameWidget(QWidget*) override {}
    void ArrangeMdiArea(QMdiArea*) override {}
};

CNoDocumentWindows g_noDocumentWindows;
IDocumentWindows* g_pDocumentWindows = &g_noDocumentWindows;

} // namespace

void AfxSetDocumentWindows(IDocumentWindows* pWindows)
{
    // Null selects the do-nothing object instead of being stored, which is what keeps the getter
    // from ever returning null.
    g_pDocumentWindows = pWindows != nullptr ? pWindows : &g_noDocumentWindows;
}

IDocumentWindows* AfxGetDocumentWindows()
{
    return g_pDocumentWindows;
}

} // namespace ov
