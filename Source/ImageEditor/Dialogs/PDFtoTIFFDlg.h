#pragma once

// CPDFtoTIFFDlg: the "PDF to Tiff conversion" notice (dialog 301) shown
// without buttons beside the progress dialog while a PDF file is converted:
// which PDF is converted and the TIFF it is saved as. Only shown, never run
// modally. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CPDFtoTIFFDlg : public CDialog {
    DECLARE_DYNAMIC(CPDFtoTIFFDlg)

public:
    enum { IDD = 301 };
    static constexpr int kIdPdfPath = 1185;
    static constexpr int kIdTiffPath = 1186;

    explicit CPDFtoTIFFDlg(CWnd* pParentWnd = nullptr);

    CString m_strPdfPath;
    CString m_strTiffPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace ov
