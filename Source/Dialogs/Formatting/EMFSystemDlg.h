#pragma once

// CEMFSystemDlg: the "System Manager" (template 141) edits the staff
// structure of the score view's current part: which staves and voices the
// current system line or the whole part shows, each staff's name,
// abbreviation and instrument template and the MIDI programs of its four
// voices, and the staves themselves (insert above or below, remove). The
// table lists every non-ossia staff of every part, part after part; only
// the current part's rows can be checked or edited.
//
// Two choices steer it: the controlling system ("Active": the check marks
// stand for the current line's staves; "Super": for the whole part's) and
// the apply scope ("System", "System +", "Score \ Part", "Super System",
// "All"). Edits go into the staff rows first and are applied together by
// Apply or OK; Insert, Remove and the instrument templates change the score
// at once, each as its own undo step. Cancel takes back nothing applied.
//
// The opener sets the score view's controller (SetContext) and runs
// DoModal; the results are IDOK, IDCANCEL and kResultApplyToNew. GUI thread
// only.

#include "Dialogs/Formatting/EMFPrevNextDialog.h"
#include "Dialogs/Formatting/StaffRowList.h"
#include "QtKit/ListBoxes/CheckScrollListBox.h"
#include "Score/PageLayout/Pages/ENFSystem.h"

#include <QtCore/QPoint>

#include <array>
#include <memory>
#include <vector>

namespace Ui {
class CEMFSystemDlg;
}

namespace ov {

class COperationRecorder;
class CPart;

class CEMFSystemDlg : public CEMFPrevNextDialog {
public:
    enum { IDD = 141 };
    static constexpr int kIdList = 1120;
    static constexpr int kIdInsertAbove = 1024;
    static constexpr int kIdInsertBelow = 1025;
    static constexpr int kIdRemove = 1026;
    static constexpr int kIdApplyToNew = 1027;
    static constexpr int kIdApply = 1028;
    static constexpr int kIdVoiceCheck = 1048; // to 1051
    static constexpr int kIdVisibility = 1052;
    static constexpr int kIdPartNames = 1053;
    static constexpr int kIdVoices = 1054;
    static constexpr int kIdControlling = 1136;
    static constexpr int kIdSpareCombo = 1137;
    static constexpr int kIdApplyScope = 1138;
    static constexpr int kIdNameEditor = 1139;
    static constexpr int kIdVoiceEditor = 1140;
    static constexpr int kIdSpareEdit = 1152;
    static constexpr int kIdAbbreviationEditor = 1153;
    static constexpr int kIdInstrumentTemplates = 2012;
    static constexpr int kIdFormatScore = 2187;
    static constexpr int kIdAddPart = 2188;
    // A row's check box reports as this plus the list row.
    static constexpr int kIdRowCheck = 1040;

    // Apply scopes.
    static constexpr int kScopeSystem = 128;
    static constexpr int kScopeSystemOn = 4;
    static constexpr int kScopeScorePart = 32;
    static constexpr int kScopeSuperSystem = 8;
    static constexpr int kScopeAll = 16;
    // Controlling systems.
    static constexpr int kControlActive = 128;
    static constexpr int kControlSuper = 8;

    // The list's columns: the check box, the name, the abbreviation and
    // the four voices.
    static constexpr int kColumnName = 1;
    static constexpr int kColumnAbbreviation = 2;
    static constexpr int kColumnFirstVoice = 3;
    static constexpr int kVoiceCount = CStaffRow::kVoiceCount;
    // The voice tables cover this many staves of a part; rows of staves
    // beyond them are shown but not editable.
    static constexpr int kMaxRows = CENFSystem::kVoiceTableRows;
    // Row flags.
    static constexpr unsigned char kRowChecked = 0x01;
    static constexpr unsigned char kRowOtherPart = 0x10;
    static constexpr unsigned char kRowLocked = 0x20;

    // "Apply to New": the opener makes a new document of the current part
    // and applies the choices to it.
    static constexpr int kResultApplyToNew = 6;
    // Program settings: the add-part hint shown on opening, and the
    // warning before an apply that may lose notes.
    static constexpr UINT kSettingAddPartHint = 539;
    static constexpr UINT kSettingDataLossWarning = 770;

    // The controller's "Super" start for the next dialog made; the
    // constructor takes it over and clears it.
    static void SetStartOnSuper(bool bSuper);
    // The combo index of an apply scope (-1 for another value), and the
    // controlling system at combo index 0 or 1.
    static int ScopeIndexOfKind(int nScope);
    static int ControllingKindAt(int nIndex);

