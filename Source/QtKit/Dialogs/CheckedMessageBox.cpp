/*
 * Runs a modal message box whose check box state can still be read after the window is gone. The
 * showing calls store texts and style in the box and end in DoModalWithText, which marks it ready
 * and enters the modal loop. OnInitDialog then fills the form, taking the icon and a row of one
 * button table from the style. The same row turns a button's position into the result, EndWith
 * saves the tick before closing, and OnDestroy withdraws the preparation.
 */
#include "QtKit/Dialogs/CheckedMessageBox.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_CheckedMessageBox.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

namespace ov {

namespace {

// Style bits.
constexpr UINT kButtonSetMask = 0x0F;
// The two fields are independent: a style of 0x24 splits into set 4, Yes and No, and icon 0x20,
// the question mark.
constexpr UINT kIconMask = 0xF0;
constexpr UINT kIconCritical = 0x10;
constexpr UINT kIconQuestion = 0x20;
constexpr UINT kIconInformation = 0x40;
// Button sets (1 is OK and Cancel, 2 Abort, Retry and Ignore, which come
// only as given).
constexpr int kSetOk = 0;
constexpr int kSetYesNoCancel = 3;
constexpr int kSetYesNo = 4;
constexpr int kSetRetryCancel = 5;
// The standard button texts.
constexpr UINT kTextAbort = 24598;
constexpr UINT kTextRetry = 24599;
constexpr UINT kTextIgnore = 24600;
constexpr UINT kTextYes = 24601;
constexpr UINT kTextNo = 24602;
constexpr UINT kTextCancel = 24603;
constexpr UINT kTextOk = 24604;
// The longest standard button text, in characters.
constexpr int kMaxButtonTextLength = 15;
// Results that do not end the box.
constexpr int kNoResult = 0;

// A button set's texts (0 for a hidden button) and results.
struct SButtonSet {
    UINT texts[3];
    int results[3];
};

const SButtonSet& ButtonSetOf(int nSet)
{
    // The row number is the button set number, so the rows must keep this order. The index is not
    // checked here: callers pass what ButtonSet returns, which stays within 0 to 5.
    static const SButtonSet sets[] = {
        {{kTextOk, 0, 0}, {IDOK, kNoResult, kNoResult}},
        {{kTextOk, kTextCancel, 0}, {IDOK, IDCANCEL, kNoResult}},
        {{kTextAbort, kTextRetry, kTextIgnore}, {IDABORT, IDRETRY, IDIGNORE}},
        {{kTextYes, kTextNo, kTextCancel}, {IDYES, IDNO, IDCANCEL}},
        {{kTextYes, kTextNo, 0}, {IDYES, IDNO, kNoResult}},
        {{kTextRetry, kTextCancel, 0}, {IDRETRY, IDCANCEL, kNoResult}},
    };
    return sets[nSet];
}

// The number of buttons a set shows with own texts: the same as with the
// standard ones.
int ButtonCountOf(int nSet)
{
    const SButtonSet& set = ButtonSetOf(nSet);
    int count = 0;
    for (UINT text : set.texts)
        count += text != 0 ? 1 : 0;
    return count;
}

// Icon bits are compared as a whole: 0, 0x30 and mixtures such as 0x50 end at the warning icon.
QStyle::StandardPixmap IconOf(UINT nStyle)
{
    switch (nStyle & kIconMask) {
    case kIconCritical:
        return QStyle::SP_MessageBoxCritical;
    case kIconQuestion:
        return QStyle::SP_MessageBoxQuestion;
    case kIconInformation:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxWarning;
    }
}

// Runs the box from the caller's check state (ticked without one) and
// writes the final state back.
template <typename Show>
int ShowWithCheckState(const CCheckedMessageBox& box, int* pCheckState, Show show)
{
    // The state is read only after the modal run has returned. If the run fails before the check
    // box is read, the caller gets its own value back, because DoModalWithText has stored it in
    // the box first.
    const int nResult = static_cast<int>(show(pCheckState != nullptr ? *pCheckState : 1));
    if (pCheckState != nullptr)
        *pCheckState = box.GetCheckState();
    return nResult;
}

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

} // namespace

CCheckedMessageBox::CCheckedMessageBox(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    // The ids given here are what the GetDlgItem and exchange calls below look up. The third
    // button is served by neither OnOK nor OnCancel, so its click is connected directly.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CCheckedMessageBox>(this);
        Ui::CCheckedMessageBox* pForm = pDialog->GetFormAs<Ui::CCheckedMessageBox>();
        SetControlID(pForm->label, kIdIcon, 0);
        SetControlID(pForm->label2, kIdMessage, 0);
        SetControlID(pForm->checkBox1, kIdCheckBox, 0);
        SetControlID(pForm->pushButton1, kIdThirdButton, 0);
        QObject::connect(pForm->pushButton1, &QPushButton::clicked, this, [this] { OnThirdButton(); });
        return pDialog;
    });
}

