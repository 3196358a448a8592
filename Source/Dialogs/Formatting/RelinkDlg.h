#pragma once

// CRelinkDlg: "Re-link parts" (template 183) shows which of the current
// part's normal staves the score view's current system line shows, as a
// check list of the staves, and links the line's measures (or, with
// "System +", those of the following columns too) to the staves checked
// instead: one undoable step per Apply. As many staves must be checked as
// the line has normal rows. With "Merge with" checked, Prev System and Next
// System merge the line with its neighbour (one step each) instead of
// moving. Pending changes are applied, discarded or kept before a move as
// the base dialog's question or setting 769 says.
//
// The caller sets the score view's controller (SetContext), runs DoModal
// and updates the document's views afterwards. GUI thread only.

#include "Dialogs/Formatting/EMFPrevNextDialog.h"
#include "QtKit/ListBoxes/CheckScrollListBox.h"

#include <vector>

namespace Ui {
class CRelinkDlg;
}

namespace ov {

class CRelinkDlg : public CEMFPrevNextDialog {
public:
    enum { IDD = 183 };
    static constexpr int kIdList = 1120;
    static constexpr int kIdApplyScope = 1136;
    static constexpr int kIdMerge = 1165;
    // The apply-scope codes of the re-link: the line's columns only, or on
    // through the following columns of the part.
    static constexpr int kScopeSystem = 128;
    static constexpr int kScopeSystemOn = 8;

    explicit CRelinkDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // Reads the controls and applies; a failed apply keeps the dialog open.
    void OnOK() override;
    void OnApply();
    // A line's check box toggled by the user.
    void OnCheckChanged(int nLine);
    // With "Merge with" checked these merge instead of moving.
    void OnPrevSystem() override;
    void OnNextSystem() override;

    bool CanLeave() override;
    void Reload() override;
    void ApplyChanges() override;

    // The list's state as loaded and toggled.
    int GetLineCount() const { return static_cast<int>(m_checked.size()); }
    bool IsLineChecked(int nLine) const;
    int GetRowCount() const { return m_nRowCount; }
    int GetCheckedCount() const { return m_nCheckedCount; }

    // 0 "System", 1 "System +".
    int m_nApplyScope = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    Ui::CRelinkDlg* Form() const;
    // The list of the current part's normal staves, checked as the current
    // line's normal rows show them.
    void LoadList();
    // Message 78 or 79 when the checked lines do not match the line's rows;
    // otherwise the recorded re-link. Whether it applied.
    bool Apply();
    bool IsMergeChecked() const;
    // The current line merged with the next or the previous one.
    void Merge(bool bNext);
    // The list's one tab stop at the "Abbr" heading.
    void AlignTabStop();
    // The current part laid out again and the views repainted.
    void RelayoutPart();

    CCheckScrollListBox m_list;
    // One flag per normal staff of the part.
    std::vector<bool> m_checked;
    int m_nRowCount = 0;
    int m_nCheckedCount = 0;
    int m_nStaffCount = 0;
};

} // namespace ov
