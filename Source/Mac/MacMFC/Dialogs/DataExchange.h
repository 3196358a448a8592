#pragma once

// Dialog data exchange: a window's DoDataExchange calls one exchange
// function per control, and CWnd::UpdateData runs it in one direction.
// Loading (members to controls) happens when a dialog starts; saving and
// validating (controls to members) when the user confirms. A value that
// does not parse or validate is reported in a message box, the control gets
// the focus and the exchange stops with a CUserException, which UpdateData
// turns into FALSE; members exchanged before that control keep their new
// values.
//
// Controls are found by control id and kind tag among all descendants of
// the dialog's widget; a control that does not exist is skipped and its
// member keeps its value. Every control change made while loading is made
// with the control's signals blocked. Text crosses the Qt boundary as
// UTF-8. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <initializer_list>

namespace ov {

class CWnd;

// The exchange record: one per UpdateData call.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // When saving, gives the last control the focus; then ends the exchange
    // with a CUserException. Does not return.
    [[noreturn]] void Fail();

    // Makes the id the last control id and notes whether the control is an
    // edit (DDV_MaxChars limits an edit's length only then).
    void PrepareCtrl(int nIDC, bool bEdit);
    // The first control with the id among the dialog widget's descendants,
    // trying the kinds in order; its kind goes to *pKind. Null when there is
    // none (or no dialog widget).
    QWidget* FindControl(int nIDC, std::initializer_list<UINT> kinds, UINT* pKind = nullptr) const;

    // TRUE saves and validates (controls to members), FALSE loads.
    BOOL m_bSaveAndValidate;
    // The window whose controls are exchanged.
    CWnd* m_pDlgWnd;
    // The control the last exchange function found: the focus target of Fail
    // and the control of DDV_MaxChars; 0 at first.
    int m_idLastControl = 0;
    // Whether the last control is an edit.
    BOOL m_bEditLastControl = FALSE;
};

// Text of an edit or label; a group box or push button is loaded only (the
// push button's text, else the group box's title). The id becomes the last
// control id even when no control has it.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Numbers of an edit or label, loaded as "%d", "%u", "%d" and "%0.2f"
// (a double only into an edit or label). Saved with validation: an optional
// '-' and decimal digits that fit the member ("Please enter an integer"),
// for a double also points and commas ("Please enter an real value"), read
// as far as the number goes ("-12,5" is -12); an empty text gives 0. A
// UINT takes 0 to 4294967295 ("Please enter a positive integer"), a long
// the 32-bit range. A double whose text the user left as it was loaded
// keeps its loaded value, so its precision is not cut to the two decimals
// shown.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);

// Check box (else radio button): 0 unchecked, 1 checked, 2 partially
// checked. Loading sets a value outside 0..2 to 0 first.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Radio button: 1 checked, 0 not (loading sets a value outside 0..2 to 0
// first). Else a grouped radio button: the index of the checked button in
// its button group, -1 for none; loading a negative value changes nothing.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Combo box: the current index (-1 for none).
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& value);
// Combo box, else editable combo box: the current text; loading an editable
// one shows the text, a plain one selects the item with that text.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// Binds the control object to the dialog's widget with the id and the
// object's kind tag (CWnd::BindDialogControl), in both directions.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Scroll bar (any widget with a slider value): its position. The last
// control id is not recorded.
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
// Slider: its value.
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);

// Saving: a value longer than nChars characters is refused ("Please enter
// text shorter than %1 characters"). Otherwise, when the last control is an
// edit, its maximum length becomes nChars.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
// Saving: a value outside minVal..maxVal is refused ("Please enter an
// integer between %1 and %2.", with the bounds). Loading does nothing.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

} // namespace ov
