// CDialogPropertiesManager: construction, the form, the pages, the page
// list and the commit of the settings.

#include "Dialogs/DialogPropertiesManager.h"

#include "Dialogs/PropertiesPages.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Resources/Properties/PropertySet.h"
#include "ui_PropertiesManagerDlg.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <map>

namespace ov {

namespace {

constexpr char kHeaderStyle[] =
    "QLabel { background-color : rgb(0,0,168); color: rgb(255,255,255); border: 2px solid rgb(0,0,0); "
    "padding-top: 8px; padding-bottom: 8px; padding-left: 9px;}";

// The header font: "Geneva", 18 pixels high, normal weight.
constexpr int kHeaderFontHeight = 18;
constexpr int kNormalWeight = 400;

// The cast gives null for a missing widget or one of another class, so callers test the form
// before using it.
Ui::CPropertiesManagerDlg* FormOf(QWidget* widget)
{
    auto* dialog = qobject_cast<OVQtDialog*>(widget);
    return dialog != nullptr ? dialog->GetFormAs<Ui::CPropertiesManagerDlg>() : nullptr;
}

} // namespace

// The form is not built here but by the registered factory. SetPropertySet can therefore follow
// construction, but it must come before OnInitDialog, which reads the title and the set.
CDialogPropertiesManager::CDialogPropertiesManager(bool reloadFlag, int startPage, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_bReload(reloadFlag), m_nStartPage(startPage), m_controls(*this)
{
    m_headerFont.CreateFont(kHeaderFontHeight, 0, 0, 0, kNormalWeight, 0, 0, 0, 0, 0, 0, 0, 0, "Geneva");
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CPropertiesManagerDlg>(this);
        Ui::CPropertiesManagerDlg* form = dialog->GetFormAs<Ui::CPropertiesManagerDlg>();
        form->label->setStyleSheet(QString::fromLatin1(kHeaderStyle));
        SetControlID(form->label, kIdPageHeader, 0);
        SetControlID(form->listWidget, kIdPageList, 0);
        QObject::connect(form->listWidget, &QListWidget::currentRowChanged, this, [this] { OnSelChangePage(); });
        QObject::connect(form->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
                         [this] { OnApply(); });
        QObject::connect(form->buttonBox->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
                         [this] { OnRestoreDefaults(); });
        return dialog;
    });
}

CDialogPropertiesManager::~CDialogPropertiesManager()
{
    // Covers a dialog that goes without OnDestroy. The set is not owned, and its items would
    // otherwise stay bound to controls held by m_controls after that member is destroyed.
    ReleaseControls();
}

void CDialogPropertiesManager::SetPropertySet(CPropertySet* pSet, CView* pView)
{
    m_pSet = pSet;
    m_pView = pView;
    m_strTitle = pSet != nullptr ? pSet->GetTitle() : CString();
}

BOOL CDialogPropertiesManager::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    SetWindowText(m_strTitle);
    if (CWnd* header = GetDlgItem(kIdPageHeader))
        header->SetFont(&m_headerFont);
    // The pages come first, since the items bind to controls that stand on them.
    BuildPages();
    if (m_pSet != nullptr) {
        for (const auto& entry : m_pSet->GetItems())
            entry.second->BindControls(m_controls);
    }
    ConnectControls();

    if (Ui::CPropertiesManagerDlg* form = FormOf(m_hWnd)) {
        int row = 0;
        // The start page is a string id whose loaded text must equal a row's title exactly. An id
        // of 0 or less, or a title not in the list, leaves row 0 selected.
        if (m_nStartPage > 0) {
            CString title;
            title.LoadString(static_cast<UINT>(m_nStartPage));
            const QList<QListWidgetItem*> found = form->listWidget->findItems(title.ToQString(), Qt::MatchExactly);
            if (!found.isEmpty())
                row = form->listWidget->row(found.first());
        }
        form->listWidget->setCurrentRow(row);
    }
    // Needed even after setCurrentRow: if the list already stood on that row, no change signal
    // came and the header and stack would not be set.
    ShowSelectedPage();
    RefreshColorSwatches();
    UpdateData(FALSE);
    return TRUE;
}

