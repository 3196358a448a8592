#pragma once

// CStatic: the window object of a label, frame or group box (a QLabel, or
// any label or frame widget of a form; kind 'STTC'). It is also the base of
// the program's custom-drawn windows, which take its creation, drawing and
// click handling.
// A new object has the kind tag 'STTC' and no widget; Create builds a
// QLabel, and CWnd::GetDlgItem makes one for a form's label or frame.
//
// Clicks: without SS_NOTIFY a left-button press goes on to Qt (a label
// follows its links); with it the press is consumed. No notification reaches
// the parent either way. GUI thread only.

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
    DECLARE_MESSAGE_MAP()

public:
    CStatic();
    // Destroys the window first.
    ~CStatic() override;

    using CWnd::Create;
    // CWnd::Create with the class name "STATIC" and the text as window name.
    virtual BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    // A QLabel showing the window name (UTF-8) under the parent widget,
    // aligned by style & 0xF: SS_LEFT left, SS_CENTER centred, SS_RIGHT
    // right, other values the label's default.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;
    // Subscribes the widget's mouse-button presses (whichever way the
    // widget came: created, wrapped or subclassed).
    void PrepareWidget() override;

    // Does nothing here; owner-drawn statics override it.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // A reflected WM_DRAWITEM goes to DrawItem (TRUE); other messages to the
    // window's handling.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // SS_BLACKFRAME outlines the client rectangle one pixel wide in black;
    // other statics leave the painting to Qt. Nothing without a context.
    void OnDraw(CDC* pDC) override;
    // Consumed with SS_NOTIFY, otherwise left to Qt.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
};

} // namespace ov
