#pragma once

// CTabCtrl: the window object of a tab widget (a QTabWidget, kind 'Tabs').
// A new object has the kind tag 'Tabs' and no widget; Create builds a
// QTabWidget, and CWnd::GetDlgItem makes one for a form's tab widget.
// Dialogs work with the tab widget's pages directly and connect its
// current-changed signal themselves; the control sends no notification.
// GUI thread only.

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CTabCtrl();
    // Destroys the window first.
    ~CTabCtrl() override;

    using CWnd::Create;
    using CWnd::CreateEx;
    // CWnd::Create with the class name "SysTabControl32", no window name.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Create, then on success the extended style is added; Create's result.
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A QTabWidget under the parent widget.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

    // Does nothing here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // A reflected WM_DRAWITEM goes to DrawItem (TRUE); other messages to the
    // window's handling.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The handler of message 0x3F4, which the layer never sends itself:
    // leaves the message unhandled and answers the control id; no
    // selection-change notification goes to the parent.
    LRESULT OnSelChangeMessage(WPARAM wParam, LPARAM lParam);
};

} // namespace ov
