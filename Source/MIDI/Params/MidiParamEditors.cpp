/*
 * Builds the edit box and the lists that edit a parameter in place, and connects their Qt events
 * to it. Key presses are filtered first; losing the focus or choosing an entry then leads to the
 * parameter's ReadFromControl. An edit box stops there, while a list also posts a message to its
 * parent. The handlers keep plain pointers to the parameter, but look the control up again from
 * its widget for each event.
 */
#include "MIDI/Params/MidiParamEditors.h"

#include "MIDI/Params/MidiNumericParam.h"
#include "Mac/MacMFC/App/KitServices.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>

namespace ov {

namespace {

constexpr DWORD kEditBoxStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST
    | CBS_HASSTRINGS;
constexpr int kListDropRows = 12;

// The parameter's value shown in its list again.
void ShowParam(CComboBox& list, CMidiNumericParam& param)
{
    list.SetCurSel(param.SelectionOfValue(param.GetValue()));
}

// The parent hears later of the parameter's new value, while its widget
// lives.
void PostParamChanged(CWnd& control, CMidiParam& param)
{
    CWnd* parent = control.GetParent();
    // QPointer turns null when the parent's widget is destroyed, which the posted task checks
    // before it sends. The parameter has no such guard: its address is only passed on and not
    // dereferenced here.
    const QPointer<QWidget> parentWidget(parent != nullptr ? parent->GetSafeHwnd() : nullptr);
    CMidiParam* changed = &param;
    AfxPostTask([parentWidget, changed] {
        if (parentWidget.isNull())
            return;
        if (CWnd* window = CWnd::FromWidget(parentWidget.data()))
            window->SendMessage(kMidiParamChangedMessage, 0, reinterpret_cast<LPARAM>(changed));
    });
}

// The parameter reads the control: false, with a beep and the focus kept,
// for a value it cannot take.
bool ReadParam(CWnd& control, CMidiParam& param)
{
    if (param.ReadFromControl(control))
        return true;
    MessageBeep(static_cast<UINT>(-1));
    control.SetFocus();
    return false;
}

// Whether the typed text holds a printable character the parameter does
// not let through.
bool RefusesTyped(const CMidiParam& param, const QString& typed)
{
    const CString valid = param.GetValidChars();
    if (valid.IsEmpty())
        return false;
    const QString allowed = QString::fromUtf8(static_cast<LPCSTR>(valid));
    for (const QChar character : typed) {
        // Keys such as Backspace yield control characters or no text; these are not printable and
        // pass, so editing keys work without being listed as valid.
        if (character.isPrint() && !allowed.contains(character))
            return true;
    }
    return false;
}

// A refused character beeps and is dropped; the handler may take other
// keys first.
void InstallTypedCharacterCheck(CWnd& control, CMidiParam& param,
                                std::function<bool(QObject* watched, const QKeyEvent& key)> keys)
{
    QWidget* widget = control.GetSafeHwnd();
    if (widget == nullptr)
        return;
    CMidiParam* edited = &param;
    AfxInstallEventHandler(widget, QEvent::KeyPress, [edited, keys](QObject* watched, QEvent* event) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // An empty function is allowed, as the edit box passes nullptr. A given one runs before
        // the character check, so a list can claim Enter and Escape for itself.
        if (keys && keys(watched, *key))
            return true;
        if (RefusesTyped(*edited, key->text())) {
            MessageBeep(static_cast<UINT>(-1));
            return true;
        }
        return false;
    });
}

// The list's behaviour: Enter reports a valid value, Escape shows the
// event's value again; leaving it and choosing an entry go to the
// control's handlers.
template <typename List>
void InstallListEditing(List& list, CMidiNumericParam& param)
{
    QWidget* widget = list.GetSafeHwnd();
    if (widget == nullptr)
        return;
    CMidiNumericParam* edited = &param;
    InstallTypedCharacterCheck(list, param, [edited](QObject* watched, const QKeyEvent& key) {
        auto* control = dynamic_cast<List*>(CWnd::FromWidget(watched));
        if (control == nullptr)
            return false;
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            // The value is posted only after the parameter has taken it. The key counts as handled
            // either way, so a refused value does not let Enter travel further.
            if (ReadParam(*control, *edited))
                PostParamChanged(*control, *edited);
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            // Refresh must come before ShowParam, which selects the entry from the parameter's
            // current value.
            edited->Refresh();
            ShowParam(*control, *edited);
            return true;
        }
        return false;
    });
    AfxInstallEventHandler(widget, QEvent::FocusOut, [](QObject* watched, QEvent* /*event*/) {
        if (auto* control = dynamic_cast<List*>(CWnd::FromWidget(watched)))
            control->OnKillFocus(nullptr);
        // Returning false leaves the event to the widget, which still does its own focus handling.
        return false;
    });
    // The cast gives null for a widget that is not a QComboBox, and no selection signal is
    // connected then. The combo is also the context object of the connection, so Qt drops the
    // connection when the combo is destroyed.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Code changes the selection with the signals blocked: this is the
        // user's choice.
        QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), combo, [combo](int) {
            if (auto* control = dynamic_cast<List*>(CWnd::FromWidget(combo)))
                control->OnSelChange();
        });
    }
}

