#pragma once

// The in-place editors of event parameters (CMidiParam::CreateEditor): an
// edit box and two lists, one of them with coloured entries. Each refuses a
// typed printable character that is not among the parameter's valid
// characters (when it names any) with a beep. Enter, losing the focus and
// choosing a list entry read the control back into the parameter: when the
// parameter takes it, message 1124 with the parameter (lParam) is posted to
// the parent; otherwise the control beeps and takes the focus back. Escape
// refreshes the parameter from its event and shows it again.
//
// The control does not own its parameter, which must outlive it and the
// message it posts; the message reaches the parent only while the parent's
// widget lives.
// GUI thread.

#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/Edit.h"

#include <memory>

namespace ov {

class CMidiNumericParam;
class CMidiParam;

// The message a control posts to its parent for a value it read back.
constexpr UINT kMidiParamChangedMessage = 1124;

// A list whose entries carry a colour swatch.
class CColorCombo : public CComboBox {
public:
    // Appends the entry with the colour; its index, or CB_ERR.
    int AddColorItem(COLORREF color, LPCSTR text);
    // The colour of an entry; 0 for an invalid index.
    COLORREF GetItemColor(int index) const;
};

// A control of the kind with the editing behaviour over its parameter.
template <typename Control, typename Param>
class TMidiParamEditor : public Control {
public:
    explicit TMidiParamEditor(Param& param) : m_param(param) {}

    Param& GetParam() const { return m_param; }
    // The control with its editing behaviour; an edit box shows the
    // parameter's text, a list is filled by the caller.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

private:
    Param& m_param;
};

extern template class TMidiParamEditor<CEdit, CMidiParam>;
extern template class TMidiParamEditor<CComboBox, CMidiNumericParam>;
extern template class TMidiParamEditor<CColorCombo, CMidiNumericParam>;

using CMidiParamEdit = TMidiParamEditor<CEdit, CMidiParam>;
using CMidiParamCombo = TMidiParamEditor<CComboBox, CMidiNumericParam>;
using CMidiColorParamCombo = TMidiParamEditor<CColorCombo, CMidiNumericParam>;

// The edit box of a parameter: style WS_CHILD, WS_VISIBLE, WS_BORDER,
// WS_TABSTOP and ES_AUTOHSCROLL in the rectangle, with the parent's font.
// None when it cannot be made.
std::unique_ptr<CWnd> CreateParamEditBox(CMidiParam& param, const CRect& rect, CWnd* parent, UINT id);
// A list of the parameter (a CMidiParamCombo, or with colour a
// CMidiColorParamCombo) dropping twelve times the rectangle's height, with
// the parent's font; the caller fills it, then selects the entry of the
// value (CMidiNumericParam::SelectionOfValue). None when it cannot
// be made.
std::unique_ptr<CComboBox> CreateParamList(CMidiNumericParam& param, const CRect& rect, CWnd* parent, UINT id,
                                           bool coloured);

} // namespace ov
