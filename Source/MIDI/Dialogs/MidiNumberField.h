#pragma once

// CMidiNumberField: what the number and time fields of the MIDI dialogs
// share. Gaining the focus selects the whole text; a change of the text
// that the field's check rejects is undone with a beep and the text
// selected again; losing the focus reads the value and shows it again in
// its normal form. A scroll bar beside such a field steps by 1 and 10,
// clamps to its range and widens to take a typed value outside it. GUI
// thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CEdit;
class CScrollBar;

class CMidiNumberField {
public:
    static void SelectAll(CEdit& edit);
    // Undoes the last edit where the field can, beeps and selects the
    // whole text.
    static void Reject(CEdit& edit);
    // Empty, or digits only with at least one digit other than 0.
    static bool IsPositiveDigits(const CString& text);
    // A text that is not empty and begins with a digit gives its leading
    // number; false for another.
    static bool ReadLeadingNumber(const CString& text, int& value);
    // The value a scroll action moves the value to, clamped to low..high:
    // a line 1, a page 10, the thumb's position, the start or the end;
    // false for another action.
    static bool ScrollValue(UINT code, UINT thumb, int value, int low, int high, int& result);
    // Widens the bar's range just enough to take the value, then puts the
    // bar there.
    static void ShowOnBar(CScrollBar& bar, int value);
};

} // namespace ov
