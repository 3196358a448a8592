// CDialogPropertiesManager: construction, the form, the pages, the page
// list and the commit of the settings.

#include "Dialogs/Properties/DialogPropertiesManager.h"

#include "Dialogs/Properties/OVQtPropertiesUIPage.h"
#include "Dialogs/Properties/PropertiesDialogServices.h"
#include "Dialogs/Properties/PropertiesPages.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Resources/Properties/PropertySet.h"
#include "ui_PropertiesManagerDlg.h"

#include <QtCore/QCoreApplication>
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

// Gives the typed form behind a window, or null when the widget is null or is no OVQtDialog.
// Callers can therefore use it before the window exists and need only test the result.
Ui::CPropertiesManagerDlg* FormOf(QWidget* widget)
{
    auto* dialog = qobject_cast<OVQtDialog*>(widget);
    return dialog != nullptr ? dialog->GetFormAs<Ui::CPropertiesManagerDlg>() : nullptr;
}

} // namespace

CDialogPropertiesManager::CDialogPropertiesManager(bool reloadFlag, int startPage, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_bReload(reloadFlag), m_nStartPage(startPage), m_behavior(*this), m_controls(*this)
{
    m_headerFont.CreateFont(kHeaderFontHeight, 0, 0, 0, kNormalWeight, 0, 0, 0, 0, 0, 0, 0, 0, "Geneva");
    // The factory captures this and builds the Qt form, so the ids and signal connections belong
    // to the widget it returns, not to the constructor.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CPropertiesManagerDlg>(this);
        Ui::CPropertiesManagerDlg* form = dialog->GetFormAs<Ui::CPropertiesManagerDlg>();
        form->label->setStyleSheet(QString::fromLatin1(kHeaderStyle));
        SetControlID(form->label, kIdPageHeader, 0);
        // OnInitDialog finds the list again through this id when it hands it to the header.
        SetControlID(form->listWidget, kIdPageList, 0);
        // Passing this as the context object makes Qt drop the connection when the dialog is
        // destroyed.
        QObject::connect(form->listWidget, &QListWidget::currentRowChanged, this, [this] { OnSelChangePage(); });
        QObject::connect(form->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
                         [this] { OnApply(); });
        QObject::connect(form->buttonBox->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
                         [this] { OnRestoreDefaults(); });
        return dialog;
    });
}

// Repeats the release done in OnDestroy, for a dialog whose window never went through it. The
// property set is used here through a plain pointer, so it has to outlive the dialog.
CDialogPropertiesManager::~CDialogPropertiesManager()
{
    ReleaseControls();
}

// Call this before the dialog opens, because OnInitDialog reads the set and the title taken here.
// A null set gives an empty title and no pages, and ApplySettings and OnRestoreDefaults then do
// nothing. The view serves only to mark its document as modified.
void CDialogPropertiesManager::SetPropertySet(CPropertySet* pSet, CView* pView)
{
    m_pSet = pSet;
    m_pView = pView;
    m_strTitle = pSet != nullptr ? pSet->GetTitle() : CString();
}

// The order matters: the pages must exist before the stored language can be shown on one of them
// and before the set's items bind to controls. UpdateData(FALSE) then fills the controls, and only
// after that can m_behavior read the unit and the rule from them.
BOOL CDialogPropertiesManager::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    BuildPages();
    ShowStoredLanguage();
    SetWindowText(m_strTitle);
    m_header.SetFont(&m_headerFont);
    m_header.SetPageList(GetDlgItem(kIdPageList));
    if (m_pSet != nullptr) {
        for (const auto& entry : m_pSet->GetItems())
            entry.second->BindControls(m_controls);
    }
    ConnectControls();

    if (Ui::CPropertiesManagerDlg* form = FormOf(m_hWnd)) {
        int row = 0;
        // m_nStartPage is the id of a string resource whose text must equal a row's title exactly.
        // With 0 or less, or without a match, row 0 is selected.
        if (m_nStartPage > 0) {
            CString title;
            title.LoadString(static_cast<UINT>(m_nStartPage));
            const QList<QListWidgetItem*> found = form->listWidget->findItems(title.ToQString(), Qt::MatchExactly);
            if (!found.isEmpty())
                row = form->listWidget->row(found.first());
        }
        // Blocking the signal keeps setCurrentRow from reaching OnSelChangePage. The explicit
        // ShowSelectedPage below does that work once, even if the row was already current.
        const QSignalBlocker blocker(form->listWidget);
        form->listWidget->setCurrentRow(row);
    }
    ShowSelectedPage();
    RefreshColorSwatches();
    UpdateData(FALSE);
    m_behavior.Update(true);
    // Records the unit now shown as the starting point for later length conversions.
    m_behavior.Remember();
    return TRUE;
}

// Builds one widget per distinct page id, lets the set place them in the list and the stack, then
// removes those that found no place.
void CDialogPropertiesManager::BuildPages()
{
    Ui::CPropertiesManagerDlg* form = FormOf(m_hWnd);
    if (form == nullptr || m_pSet == nullptr)
        return;
    m_pages.clear();
    for (const auto& entry : m_pSet->GetPages()) {
        const UINT pageId = entry.second->m_pageId;
        // Several entries may share a page id; the first one builds the widget and the others
        // reuse it.
        if (m_pages.count(pageId) == 0)
            m_pages[pageId] = BuildPropertiesPage(pageId, *this);
    }
    // Filling the list can change its current row, which would call ShowSelectedPage while the
    // stack is still incomplete.
    const QSignalBlocker blocker(form->listWidget);
    m_pSet->BuildPageList(*form->listWidget, *form->stackedWidget, m_pages);
    // A page the set lists under two rows stands once in the stack; no
    // built page is left without a place.
    for (auto& page : m_pages) {
        // The map entry is set to null along with the deletion, so GetPage cannot return a
        // dangling pointer.
        if (page.second != nullptr && form->stackedWidget->indexOf(page.second) < 0) {
            delete page.second;
            page.second = nullptr;
        }
    }
}

