// CDialog: construction, the factory registration, the modal and modeless
// runs and the ending of the Qt dialog.

#include "Mac/MacMFC/Dialogs/Dialog.h"

#include "Mac/MacMFC/App/GuiThread.h"
#include "Mac/MacMFC/App/NotImplementedBox.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <QtWidgets/QDialog>

#include <utility>

namespace ov {

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// The template reference of a dialog without template.
constexpr WORD kNoTemplate = 0xFFFF;

} // namespace

// The dialog id keeps the whole number while the template reference keeps the low 16 bits: 0x10064
// gives dialog id 65636 and reference 100.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nDialogId(static_cast<int>(nIDTemplate)), m_lpszTemplateName(MAKEINTRESOURCE(LOWORD(nIDTemplate)))
{
    m_pParentWnd = pParentWnd;
    m_nModalResult = IDCANCEL;
}

// The reference 0xFFFF is not null, so DoModal's test for a missing template lets such a dialog
// through.
CDialog::CDialog(CWnd* pParentWnd) : m_nDialogId(-1), m_lpszTemplateName(MAKEINTRESOURCE(kNoTemplate))
{
    m_pParentWnd = pParentWnd;
    m_nModalResult = IDCANCEL;
}

CDialog::~CDialog()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
    // An id set through SetDialogId leaves m_bRegistered false, so a factory this dialog did not
    // register is not removed.
    if (m_bRegistered)
        CDialogFactoryRegistry::Get().Unregister(m_nDialogId);
}

void CDialog::RegisterWidgetFactory(DialogWidgetFactory factory)
{
    CDialogFactoryRegistry& registry = CDialogFactoryRegistry::Get();
    // The old factory must go first: its id is overwritten below, and nothing could remove it
    // afterwards.
    if (m_bRegistered)
        registry.Unregister(m_nDialogId);
    m_nDialogId = registry.Register(std::move(factory));
    m_bRegistered = true;
}

QDialog* CDialog::GetDialogWidget() const
{
    return qobject_cast<QDialog*>(m_hWnd.data());
}

BOOL CDialog::BuildWidget(const DialogWidgetFactory& factory)
{
    QWidget* widget = factory(m_nDialogId);
    if (widget == nullptr)
        return FALSE;
    m_hWnd = widget;
    BindWidget();
    SetOuterWidget(widget);
    SetControlWidget(nullptr);
    m_bOwnsWidget = TRUE;
    // Each new widget starts as not ended; otherwise the ending of an earlier run would keep
    // DoModal from showing this one.
    m_bEnded = false;
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    if (!AfxCheckGuiThread("A modal dialog"))
        return -1;
    const DialogWidgetFactory* factory = CDialogFactoryRegistry::Get().Find(m_nDialogId);
    if (factory == nullptr || !*factory) {
        AfxNotImplementedBox();
        return IDCANCEL;
    }
    ReleaseCapture();
    if (m_lpszTemplateName == nullptr)
        return IDCANCEL;

    // The object can run again, so the result of the previous run must not remain.
    m_nModalResult = IDCANCEL;
    if (m_hWnd == nullptr && !BuildWidget(*factory))
        return IDCANCEL;
    QDialog* dialog = GetDialogWidget();
    if (dialog == nullptr) {
        // Only a Qt dialog can run modally; the factory broke its contract.
        DestroyWindow();
        return -1;
    }

    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    OnInitDialog();
    ApplySizePolicy();
    // A dialog that ended while it initialised (its loading exchange failed,
    // or its initialisation ended it) must not be shown: QDialog::exec would
    // run it all the same.
    if (!m_bEnded)
        dialog->exec();
    DestroyWindow();
    // The answer comes from EndDialog through the member, not from exec(), so a dialog that ended
    // before exec() could run still has its result.
    return m_nModalResult;
}

BOOL CDialog::CreateFromId(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCE(LOWORD(nIDTemplate)), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (m_hWnd != nullptr)
        return FALSE;
    m_lpszTemplateName = lpszTemplateName;
    // Only id 0 is replaced: a dialog built with template id 0 and created with reference 130
    // looks up factory 130, while -1 or a registry id stays.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nDialogId == 0)
        m_nDialogId = static_cast<int>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    m_pParentWnd = pParentWnd;
    const DialogWidgetFactory* factory = CDialogFactoryRegistry::Get().Find(m_nDialogId);
    if (factory == nullptr || !*factory || !BuildWidget(*factory))
        return FALSE;
    OnInitDialog();
    ApplySizePolicy();
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    // OnBeforeDestroy runs before the Qt dialog is told to finish. The result and m_bEnded are set
    // before done(), which lets exec() return to DoModal; m_bEnded also covers a call made before
    // exec() has started.
    ShowWindow(SW_HIDE);
    OnBeforeDestroy();
    m_nModalResult = nResult;
    m_bEnded = true;
    if (QDialog* dialog = GetDialogWidget())
        dialog->done(nResult);
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    // This goes through the virtual OnCancel, so a derived dialog's own cancelling also applies
    // when the window is closed.
    OnCancel();
}

void CDialog::OnSetFont(CFont*)
{
}

void CDialog::PreInitDialog()
{
}

} // namespace ov
