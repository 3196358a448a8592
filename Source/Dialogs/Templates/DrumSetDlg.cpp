/*
 * Edits a drum map through a single grid that moves from tab to tab. Edits reach OnGridChanged as
 * a command and go into m_reference, which also supplies the template name; a row goes into
 * m_result when its tab is left or OK is pressed. "Default" and a loaded template replace
 * m_reference and start the grid again from it. Opening needs a fixed order: the maps and the name
 * are set before the base call, the grid and the tab after it.
 */
#include "Dialogs/Templates/DrumSetDlg.h"

#include "Dialogs/Templates/DrumSetTemplateDialogs.h"
#include "Dialogs/Templates/TemplateNames.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/Views/OVQtPaintFrame.h"

#include "ui_DrumSetDlg.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace ov {

namespace {

// Null when there is no widget or it is not an OVQtDialog, so callers test the result before using
// the form.
Ui::CDrumSetDlg* Form(QDialog* pDialog)
{
    auto* pOwn = dynamic_cast<OVQtDialog*>(pDialog);
    return pOwn != nullptr ? pOwn->GetFormAs<Ui::CDrumSetDlg>() : nullptr;
}

} // namespace

CDrumSetDlg::CDrumSetDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    // Both maps start as the built-in one, so the dialog can also run when the caller sets no map.
    m_result.SetDefault();
    m_reference.SetDefault();
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CDrumSetDlg>(this);
        Ui::CDrumSetDlg* pForm = pDialog->GetFormAs<Ui::CDrumSetDlg>();
        SetControlID(pForm->tab1, kIdTabs, 0);
        SetControlID(pForm->drumStatic, kIdGrid, 0);
        SetControlID(pForm->label3, kIdHint, 0);
        SetControlID(pForm->templateName, kIdTemplateName, 0);
        SetControlID(pForm->pushButton1, kIdDefault, 0);
        SetControlID(pForm->pushButton2, kIdLoadTemplate, 0);
        SetControlID(pForm->pushButton3, kIdSaveAsTemplate, 0);
        // From here on the grid paints the frame.
        pForm->drumStatic->SetOwner(&m_grid);
        QObject::connect(pForm->pushButton1, &QPushButton::clicked, this, [this] { OnDefault(); });
        QObject::connect(pForm->pushButton2, &QPushButton::clicked, this, [this] { OnLoadTemplate(); });
        QObject::connect(pForm->pushButton3, &QPushButton::clicked, this, [this] { OnSaveAsTemplate(); });
        QObject::connect(pForm->tab1, &QTabWidget::currentChanged, this, [this] { OnTabChanged(); });
        return pDialog;
    });
}

void CDrumSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdTemplateName, m_strTemplateName);
    DDX_Control(pDX, kIdGrid, m_grid);
}

void CDrumSetDlg::ShowTemplateName(const CDrumMap& map)
{
    // The search takes the map passed in, not a member, because OnSaveAsTemplate shows the name of
    // a local copy.
    m_strTemplateName = FindDrumSetTemplateName(m_templates, map);
    UpdateData(FALSE);
}

BOOL CDrumSetDlg::OnInitDialog()
{
    // The reference starts as the staff's map: what "Save as template"
    // stores for the tabs not visited is what the staff has.
    m_reference = m_result;
    LoadDrumSetTemplates(m_templates);
    // Found before the base call, so the first data exchange already has the name for the label.
    m_strTemplateName = FindDrumSetTemplateName(m_templates, m_result);
    CDialog::OnInitDialog();
    // The count is used as a row number and as a tab position, so it is clamped first. Tabs count
    // from 0: 5 lines select tab 4.
    m_nLines = std::clamp(m_nLines, 1, CDrumMap::kRows);
    m_grid.Init(&m_result, m_nLines);
    // Moving to another tab runs OnTabChanged, which brings the grid onto that page; if the tab is
    // already current, Qt sends no signal.
    if (Ui::CDrumSetDlg* pForm = Form(GetDialogWidget()))
        pForm->tab1->setCurrentIndex(m_nLines - 1);
    return TRUE;
}

void CDrumSetDlg::OnTabChanged()
{
    Ui::CDrumSetDlg* pForm = Form(GetDialogWidget());
    if (pForm == nullptr)
        return;
    QWidget* pPage = pForm->tab1->currentWidget();
    // Adding the grid's widget to the page's layout also takes it off the previous page. A page
    // without a layout gets one; a page whose layout is not a box layout is left alone.
    if (pPage != nullptr) {
        auto* pLayout = qobject_cast<QBoxLayout*>(pPage->layout());
        if (pLayout == nullptr && pPage->layout() == nullptr)
            pLayout = new QVBoxLayout(pPage);
        if (pLayout != nullptr)
            pLayout->addWidget(pForm->drumStatic, 0, Qt::AlignHCenter);
    }
    // The grid still has the old line count here, so the row being left is stored before
    // SetLineCount. Going from tab 2 to tab 5 writes row 2 into the result, switches the grid to 5
    // lines, and then writes row 5 into the reference.
    m_result.SetRow(m_grid.GetLineCount(), m_grid.GetRow());
    m_grid.SetLineCount(pForm->tab1->currentIndex() + 1);
    m_grid.BuildLayout();
    m_reference.SetRow(m_grid.GetLineCount(), m_grid.GetRow());
}

BOOL CDrumSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A command message carries the control id in the low word of wParam and the notification code
    // in the high word; both must match, and other commands go to the base class.
    if (LOWORD(wParam) == kIdGrid && HIWORD(wParam) == CDrumStatic::kChangeNotification) {
        OnGridChanged();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDrumSetDlg::OnGridChanged()
{
    m_reference.SetRow(m_grid.GetLineCount(), m_grid.GetRow());
    ShowTemplateName(m_reference);
}

void CDrumSetDlg::OnDefault()
{
    m_reference.SetDefault();
    // The grid now starts from the reference at the same line count. The result is not changed
    // here; it takes the shown row when the tab is left or OK is pressed.
    m_grid.Init(&m_reference, m_grid.GetLineCount());
    ShowTemplateName(m_reference);
}

void CDrumSetDlg::OnLoadTemplate()
{
    CDrumSetLoadTemplateDlg chooser(this);
    if (chooser.DoModal() != IDOK || chooser.m_strName.IsEmpty())
        return;
    const auto found = chooser.GetTemplates().find(chooser.m_strName);
    // A cancelled chooser, an empty name or a name missing from its table leaves the map, the grid
    // and the label as they were.
    if (found == chooser.GetTemplates().end())
        return;
    m_reference = found->second.map;
    m_grid.Init(&m_reference, m_grid.GetLineCount());
    // The chosen template's own name is shown without a search, which could stop at an earlier
    // template with an equal map.
    m_strTemplateName = found->second.storedName;
    UpdateData(FALSE);
}

void CDrumSetDlg::OnSaveAsTemplate()
{
    // The grid's row is put into a copy, so saving or cancelling leaves the reference unchanged.
    CDrumMap record = m_reference;
    record.SetRow(m_grid.GetLineCount(), m_grid.GetRow());
    if (!SaveDrumSetTemplate(this, record))
        return;
    // Read again before the name is looked up, so that the search can find the new template.
    LoadDrumSetTemplates(m_templates);
    ShowTemplateName(record);
}

void CDrumSetDlg::OnOK()
{
    // Rows of tabs left earlier are already in the result; the one still showing is added before
    // the dialog closes.
    m_result.SetRow(m_grid.GetLineCount(), m_grid.GetRow());
    CDialog::OnOK();
}

} // namespace ov