// Null can mean an unknown id as well as a page that was not built or was removed by BuildPages,
// so callers have to test for it.
QWidget* CDialogPropertiesManager::GetPage(UINT pageId) const
{
    const auto found = m_pages.find(pageId);
    return found != m_pages.end() ? found->second : nullptr;
}

void CDialogPropertiesManager::OnSelChangePage()
{
    ShowSelectedPage();
}

// Uses the list row directly as the stack index. With no current row (-1), both the header text
// and the visible page stay as they are.
void CDialogPropertiesManager::ShowSelectedPage()
{
    Ui::CPropertiesManagerDlg* form = FormOf(m_hWnd);
    if (form == nullptr)
        return;
    const int row = form->listWidget->currentRow();
    if (const QListWidgetItem* item = form->listWidget->item(row))
        m_header.SetWindowText(CString(item->text()));
    if (row >= 0 && row < form->stackedWidget->count())
        form->stackedWidget->setCurrentIndex(row);
    m_hWnd->update();
}

// When UpdateData(TRUE) fails, the dialog stays open and nothing is applied.
void CDialogPropertiesManager::OnOK()
{
    RefreshColorSwatches();
    if (!UpdateData(TRUE))
        return;
    ApplySettings();
    EndDialog(IDOK);
}

void CDialogPropertiesManager::OnApply()
{
    RefreshColorSwatches();
    // A bad number commits nothing, as on OK: the values exchanged before
    // it would otherwise take effect without the ones after it.
    if (!UpdateData(TRUE))
        return;
    ApplySettings();
}

// OnOK and OnApply come here only after UpdateData(TRUE) has succeeded. Without a property set
// even the language choice is left alone.
void CDialogPropertiesManager::ApplySettings()
{
    if (m_pSet == nullptr)
        return;
    StoreChosenLanguage();
    m_pSet->Exchange(true);
    m_pSet->SaveToProfile();
    // A document's settings reach its file only when it is saved, so the
    // document must know that it changed.
    if (!m_pSet->GetPersistOnChange() && m_pView != nullptr && m_pView->GetDocument() != nullptr)
        m_pView->GetDocument()->SetModifiedFlag(TRUE);
    RefreshActiveDocument();
    // The services are optional callbacks, so each is tested before it is called.
    if (const auto& refreshMarker = GetPropertiesDialogServices().refreshIntegrationMarker)
        refreshMarker();
    if (CWnd* mainWnd = AfxGetMainWnd())
        mainWnd->Invalidate();
}

void CDialogPropertiesManager::ShowStoredLanguage()
{
    auto* page = qobject_cast<OVQtPropertiesUIPage*>(GetPage(OVQtPropertiesUIPage::kPageId));
    const auto& languageName = GetPropertiesDialogServices().languageName;
    if (page == nullptr || !languageName)
        return;
    const CString name = languageName();
    // An empty name leaves the page's own selection in place.
    if (!name.IsEmpty())
        page->SetSelectedLanguage(name);
}

void CDialogPropertiesManager::StoreChosenLanguage()
{
    auto* page = qobject_cast<OVQtPropertiesUIPage*>(GetPage(OVQtPropertiesUIPage::kPageId));
    const SPropertiesDialogServices& services = GetPropertiesDialogServices();
    if (page == nullptr || !services.languageName || !services.setLanguageByName)
        return;
    const CString before = services.languageName();
    services.setLanguageByName(page->GetSelectedLanguage());
    // The running program keeps the language it started with.
    if (services.languageName() != before) {
        const QString text =
            QCoreApplication::translate("CDialogPropertiesManager", "The language change will take effect after restart.");
        AfxMessageBox(text.toUtf8().constData(), MB_OK);
    }
}

// Refreshes the view that is active in the main frame, which need not be m_pView. The cast gives
// null both without a main window and when it is no frame window.
void CDialogPropertiesManager::RefreshActiveDocument()
{
    const auto& refresh = GetPropertiesDialogServices().refreshDocument;
    auto* mainFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!refresh || mainFrame == nullptr)
        return;
    CFrameWnd* frame = mainFrame->GetActiveFrame();
    CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    if (view != nullptr)
        refresh(*view);
}

// Resets the set and shows the result, but does not go through ApplySettings; that happens on OK
// or Apply.
void CDialogPropertiesManager::OnRestoreDefaults()
{
    if (m_pSet == nullptr)
        return;
    m_pSet->ResetToDefaults();
    // With m_bReload set, the values loaded from the profile come on top of the defaults just
    // restored.
    if (m_bReload)
        m_pSet->LoadFromProfile(true);
    RefreshColorSwatches();
    UpdateData(FALSE);
    // The initial form of Update is needed because unit and length were just filled in together.
    // If the unit went from 0 to 1, Update(false) would multiply the restored length by 2.54.
    m_behavior.Update(true);
    m_behavior.Remember();
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

void CDialogPropertiesManager::OnDestroy()
{
    // The bindings are released before the base class handles the destruction.
    ReleaseControls();
    CDialog::OnDestroy();
}

// Undoes the binding from OnInitDialog, the set's items first and then m_controls, to which they
// were bound. It can run twice, from OnDestroy and from the destructor, so both calls have to
// tolerate repetition.
void CDialogPropertiesManager::ReleaseControls()
{
    if (m_pSet != nullptr)
        m_pSet->ReleaseControls();
    m_controls.Release();
}

} // namespace ov
