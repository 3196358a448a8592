#pragma once

// CENFSpacingDlg: "Spacing" (template 312) sets the vertical spacing of the
// score view's current system line: the top, bottom and line distance of
// each staff row, and the line's system spacing and top offset. It works
// live: one "Change spacing" transaction stays open while the dialog shows
// a line, and every change cancels it and applies all values again, so the
// score shows the result at once. Moving to another line and OK commit the
// transaction (one undo entry); Cancel takes back only what changed since
// the last commit. Distances are shown in tenths of an inch or in
// millimetres, as the page-units setting says.
//
// The caller sets the score view's controller (SetContext) and runs
// DoModal; the dialog records every change itself. GUI thread only.

#include "Dialogs/Formatting/EMFPrevNextDialog.h"
#include "QtKit/ListBoxes/ScrollListBox.h"

#include <array>

namespace Ui {
class CENFSpacingDlg;
}

namespace ov {

class CENFSystem;
class COperationRecorder;

class CENFSpacingDlg : public CEMFPrevNextDialog {
public:
    enum { IDD = 312 };
    static constexpr int kIdList = 1120;
    static constexpr int kIdTopEditor = 1113;
    static constexpr int kIdBottomEditor = 1114;
    static constexpr int kIdLineEditor = 1115;
    static constexpr int kIdTopDistance = 1152;
    static constexpr int kIdBottomDistance = 1153;
    static constexpr int kIdLineDistance = 1154;
    static constexpr int kIdSystemSpacing = 1155;
    static constexpr int kIdTopOffset = 1156;
    static constexpr int kIdCopyTarget = 1138;
    static constexpr int kIdCopy = 1028;
    static constexpr int kIdSpinTop = 2061;
    static constexpr int kIdSpinBottom = 2062;
    static constexpr int kIdSpinLine = 2063;
    static constexpr int kIdSpinSpacing = 2064;
    static constexpr int kIdSpinTopOffset = 2065;
    // Program setting: page units (0 inches, otherwise centimetres).
    static constexpr UINT kSettingPageUnits = 48;
    // The list's columns that open a cell editor.
    static constexpr int kColumnTop = 3;
    static constexpr int kColumnBottom = 4;
    static constexpr int kColumnLine = 5;
    // "Copy settings to:": this line and the following systems, or every
    // system of the part (the staves this line shows).
    static constexpr int kCopyToNext = 0;
    static constexpr int kCopyToAll = 1;

    explicit CENFSpacingDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // Closes an open cell editor and stays open; otherwise commits.
    void OnOK() override;
    // Takes back the open transaction only.
    void OnCancel() override;
    // Commits the line's transaction before each move.
    bool CanLeave() override;
    bool AskApply() override;
    // Opens the transaction of the line now shown and loads its values.
    void Reload() override;

    // The row's cell editor of column 3, 4 or 5 opened (the row selected);
    // any other column or row opens nothing.
    void BeginCellEdit(int nRow, int nColumn);
    void EndCellEdit();
    bool IsCellEditing() const;
    void OnCellTextChanged();
    void OnSystemTextChanged();
    // Applies the values to the chosen systems and commits, then reloads
    // the line in a new transaction.
    void OnCopySettings();
    void OnSpinChanged(int nId);

    // Display units (tenths of an inch or millimetres) and layout units.
    double ToDisplay(int layout) const;
    int ToLayout(double display) const;

    double m_dTopOffset = 0.0;
    double m_dTopDistance = 10.0;
    double m_dBottomDistance = 10.0;
    double m_dLineDistance = 10.0;
    double m_dSystemSpacing = 0.0;
    int m_nEditedRow = -1;
    int m_nCopyTarget = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    Ui::CENFSpacingDlg* Form() const;
    void FillStaffList();
    // The header labels' positions as the list's tab stops.
    void UpdateTabStops();
    void LoadSpinPositions();
    // The values that read cleanly from the edits taken over; a malformed
    // or out-of-range text keeps the last valid value.
    void ReadValidEdits();
    // Cancels the open transaction and applies every row's distances, the
    // system spacing and the top offset again inside a new one.
    void ApplySpacing(bool bToFollowing);
    // The column of the list under the x position of the list's viewport.
    int ColumnAt(int x) const;

    CScrollListBox m_list;
    COperationRecorder* m_pRecorder = nullptr;
    bool m_bInitialised = false;
    // Whether the edited row's editor values were changed by the user, so
    // that an apply writes them rather than the row's laid-out values.
    bool m_bRowChanged = false;
    std::array<int, 6> m_tabStops{ { 40, 200, 300, 420, 540, 660 } };
};

} // namespace ov