CCheckedMessageBox::~CCheckedMessageBox() = default;

CString CCheckedMessageBox::CaptionText(UINT nCaptionId)
{
    if (nCaptionId != kCaptionApplicationTitle)
        return LoadText(nCaptionId);
    const CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? CString(pApp->m_pszAppName) : CString();
}

CString CCheckedMessageBox::StandardButtonText(UINT nStringId)
{
    // Cut between characters, never inside one: a surrogate pair stays
    // whole or goes whole.
    QString text = LoadText(nStringId).ToQString();
    // The size counts UTF-16 units: a text of 20 keeps units 0 to 14, or 0 to 13 when unit 14
    // would open a pair.
    if (text.size() > kMaxButtonTextLength) {
        int length = kMaxButtonTextLength;
        if (text.at(length - 1).isHighSurrogate())
            --length;
        text.truncate(length);
    }
    return CString(text);
}

INT_PTR CCheckedMessageBox::DoModalById(UINT nCaptionId, UINT nMessageId, UINT nCheckTextId, UINT nStyle,
                                        int nCheckState)
{
    return DoModalWithText(CaptionText(nCaptionId), LoadText(nMessageId), LoadText(nCheckTextId), nStyle,
                           nCheckState);
}

INT_PTR CCheckedMessageBox::DoModalWithText(LPCSTR lpszCaption, LPCSTR lpszMessage, LPCSTR lpszCheckText,
                                            UINT nStyle, int nCheckState)
{
    m_strCaption = lpszCaption;
    m_strMessage = lpszMessage;
    m_strCheckText = lpszCheckText;
    m_nStyle = nStyle;
    m_nCheckState = nCheckState;
    m_bReady = true;
    return DoModal();
}

INT_PTR CCheckedMessageBox::DoModalWithButtons(UINT nCaptionId, UINT nMessageId, UINT nCheckTextId, UINT nFirstId,
                                               UINT nSecondId, UINT nThirdId, UINT nStyleBits, int nCheckState,
                                               int nDefaultButton)
{
    SetOwnButtonTexts(LoadText(nFirstId), nSecondId != 0 ? LoadText(nSecondId) : CString(),
                      nThirdId != 0 ? LoadText(nThirdId) : CString());
    // A zero second id decides first: ids 7, 0, 9 give set 0 and the third text is not shown. The
    // set is joined with OR, so the style bits must leave the low four clear; set 4 with a stray 1
    // would become set 5.
    const UINT nSet = nSecondId == 0 ? kSetOk : nThirdId != 0 ? kSetYesNoCancel : kSetYesNo;
    m_nDefaultButton = nDefaultButton;
    return DoModalById(nCaptionId, nMessageId, nCheckTextId, nSet | nStyleBits, nCheckState);
}

INT_PTR CCheckedMessageBox::AskTwoButtons(UINT nCaptionId, LPCSTR lpszMessage, UINT nFirstId, UINT nSecondId)
{
    SetOwnButtonTexts(LoadText(nFirstId), LoadText(nSecondId), CString());
    m_bShowCheckBox = false;
    return DoModalWithText(CaptionText(nCaptionId), lpszMessage, "", kSetYesNo, 0);
}

