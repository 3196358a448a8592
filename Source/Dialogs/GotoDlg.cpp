/*
 * Runs the Go To dialog, in which the user picks a kind and types a number within that kind's
 * range. Each kind has its own slot in m_nMin, m_nMax and m_nNumber, so switching kinds saves the
 * number shown and brings up the stored one. The chosen kind lives in a global that outlasts the
 * dialog, and SaveNumber files the number field under the kind that global names. Code that
 * changes the kind therefore has to mind the order of SaveNumber and the assignment.
 */
#include "Dialogs/GotoDlg.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"

#include "ui_GotoDlg.h"

#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace ov {

namespace {

// Shared by every Go To dialog of the program.
int g_nGoToRememberedKind = CGotoDlg::kKindPart;

// Keeps a kind usable as an array index: -1 becomes 0, and a value past the end becomes the last
// kind.
int ValidKind(int nKind)
{
    return std::clamp(nKind, 0, CGotoDlg::kKindCount - 1);
}

} // namespace

CGotoDlg::CGotoDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    if (CWinApp* pApp = AfxGetApp()) {
        // The flag bits hold the requested kind plus one, so 0 means no request and 2 means kind
        // 1. They are cleared once read, so a request serves one dialog.
        const DWORD dwRequest = (pApp->m_dwAppFlags & kAppFlagGoToMask) >> kAppFlagGoToShift;
        if (dwRequest != 0) {
            g_nGoToRememberedKind = static_cast<int>(dwRequest) - 1;
            pApp->m_dwAppFlags &= ~kAppFlagGoToMask;
        }
    }
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CGotoDlg>(this);
        Ui::CGotoDlg* pForm = pDialog->GetFormAs<Ui::CGotoDlg>();
        QAbstractButton* radios[kKindCount] = {pForm->radioButton1, pForm->radioButton2, pForm->radioButton3};
        for (int nKind = 0; nKind < kKindCount; ++nKind) {
            // Radio IDs run consecutively from kIdRadioPart in kind order; OnRadio and CheckedKind
            // get the kind back by subtraction.
            SetControlID(radios[nKind], kIdRadioPart + nKind, 0);
            pForm->buttonGroup->setId(radios[nKind], kIdRadioPart + nKind);
        }
        QButtonGroup* pGroup = pForm->buttonGroup;
        QObject::connect(pGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
                         [this, pGroup](QAbstractButton* pButton) { OnRadio(pGroup->id(pButton)); });
        // The connector paints the frame before the control is bound to it.
        pForm->frame->SetOwner(&m_connector);
        SetControlID(pForm->frame, kIdConnector, 0);
        SetControlID(pForm->label2, kIdRange, 0);
        SetControlID(pForm->label1, kIdNumberLabel, 0);
        SetControlID(pForm->scrollBar1, kIdSpin, 0);
        SetControlID(pForm->scrollBar1->GetBuddyEdit(), kIdNumber, 0);
        SetControlID(pForm->checkBox1, kIdNewView, 0);
        auto* pPaint = new LambdaEventFilter(pDialog);
        pPaint->AddHandler(QEvent::Paint, [this, pDialog](QObject*, QEvent* pEvent) {
            CDC dc(this, new QPainter(pDialog), static_cast<QPaintEvent*>(pEvent));
            OnDraw(&dc);
            return false;
        });
        pDialog->installEventFilter(pPaint);
        return pDialog;
    });
}

CGotoDlg::~CGotoDlg() = default;

int CGotoDlg::GetRememberedKind()
{
    return g_nGoToRememberedKind;
}

void CGotoDlg::SetRememberedKind(int nKind)
{
    g_nGoToRememberedKind = ValidKind(nKind);
}

void CGotoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdConnector, m_connector);
    DDX_Control(pDX, kIdSpin, m_spin);
}

