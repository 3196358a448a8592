#pragma once

// CImageAssociateNotFoundDlg: the question asked when a score file opens
// and a page image recorded with its parts is not where it was: search the
// home folder for it (choice 0), open the image-association command
// (choice 1) or open the score alone (choice 2, checked at first). Only OK
// ends it with a choice. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CImageAssociateNotFoundDlg : public CDialog {
    DECLARE_DYNAMIC(CImageAssociateNotFoundDlg)

public:
    enum EChoice { kSearch = 0, kOpenAssociation = 1, kIgnore = 2 };
    static constexpr int kIdSearch = 1001;
    static constexpr int kIdOpenAssociation = 1002;
    static constexpr int kIdIgnore = 1003;

    explicit CImageAssociateNotFoundDlg(CWnd* pParentWnd = nullptr);

    // The choice of the last OK; kIgnore before.
    int GetChoice() const { return m_nChoice; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nChoice = kIgnore;
};

} // namespace ov
