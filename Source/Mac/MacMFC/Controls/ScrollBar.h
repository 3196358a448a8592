#pragma once

// CScrollBar: the window object of a scroll bar (a QScrollBar, or the kit's
// slider-based scroll bar of a form, which it treats as any QAbstractSlider);
// a QObject as well, the QObject part first.
// A new object has the kind tag 'Scrl' and no widget; Create builds a
// QScrollBar, and CWnd::GetDlgItem makes one for a form's widget of that
// kind.
//
// The bar sends no WM_HSCROLL or WM_VSCROLL message: every action of its
// slider is reported through scrollActionTriggered with the Win32 scroll
// code (SB_...), the slider position (which has already become the value)
// and the bar, and the owning window connects that signal to its OnHScroll
// or OnVScroll. Values set through this class run with the widget's signals
// blocked, so only the user's changes reach the connections.
//
// A Win32 range nMin..nMax with a page is a Qt range nMin..nMax - page with
// that page step: the value is the position of the page's first line.
// GUI thread only.

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

#include <vector>

class QAbstractSlider;
class QScrollBar;

namespace ov {

class CScrollBar : public QObject, public CWnd {
    Q_OBJECT
    DECLARE_DYNAMIC(CScrollBar)

public:
    CScrollBar();
    // Destroys the window first; the slider connections end with the object.
    ~CScrollBar() override;

    using CWnd::Create;
    // CWnd::Create with the class name "SCROLLBAR", no window name; SBS_VERT
    // in the style makes a vertical bar.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A QScrollBar under the parent widget, 15 pixels across and at least 30
    // long (vertical with SBS_VERT); page size 100. TRUE.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;
    // Connects the slider of the bound widget (created or wrapped); earlier
    // slider connections end.
    void ConnectWidget() override;

    // The bound widget as a slider (any scroll bar is one), or none.
    QAbstractSlider* GetSliderWidget() const;
    // The bound widget when it is a QScrollBar (what a scroll area takes as
    // its bar), or none.
    QScrollBar* GetScrollBarWidget() const;

    // The value; 0 without widget.
    int GetScrollPos() const;
    // The minimum and maximum (0 without widget); either pointer may be null.
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    // Sets the value (clamped to the range by the slider); returns the value
    // before, 0 without widget. The redraw flag is not used.
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    // Sets the range as given, then lets a surrounding scroll area lay its
    // bars out again. A maximum below the minimum leaves the minimum as the
    // only value, as Qt does.
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    // In this order: SIF_PAGE stores the page and makes it the page step;
    // SIF_LINESTEP makes nLineStep the single step; SIF_RANGE sets nMin to
    // nMax minus the stored page (the area lays out again); SIF_POS sets the
    // value. The track position is not used. FALSE for no record, else TRUE.
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    // The page of the last SetScrollInfo with SIF_PAGE (100 after Create,
    // 0 for a wrapped widget before any).
    int GetPageSize() const { return m_nPageSize; }

    // A QSlider widget takes the style sheet of a slider drawn from the five
    // pictures (bitmap ids: groove, handle, and the handle checked, under the
    // mouse and disabled); any other widget's style sheet is emptied.
    void SetSliderStyleSheet(UINT nGrooveId, UINT nHandleId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId);

    // While a user action is reported (scrollActionTriggered from the
    // slider's action), the bar has already moved by its own step; the
    // position before that move lets the receiver scroll by steps of its own.
    BOOL IsReportingAction() const { return m_bReportingAction; }
    int GetPositionBeforeAction() const { return m_nPositionBeforeAction; }
    // A scroll area that took the bar's widget as one of its bars deletes it
    // with itself: the bar no longer destroys it.
    void LeaveWidgetToScrollArea() { m_bOwnsWidget = FALSE; }

signals:
    // An action of the slider as a Win32 scroll code, with the slider
    // position and this bar.
    void scrollActionTriggered(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

public slots:
    // The slider's actionTriggered: makes the slider position the value at
    // once (Qt moves the value only after the action signal) and reports the
    // action (SliderAction, or 8 for the thumb's release).
    void sliderActionHandler(int action);

private:
    // Replaces the slider connections: actions go to sliderActionHandler, a
    // thumb release sets the value and reports SB_THUMBPOSITION. Nothing
    // without a slider.
    void ConnectSlider(QAbstractSlider* slider);
    // A scroll area whose bar this is lays its bars out again.
    void RefreshScrollArea();

    int m_nPageSize = 0;
    BOOL m_bReportingAction = FALSE;
    int m_nPositionBeforeAction = 0;
    std::vector<QMetaObject::Connection> m_connections;
};

// The Win32 scroll code of a QAbstractSlider action; 8 (the thumb's release,
// which Qt has no action for) is SB_THUMBPOSITION when bThumbRelease is set
// and SB_ENDSCROLL otherwise, as is every unknown action.
UINT ScrollCodeOfSliderAction(int action, bool bThumbRelease);

} // namespace ov
