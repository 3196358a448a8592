/*
 * Runs a popup list in which one gesture undoes or redoes several steps. Pointer moves arrive at
 * the dialog, which passes those over the list on to m_list; the list answers through its owner
 * interface, with OnMenuListMouseMove for the label and ApplySteps for the steps. The owner frame
 * and the command must be set beforehand, since they decide which document and which direction the
 * steps use. The dialog ends with IDOK after the steps or with IDCANCEL when it loses activation.
 */
#include "UI/DialogUndoRedo.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Document/Orvella4Doc.h"
#include "QtKit/LambdaEventFilter.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Score.h"

#include "ui_DialogUndoRedo.h"

#include <QtCore/QEvent>
#include <QtWidgets/QListWidget>

#include <algorithm>

namespace ov {

namespace {

// Texts for the label: the many-steps ones are formats that take the number of steps, the one-step
// ones are loaded as they are.
constexpr UINT kUndoListManySteps = 61600;
constexpr UINT kRedoListManySteps = 61601;
constexpr UINT kUndoListOneStep = 61602;
constexpr UINT kRedoListOneStep = 61603;

} // namespace

IMPLEMENT_DYNAMIC(CDialogUndoRedo, CDialog)

BEGIN_MESSAGE_MAP(CDialogUndoRedo, CDialog)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CDialogUndoRedo::CDialogUndoRedo(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CDialogUndoRedo>(this);
        pDialog->setWindowFlags(Qt::Popup);
        // Without tracking, Qt reports moves only while a button is held down.
        pDialog->setMouseTracking(true);
        Ui::CDialogUndoRedo* pForm = pDialog->GetFormAs<Ui::CDialogUndoRedo>();
        // These ids are what DoDataExchange and SetDlgItemText look the widgets up by, so they
        // must be set before either runs.
        SetControlID(pForm->listWidget, kIdList, 0);
        SetControlID(pForm->label, kIdLabel, 0);
        return pDialog;
    });
}

CDialogUndoRedo::~CDialogUndoRedo() = default;

void CDialogUndoRedo::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdList, m_list);
}

BOOL CDialogUndoRedo::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    InstallMessageFilter({QEvent::MouseMove});
    QDialog* pDialog = GetDialogWidget();
    auto* pList = qobject_cast<QListWidget*>(m_list.GetSafeHwnd());
    if (pDialog != nullptr && pList != nullptr) {
        // The list's moves are left unaccepted, so that they go on to the
        // dialog's window as well.
        auto* pFilter = new LambdaEventFilter(pDialog);
        // Returning false lets the list handle the move itself too.
        pFilter->AddHandler(QEvent::MouseMove, [](QObject*, QEvent* pEvent) {
            pEvent->ignore();
            return false;
        });
        pList->installEventFilter(pFilter);
        // An item view gets its mouse events on the viewport, so the filter and the tracking are
        // needed there as well as on the list.
        pList->viewport()->installEventFilter(pFilter);
        pList->setMouseTracking(true);
        pList->viewport()->setMouseTracking(true);
        // Qt reports the loss of activation as an event, not a message.
        auto* pActivation = new LambdaEventFilter(pDialog);
        pActivation->AddHandler(QEvent::WindowDeactivate, [this](QObject*, QEvent*) {
            // Sent through OnActivate so that both kinds of notice close the popup by the same
            // rules.
            OnActivate(kStateInactive, nullptr, FALSE);
            return false;
        });
        pDialog->installEventFilter(pActivation);
    }
    m_list.SetMenuOwner(this);
    m_list.SubscribeMouseButtons();
    return TRUE;
}

void CDialogUndoRedo::PlaceBelow(const CRect& button, int nEntries)
{
    // Negative counts are taken as 0, and one row is always added: 0 entries give 1 row, 5 give 6,
    // and 100 give 31. With rows 17 pixels high, 5 entries make 17 * 6 + 19 = 121 pixels.
    const int nRows = std::min(std::max(nEntries, 0), kMaxShownRows) + 1;
    MoveWindow(button.left, button.bottom, kWidth, m_list.GetItemHeight(0) * nRows + kLabelHeight);
}

void CDialogUndoRedo::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect list;
    m_list.GetWindowRect(&list);
    // Brings the list's rectangle into the dialog's client coordinates, in which the point is
    // given. With the list at (2, 5), a move at (12, 30) reaches it as (10, 25).
    ScreenToClientRect(&list);
    if (list.PtInRect(point)) {
        m_list.OnMouseMove(nFlags, CPoint(point.x - list.left, point.y - list.top));
        Invalidate();
        return;
    }
    Default();
}

void CDialogUndoRedo::OnMenuListMouseMove(UINT, CPoint point)
{
    // Any command other than Undo gets the Redo texts.
    const bool bUndo = m_nCommand == COperationHistory::kUndoCommand;
    CString text;
    // The row counts from 0, so (-1, 0) is one step and (-1, 4) reads as 5. For (0, 0) the text
    // stays empty and clears the label; any other point leaves the label as it was.
    if (point.x == -1 && point.y == 0)
        text.LoadString(bUndo ? kUndoListOneStep : kRedoListOneStep);
    else if (point.x == -1 && point.y > 0)
        text.Format(bUndo ? kUndoListManySteps : kRedoListManySteps, point.y + 1);
    else if (point.x != 0 || point.y != 0)
        return;
    SetDlgItemText(kIdLabel, text);
}

void CDialogUndoRedo::ApplySteps()
{
    // The document is looked up when the steps run, not when the list was filled. If any link is
    // missing, nothing is undone and the popup stays open.
    CFrameWnd* pFrame = m_pOwnerFrame != nullptr ? m_pOwnerFrame->GetActiveFrame() : nullptr;
    CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    auto* pDocument = pView != nullptr ? dynamic_cast<COrvella4Doc*>(pView->GetDocument()) : nullptr;
    if (pDocument == nullptr)
        return;
    const int nRow = m_list.GetHoverIndex();
    if (nRow < 0)
        return;
    COperationHistory& history = pDocument->GetHistory();
    // The hovered row is included: row 2 runs three steps.
    for (int nStep = 0; nStep <= nRow; ++nStep) {
        if (m_nCommand == COperationHistory::kUndoCommand)
            history.Undo();
        else if (m_nCommand == COperationHistory::kRedoCommand)
            history.Redo();
    }
    // Laid out once after the whole run rather than after each step, and before the views update,
    // so that they draw the new layout.
    if (pDocument->OwnsScore() && pDocument->GetScore() != nullptr) {
        // The steps may have changed any part: all are laid out, twice.
        pDocument->GetScore()->Relayout(nullptr);
        pDocument->GetScore()->Relayout(nullptr);
    }
    pDocument->UpdateAllViews(nullptr, 0, nullptr);
    ReleaseCapture();
    EndDialog(IDOK);
}

void CDialogUndoRedo::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    if (nState != kStateInactive) {
        CDialog::OnActivate(nState, pWndOther, bMinimized);
        return;
    }
    // A notice that arrives while the dialog is hidden ends nothing, so it gives no result of its
    // own.
    if (!IsWindowVisible())
        return;
    ReleaseCapture();
    EndDialog(IDCANCEL);
}

} // namespace ov
