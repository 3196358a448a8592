#pragma once

// CButton: the window object of a push or tool button, check box, radio
// button, grouped radio button or group box.
// A new object has the kind tag of a push button and no widget; Create
// builds the widget of the style's type, and CWnd::GetDlgItem makes one for
// a form's widget of one of those kinds.
//
// The button sends no notification to its parent: dialogs connect the
// widget's Qt signals themselves, and every change made here runs with the
// widget's signals blocked. GUI thread only.

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    CButton();
    // Destroys the window first.
    ~CButton() override;

    using CWnd::Create;
    // CWnd::Create with the class name "BUTTON" and the caption as window
    // name; the style type (style & BS_TYPEMASK) chooses the widget. A type
    // without widget (owner-drawn buttons among them) fails: FALSE.
    virtual BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // By style type under the parent widget, with the text (UTF-8):
    // BS_PUSHBUTTON a QPushButton, BS_AUTOCHECKBOX a QCheckBox, BS_GROUPBOX a
    // QGroupBox (kind 'GBox'), BS_AUTORADIOBUTTON a QRadioButton,
    // BS_GROUPRADIOBUTTON a radio button of a button group without text.
    // Any other type builds nothing and answers TRUE.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

    // Buttons take no cursor of their own: 0.
    BOOL SetCursor(HCURSOR hCursor) override;

    // The widget's checked state: 1 or 0 (0 without widget).
    int GetCheck() const;
    // Makes the widget checkable when it is not, then checks it for a state
    // above 0 (BST_INDETERMINATE included) and unchecks it otherwise.
    void SetCheck(int nCheck);
    // For a radio button of a button group, the position of the checked
    // button in its group (-1 for none); for other buttons GetCheck.
    int GetGroupCheck() const;
    // For a radio button of a button group, checks the button at that
    // position of its group; for other buttons SetCheck.
    void SetGroupCheck(int nIndex);

    // The low byte of the window style.
    UINT GetButtonStyle() const;
    // Stores the style as the window style; returns the previous style.
    UINT SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);

    // A reflected WM_DRAWITEM goes to DrawItem (TRUE); other messages to the
    // window's handling.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Does nothing; owner-drawn buttons override it.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
};

} // namespace ov
