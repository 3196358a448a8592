#pragma once

// CKeySignaturePropertiesDlg: the "Key Signature properties" dialog
// (template 337) of an existing key signature: one of fifteen keys, "7b"
// through "-" to "7#", and whether its change is kept from the end of the
// line before. The caller sets the key index (7 - flats, 7, 7 + sharps)
// and the box, runs DoModal and reads both back after OK. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CKeySignaturePropertiesDlg : public CDialog {
public:
    enum { IDD = 337 };
    static constexpr int kIdKey = 2036;
    static constexpr int kIdHideAtEnd = 1158;

    explicit CKeySignaturePropertiesDlg(CWnd* pParentWnd = nullptr);

    // "Don't show key change at the end of staff."
    int m_bHideAtEnd = 0;
    int m_nKey = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace ov