void TakeParentFont(CWnd& control, CWnd* parent)
{
    // Without a parent or a parent font the control keeps the font it has.
    if (parent != nullptr && parent->GetFont() != nullptr)
        control.SetFont(parent->GetFont());
}

} // namespace

IMPLEMENT_DYNCREATE(CMidiParamEdit, CEdit)
IMPLEMENT_DYNCREATE(CMidiParamCombo, CComboBox)
IMPLEMENT_DYNCREATE(CMidiColorParamCombo, CColorCombo)

BOOL CMidiParamEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The base class must create the widget first, since the handlers below are installed on it.
    if (!CEdit::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // A default-constructed edit box has no parameter and stays a plain one.
    if (m_pParam == nullptr)
        return TRUE;
    SetWindowText(m_pParam->GetText());
    InstallTypedCharacterCheck(*this, *m_pParam, nullptr);
    AfxInstallEventHandler(GetSafeHwnd(), QEvent::FocusOut, [](QObject* watched, QEvent* /*event*/) {
        if (auto* edit = dynamic_cast<CMidiParamEdit*>(CWnd::FromWidget(watched)))
            edit->OnKillFocus(nullptr);
        return false;
    });
    return TRUE;
}

void CMidiParamEdit::OnKillFocus(CWnd* /*pNewWnd*/)
{
    // The result is ignored because an edit box reports nothing; ReadParam has already beeped and
    // taken the focus back on a refusal.
    if (m_pParam != nullptr)
        ReadParam(*this, *m_pParam);
}

template <class TList>
BOOL TMidiParamList<TList>::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!TList::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // Only the behaviour is installed here; the entries are added later by the code that creates
    // the list.
    if (m_pParam != nullptr)
        InstallListEditing(*this, *m_pParam);
    return TRUE;
}

template <class TList>
void TMidiParamList<TList>::OnKillFocus(CWnd* /*pNewWnd*/)
{
    // The order matters: ReadParam stores the value in the parameter before the parent is told to
    // look at it.
    if (m_pParam != nullptr && ReadParam(*this, *m_pParam))
        PostParamChanged(*this, *m_pParam);
}

template <class TList>
void TMidiParamList<TList>::OnSelChange()
{
    // Reads the parameter directly instead of through ReadParam, so a refused choice causes no
    // beep and no change of focus.
    if (m_pParam != nullptr && m_pParam->ReadFromControl(*this))
        PostParamChanged(*this, *m_pParam);
}

// The header declares these two instantiations extern and the member templates are defined here,
// so another list class needs its own line in both places.
template class TMidiParamList<CComboBox>;
template class TMidiParamList<CColorCombo>;

std::unique_ptr<CWnd> CreateParamEditBox(CMidiParam& param, const CRect& rect, CWnd* parent, UINT id)
{
    auto edit = std::make_unique<CMidiParamEdit>(param);
    // On failure the unique_ptr destroys the half-made control and the caller gets null.
    if (!edit->Create(kEditBoxStyle, rect, parent, id))
        return nullptr;
    TakeParentFont(*edit, parent);
    return edit;
}

std::unique_ptr<CComboBox> CreateParamList(CMidiNumericParam& param, const CRect& rect, CWnd* parent, UINT id,
                                           bool coloured)
{
    CRect dropped = rect;
    // The rectangle's height is that of one row, and the list's height includes its opened part: a
    // row of 20 gives 240.
    dropped.bottom = dropped.top + kListDropRows * rect.Height();
    std::unique_ptr<CComboBox> list;
    if (coloured)
        list = std::make_unique<CMidiColorParamCombo>(param);
    else
        list = std::make_unique<CMidiParamCombo>(param);
    if (!list->Create(kListStyle, dropped, parent, id))
        return nullptr;
    TakeParentFont(*list, parent);
    // The entry of the value; the parameter may refine it once it has
    // filled the list.
    list->SetCurSel(param.SelectionOfValue(param.GetValue()));
    return list;
}

} // namespace ov
