#include "MIDI/Params/MidiParamEditors.h"

#include "MIDI/Params/MidiNumericParam.h"
#include "Mac/MacMFC/App/KitServices.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>

#include <type_traits>

namespace ov {

namespace {

constexpr DWORD kEditBoxStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST
    | CBS_HASSTRINGS;
constexpr int kListDropRows = 12;

// Shows the parameter's value in its control again.
void ShowParam(CWnd& control, CMidiParam& param)
{
    if (auto* list = dynamic_cast<CComboBox*>(&control)) {
        if (auto* numeric = dynamic_cast<CMidiNumericParam*>(&param))
            list->SetCurSel(numeric->SelectionOfValue(numeric->GetValue()));
    } else {
        control.SetWindowText(param.GetText());
    }
}

// The control read back: the parent hears of a value taken; a value
// refused beeps and keeps the focus.
void CommitParam(const QObject* widget, CMidiParam& param)
{
    CWnd* control = CWnd::FromWidget(widget);
    if (control == nullptr)
        return;
    if (!param.ReadFromControl(*control)) {
        MessageBeep(static_cast<UINT>(-1));
        control->SetFocus();
        return;
    }
    CWnd* parent = control->GetParent();
    const QPointer<QWidget> parentWidget(parent != nullptr ? parent->GetSafeHwnd() : nullptr);
    CMidiParam* changed = &param;
    AfxPostTask([parentWidget, changed] {
        if (parentWidget.isNull())
            return;
        if (CWnd* window = CWnd::FromWidget(parentWidget.data()))
            window->SendMessage(kMidiParamChangedMessage, 0, reinterpret_cast<LPARAM>(changed));
    });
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
        if (character.isPrint() && !allowed.contains(character))
            return true;
    }
    return false;
}

void InstallParamEditing(CWnd& control, CMidiParam& param)
{
    QWidget* widget = control.GetSafeHwnd();
    if (widget == nullptr)
        return;
    CMidiParam* edited = &param;
    AfxInstallEventHandler(widget, QEvent::KeyPress, [edited](QObject* watched, QEvent* event) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CommitParam(watched, *edited);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            edited->Refresh();
            if (CWnd* window = CWnd::FromWidget(watched))
                ShowParam(*window, *edited);
            return true;
        }
        if (RefusesTyped(*edited, key->text())) {
            MessageBeep(static_cast<UINT>(-1));
            return true;
        }
        return false;
    });
    AfxInstallEventHandler(widget, QEvent::FocusOut, [edited](QObject* watched, QEvent* /*event*/) {
        CommitParam(watched, *edited);
        return false;
    });
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        QObject::connect(list, QOverload<int>::of(&QComboBox::activated), list,
                         [list, edited](int /*index*/) { CommitParam(list, *edited); });
    }
}

void TakeParentFont(CWnd& control, CWnd* parent)
{
    if (parent != nullptr && parent->GetFont() != nullptr)
        control.SetFont(parent->GetFont());
}

} // namespace

template <typename Control, typename Param>
BOOL TMidiParamEditor<Control, Param>::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!Control::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    if constexpr (std::is_base_of_v<CEdit, Control>)
        this->SetWindowText(m_param.GetText());
    InstallParamEditing(*this, m_param);
    return TRUE;
}

template class TMidiParamEditor<CEdit, CMidiParam>;
template class TMidiParamEditor<CComboBox, CMidiNumericParam>;
template class TMidiParamEditor<CColorCombo, CMidiNumericParam>;

int CColorCombo::AddColorItem(COLORREF color, LPCSTR text)
{
    const int index = AddString(text);
    auto* list = qobject_cast<QComboBox*>(GetSafeHwnd());
    if (index >= 0 && list != nullptr)
        list->setItemData(index, QColor(GetRValue(color), GetGValue(color), GetBValue(color)), Qt::DecorationRole);
    return index;
}

COLORREF CColorCombo::GetItemColor(int index) const
{
    const auto* list = qobject_cast<const QComboBox*>(GetSafeHwnd());
    if (list == nullptr || index < 0 || index >= list->count())
        return 0;
    const QColor color = list->itemData(index, Qt::DecorationRole).value<QColor>();
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
}

std::unique_ptr<CWnd> CreateParamEditBox(CMidiParam& param, const CRect& rect, CWnd* parent, UINT id)
{
    auto edit = std::make_unique<CMidiParamEdit>(param);
    if (!edit->Create(kEditBoxStyle, rect, parent, id))
        return nullptr;
    TakeParentFont(*edit, parent);
    return edit;
}

std::unique_ptr<CComboBox> CreateParamList(CMidiNumericParam& param, const CRect& rect, CWnd* parent, UINT id,
                                           bool coloured)
{
    CRect dropped = rect;
    dropped.bottom = dropped.top + kListDropRows * rect.Height();
    std::unique_ptr<CComboBox> list;
    if (coloured)
        list = std::make_unique<CMidiColorParamCombo>(param);
    else
        list = std::make_unique<CMidiParamCombo>(param);
    if (!list->Create(kListStyle, dropped, parent, id))
        return nullptr;
    TakeParentFont(*list, parent);
    return list;
}

} // namespace ov
