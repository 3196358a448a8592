#pragma once

// CPdfToTiffFileExistDlg: the question (dialog 302) asked when the TIFF a
// PDF file would be converted to exists already: delete it and convert
// again (choice 0, checked at first), or use it as it is (choice 1). GUI
// thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CPdfToTiffFileExistDlg : public CDialog {
    DECLARE_DYNAMIC(CPdfToTiffFileExistDlg)

public:
    enum { IDD = 302 };
    enum EChoice { kConvertAgain = 0, kUseExisting = 1 };
    static constexpr int kIdTiffPath = 1185;
    static constexpr int kIdConvertAgain = 1179;
    static constexpr int kIdUseExisting = 1180;

    explicit CPdfToTiffFileExistDlg(CWnd* pParentWnd = nullptr);

    CString m_strTiffPath;
    int m_nChoice = kConvertAgain;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace ov
