#pragma once

// CAltEndRepDlg: the "Repeats" dialog (template 215) in which the user
// ticks the passes that play an alternate ending. Boxes 1 to 8 show bits 0
// to 7 of the ending mask; the higher bits pass through untouched. The
// caller sets the mask, runs DoModal and reads the mask back after OK. GUI
// thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CAltEndRepDlg : public CDialog {
public:
    enum { IDD = 215 };
    static constexpr int kIdFirstPass = 1040;
    static constexpr int kPassCount = 8;

    explicit CAltEndRepDlg(CWnd* pParentWnd = nullptr);

    // Bit i: the ending plays on pass i + 1.
    DWORD m_dwMask = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace ov
