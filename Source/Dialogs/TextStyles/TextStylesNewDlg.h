#pragma once

// CTextStylesNewDlg: asks for the name of a new text style (dialog 209).
// The name is exchanged with the edit field; the caller checks it and may
// run the dialog again, which then shows the last text. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CTextStylesNewDlg : public CDialog {
public:
    enum { IDD = 209 };
    static constexpr int kIdName = 1152;

    explicit CTextStylesNewDlg(CWnd* pParentWnd = nullptr);

    // The entered name (UTF-8).
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace ov
