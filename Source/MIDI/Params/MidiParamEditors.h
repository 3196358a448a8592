#pragma once

// The in-place editors of event parameters (CMidiParam::CreateEditor): an
// edit box and two lists, one of them with coloured entries. Each refuses a
// typed printable character that is not among its parameter's valid
// characters (when it names any) with a beep.
//
// An edit box only checks its text when it loses the focus: a text the
// parameter cannot take beeps and keeps the focus; nothing is reported, the
// value is applied when the in-place edit ends. A list reports a valid
// value to its parent at once (message 1124 with the parameter in lParam,
// posted): when the user chooses an entry, presses Enter or leaves it; an
// invalid one beeps and keeps the focus. Escape in a list shows the
// event's value again.
//
// The editor does not own its parameter, which must outlive it; the posted
// message reaches the parent only while the parent's widget lives, and the
// parent must check that the parameter is still one of its own. GUI thread.

#include "MIDI/Params/ColorCombo.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/Edit.h"

#include <memory>

namespace ov {

class CMidiNumericParam;
class CMidiParam;

// The message an editor posts to its parent for a value it read back.
constexpr UINT kMidiParamChangedMessage = 1124;

class CMidiParamEdit : public CEdit {
    DECLARE_DYNCREATE(CMidiParamEdit)

public:
    CMidiParamEdit() = default;
    explicit CMidiParamEdit(CMidiParam& param) : m_pParam(&param) {}

    CMidiParam* GetParam() const { return m_pParam; }
    // The edit box with its editing behaviour, showing the parameter's text.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // The parameter reads the text: a text it cannot take beeps and takes
    // the focus back.
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    CMidiParam* m_pParam = nullptr;
};

// The editing behaviour of a list over its parameter, on the list class.
template <class TList>
class TMidiParamList : public TList {
public:
    TMidiParamList() = default;
    explicit TMidiParamList(CMidiNumericParam& param) : m_pParam(&param) {}

    CMidiNumericParam* GetParam() const { return m_pParam; }
    // The list with its editing behaviour; the caller fills it, then selects
    // the entry of the value (CMidiNumericParam::SelectionOfValue).
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // A valid value is reported; an invalid one beeps and keeps the focus.
    void OnKillFocus(CWnd* pNewWnd) override;
    // The user chose an entry: a valid value is reported.
    virtual void OnSelChange();

private:
    CMidiNumericParam* m_pParam = nullptr;
};

extern template class TMidiParamList<CComboBox>;
extern template class TMidiParamList<CColorCombo>;

class CMidiParamCombo : public TMidiParamList<CComboBox> {
    DECLARE_DYNCREATE(CMidiParamCombo)

public:
    using TMidiParamList::TMidiParamList;
};

// The channel's list, its entries in the channel colours.
class CMidiColorParamCombo : public TMidiParamList<CColorCombo> {
    DECLARE_DYNCREATE(CMidiColorParamCombo)

public:
    using TMidiParamList::TMidiParamList;
};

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
