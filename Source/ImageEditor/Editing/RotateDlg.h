#pragma once

// CRotateDlg: the "Rotate" dialog (dialog 11006) in which the user enters an
// angle in degrees and chooses whether the turned page keeps its size (clip)
// or grows to hold the whole turned picture (expand). The image document's
// Rotate Any command reads the angle and the mode after OK. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CRotateDlg : public CDialog {
    DECLARE_DYNAMIC(CRotateDlg)

public:
    enum { IDD = 11006 };
    static constexpr int kIdExpand = 1056;
    static constexpr int kIdAngle = 1152;
    static constexpr int kModeClip = 0;
    static constexpr int kModeExpand = 1;

    explicit CRotateDlg(CWnd* pParentWnd = nullptr);

    // Degrees, counter-clockwise on screen for positive values.
    double m_dAngle = 45.0;
    // kModeExpand or kModeClip.
    int m_nMode = kModeExpand;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace ov
