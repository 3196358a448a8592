/*
 * Shows a time signature as text and turns the typed text back into two numbers. OnInitDialog
 * builds the text from the numerator and denominator, with denominator 0 standing for the symbols,
 * and OnOK hands the edited text to ParseSignature, which writes the numbers only when it accepts
 * the text.
 */
#include "Dialogs/Notation/TimeSignaturePropertiesDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_TimeSignaturePropertiesDlg.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace ov {

namespace {

constexpr int kCommonNumerator = 4;
constexpr int kCutNumerator = 2;
constexpr int kLargestDenominator = 128;

// The decimal integer at the start of the text from the index (blanks and a
// sign allowed), 0 when there is none or it leaves the integer range.
int LeadingInteger(const std::string& text, std::size_t from)
{
    if (from > text.size())
        return 0;
    // strtoll stops at the first character that is no digit and saturates on overflow, so a huge
    // number fails the range test below and becomes 0.
    const long long value = std::strtoll(text.c_str() + from, nullptr, 10);
    // The smallest int is refused because ParseSignature takes the absolute value, which an int
    // could not hold.
    return value >= std::numeric_limits<int>::min() + 1 && value <= std::numeric_limits<int>::max()
        ? static_cast<int>(value)
        : 0;
}

bool IsPowerOfTwoDenominator(int nValue)
{
    // A power of two shares no bit with the number below it: 8 & 7 is 0, but 6 & 5 is 4.
    return nValue > 0 && nValue <= kLargestDenominator && (nValue & (nValue - 1)) == 0;
}

} // namespace

CTimeSignaturePropertiesDlg::CTimeSignaturePropertiesDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CTimeSignaturePropertiesDlg>(this);
        Ui::CTimeSignaturePropertiesDlg* pForm = pDialog->GetFormAs<Ui::CTimeSignaturePropertiesDlg>();
        SetControlID(pForm->combo1, kIdSignature, 0);
        SetControlID(pForm->check1, kIdHideAtEnd, 0);
        return pDialog;
    });
}

bool CTimeSignaturePropertiesDlg::ParseSignature(const CString& text, int& nNumerator, int& nDenominator)
{
    CString trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    if (trimmed == "c" || trimmed == "C") {
        nNumerator = kCommonNumerator;
        nDenominator = 0;
        return true;
    }
    if (trimmed == "c|" || trimmed == "C|") {
        nNumerator = kCutNumerator;
        nDenominator = 0;
        return true;
    }
    const std::string plain = trimmed.ToStdString();
    const int nValue = LeadingInteger(plain, 0);
    const std::size_t slash = plain.find('/');
    // Without a slash the lower number is read from the start again.
    const int nLower = LeadingInteger(plain, slash == std::string::npos ? 0 : slash + 1);
    // "6/8" gives 6 and 8, and a bare "4" is read twice as 4/4, while a bare "3" fails on its
    // lower number.
    if (nValue == 0 || slash == 0 || !IsPowerOfTwoDenominator(nLower))
        return false;
    nNumerator = std::abs(nValue);
    nDenominator = nLower;
    return true;
}

void CTimeSignaturePropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, kIdSignature, m_strSignature);
    DDX_Check(pDX, kIdHideAtEnd, m_bHideAtEnd);
}

BOOL CTimeSignaturePropertiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_nDenominator != 0)
        m_strSignature.Format("%i/%i", m_nNumerator, m_nDenominator);
    else
        m_strSignature = m_nNumerator == kCutNumerator ? "C|" : "C";
    // The text is built only after the base class's call, so it needs a transfer of its own.
    UpdateData(FALSE);
    return TRUE;
}

void CTimeSignaturePropertiesDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strSignature.TrimLeft();
    m_strSignature.TrimRight();
    ParseSignature(m_strSignature, m_nNumerator, m_nDenominator);
    CDialog::OnOK();
}

} // namespace ov
