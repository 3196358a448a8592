#pragma once

// CDoubleSpinButtonCtrl: the window object of a floating-point spin box (a
// QDoubleSpinBox, kind 'SpiD').
// A new object has the kind tag 'SpiD' and no widget; creation builds a
// QDoubleSpinBox (range 0 to 100, step 1, value 0), and CWnd::GetDlgItem
// makes one for a form's double spin box. There is no inverted mode: a
// range given upper bound first is set as Qt sets it. Every change made
// here runs with the widget's signals blocked. GUI thread only.

#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

class QDoubleSpinBox;

namespace ov {

class CDoubleSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CDoubleSpinButtonCtrl)

public:
    CDoubleSpinButtonCtrl();
    // Destroys the window first.
    ~CDoubleSpinButtonCtrl() override;

    // A QDoubleSpinBox (range 0 to 100, single step 1, value 0) under the
    // parent widget.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

    // The spin box's value; 0 without widget.
    double GetPos() const;
    // Sets the value (the spin box rounds it to its decimals and clamps it
    // to its range), silently.
    void SetPos(double dValue);
    // The range, as QDoubleSpinBox::setRange sets it (a lower bound above
    // the upper one leaves the lower bound as the only value), silently.
    void SetRange(double dLower, double dUpper);

private:
    QDoubleSpinBox* GetDoubleSpinBox() const;
};

} // namespace ov