    explicit CEMFSystemDlg(CWnd* pParentWnd = nullptr);
    ~CEMFSystemDlg() override;

    BOOL OnInitDialog() override;
    // An open cell edit is committed and the dialog stays; otherwise the
    // choices are applied (with the data-loss warning) and it closes.
    void OnOK() override;
    // An open cell editor only closes, its text dropped.
    void OnCancel() override;
    // Commits an open cell edit, then asks about pending changes as
    // setting 769 says.
    bool CanLeave() override;
    void Reload() override;
    void ApplyChanges() override;
    void ShowCellEditor(CListBox& list, int nEditorId, CRect rect) override;
    CString GetRowText(int nRow) override { return FormatRow(nRow); }

    void OnInsertAbove();
    void OnInsertBelow();
    void OnRemove();
    void OnApplyToNew();
    void OnControllingSystemChanged();
    void OnApplyScopeChanged();
    // Either combo box got the focus: an open cell edit is committed.
    void OnScopeFocus();
    // The "Adding Part to Super System" hint while setting 539 is on.
    void ShowAddPartHint();
    void OnRowCheck(int nId);
    void OnVoiceCheck(int nId);
    void OnApplyCheck(int nId);
    void OnAddPart();
    // The Instrument Templates dialog on a copy of the score's table; OK
    // records it as one "Change score voices" step.
    void OnInstrumentTemplates();
    // Posts Format Score to the main window, then cancels.
    void OnFormatScore();
    // A press at the point of the list's viewport: an open cell edit is
    // committed; on an item, that item selected and its cell edited.
    void OnListPress(QPoint point);

    // ---- the table ----
    void LoadModel(bool bRebuildRows);
    void ReloadModel();
    int CountRows();
    void ResetRowFlags();
    void FillList();
    // The list text of a list row of the current part.
    CString FormatRow(int nListRow) const;
    void RefreshRows();
    void ApplyControllingRules();
    void UpdateApplyChecks();
    void UpdateApplyButtons();
    void UpdateRowButtons();
    void UpdateListChecks();
    void UpdateVoiceChecks();
    void ExchangeApplyChecks(bool bSave);

    // ---- cell editing ----
    // Opens the editor of the cell at the column of the list row (the
    // row made current first).
    void BeginCellEdit(int nListRow, int nColumn);
    void EndCellEdit(int nEditorId);
    bool IsCellEditing() const;
    void CommitPartName();
    bool TakeNameFromRowOrTemplate(int nRow, const CString& name);
    void FillPartNameChoices();
    void UpdateTabStops();
    // The column under an x position of the list's viewport.
    int ColumnAt(int x) const;

    // ---- applying ----
    // An open cell edit is committed (false); otherwise the choices are
    // applied as one "System manager changes" step. With a result and
    // warn, the data-loss warning is asked first (setting 770) when the
    // apply may lose notes: its "OK-New" answers kResultApplyToNew without
    // applying, its "Cancel" applies nothing (false).
    bool CommitOrApply(bool bWarn, int* pResult);
    // True unless "Visibility" is checked and no row is; then message 167.
    bool HasCheckedRow();
    // Names, abbreviations, templates and, for a renamed staff, its kind
    // ("Part names"); the voice programs ("Voices"). Row i goes to the
    // part's i-th non-ossia staff.
    void ApplyNamesAndVoices(CPart& part, COperationRecorder& recorder);
    // The rows' line visibility in the current line, or from its first
    // column to the end of the part.
    void ApplyLineVisibility(COperationRecorder& recorder, bool bToFollowing);
    // The staves the line shows are shown everywhere; the others deleted.
    void ApplyKeepCheckedStaves(CPart& part, COperationRecorder& recorder);
    // "Apply to New", after the dialog ended with kResultApplyToNew: the
    // choices applied to the new document's copy of the current part as
    // one "System manager changes" step whatever the scope: cleared voices
    // removed, names and voices, the unchecked staves deleted, the system
    // and staff spacing reset, and each line's columns scaled back to the
    // widths they had.
    void ApplyToPart(COperationRecorder& recorder, CPart& part);
    // A hidden staff ("Create staff") at the row: above that row's staff
    // and its ossia-above staves, or after the last row's staff and its
    // ossia staves; then shown in the line at the next apply.
    void InsertStaffAt(int nRow);

