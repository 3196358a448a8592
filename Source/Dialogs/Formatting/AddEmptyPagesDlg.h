#pragma once

// CAddEmptyPagesDlg: the "Add empty pages" dialog (template 345) asking how
// many empty system lines to append to the current part and how many
// measures each gets. The caller sets both numbers, runs DoModal and reads
// them back after OK; the spin arrows bound them to 1..100 systems and
// 1..10 measures, typed numbers are only checked to be integers. GUI
// thread only.

#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CAddEmptyPagesDlg : public CDialog {
public:
    enum { IDD = 345 };
    static constexpr int kIdSystemsSpin = 1168;
    static constexpr int kIdSystems = 1185;
    static constexpr int kIdMeasuresSpin = 1170;
    static constexpr int kIdMeasures = 1162;
    static constexpr int kMaxSystems = 100;
    static constexpr int kMaxMeasures = 10;

    explicit CAddEmptyPagesDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    int m_nSystems = 3;
    int m_nMeasuresPerSystem = 3;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CSpinButtonCtrl m_spinSystems;
    CSpinButtonCtrl m_spinMeasures;
};

} // namespace ov
