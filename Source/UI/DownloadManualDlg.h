#pragma once

// CDownloadManualDlg: the offer of the user guide online (template 362). It
// has no form yet, so running it tells the user "Not implemented yet. " and
// answers IDCANCEL; nothing is downloaded and nothing is run. GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CDownloadManualDlg : public CDialog {
public:
    enum { IDD = 362 };

    explicit CDownloadManualDlg(CWnd* pParentWnd = nullptr) : CDialog(IDD, pParentWnd) {}

    // The folder the manual would be kept in.
    CString m_strManualFolder;
};

} // namespace ov
