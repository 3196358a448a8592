#pragma once

// CSliderCtrl: the window object of a slider (a QSlider, kind 'Slid'); a
// QObject as well, the QObject part first.
// A new object has the kind tag 'Slid' and no widget; Create builds a
// QSlider, and CWnd::GetDlgItem makes one for a form's slider.
//
// A slider is a kind of scroll bar here, as it is to the scroll handlers:
// OnHScroll and OnVScroll receive it as their scroll-bar argument. It
// reports its actions through its own signal, sliderActionTriggered, with
// the Win32 scroll codes of the scroll bar (the release of the thumb has no
// code of its own: the last move already carried the position), and the
// owning window connects that signal to its scroll handler. Values set
// through this class run with the widget's signals blocked, so only the
// user's changes reach the connections. GUI thread only.

#include "Mac/MacMFC/Controls/ScrollBar.h"

class QSlider;

namespace ov {

class CSliderCtrl : public CScrollBar {
    Q_OBJECT
    DECLARE_DYNAMIC(CSliderCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CSliderCtrl();
    // Destroys the window first; the action connection ends with the object.
    ~CSliderCtrl() override;

    using CScrollBar::Create;
    // CWnd::Create with the class name "msctls_trackbar32", no window name.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // Create, then on success the extended style is added; Create's result.
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CScrollBar::CreateEx;
    // A QSlider under the parent widget, vertical with TBS_VERT and
    // horizontal otherwise, range 0 to 100, value 50. TRUE.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;
    // Connects the action signal of the bound slider (created or wrapped);
    // an earlier connection ends.
    void ConnectWidget() override;

    // The bound widget as a QSlider, or none.
    QSlider* GetSliderCtrlWidget() const;

    // Value, minimum and maximum; 0 without widget.
    int GetPos() const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    // Sets the value (clamped to the range by the slider).
    void SetPos(int nPos);
    // Sets the minimum, then the maximum (a maximum below the minimum lowers
    // the minimum to it, as Qt does); nothing without widget. The redraw
    // flag is not used.
    void SetRange(int nMinPos, int nMaxPos, BOOL bRedraw = FALSE);

    // WM_COMMAND 11028: the parent's OnVScroll for a vertical slider, else
    // its OnHScroll, with code 0, the value and this slider.
    void OnValueCommand();

signals:
    // An action of the slider as a Win32 scroll code, with the slider
    // position and this slider.
    void sliderActionTriggered(UINT nSBCode, UINT nPos, CSliderCtrl* pSliderCtrl);

public slots:
    // The slider's actionTriggered: makes the slider position the value at
    // once and reports the action (every action outside Qt's gives
    // SB_ENDSCROLL).
    void sliderActionHandler(int action);

private:
    QMetaObject::Connection m_actionConnection;
};

} // namespace ov
