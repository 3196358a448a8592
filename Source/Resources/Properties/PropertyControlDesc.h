#pragma once

// CPropertyControlDesc: the description of one Properties-dialog control
// that shows a settings item: its kind, the control id under which the
// dialog's page forms carry it, its texts and its ranges. Descriptions are
// made by the definition builder and owned by their item.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

// Control kinds; the dialog exchanges an item's value with its controls by
// the kind of the item's main control.
enum PropertyControlKind : int {
    kPropertyControlNone = 0,
    kPropertyControlStatic = 1,
    kPropertyControlButton = 2,
    kPropertyControlCheckBox = 3,
    kPropertyControlRadioButton = 4,
    kPropertyControlEdit = 6,
    kPropertyControlSpin = 7,
    kPropertyControlDoubleSpin = 8,
    kPropertyControlComboBox = 9,
    kPropertyControlSlider = 10,
};

// Bindings, the argument of the add operations that fixes the control id:
// main (control id = item id; the item's main control kind becomes the
// description's kind), secondary (control id = item id + 0x4000), any other
// value binds nothing (0xFFFF, and 0 for static texts).
constexpr int kPropertyBindingMain = 1;
constexpr int kPropertyBindingSecondary = 2;
constexpr UINT kSecondaryControlOffset = 0x4000;
constexpr UINT kUnboundControlId = 0xFFFF;

// Edit box: the spin button with the edit's control id + 1 is its buddy.
constexpr int kEditSubkindSpinBuddy = 7;
// Slider: the static text with the slider's control id + 1 shows the
// position through the format text.
constexpr int kSliderSubkindValueText = 1;

struct CPropertyControlDesc {
    int m_kind = kPropertyControlNone;
    int m_subkind = 0;
    // Set by the text form of AddComboBox.
    BYTE m_flag = 0;
    int m_radioIndex = 0;
    // Edit box with spin button, spin button, slider.
    int m_minimum = 0;
    int m_maximum = 0;
    // Double spin box.
    double m_doubleMinimum = 0.0;
    double m_doubleMaximum = 0.0;
    // Static text, button, check box, radio button: the control's text (one
    // entry, empty without one); combo box: the entries; slider: the format
    // of the value text; edit box: its text, only with a second rectangle.
    std::vector<CString> m_texts;
    CRect m_rect;
    // Edit box and slider: the value text's rectangle, when given.
    CRect m_secondRect;
    UINT m_controlId = 0;
    // The two values of a static text.
    int m_value1 = 0;
    int m_value2 = 0;
    // The key of the page current when the description was made (the
    // largest 32-bit value before the first page).
    UINT m_pageIndex = 0;
};

} // namespace ov
