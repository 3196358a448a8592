#pragma once

// CPalCustomDlg: the base of the palette's custom-value tool windows (the
// multi-measure rest, the custom time signature and the custom rhythmic
// group). Each window shows one or two numbers in spin boxes whose hidden
// text fields carry the numbers through data exchange. The insertion-tool
// state owns the windows and hands each a change handler; the windows know
// nothing of the score editor. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <functional>

namespace ov {

class CSpinButtonCtrl;
class OVQtSpinBox;

class CPalCustomDlg : public CDialog {
public:
    // Control ids of the spin boxes and of their hidden text fields.
    static constexpr int kIdFirstSpin = 1168;
    static constexpr int kIdSecondSpin = 1169;
    static constexpr int kIdFirstText = 1152;
    static constexpr int kIdSecondText = 1153;
    // The largest number of the windows of two numbers.
    static constexpr int kMaxPairNumber = 64;

    // Runs after a spin box's change has been saved into the numbers.
    using ChangeHandler = std::function<void()>;
    void SetChangeHandler(ChangeHandler handler) { m_onChange = std::move(handler); }

    // Runs ExchangeNumbers with the spin boxes silent, so that loading the
    // numbers is never taken for a user's change.
    void DoDataExchange(CDataExchange* pDX) final;

protected:
    CPalCustomDlg(UINT nIDTemplate, CWnd* pParentWnd);

    // The window's own controls and numbers.
    virtual void ExchangeNumbers(CDataExchange* pDX) = 0;

    // Gives a form's spin box and its hidden text field their control ids.
    static void BindSpinBox(OVQtSpinBox* pSpinBox, int nSpinId, int nTextId);
    // CDialog::OnInitDialog, then the window becomes a tool window.
    BOOL InitToolWindow();
    // The spin's range and its text field as buddy.
    void InitSpin(CSpinButtonCtrl& spin, int nTextId, int nLower, int nUpper);
    // The windows of two numbers: gives their forms' spin boxes the ids, and
    // initialises them as tool windows with both spins ranging 1 to 64.
    static void BindSpinBoxPair(OVQtSpinBox* pFirst, OVQtSpinBox* pSecond);
    BOOL InitPairWindow(CSpinButtonCtrl& first, CSpinButtonCtrl& second);
    // Saves the controls into the numbers; when that succeeds the change
    // handler runs.
    void SaveAndReport();

private:
    ChangeHandler m_onChange;
};

} // namespace ov