BOOL CGotoDlg::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    // At opening, m_nNewView says whether the check box is offered; SaveNumber later overwrites it
    // with the box's state.
    if (m_nNewView == 0) {
        if (CWnd* pNewView = GetDlgItem(kIdNewView))
            pNewView->EnableWindow(FALSE);
    }
    if (CWnd* pPart = GetDlgItem(kIdRadioPart))
        pPart->ShowWindow(SW_HIDE);
    // The Part radio was just hidden, so a remembered Part falls back to Page.
    if (g_nGoToRememberedKind == kKindPart)
        g_nGoToRememberedKind = kKindPage;
    // A kind taken from the application flags was stored unclamped, so it is limited here before
    // indexing.
    const int nKind = ValidKind(g_nGoToRememberedKind);
    m_spin.SetBuddy(GetDlgItem(kIdNumber));
    m_connector.SetKind(nKind);
    CheckRadioButton(kIdRadioPart, kIdRadioPart + kKindCount - 1, kIdRadioPart + nKind);
    ShowRange(nKind);
    ShowNumber(nKind);
    return TRUE;
}

void CGotoDlg::ShowRange(int nKind)
{
    CString text;
    text.Format("%d ... %d", m_nMin[nKind], m_nMax[nKind]);
    SetDlgItemText(kIdRange, text);
    m_spin.SetRange(m_nMin[nKind], m_nMax[nKind]);
}

void CGotoDlg::ShowNumber(int nKind)
{
    SetDlgItemInt(kIdNumber, static_cast<UINT>(m_nNumber[nKind]));
    m_spin.SetPos(m_nNumber[nKind]);
}

void CGotoDlg::SaveNumber()
{
    const int nKind = ValidKind(g_nGoToRememberedKind);
    int nNumber = static_cast<int>(GetDlgItemInt(kIdNumber));
    // Out-of-range input is pulled to the nearest limit: with a range of 1 to 12, 40 is stored as
    // 12 and 0 as 1.
    if (nNumber < m_nMin[nKind])
        nNumber = m_nMin[nKind];
    if (nNumber > m_nMax[nKind])
        nNumber = m_nMax[nKind];
    m_nNumber[nKind] = nNumber;
    m_nNewView = IsDlgButtonChecked(kIdNewView) != 0 ? 1 : 0;
}

int CGotoDlg::CheckedKind()
{
    const int nID = GetCheckedRadioButton(kIdRadioPart, kIdRadioPart + kKindCount - 1);
    // With no radio checked, the ID is 0 and the remembered kind is used.
    return nID != 0 ? ValidKind(nID - kIdRadioPart) : ValidKind(g_nGoToRememberedKind);
}

void CGotoDlg::OnRadio(int nID)
{
    if (nID < kIdRadioPart || nID >= kIdRadioPart + kKindCount)
        return;
    const int nKind = nID - kIdRadioPart;
    CheckRadioButton(kIdRadioPart, kIdRadioPart + kKindCount - 1, nID);
    m_connector.SetKind(nKind);
    m_connector.Invalidate();
    // Has to run before the global changes: the field still holds the number of the old kind.
    SaveNumber();
    g_nGoToRememberedKind = nKind;
    ShowRange(nKind);
    ShowNumber(nKind);
    m_spin.Invalidate();
    Invalidate();
}

void CGotoDlg::OnOK()
{
    // Set first, because SaveNumber picks its slot by it.
    g_nGoToRememberedKind = CheckedKind();
    SaveNumber();
    CDialog::OnOK();
}

void CGotoDlg::OnDraw(CDC* pDC)
{
    const int nID = GetCheckedRadioButton(kIdRadioPart, kIdRadioPart + kKindCount - 1);
    CWnd* pRadio = nID != 0 ? GetDlgItem(nID) : nullptr;
    CWnd* pLabel = GetDlgItem(kIdNumberLabel);
    if (pDC == nullptr || pRadio == nullptr || pLabel == nullptr)
        return;
    CRect radio;
    pRadio->GetWindowRect(&radio);
    // Window rectangles are in screen coordinates, the drawing in the dialog's own.
    ScreenToClientRect(&radio);
    CRect label;
    pLabel->GetWindowRect(&label);
    ScreenToClientRect(&label);
    pDC->MoveTo(radio.right, (radio.top + radio.bottom) / 2);
    pDC->LineTo(label.left, (label.top + label.bottom) / 2);
}

} // namespace ov
