#pragma once

// CPaletteSelectorDlg: the modeless "Symbol Selection" tool window: a list
// of 14 symbol groups and, beside it, one page of palette buttons per group
// (OVQtPageWidget). Clicking a button runs its insertion tool like any
// palette button. The main window creates the dialog once and shows and
// hides it; its geometry is kept in a binary application setting when it is
// hidden and restored when it is shown again. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <QtCore/QSize>

#include <vector>

namespace ov {

// The binary application setting that keeps the selector's geometry.
constexpr unsigned kSettingPaletteSelectorGeometry = 8378;

class CPaletteSelectorDlg : public CDialog {
public:
    // The symbol groups, in page order.
    enum EPage : int {
        kPageAccidentals = 0,
        kPageArticulations,
        kPageBarlinesAndRepeats,
        kPageClefs,
        kPageDynamics,
        kPageExpressions,
        kPageKeySignatures,
        kPageNotes,
        kPageOttavas,
        kPageRests,
        kPageTempo,
        kPageTextAndTools,
        kPageTimeSignatures,
        kPageTuplets,
        kPageCount,
    };

    explicit CPaletteSelectorDlg(CWnd* pParentWnd = nullptr);
    ~CPaletteSelectorDlg() override;

    // A tool window of fixed size whose pages hold their buttons; its show
    // and hide events restore and save the geometry.
    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;

    // The page shown, as the list's current row.
    int GetCurrentPage() const;
    void SetCurrentPage(int nPage);
    // Shows the first page that holds a button of the command; nothing
    // changes when no page does.
    void SelectPageOfCommand(int nID);

    // Places a group of buttons on the page (see OVQtPageWidget::AddGroup).
    void FillPage(int nPage, const std::vector<int>& commandIds, const QSize& cellSize);
};

} // namespace ov
