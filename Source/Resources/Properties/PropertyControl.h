#pragma once

// IPropertyControl: a control of the Properties dialog's page forms as the
// settings store binds it to an item. The dialog makes one for each control
// it finds by id and owns it while it is open; items keep only pointers,
// which CPropertySet::ReleaseControls drops before the dialog goes away.
// GUI thread only.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class IPropertyControl {
public:
    // The kind of control it is (PropertyControlKind); radio buttons and
    // spin buttons are told apart by it.
    virtual int GetControlKind() const = 0;

    // Check boxes and radio buttons: 0 or 1.
    virtual int GetCheck() const = 0;
    // Checks when the state is above 0, clears otherwise; signals blocked.
    virtual void SetCheck(int state) = 0;

    // Spin buttons, with signals blocked: the 32-bit range of an edit box's
    // buddy, and the 16-bit range of a spin button of its own. With upper <
    // lower the spin box counts the other way.
    virtual void SetRange32(int lower, int upper) = 0;
    virtual void SetRange(short lower, short upper) = 0;
    // Makes the control (an edit box) the spin button's buddy.
    virtual void SetBuddy(IPropertyControl* buddy) = 0;
    // Double spin boxes.
    virtual void SetDoubleRange(double minimum, double maximum) = 0;
    // Combo boxes: appends an entry.
    virtual void AddString(const CString& text) = 0;
    // Sliders: the range, without redrawing.
    virtual void SetSliderRange(int minimum, int maximum) = 0;

    virtual ~IPropertyControl() = default;
};

} // namespace ov