void CCheckedMessageBox::SetOwnButtonTexts(const CString& first, const CString& second, const CString& third)
{
    m_bOwnButtonTexts = true;
    m_strButtonTexts[0] = first;
    m_strButtonTexts[1] = second;
    m_strButtonTexts[2] = third;
}

INT_PTR CCheckedMessageBox::DoModal()
{
    if (!m_bReady)
        return -1;
    return CDialog::DoModal();
}

int CCheckedMessageBox::ButtonSet() const
{
    // Keeps the table index in range: a style of 0x46 has 6 in its low bits and becomes an OK box,
    // still with the information icon.
    const int nSet = static_cast<int>(m_nStyle & kButtonSetMask);
    return nSet <= kSetRetryCancel ? nSet : kSetOk;
}

BOOL CCheckedMessageBox::OnInitDialog()
{
    if (!m_bReady) {
        EndDialog(-1);
        return FALSE;
    }
    // As in MFC, the base call moves the members to the controls, which ticks the check box from
    // m_nCheckState.
    if (!CDialog::OnInitDialog())
        return FALSE;
    SetWindowText(m_strCaption);
    SetUpIcon();
    if (!m_bShowCheckBox)
        GetDlgItem(kIdCheckBox)->ShowWindow(SW_HIDE);
    SetDlgItemText(kIdMessage, m_strMessage);
    SetDlgItemText(kIdCheckBox, m_strCheckText);
    SetUpButtons();
    // OnShowWindow depends on the show event, so the filter has to be in place before the window
    // appears.
    InstallMessageFilter({QEvent::Show});
    return TRUE;
}

void CCheckedMessageBox::SetUpIcon()
{
    auto* pLabel = qobject_cast<QLabel*>(GetDlgItem(kIdIcon)->GetSafeHwnd());
    if (pLabel == nullptr)
        return;
    QStyle* pStyle = pLabel->style();
    const int nSize = pStyle->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, pLabel);
    pLabel->setPixmap(pStyle->standardIcon(IconOf(m_nStyle), nullptr, pLabel).pixmap(nSize, nSize));
}

void CCheckedMessageBox::SetUpButtons()
{
    const int nSet = ButtonSet();
    const SButtonSet& set = ButtonSetOf(nSet);
    // Index i means the same button in both arrays, in the texts and in the results. The middle
    // button keeps the id IDCANCEL whatever it says: in set 4 it reads No and ends the box with
    // IDNO.
    const int nIds[3] = {IDOK, IDCANCEL, kIdThirdButton};
    const BYTE bits[3] = {kFirstButton, kSecondButton, kThirdButton};
    const int nShown = ButtonCountOf(nSet);
    for (int i = 0; i < 3; ++i) {
        CWnd* pButton = GetDlgItem(nIds[i]);
        if (pButton == nullptr)
            continue;
        if (i >= nShown) {
            pButton->ShowWindow(SW_HIDE);
            continue;
        }
        // Own texts are used at full length, without the 15-character cut, and an empty one leaves
        // a blank button because the set alone decides how many are shown.
        pButton->SetWindowText(m_bOwnButtonTexts ? m_strButtonTexts[i] : StandardButtonText(set.texts[i]));
        pButton->EnableWindow((m_enabledButtons & bits[i]) != 0 ? TRUE : FALSE);
    }
}