    // ---- state, read by tests and the opener ----
    const CStaffRowList& GetAllRows() const { return m_allRows; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetRowCount() const { return m_nRowCount; }
    bool IsSuperMode() const { return m_bSuperMode; }
    bool IsDataLossFlagged() const { return m_bDataLoss; }
    bool GetVoiceCheck(int nRow, int nVoice) const;
    int GetEditedControl() const { return m_nEditedControl; }
    bool IsVisibilityChecked() const { return m_bVisibilityChecked; }
    bool ArePartNamesChecked() const { return m_bPartNamesChecked; }
    bool AreVoicesChecked() const { return m_bVoicesChecked; }
    int GetApplyScope() const;
    int GetControllingKind() const { return ControllingKindAt(m_nControllingIndex); }

    CString m_strAbbreviation;
    CString m_strPartName;
    int m_nSpareNumber = 1;
    int m_nSpareIndex = -1;
    int m_nControllingIndex = 0;
    int m_nApplyScopeIndex = 4;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Posts the add-part hint, so that it shows over the visible dialog.
    void OnShowWindow(BOOL bShow, UINT nStatus) override;

private:
    struct Rules {
        bool visibility;
        bool voiceChecksFollowRow;
        bool partNames;
        bool voiceColumns;
        bool trailingColumns;
        bool insertAbove;
        bool insertBelow;
        bool remove;
        bool visibilityMayStay;
        bool voicesBox;
    };
    using VoiceTable = CENFSystem::VoiceTable;

    Ui::CEMFSystemDlg* Form() const;
    QWidget* ControlWidget(int nId);
    void EnableControl(int nId, bool bEnable);
    bool IsControlChecked(int nId);
    void SetControlChecked(int nId, bool bChecked);
    void RegisterForm();
    // The row of a list row of the current part, -1 for another row.
    int RowOfListRow(int nListRow) const;
    bool IsCurrentPartRow(int nListRow) const;
    // The row's staff's index in the part (ossia staves counted), which
    // the voice tables go by; -1 when outside them.
    int VoiceTableIndex(int nRow) const;
    bool VoiceHasContent(int nRow, int nVoice) const;
    CString ProgramName(int nProgram) const;
    bool CurrentVisibility(int nRow) const;
    void ScrollListTo(int nListRow);
    QWidget* EditorWidget(int nEditorId) const;
    // The open editor's value taken into the clicked row.
    void CommitCellEdit();
    // Whether applying may lose notes: a row or voice was unchecked, or
    // "All" would delete a staff holding notes.
    bool MayLoseNotes() const;
    // The data-loss warning when it is due; false for "Cancel".
    bool ConfirmDataLoss(int& result);
    void ApplyVoiceVisibility(CPart& part, COperationRecorder& recorder, int nScope);
    // The part deletes every voice whose check is cleared, along its whole
    // staff.
    void DeleteClearedVoices(CPart& part, COperationRecorder& recorder);
    void ApplyStaffVisibility(CPart& part, COperationRecorder& recorder, int nScope);
    void InsertNextTo(bool bBelow);
    void EnableOk();
    // The list row's check, model-side, changed by the user.
    void OnListCheckChanged(int nListRow);

    CCheckScrollListBox m_list;
    CStaffRowList m_allRows;
    CStaffRowList m_lineRows;
    int m_nRowCount = 0;
    std::vector<bool> m_superVisibility;
    std::vector<bool> m_activeVisibility;
    bool m_bSuperMode = false;
    std::array<std::array<bool, kVoiceCount>, kMaxRows> m_voiceChecks{};
    std::array<int, kVoiceCount> m_voiceButtons{};
    VoiceTable m_partVoices{};
    VoiceTable m_lineVoices{};
    bool m_bDataLoss = false;
    int m_nPartIndex = -1;
    int m_nFirstRow = 0;
    int m_nTotalRows = 0;
    std::vector<unsigned char> m_rowFlags;
    Rules m_rules{};
    std::array<CString, 128> m_instrumentNames;
    // Column and list row of the last click in the list.
    int m_nClickedColumn = 0;
    int m_nClickedRow = -1;
    std::array<int, 7> m_tabStops{ { 12, 66, 91, 149, 208, 266, 325 } };
    int m_nEditedControl = 0;
    bool m_bVisibilityChecked = false;
    bool m_bPartNamesChecked = false;
    bool m_bVoicesChecked = false;
    bool m_bStartOnSuper = false;
    // Guards the list's check signal while the dialog sets checks itself.
    bool m_bFillingList = false;
    // Lets deferred tasks find out whether the dialog still exists.
    std::shared_ptr<CEMFSystemDlg> m_self;
};

} // namespace ov
