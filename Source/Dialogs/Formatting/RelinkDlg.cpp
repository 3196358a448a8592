/*
 * Presents a part's normal staves as a check list and turns the checked set into a recorded
 * re-link of the current system line. LoadList reads the score into m_checked and the counters;
 * OnCheckChanged keeps these in step with the user's toggles, and Apply works from them rather
 * than from the list control. After an apply, RelayoutPart lays the part out again and repaints.
 * The list lines, m_checked and the part's normal staff indexes share one numbering, so a change
 * to one has to be carried to the others. Merging follows its own path and ends by loading the
 * list again.
 */
#include "Dialogs/Formatting/RelinkDlg.h"

#include "Mac/MacMFC/App/AfxFormat.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include "ui_RelinkDlg.h"

#include <QtGui/QIcon>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <cstddef>
#include <vector>

namespace ov {

namespace {

constexpr UINT kCheckMoreMessage = 78;
constexpr UINT kCheckFewerMessage = 79;
constexpr UINT kRelinkStep = 44102;
constexpr UINT kMergeStep = 44101;
const char* const kVisibilityPicture = ":/icons/other/relinkVisibilityLine.svg";
constexpr int kVisibilityPictureHeight = 16;

} // namespace

CRelinkDlg::CRelinkDlg(CWnd* pParentWnd)
    : CEMFPrevNextDialog(IDD, pParentWnd)
{
    // Form() returns null until this factory has built the widgets. The control IDs set here are
    // what DoDataExchange binds by, so both places must use the same constants.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CRelinkDlg>(this);
        Ui::CRelinkDlg* pForm = pDialog->GetFormAs<Ui::CRelinkDlg>();
        SetControlID(pForm->listWidget, kIdList, 0);
        SetControlID(pForm->comboBoxApply, kIdApplyScope, 0);
        SetControlID(pForm->checkBoxMerge, kIdMerge, 0);
        pForm->prevNextLayout->addWidget(GetNavigationWidget());
        const QIcon picture(QString::fromLatin1(kVisibilityPicture));
        pForm->visibilityPicture->setPixmap(picture.pixmap(QSize(4 * kVisibilityPictureHeight, kVisibilityPictureHeight)));
        QObject::connect(pForm->btnApply, &QPushButton::clicked, this, [this] { OnApply(); });
        QObject::connect(pForm->listWidget, &QListWidget::itemChanged, this, [this, pForm](QListWidgetItem* item) {
            OnCheckChanged(pForm->listWidget->row(item));
        });
        // The "Abbr" column follows its heading whenever the list's area
        // is laid out again.
        auto* resized = new LambdaEventFilter(pForm->listArea);
        resized->AddHandler(QEvent::Resize, [this](QObject*, QEvent*) {
            AlignTabStop();
            return false;
        });
        pForm->listArea->installEventFilter(resized);
        return pDialog;
    });
}

Ui::CRelinkDlg* CRelinkDlg::Form() const
{
    auto* pDialog = dynamic_cast<OVQtDialog*>(GetDialogWidget());
    return pDialog != nullptr ? pDialog->GetFormAs<Ui::CRelinkDlg>() : nullptr;
}

void CRelinkDlg::DoDataExchange(CDataExchange* pDX)
{
    CEMFPrevNextDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdList, m_list);
    // The exchange runs both ways: UpdateData(FALSE) puts m_nApplyScope into the combo box, and
    // UpdateData(TRUE) in Apply reads it back.
    DDX_CBIndex(pDX, kIdApplyScope, m_nApplyScope);
}

BOOL CRelinkDlg::OnInitDialog()
{
    CEMFPrevNextDialog::OnInitDialog();
    int stops[] = { 86, 140 };
    m_list.SetTabStops(2, stops);
    m_nApplyScope = 0;
    UpdateData(FALSE);
    LoadList();
    AlignTabStop();
    return TRUE;
}

void CRelinkDlg::AlignTabStop()
{
    Ui::CRelinkDlg* pForm = Form();
    // A resize can arrive before m_list is bound to its control, so both are tested.
    if (pForm == nullptr || m_list.GetSafeHwnd() == nullptr)
        return;
    QWidget* viewport = pForm->listWidget->viewport();
    // Both x positions are mapped into listArea so that they can be subtracted: a heading at 150
    // and a viewport at 2 give a stop of 148.
    int stop = pForm->labelAbbr->mapTo(pForm->listArea, QPoint(0, 0)).x()
        - viewport->mapTo(pForm->listArea, QPoint(0, 0)).x();
    m_list.SetTabStops(1, &stop);
}

bool CRelinkDlg::IsLineChecked(int nLine) const
{
    return nLine >= 0 && nLine < GetLineCount() && m_checked[static_cast<std::size_t>(nLine)];
}

void CRelinkDlg::LoadList()
{
    m_list.ResetContent();
    m_checked.clear();
    // The counters go to zero before the early returns, so without a context, line or part the
    // dialog holds an empty, consistent state.
    m_nRowCount = m_nCheckedCount = m_nStaffCount = 0;
    ScoreContext* context = GetContext();
    if (context == nullptr)
        return;
    context->Refresh();
    CENFSystem* line = context->GetSystemLine();
    CPart* part = context->GetPart();
    CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    if (line == nullptr || grid == nullptr)
        return;
    // The checked count starts at the row count and then moves by one per toggle; Apply compares
    // the two.
    m_nRowCount = m_nCheckedCount = line->CountNormalRows();
    m_nStaffCount = grid->CountNormalStaves();
    // Every normal staff gets a line, however many the part has.
    m_checked.assign(static_cast<std::size_t>(m_nStaffCount), false);
    for (int index = 0; index < m_nStaffCount; ++index) {
        const CStaff* staff = grid->GetNormalStaff(index);
        m_list.AddString(staff != nullptr ? staff->GetName() + "\t" + staff->GetAbbreviation() : CString());
    }
    for (int n = 0; n < m_nRowCount; ++n) {
        const CENFStaff* row = line->GetNormalRow(n);
        const int index = row != nullptr ? grid->IndexOfNormalStaff(row->GetStaff()) : -1;
        if (index >= 0 && index < m_nStaffCount)
            m_checked[static_cast<std::size_t>(index)] = true;
    }
    // The flags are final before the boxes are set, so an itemChanged signal raised here finds no
    // difference in OnCheckChanged and is dropped.
    for (int index = 0; index < m_nStaffCount; ++index)
        m_list.SetCheck(index, m_checked[static_cast<std::size_t>(index)]);
}