void CCheckedMessageBox::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow || (m_nDefaultButton != 2 && m_nDefaultButton != 3))
        return;
    const BYTE bit = m_nDefaultButton == 2 ? kSecondButton : kThirdButton;
    CWnd* pChosen = GetDlgItem(m_nDefaultButton == 2 ? IDCANCEL : kIdThirdButton);
    CWnd* pFirst = GetDlgItem(IDOK);
    auto* pChosenButton = pChosen != nullptr ? qobject_cast<QPushButton*>(pChosen->GetSafeHwnd()) : nullptr;
    auto* pFirstButton = pFirst != nullptr ? qobject_cast<QPushButton*>(pFirst->GetSafeHwnd()) : nullptr;
    if (pChosenButton == nullptr || (m_enabledButtons & bit) == 0 || !pChosenButton->isEnabled())
        return;
    // Qt makes an auto-default button the default when it gets the focus, so the first button
    // loses both flags before the chosen one takes them over.
    if (pFirstButton != nullptr) {
        pFirstButton->setDefault(false);
        pFirstButton->setAutoDefault(false);
    }
    pChosenButton->setAutoDefault(true);
    pChosenButton->setDefault(true);
    pChosenButton->setFocus(Qt::OtherFocusReason);
}

void CCheckedMessageBox::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kIdCheckBox, m_nCheckState);
}

void CCheckedMessageBox::EndWith(int nResult)
{
    // A zero result means the set has no button in this place; Esc on an OK-only box arrives here
    // and leaves it open.
    if (nResult == kNoResult)
        return;
    // Must come before EndDialog, so that GetCheckState holds the final tick. It runs for refusing
    // answers as well, so a tick counts whichever button is pressed.
    UpdateData(TRUE);
    EndDialog(nResult);
}

void CCheckedMessageBox::OnOK()
{
    // The base OnOK is not called, since it would end the box with IDOK where set 4 needs IDYES.
    EndWith(ButtonSetOf(ButtonSet()).results[0]);
}

void CCheckedMessageBox::OnCancel()
{
    // Esc follows the second button, not the word Cancel: in set 3 it gives IDNO, and IDCANCEL
    // comes from the third button.
    EndWith(ButtonSetOf(ButtonSet()).results[1]);
}

void CCheckedMessageBox::OnThirdButton()
{
    EndWith(ButtonSetOf(ButtonSet()).results[2]);
}

void CCheckedMessageBox::OnDestroy()
{
    CDialog::OnDestroy();
    // m_nCheckState is left alone, because callers read it once the window is gone.
    m_bReady = false;
    m_bOwnButtonTexts = false;
    for (CString& text : m_strButtonTexts)
        text.Empty();
}

int CheckedMessageBox(UINT nCaptionId, UINT nMessageId, UINT nCheckTextId, UINT nStyle, int* pCheckState,
                      CWnd* pParentWnd)
{
    CCheckedMessageBox box(pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd());
    return ShowWithCheckState(box, pCheckState, [&](int nCheckState) {
        return box.DoModalById(nCaptionId, nMessageId, nCheckTextId, nStyle, nCheckState);
    });
}

int CheckedMessageBoxButtons(UINT nCaptionId, UINT nMessageId, UINT nCheckTextId, UINT nFirstId, UINT nSecondId,
                             UINT nThirdId, UINT nStyleBits, int* pCheckState, int nDefaultButton)
{
    CCheckedMessageBox box(AfxGetMainWnd());
    return ShowWithCheckState(box, pCheckState, [&](int nCheckState) {
        return box.DoModalWithButtons(nCaptionId, nMessageId, nCheckTextId, nFirstId, nSecondId, nThirdId,
                                      nStyleBits, nCheckState, nDefaultButton);
    });
}

int CheckedMessageBoxButtonTexts(UINT nCaptionId, UINT nMessageId, UINT nCheckTextId, LPCSTR lpszFirst,
                                 LPCSTR lpszSecond, LPCSTR lpszThird, int* pCheckState)
{
    CCheckedMessageBox box(AfxGetMainWnd());
    box.SetOwnButtonTexts(lpszFirst, lpszSecond, lpszThird);
    // Null pointers, not empty texts, choose the set: an empty second text still gives two
    // buttons, while a null one gives set 0 even if a third is present.
    const UINT nSet = lpszSecond == nullptr ? kSetOk : lpszThird != nullptr ? kSetYesNoCancel : kSetYesNo;
    return ShowWithCheckState(box, pCheckState, [&](int nCheckState) {
        return box.DoModalById(nCaptionId, nMessageId, nCheckTextId, nSet, nCheckState);
    });
}

} // namespace ov
