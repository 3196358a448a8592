#pragma once

// CCommonDialog: the dialog base of the print dialog. It answers the run-time
// class of CDialog. Its OK validates the data but does not end the dialog.
// GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

struct tagHELPINFO;

namespace ov {

class CCommonDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    CCommonDialog(UINT nIDTemplate, CWnd* pParentWnd);

    // Default handling; FALSE.
    virtual BOOL OnHelpInfo(tagHELPINFO* pHelpInfo);
    // Saves and validates, then default handling when that succeeded.
    void OnOK() override;
    // Default handling only.
    void OnCancel() override;
    // Default handling.
    void OnPaint() override;
};

} // namespace ov
