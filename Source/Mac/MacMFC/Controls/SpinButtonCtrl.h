#pragma once

// CSpinButtonCtrl: the window object of an integer spin box (a QSpinBox, or
// the kit's spin box with its hidden text buddy; kind 'Spin').
// A new object has the kind tag 'Spin' and no widget; Create builds a
// QSpinBox (range 0 to 100, step 1, value 0), and CWnd::GetDlgItem makes one
// for a form's spin box.
//
// Buddy: an optional window (an edit) whose text shows the position.
// SetPos writes the position into it, GetPos reads it from there. The buddy
// is held through its widget, so a buddy whose window object or widget has
// gone reads as none (or as the window object now bound to the widget)
// instead of dangling.
//
// Inverted ranges: a range given with the upper bound below the lower one
// is set the right way round and the kit's spin box turned to count the
// other way (its up arrow lowers the value); other spin boxes keep their
// range then.
//
// No notification reaches the parent: dialogs connect the widget's Qt
// signals themselves, and every value or range change made here runs with
// the widget's signals blocked. GUI thread only.

#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QPointer>

class QSpinBox;

namespace ov {

// The commands that step a spin button (WM_COMMAND sent to the control).
constexpr UINT ID_SPIN_STEP_UP = 11024;
constexpr UINT ID_SPIN_STEP_DOWN = 11025;

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CSpinButtonCtrl();
    // Forgets the buddy, then destroys the window.
    ~CSpinButtonCtrl() override;

    using CWnd::Create;
    using CWnd::CreateEx;
    // CWnd::Create with the class name "msctls_updown32", no window name.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Create, then on success the extended style is added; Create's result.
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A QSpinBox (range 0 to 100, single step 1, value 0) under the parent
    // widget.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

    // Makes the window the buddy (a window without widget, or none, clears
    // it); returns the previous buddy.
    CWnd* SetBuddy(CWnd* pWndBuddy);
    // The window object of the buddy's widget; none without a buddy.
    CWnd* GetBuddy() const;

    // Without a buddy the spin value. With one, the buddy's text read as a
    // decimal number (leading blanks and a sign allowed, 0 without digits)
    // becomes the spin value, silently, and the value - clamped to the
    // range - is returned. 0 without widget.
    int GetPos() const;
    // Sets the value, clamped to the range, silently; with a buddy the buddy
    // then shows the value in decimal (nothing at all changes when value and
    // text are already so). Returns the previous value (0 without widget).
    int SetPos(int nPos);
    // The minimum and the maximum (for an inverted range too); both 0
    // without widget.
    void GetRange(int& nLower, int& nUpper) const;
    // SetRange32 with both bounds reduced to 16-bit signed numbers.
    void SetRange(int nLower, int nUpper);
    // The range from nLower to nUpper; an upper bound below the lower one
    // inverts the kit's spin box (see above).
    void SetRange32(int nLower, int nUpper);

    // One step up or down of the spin box (Qt's stepping, which an inverted
    // kit spin box reverses; its value-change signals are emitted). Nothing
    // for a control without parent window.
    void OnStepUp();
    void OnStepDown();

private:
    QSpinBox* GetSpinBox() const;
    void StepBy(int nSteps);

    QPointer<QWidget> m_hBuddyWidget;
};

} // namespace ov
