#pragma once

// CTimeSignaturePropertiesDlg: the "Time Signature properties" dialog
// (template 339) of an existing time signature: its fraction typed or
// chosen ("C" common time, "C|" cut time) and whether its change is kept
// from the end of the system before. A typed text that names no valid
// signature leaves the fraction as it was. The caller sets numerator,
// denominator (0 for the two symbols) and the box, runs DoModal and reads
// them back after OK. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CTimeSignaturePropertiesDlg : public CDialog {
public:
    enum { IDD = 339 };
    static constexpr int kIdSignature = 2036;
    static constexpr int kIdHideAtEnd = 1158;

    explicit CTimeSignaturePropertiesDlg(CWnd* pParentWnd = nullptr);

    // The text's signature into the two numbers; false, changing nothing,
    // for a text that names none.
    static bool ParseSignature(const CString& text, int& nNumerator, int& nDenominator);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nNumerator = 4;
    int m_nDenominator = 4;
    CString m_strSignature;
    // "Don't show signature change at the end of system."
    int m_bHideAtEnd = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace ov
