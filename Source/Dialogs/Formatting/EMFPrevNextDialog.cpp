/*
 * Gives score dialogs a row of six buttons that walk the score by part, page and system line, and
 * helpers for editing a list cell in place. The button handlers all go through Move, which asks
 * CanLeave, moves the ScoreContext, refreshes the views, calls Reload and sets the button states
 * again. For a cell, GetCellRect finds the rectangle, ShowCellEditor lays a control over it, and
 * HideCellEditor rewrites the row from GetRowText. AskApply settles pending changes by a stored
 * choice or by a question.
 */
#include "Dialogs/Formatting/EMFPrevNextDialog.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "QtKit/ListBoxes/ScrollListBox.h"
#include "QtKit/TaskEvent.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreContextView.h"

#include "ui_EMFPrevNextWidget.h"

#include <QtGui/QCursor>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <utility>
#include <vector>

namespace ov {

namespace {

constexpr UINT kApplyQuestion = 112;
constexpr UINT kDoNotShowAgain = 30;
constexpr UINT kApplyButton = 24634;
constexpr UINT kDiscardButton = 24650;
constexpr UINT kCancelButton = 24603;
// Values stored under kSettingPendingChanges; a changed number would give an already saved choice
// another meaning.
constexpr int kPendingAsk = 0;
constexpr int kPendingApply = 1;
constexpr int kPendingDiscard = 2;
// The editor is made this much taller than the cell.
constexpr int kEditorExtraHeight = 3;

bool InRange(int nId, int nFirst, int nLast)
{
    // Both ends belong to the range: 1152 and 1167 are both edit ids. The four ranges below do not
    // overlap, so an id has at most one kind.
    return nId >= nFirst && nId <= nLast;
}

bool IsEditId(int nId)
{
    return InRange(nId, 1152, 1167);
}

bool IsComboId(int nId)
{
    return InRange(nId, 1136, 1151);
}

bool IsSpinId(int nId)
{
    return InRange(nId, 2061, 2065);
}

bool IsPlainId(int nId)
{
    return InRange(nId, 1113, 1115);
}

} // namespace

BEGIN_MESSAGE_MAP(CEMFPrevNextDialog, CEMFDialog)
    ON_COMMAND(CEMFPrevNextDialog::kIdPrevPart, &CEMFPrevNextDialog::OnPrevPart)
    ON_COMMAND(CEMFPrevNextDialog::kIdPrevPage, &CEMFPrevNextDialog::OnPrevPage)
    ON_COMMAND(CEMFPrevNextDialog::kIdPrevSystem, &CEMFPrevNextDialog::OnPrevSystem)
    ON_COMMAND(CEMFPrevNextDialog::kIdNextSystem, &CEMFPrevNextDialog::OnNextSystem)
    ON_COMMAND(CEMFPrevNextDialog::kIdNextPage, &CEMFPrevNextDialog::OnNextPage)
    ON_COMMAND(CEMFPrevNextDialog::kIdNextPart, &CEMFPrevNextDialog::OnNextPart)
END_MESSAGE_MAP()

CEMFPrevNextDialog::CEMFPrevNextDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CEMFDialog(nIDTemplate, pParentWnd)
{
    // Created without a parent, so this object owns the row until a dialog form takes it in; the
    // destructor tests the parent for that reason.
    m_pNavigation = new QWidget;
    Ui::CEMFPrevNextWidget form;
    form.setupUi(m_pNavigation);
    const std::pair<QPushButton*, int> buttons[] = {
        { form.btnPrevPart, kIdPrevPart },     { form.btnPrevPage, kIdPrevPage }, { form.btnPrevSystem, kIdPrevSystem },
        { form.btnNextSystem, kIdNextSystem }, { form.btnNextPage, kIdNextPage }, { form.btnNextPart, kIdNextPart },
    };
    for (const auto& [button, nId] : buttons) {
        SetControlID(button, nId, 0);
        // A lambda cannot capture a structured binding before C++20, hence the copy.
        const int id = nId;
        QObject::connect(button, &QPushButton::clicked, m_pNavigation, [this, id] {
            switch (id) {
            case kIdPrevPart:
                OnPrevPart();
                break;
            case kIdPrevPage:
                OnPrevPage();
                break;
            case kIdPrevSystem:
                OnPrevSystem();
                break;
            case kIdNextSystem:
                OnNextSystem();
                break;
            case kIdNextPage:
                OnNextPage();
                break;
            default:
                OnNextPart();
                break;
            }
        });
    }
}

CEMFPrevNextDialog::~CEMFPrevNextDialog()
{
    // A navigation row no dialog form took in is still ours.
    if (m_pNavigation != nullptr && m_pNavigation->parent() == nullptr)
        delete m_pNavigation.data();
}

void CEMFPrevNextDialog::DoDataExchange(CDataExchange* pDX)
{
    CEMFDialog::DoDataExchange(pDX);
    // Counts on six consecutive ids from kIdPrevPart, in the order of the states in UpdateButtons;
    // otherwise a button would get the state of another.
    for (int index = 0; index < 6; ++index)
        DDX_Control(pDX, kIdPrevPart + index, m_buttons[index]);
}

BOOL CEMFPrevNextDialog::OnInitDialog()
{
    CEMFDialog::OnInitDialog();
    UpdateButtons(true);
    return TRUE;
}

void CEMFPrevNextDialog::UpdateButtons(bool bEnable)
{
    // With bEnable false, or without a context, each test below fails and the whole row is
    // disabled.
    ScoreContext* context = bEnable ? m_pContext : nullptr;
    const bool states[6] = {
        context != nullptr && context->CanGoPreviousPart(),
        context != nullptr && context->CanGoPreviousPage(),
        context != nullptr && context->CanGoPreviousSystemLine(),
        context != nullptr && context->CanGoNextSystemLine(),
        context != nullptr && context->CanGoNextPage(),
        context != nullptr && context->CanGoNextPart(),
    };
    for (int index = 0; index < 6; ++index) {
        if (m_buttons[index].GetSafeHwnd() != nullptr)
            m_buttons[index].EnableWindow(states[index] ? TRUE : FALSE);
    }
}

void CEMFPrevNextDialog::UpdateScoreViews()
{
    if (m_pContext == nullptr)
        return;
    m_pContext->Refresh();
    if (IScoreContextView* view = m_pContext->GetView())
        view->RepaintAllViews();
}

void CEMFPrevNextDialog::Move(void (ScoreContext::*move)())
{
    // A refusal returns before anything has moved and leaves the buttons as they are.
    if (!CanLeave())
        return;
    if (m_pContext != nullptr) {
        (m_pContext->*move)();
        UpdateScoreViews();
        // Runs after the move, so that it reads the new place. The button states follow, because
        // the possible moves depend on that place too.
        Reload();
    }
    UpdateButtons(true);
}

void CEMFPrevNextDialog::OnPrevPart()
{
    Move(&ScoreContext::PreviousPart);
}

void CEMFPrevNextDialog::OnPrevPage()
{
    Move(&ScoreContext::PreviousPage);
}

void CEMFPrevNextDialog::OnPrevSystem()
{
    Move(&ScoreContext::PreviousSystemLine);
}

void CEMFPrevNextDialog::OnNextSystem()
{
    Move(&ScoreContext::NextSystemLine);
}

void CEMFPrevNextDialog::OnNextPage()
{
    Move(&ScoreContext::NextPage);
}

void CEMFPrevNextDialog::OnNextPart()
{
    Move(&ScoreContext::NextPart);
}

bool CEMFPrevNextDialog::CanLeave()
{
    return true;
}

void CEMFPrevNextDialog::Reload() {}

void CEMFPrevNextDialog::ApplyChanges() {}

CString CEMFPrevNextDialog::GetRowText(int /*nRow*/)
{
    return CString();
}

bool CEMFPrevNextDialog::AskApply()
{
    if (!m_bChangesPending)
        return true;
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    // Without a settings object the user is asked, and remember stays false below, so the null
    // pointer is not used.
    const int choice = settings != nullptr ? settings->GetOptionInt(kSettingPendingChanges) : kPendingAsk;
    if (choice == kPendingApply) {
        ApplyChanges();
        return true;
    }
    if (choice != kPendingAsk)
        return true;
    CCheckedMessageBox box(this);
    const INT_PTR answer = box.DoModalWithButtons(CCheckedMessageBox::kCaptionApplicationTitle, kApplyQuestion,
                                                  kDoNotShowAgain, kApplyButton, kDiscardButton, kCancelButton, 0,
                                                  0, 0);
    // The check mark counts for Apply and Discard only. Cancel stores nothing and returns false,
    // which tells the caller to stay.
    const bool remember = box.GetCheckState() != 0 && settings != nullptr;
    if (answer == IDYES) {
        ApplyChanges();
        if (remember)
            settings->SetOptionInt(kSettingPendingChanges, kPendingApply);
        return true;
    }
    if (answer == IDNO) {
        m_bChangesPending = false;
        if (remember)
            settings->SetOptionInt(kSettingPendingChanges, kPendingDiscard);
        return true;
    }
    return false;
}

CPoint CEMFPrevNextDialog::GetCellRect(CListBox& list, CPoint& cell, CRect& rect, bool bHitTest)
{
    // The row is the selected item, in a hit test too; neither cell.y nor the height of the mouse
    // is read, so a row has to be selected first.
    const int item = list.GetCurSel();
    CRect itemRect;
    list.GetItemRect(item, &itemRect);
    std::vector<int> stops(static_cast<std::size_t>(list.GetTabStopCount()));
    if (!stops.empty())
        list.GetTabStops(static_cast<int>(stops.size()), stops.data());
    CPoint mouse;
    if (bHitTest) {
        const QPoint cursor = QCursor::pos();
        mouse = CPoint(cursor.x(), cursor.y());
        list.ScreenToClient(&mouse);
    }
    int column = 0;
    int left = itemRect.left;
    int right = itemRect.right;
    bool found = false;
    // Tab stops are the right edges of the columns, and the last column runs to the edge of the
    // item. With stops 40 and 90 in an item from 0 to 150, x 60 gives column 1 from 40 to 90; x
    // 120 passes both stops and gives column 2 from 90 to 150.
    for (; column < static_cast<int>(stops.size()); ++column) {
        const int boundary = stops[static_cast<std::size_t>(column)];
        if (bHitTest ? (mouse.x >= left && mouse.x < boundary) : column == cell.x) {
            right = boundary;
            found = true;
            break;
        }
        left = boundary;
    }
    if (!found)
        right = itemRect.right;
    rect = CRect(left, itemRect.top, right, itemRect.bottom);
    // From list to dialog coordinates by way of the screen. ShowCellEditor expects the rectangle
    // in this form and turns it back.
    list.ClientToScreenRect(&rect);
    ScreenToClientRect(&rect);
    // Only a hit test sets the cell; otherwise the caller's cell comes back unchanged.
    if (bHitTest)
        cell = CPoint(column, item);
    return cell;
}

void CEMFPrevNextDialog::ShowCellEditor(CListBox& list, int nEditorId, CRect rect)
{
    ClientToScreenRect(&rect);
    list.ScreenToClientRect(&rect);
    rect.bottom += kEditorExtraHeight;
    if (!IsEditId(nEditorId) && !IsComboId(nEditorId) && !IsSpinId(nEditorId) && !IsPlainId(nEditorId))
        return;
    CWnd* editor = GetDlgItem(nEditorId);
    if (editor == nullptr)
        return;
    editor->MoveWindowRect(rect);
    editor->ShowWindow(SW_SHOW);
    editor->BringWindowToTop();
    if (IsEditId(nEditorId)) {
        // Selects the whole text, so that typing replaces it.
        if (auto* edit = dynamic_cast<CEdit*>(editor))
            edit->SetSel(0, -1);
    }
    editor->SetFocus();
    if (!IsPlainId(nEditorId))
        editor->Invalidate();
}

void CEMFPrevNextDialog::HideCellEditor(CListBox& list, int nEditorId, CPoint cell)
{
    const int row = cell.y;
    if (row >= 0 && row < list.GetCount()) {
        // The row's text is replaced by deleting and inserting it. GetRowText is called while the
        // list is one row short, so it must not rely on the list's count or contents.
        list.DeleteString(static_cast<UINT>(row));
        list.InsertString(row, GetRowText(row));
    }
    if (auto* scrolling = dynamic_cast<CScrollListBox*>(&list))
        scrolling->m_rectExclude.SetRectEmpty();
    // The row and the exclusion rectangle were handled before this test, so they are updated even
    // for an id that hides nothing.
    if (!IsEditId(nEditorId) && !IsComboId(nEditorId) && !IsPlainId(nEditorId))
        return;
    if (CWnd* editor = GetDlgItem(nEditorId))
        editor->ShowWindow(SW_HIDE);
}

void CEMFPrevNextDialog::PostDeferred(std::function<void()> task)
{
    // The function is moved on, so what it captured is not copied here.
    PostTask(std::move(task));
}

} // namespace ov
