#pragma once

// CGotoDlg: the "Go To ..." dialog (template 158), which asks for a page or
// a measure number (the score-part choice exists but stays hidden) and
// whether to open the target in a new view. It keeps a range and a number
// per kind, clamps the typed number into the chosen kind's range, and
// remembers the chosen kind program-wide for the next opening. A click on
// the status bar's page or measure field leaves a request in the
// application's flags that the next dialog opens on.
//
// The caller sets the ranges and numbers, runs DoModal and, after OK, reads
// the remembered kind, that kind's number and the new-view state. GUI
// thread only.

#include "Dialogs/GoToCtrl.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CGotoDlg : public CDialog {
public:
    enum { IDD = 158 };
    static constexpr int kKindPart = 0;
    static constexpr int kKindPage = 1;
    static constexpr int kKindMeasure = 2;
    static constexpr int kKindCount = 3;

    static constexpr int kIdRadioPart = 1056; // + kind
    static constexpr int kIdNewView = 1040;
    static constexpr int kIdNumberLabel = 1088;
    static constexpr int kIdRange = 1089;
    static constexpr int kIdConnector = 1090;
    static constexpr int kIdNumber = 1152;
    static constexpr int kIdSpin = 1168;

    // Takes over a Go To request of the status bar (clearing it) as the
    // remembered kind.
    explicit CGotoDlg(CWnd* pParentWnd = nullptr);
    ~CGotoDlg() override;

    // The kind last chosen by any Go To dialog; 0 when the program starts.
    static int GetRememberedKind();
    static void SetRememberedKind(int nKind);

    // In: the valid range and the number shown for each kind. Out after OK:
    // the chosen number in the remembered kind's entry.
    int m_nMax[kKindCount] = {1, 1, 1};
    int m_nMin[kKindCount] = {1, 1, 1};
    int m_nNumber[kKindCount] = {1, 1, 1};
    // In: 0 disables "Open target in new view". Out: its state.
    int m_nNewView = 1;

    BOOL OnInitDialog() override;
    // The remembered kind becomes the checked button's, its number is
    // saved, then the dialog ends with IDOK.
    void OnOK() override;
    // A click on the radio button of the id (1056 + kind).
    virtual void OnRadio(int nID);
    // The line from the checked radio button to the label "number:".
    void OnDraw(CDC* pDC) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The range text and the spin box's range of the kind.
    void ShowRange(int nKind);
    // The kind's number into the line edit and the spin box.
    void ShowNumber(int nKind);
    // The typed number into the remembered kind, clamped to its minimum,
    // then to its maximum; the check box into the new-view state.
    void SaveNumber();
    int CheckedKind();

    CGoToCtrl m_connector;
    CSpinButtonCtrl m_spin;
};

} // namespace ov