void CRelinkDlg::OnCheckChanged(int nLine)
{
    if (nLine < 0 || nLine >= GetLineCount())
        return;
    const bool checked = m_list.GetCheck(nLine);
    // itemChanged reports any change of an item's data, so only a real flip of the check state may
    // move the count or mark changes as pending.
    if (checked == m_checked[static_cast<std::size_t>(nLine)])
        return;
    m_checked[static_cast<std::size_t>(nLine)] = checked;
    m_list.SetCurSel(nLine);
    m_nCheckedCount += checked ? 1 : -1;
    SetChangesPending(true);
}

bool CRelinkDlg::Apply()
{
    UpdateData(TRUE);
    if (m_nCheckedCount != m_nRowCount) {
        // With 3 rows and 1 staff checked, fewer is true, the count is "2" and message 78 appears;
        // with 5 checked it is again "2", with message 79. Returning here leaves the pending flag
        // as it was.
        const bool fewer = m_nCheckedCount < m_nRowCount;
        CString count;
        count.Format("%u", static_cast<unsigned>(fewer ? m_nRowCount - m_nCheckedCount : m_nCheckedCount - m_nRowCount));
        CString message;
        AfxFormatString1(message, fewer ? kCheckMoreMessage : kCheckFewerMessage, count);
        AfxMessageBox(message);
        return false;
    }
    SetChangesPending(false);
    ScoreContext* context = GetContext();
    COperationRecorder* recorder = context != nullptr ? context->GetRecorder() : nullptr;
    if (recorder == nullptr)
        return true;
    std::vector<int> staves;
    for (int index = 0; index < GetLineCount(); ++index) {
        if (m_checked[static_cast<std::size_t>(index)])
            staves.push_back(index);
    }
    // Nothing between Begin and End returns early, so the step is closed even when no line or part
    // is found.
    recorder->Begin(kRelinkStep);
    context->Refresh();
    CENFSystem* line = context->GetSystemLine();
    CPart* part = context->GetPart();
    if (line != nullptr && part != nullptr) {
        line->ReorderStaves(staves, *recorder, m_nApplyScope == 1 ? kScopeSystemOn : kScopeSystem);
        CSystemManager* grid = part->GetSystemManager();
        for (int index = 0; index < grid->GetStaffCount(); ++index)
            grid->GetStaff(index)->UpdateSpans();
        // Deletion waits until the loop is done, as it could shift the indexes the loop walks.
        grid->DeleteUnusedOssiaStaves(*recorder);
    }
    recorder->End();
    return true;
}

void CRelinkDlg::RelayoutPart()
{
    ScoreContext* context = GetContext();
    if (context == nullptr)
        return;
    if (CPart* part = context->GetPart())
        part->Relayout();
    UpdateScoreViews();
}

void CRelinkDlg::OnApply()
{
    Apply();
    RelayoutPart();
}

void CRelinkDlg::OnOK()
{
    // A count mismatch ends here, so the dialog stays open with the user's checks intact.
    if (!Apply())
        return;
    RelayoutPart();
    CEMFPrevNextDialog::OnOK();
}

void CRelinkDlg::ApplyChanges()
{
    if (Apply())
        RelayoutPart();
}

bool CRelinkDlg::CanLeave()
{
    return AskApply();
}

void CRelinkDlg::Reload()
{
    LoadList();
}

bool CRelinkDlg::IsMergeChecked() const
{
    Ui::CRelinkDlg* pForm = Form();
    return pForm != nullptr && pForm->checkBoxMerge->isChecked();
}

void CRelinkDlg::OnPrevSystem()
{
    if (IsMergeChecked())
        Merge(false);
    else
        CEMFPrevNextDialog::OnPrevSystem();
}

void CRelinkDlg::OnNextSystem()
{
    if (IsMergeChecked())
        Merge(true);
    else
        CEMFPrevNextDialog::OnNextSystem();
}

void CRelinkDlg::Merge(bool bNext)
{
    // Merging goes through the same question about pending changes as a move, before any step is
    // opened.
    if (!CanLeave())
        return;
    ScoreContext* context = GetContext();
    COperationRecorder* recorder = context != nullptr ? context->GetRecorder() : nullptr;
    if (recorder == nullptr)
        return;
    context->Refresh();
    CENFSystem* line = context->GetSystemLine();
    if (line == nullptr || !(bNext ? line->CanMergeWithNext() : line->CanMergeWithPrevious()))
        return;
    recorder->Begin(kMergeStep);
    if (bNext) {
        // A merge that reports failure cancels the open step instead of ending it.
        if (line->MergeWithNext(*recorder))
            recorder->End();
        else
            recorder->Cancel();
    } else {
        line->MergeWithPrevious(*recorder);
        recorder->End();
    }
    // The merged line may show other staves, so the context is refreshed first and LoadList then
    // rebuilds flags and counts from it.
    context->RefreshIfChanged();
    UpdateScoreViews();
    UpdateButtons(true);
    LoadList();
}

} // namespace ov
