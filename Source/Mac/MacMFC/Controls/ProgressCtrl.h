#pragma once

// CProgressCtrl: the window object of a progress bar (a QProgressBar, kind
// 'PrBr').
// A new object has the kind tag 'PrBr' and no widget; Create builds a
// QProgressBar. CWnd::GetDlgItem makes no object for progress bars: code
// binds a member object or creates the control. Changes made here run with
// the widget's signals blocked. GUI thread only.

#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    CProgressCtrl();
    // Destroys the window first.
    ~CProgressCtrl() override;

    using CWnd::Create;
    using CWnd::CreateEx;
    // CWnd::Create with the class name "msctls_progress32", no window name.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Create, then on success the extended style is added; Create's result.
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A QProgressBar (range 0 to 100) under the parent widget.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

    // Sets the minimum, then the maximum (a maximum below the minimum
    // lowers the minimum to it, as Qt does).
    void SetRange(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // Sets the position (one outside the range leaves the bar as it was);
    // 1.
    int SetPos(int nPos);
    // The position; the minimum - 1 before any, 0 without widget.
    int GetPos() const;
};

} // namespace ov
