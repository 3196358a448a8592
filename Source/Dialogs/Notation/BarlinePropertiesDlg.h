#pragma once

// CBarlinePropertiesDlg: the "Measure Properties" dialog (template 342) of a
// barline and the measure column that begins at it: how long the column
// lasts in playback, the page layout at the barline, whether the barline is
// drawn, how often a repeated section plays, and splitting the system line
// there. The caller sets the members (the three "allowed" ones enable their
// controls), runs DoModal and reads them back after OK; disabled lists keep
// their values. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CBarlinePropertiesDlg : public CDialog {
public:
    enum { IDD = 342 };
    static constexpr int kIdPlayback = 2036;
    static constexpr int kIdPageLayout = 2037;
    static constexpr int kIdRepeat = 2047;
    static constexpr int kIdInvisible = 1158;
    static constexpr int kIdSplit = 1182;
    static constexpr int kIdRepeatLabel = 2091;
    static constexpr int kIdPlaybackLabel = 2092;
    static constexpr int kIdPlaybackNote = 2093;

    explicit CBarlinePropertiesDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // 0 "Current Time Signature", 1 "As written".
    int m_nPlayback = 0;
    // 0 default, 1 break the page here, 2 never break the system line here.
    int m_nPageLayout = 0;
    int m_bInvisible = 0;
    int m_bSplit = 0;
    int m_bSplitAllowed = 1;
    int m_bRepeatAllowed = 0;
    int m_bPlaybackAllowed = 1;
    // The repeat count minus 2.
    int m_nRepeat = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace ov
