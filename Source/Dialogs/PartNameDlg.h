#pragma once

// CPartNameDlg: the "Part Name" dialog (template 160) that asks for the
// name of a part, at most 64 characters, in a dialog of fixed height. The
// caller sets the name, runs DoModal and reads it after OK. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CPartNameDlg : public CDialog {
public:
    enum { IDD = 160 };
    static constexpr int kIdName = 1152;
    static constexpr int kMaxNameLength = 64;

    explicit CPartNameDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace ov