void CDialogPropertiesManager::BuildPages()
{
    Ui::CPropertiesManagerDlg* form = FormOf(m_hWnd);
    if (form == nullptr || m_pSet == nullptr)
        return;
    // Holds one widget for each page id, so a second entry with the same id reuses the first one's
    // widget. A null result is kept as well and is not asked for again.
    std::map<UINT, QWidget*> pages;
    for (const auto& entry : m_pSet->GetPages()) {
        const UINT pageId = entry.second->m_pageId;
        if (pages.count(pageId) == 0)
            pages[pageId] = BuildPropertiesPage(pageId, *this);
    }
    // Filling the list can change its current row, which would run ShowSelectedPage while the list
    // and the stack are still incomplete.
    const QSignalBlocker blocker(form->listWidget);
    m_pSet->BuildPageList(*form->listWidget, *form->stackedWidget, pages);
    // A page the set lists under two rows stands once in the stack; no
    // built page is left without a place.
    for (const auto& page : pages) {
        if (page.second != nullptr && form->stackedWidget->indexOf(page.second) < 0)
            delete page.second;
    }
}

void CDialogPropertiesManager::OnSelChangePage()
{
    ShowSelectedPage();
}

void CDialogPropertiesManager::ShowSelectedPage()
{
    Ui::CPropertiesManagerDlg* form = FormOf(m_hWnd);
    if (form == nullptr)
        return;
    // The row number serves directly as the stack index, so row 2 shows stack page 2. With no
    // current row it is -1: there is no item, the header keeps its text, and the range test leaves
    // the stack alone.
    const int row = form->listWidget->currentRow();
    if (const QListWidgetItem* item = form->listWidget->item(row))
        form->label->setText(item->text());
    if (row >= 0 && row < form->stackedWidget->count())
        form->stackedWidget->setCurrentIndex(row);
    m_hWnd->update();
}

void CDialogPropertiesManager::OnOK()
{
    RefreshColorSwatches();
    // A failed exchange keeps the dialog open and commits nothing, whereas OnApply goes on to
    // commit after one.
    if (!UpdateData(TRUE))
        return;
    ApplySettings();
    EndDialog(IDOK);
}

void CDialogPropertiesManager::OnApply()
{
    RefreshColorSwatches();
    UpdateData(TRUE);
    ApplySettings();
}

void CDialogPropertiesManager::ApplySettings()
{
    if (m_pSet == nullptr)
        return;
    // The commit must precede the save, which would otherwise store the values from before the
    // edit.
    m_pSet->Exchange(true);
    m_pSet->SaveToProfile();
    if (CWnd* mainWnd = AfxGetMainWnd())
        mainWnd->Invalidate();
}

void CDialogPropertiesManager::OnRestoreDefaults()
{
    if (m_pSet == nullptr)
        return;
    // The defaults go in before the saved values are loaded; in the opposite order they would
    // overwrite what was loaded.
    m_pSet->ResetToDefaults();
    if (m_bReload)
        m_pSet->LoadFromProfile(true);
    RefreshColorSwatches();
    UpdateData(FALSE);
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

void CDialogPropertiesManager::OnDestroy()
{
    // Runs before the base call, while the widgets behind the bound controls still exist.
    ReleaseControls();
    CDialog::OnDestroy();
}

// The items let go before the adapters are released, so that no item is left bound to a released
// one. This can run twice, from OnDestroy and again from the destructor, so both calls must
// tolerate having nothing to release.
void CDialogPropertiesManager::ReleaseControls()
{
    if (m_pSet != nullptr)
        m_pSet->ReleaseControls();
    m_controls.Release();
}

} // namespace ov
