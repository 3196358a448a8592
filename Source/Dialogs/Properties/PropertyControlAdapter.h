#pragma once

// CPropertyControlAdapter: a control of the Properties dialog's pages as the
// settings store binds it to an item (IPropertyControl), over the control's
// window object and its Qt widget. Made and owned by the dialog's control
// table (CPropertyDialogControls) while the dialog's widget lives; every
// change made through it runs with the widget's signals blocked. GUI thread
// only.

#include "Resources/Properties/PropertyControl.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace ov {

class CWnd;

class CPropertyControlAdapter final : public IPropertyControl {
public:
    // Over the window object's widget and kind.
    explicit CPropertyControlAdapter(const CWnd& control);

    // The settings kind of the control's kind tag: check box 3, radio
    // button 4, edit 6, spin box 7, double spin box 8, combo box 9, slider
    // 10, push button 2, label, colour swatch or group box 1; 0 otherwise.
    static int KindOfTag(UINT nKindTag);

    int GetControlKind() const override { return m_kind; }
    int GetCheck() const override;
    void SetCheck(int state) override;
    // Spin boxes take the range from the smaller to the larger bound.
    void SetRange32(int lower, int upper) override;
    void SetRange(short lower, short upper) override;
    // The spin box's value is shown in the buddy edit, and a number typed
    // there moves the spin box; nothing when the buddy is the spin box's
    // own edit.
    void SetBuddy(IPropertyControl* buddy) override;
    void SetDoubleRange(double minimum, double maximum) override;
    void AddString(const CString& text) override;
    void SetSliderRange(int minimum, int maximum) override;

    // The control's widget; null once it is gone.
    QWidget* GetWidget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
    int m_kind;
};

} // namespace ov
