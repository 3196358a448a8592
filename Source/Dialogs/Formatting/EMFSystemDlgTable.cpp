// CEMFSystemDlg: the staff table. Its model (the current part's rows, the
// line's rows, which staves count as shown in the part and in the line,
// the voice checks and voice contents), the rules by which the controlling
// system and the apply scope allow edits, and the check marks of rows,
// voices and the "Apply" boxes. Nothing here changes the score.

#include "Dialogs/Formatting/EMFSystemDlg.h"

#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include "ui_EMFSystemDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace ov {

namespace {

// The voice columns and the two columns behind them.
constexpr int kLastVoiceColumn = CEMFSystemDlg::kColumnFirstVoice + CEMFSystemDlg::kVoiceCount - 1;
constexpr int kTrailingColumns = 2;

} // namespace

// The list holds the staves of every part in sequence, and this maps a list row to the row within
// the current part, or to -1. With m_nFirstRow 5 and m_nRowCount 3, list row 6 gives 1, while list
// row 8 gives 3, which is past the end, so -1. The test for a negative list row is needed as well:
// when CountRows leaves m_nFirstRow at -1, "no selection" (-1) would otherwise come out as row 0.
int CEMFSystemDlg::RowOfListRow(int nListRow) const
{
    const int row = nListRow - m_nFirstRow;
    return nListRow >= 0 && row >= 0 && row < m_nRowCount ? row : -1;
}

bool CEMFSystemDlg::IsCurrentPartRow(int nListRow) const
{
    return RowOfListRow(nListRow) >= 0;
}

// Answers from the part's marks in super mode and from the line's marks otherwise, so the result
// depends on m_bSuperMode being current. A row outside the vector counts as not shown.
bool CEMFSystemDlg::CurrentVisibility(int nRow) const
{
    const std::vector<bool>& visibility = m_bSuperMode ? m_superVisibility : m_activeVisibility;
    return nRow >= 0 && nRow < static_cast<int>(visibility.size()) && visibility[static_cast<std::size_t>(nRow)];
}

// The checks are kept for kMaxRows rows at most, whereas a part may have more. Rows and voices
// outside the table read as unchecked.
bool CEMFSystemDlg::GetVoiceCheck(int nRow, int nVoice) const
{
    return nRow >= 0 && nRow < kMaxRows && nVoice >= 0 && nVoice < kVoiceCount
        && m_voiceChecks[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nVoice)];
}

// The voice tables are indexed by the staff's position in the part's system manager, not by the
// row number, so a row has to be translated through its staff first. A missing part or manager, a
// staff that is not found, or a position at or beyond kMaxRows gives -1.
int CEMFSystemDlg::VoiceTableIndex(int nRow) const
{
    if (nRow < 0 || nRow >= m_allRows.GetCount())
        return -1;
    const CStaff* staff = m_allRows.GetStaff(nRow);
    const CPart* part = m_allRows.GetPart();
    const CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    const int index = grid != nullptr ? grid->GetStaffIndex(staff) : -1;
    return index >= 0 && index < kMaxRows ? index : -1;
}

bool CEMFSystemDlg::VoiceHasContent(int nRow, int nVoice) const
{
    const int index = VoiceTableIndex(nRow);
    if (index < 0 || nVoice < 0 || nVoice >= kVoiceCount)
        return false;
    // The same staff can have content in the part and none in this line, so the table follows the
    // mode just as CurrentVisibility does.
    const VoiceTable& table = m_bSuperMode ? m_partVoices : m_lineVoices;
    return table[static_cast<std::size_t>(index)][static_cast<std::size_t>(nVoice)] != 0;
}

CString CEMFSystemDlg::ProgramName(int nProgram) const
{
    if (nProgram >= 0 && nProgram < static_cast<int>(m_instrumentNames.size()))
        return m_instrumentNames[static_cast<std::size_t>(nProgram)];
    // A program the name table does not cover is shown by its number.
    CString number;
    number.Format("%d", nProgram);
    return number;
}

// Reads the model from the context: first the part's rows, then the line's rows, then the two sets
// of marks sized by the row count. With bRebuildRows false the existing m_allRows is kept, but
// everything derived from it or from the line is still read again, and pending changes and the
// data loss mark are reset.
void CEMFSystemDlg::LoadModel(bool bRebuildRows)
{
    ScoreContext* context = GetContext();
    if (context != nullptr)
        context->RefreshIfStale();
    if (bRebuildRows)
        m_allRows.BuildFromPart(context != nullptr ? context->GetPart() : nullptr);
    m_nRowCount = m_allRows.GetCount();
    CENFSystem* line = context != nullptr ? context->GetSystemLine() : nullptr;
    if (line != nullptr)
        m_lineRows.BuildFromSystemLine(*line);
    else
        m_lineRows.BuildFromPart(nullptr);
    m_superVisibility.assign(static_cast<std::size_t>(m_nRowCount), false);
    m_activeVisibility.assign(static_cast<std::size_t>(m_nRowCount), false);
    // A staff counts as shown in the part when it is laid out there or when the line shows it.
    // With four rows, row 2 laid out and the line showing index 0, the part marks rows 0 and 2 and
    // the line marks row 0.
    for (int row = 0; row < m_nRowCount; ++row)
        m_superVisibility[static_cast<std::size_t>(row)] = m_allRows.IsStaffLaidOut(row);
    for (int n = 0; n < m_lineRows.GetCount(); ++n) {
        const int index = m_lineRows.GetRow(n).GetNormalIndex();
        // The line's rows name their staff by its normal index; an index that does not match a row
        // of the part is skipped so that it cannot write outside the vectors.
        if (index >= 0 && index < m_nRowCount) {
            m_activeVisibility[static_cast<std::size_t>(index)] = true;
            m_superVisibility[static_cast<std::size_t>(index)] = true;
        }
    }
    SetChangesPending(false);
    m_bDataLoss = false;
    if (context != nullptr) {
        context->GetStaffVoiceValues(m_partVoices);
        context->GetLineVoiceValues(m_lineVoices);
    } else {
        // Without a context the tables are emptied, otherwise FormatRow would go on showing the
        // voices of the previous line.
        m_partVoices = VoiceTable{};
        m_lineVoices = VoiceTable{};
    }
}

// The order matters. CountRows compares against m_nPartIndex, ResetRowFlags needs the m_nRowCount
// that LoadModel sets, and FillList needs the m_nFirstRow that ResetRowFlags finds through
// CountRows. RefreshRows comes last because it works on list rows that must already exist.
void CEMFSystemDlg::ReloadModel()
{
    ScoreContext* context = GetContext();
    if (context != nullptr) {
        context->RefreshIfStale();
        CScore* score = context->GetScore();
        m_nPartIndex = score != nullptr ? score->GetPartIndex(context->GetPart()) : -1;
    }
    LoadModel(true);
    ResetRowFlags();
    m_list.ResetContent();
    FillList();
    ScrollListTo(m_nFirstRow);
    RefreshRows();
}

// Returns the number of list rows over all parts and, as a side effect, sets m_nFirstRow to the
// list row where the current part begins. Parts with 2, 1 and 3 staves and part index 2 give a
// first row of 3 and a total of 6. If no part has the current index, m_nFirstRow stays -1.
int CEMFSystemDlg::CountRows()
{
    m_nFirstRow = -1;
    int total = 0;
    ScoreContext* context = GetContext();
    const CScore* score = context != nullptr ? context->GetScore() : nullptr;
    for (int index = 0; score != nullptr && index < score->GetPartCount(); ++index) {
        if (index == m_nPartIndex)
            m_nFirstRow = total;
        const CPart* part = score->GetPart(index);
        const CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
        total += grid != nullptr ? grid->CountNormalStaves() : 0;
    }
    return total;
}

void CEMFSystemDlg::ResetRowFlags()
{
    // Must run before the loop, since IsCurrentPartRow relies on the m_nFirstRow it sets.
    m_nTotalRows = CountRows();
    m_rowFlags.assign(static_cast<std::size_t>(m_nTotalRows), 0);
    for (int listRow = 0; listRow < m_nTotalRows; ++listRow) {
        if (!IsCurrentPartRow(listRow))
            m_rowFlags[static_cast<std::size_t>(listRow)] = kRowOtherPart;
    }
}

// Appends one list row per staff without clearing the list, so the caller has to empty it first.
// The order of parts must be the one CountRows uses, or list rows and m_rowFlags would no longer
// correspond.
void CEMFSystemDlg::FillList()
{
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    ScoreContext* context = GetContext();
    const CScore* score = context != nullptr ? context->GetScore() : nullptr;
    // While this is set, OnListCheckChanged ignores check changes, so filling the list is not
    // taken for a click by the user.
    m_bFillingList = true;
    for (int index = 0; score != nullptr && index < score->GetPartCount(); ++index) {
        if (index == m_nPartIndex) {
            for (int row = 0; row < m_nRowCount; ++row)
                m_list.SetItemEnabled(m_list.AddString(FormatRow(m_nFirstRow + row)), 1);
            continue;
        }
        CStaffRowList rows;
        rows.BuildFromPart(score->GetPart(index));
        for (int row = 0; row < rows.GetCount(); ++row) {
            // Rows of other parts are disabled and carry only name and abbreviation. The trailing
            // tabs stand for the four voice columns, which gives these rows the same six tabs as
            // the text from FormatRow.
            CString text;
            text.Format("\t%s\t%s\t\t\t\t", static_cast<LPCSTR>(rows.GetRow(row).name),
                        static_cast<LPCSTR>(rows.GetRow(row).abbreviation));
            m_list.SetItemEnabled(m_list.AddString(text), 0);
        }
    }
    m_bFillingList = false;
}

// Builds the tabbed text of a current part's row; other list rows give an empty string. A voice
// without content gets an empty column instead of its program name, and since VoiceHasContent
// depends on the mode, the text has to be rebuilt when the controlling system changes.
CString CEMFSystemDlg::FormatRow(int nListRow) const
{
    const int row = RowOfListRow(nListRow);
    if (row < 0)
        return CString();
    const CStaffRow& source = m_allRows.GetRow(row);
    CString voices[kVoiceCount];
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        if (VoiceHasContent(row, voice))
            voices[voice] = ProgramName(source.programs[static_cast<std::size_t>(voice)]);
    }
    CString text;
    text.Format("\t%s\t%s\t%s\t%s\t%s\t%s", static_cast<LPCSTR>(source.name),
                static_cast<LPCSTR>(source.abbreviation), static_cast<LPCSTR>(voices[0]),
                static_cast<LPCSTR>(voices[1]), static_cast<LPCSTR>(voices[2]), static_cast<LPCSTR>(voices[3]));
    return text;
}

void CEMFSystemDlg::ScrollListTo(int nListRow)
{
    // Clamping turns a first row of -1 into 0 and keeps the top row inside a list that has become
    // shorter.
    if (m_list.GetSafeHwnd() != nullptr && m_list.GetCount() > 0)
        m_list.SetTopIndex(std::clamp(nListRow, 0, m_list.GetCount() - 1));
}

// Brings flags, texts and controls in line with the model and the controlling system, keeping
// scroll position and selection. It does not read the score again; ReloadModel does that first.
void CEMFSystemDlg::RefreshRows()
{
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    const int top = m_list.GetTopIndex();
    const int current = m_list.GetCurSel();
    // Clears the checked bit alone; the marks for other parts and locked rows have to survive the
    // refresh.
    for (unsigned char& flags : m_rowFlags)
        flags &= static_cast<unsigned char>(~kRowChecked);
    // Has to be set before the loop, because both CurrentVisibility and FormatRow choose their
    // data by it.
    m_bSuperMode = GetControllingKind() == kControlSuper;
    m_bFillingList = true;
    for (int row = 0; row < m_nRowCount; ++row) {
        const int listRow = m_nFirstRow + row;
        if (listRow >= static_cast<int>(m_rowFlags.size()) || listRow >= m_list.GetCount())
            break;
        if (CurrentVisibility(row))
            m_rowFlags[static_cast<std::size_t>(listRow)] |= kRowChecked;
        m_list.SetItemText(listRow, FormatRow(listRow));
        m_list.SetItemEnabled(listRow, 1);
    }
    m_bFillingList = false;
    ScrollListTo(top);
    m_list.SetCurSel(current);
    // Sets m_rules, which UpdateApplyChecks reads next, so the two calls cannot be swapped.
    ApplyControllingRules();
    UpdateApplyChecks();
    UpdateApplyButtons();
}

// Starts from the rules of the controlling system, adjusts them for the apply scope, and then
// carries them over to the row locks, the columns and the buttons. It should run after any change
// of mode, scope or row marks.
void CEMFSystemDlg::ApplyControllingRules()
{
    //                               vis    voices row names  v.col  trail  above  below  remove stay   box
    static constexpr Rules kActive{ true, true, false, true, true, false, false, false, true, true };
    // The values are positional, so both tables must follow the order in which Rules declares its
    // fields. Reordering the struct would shift the permissions without any compile error.
    static constexpr Rules kSuper{ false, false, true, true, true, true, true, true, false, true };
    m_rules = m_bSuperMode ? kSuper : kActive;
    const int scope = GetApplyScope();
    // The super system scope locks the row checks whichever system controls, while the scopes
    // below open the part names that the active rules keep closed. For example, active control
    // with kScopeAll ends with partNames true although kActive says false.
    if (scope == kScopeSuperSystem)
        m_rules.visibility = false;
    if (!m_bSuperMode && (scope == kScopeSuperSystem || scope == kScopeAll || scope == kScopeScorePart))
        m_rules.partNames = true;
    for (int row = 0; row < m_nRowCount; ++row) {
        const std::size_t listRow = static_cast<std::size_t>(m_nFirstRow + row);
        if (listRow >= m_rowFlags.size())
            break;
        // The rule is copied into each row's lock bit, which UpdateListChecks then turns into the
        // checkable state. The other bits stay as they are.
        if (m_rules.visibility)
            m_rowFlags[listRow] &= static_cast<unsigned char>(~kRowLocked);
        else
            m_rowFlags[listRow] |= kRowLocked;
    }
    UpdateListChecks();
    UpdateRowButtons();
    if (m_list.GetSafeHwnd() != nullptr) {
        m_list.SetColumnEnabled(kColumnName, m_rules.partNames ? 1 : 0);
        m_list.SetColumnEnabled(kColumnAbbreviation, m_rules.partNames ? 1 : 0);
        for (int column = kColumnFirstVoice; column <= kLastVoiceColumn; ++column)
            m_list.SetColumnEnabled(column, m_rules.voiceColumns ? 1 : 0);
        for (int column = kLastVoiceColumn + 1; column <= kLastVoiceColumn + kTrailingColumns; ++column)
            m_list.SetColumnEnabled(column, m_rules.trailingColumns ? 1 : 0);
    }
    UpdateVoiceChecks();
}

void CEMFSystemDlg::UpdateListChecks()
{
    if (m_list.GetSafeHwnd() != nullptr) {
        m_bFillingList = true;
        for (int listRow = 0; listRow < m_list.GetCount() && listRow < static_cast<int>(m_rowFlags.size());
             ++listRow) {
            const int row = RowOfListRow(listRow);
            // The check is taken from the visibility marks, not from the flags, and rows of other
            // parts appear unchecked. A row can be checked by the user only if it belongs to the
            // current part, is not locked and lies below kMaxRows, the limit of the voice checks.
            m_list.SetCheck(listRow, row >= 0 && CurrentVisibility(row));
            const unsigned char flags = m_rowFlags[static_cast<std::size_t>(listRow)];
            m_list.SetCheckable(listRow, (flags & (kRowOtherPart | kRowLocked)) == 0 && row < kMaxRows);
        }
        m_bFillingList = false;
    }
    UpdateApplyButtons();
    UpdateRowButtons();
    UpdateVoiceChecks();
}

// The voice boxes belong to the selected row and are usable only while that row is checked and the
// rules and scope allow it. When disabled they appear unchecked, but m_voiceChecks is left alone,
// so the stored checks return once the row can be edited again.
void CEMFSystemDlg::UpdateVoiceChecks()
{
    const int listRow = m_list.GetSafeHwnd() != nullptr ? m_list.GetCurSel() : -1;
    const int row = RowOfListRow(listRow);
    const bool enable = row >= 0 && row < kMaxRows && m_rules.voiceChecksFollowRow && m_rules.visibility
        && GetApplyScope() != kScopeSuperSystem && listRow < static_cast<int>(m_rowFlags.size())
        && (m_rowFlags[static_cast<std::size_t>(listRow)] & kRowChecked) != 0;
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        const bool checked = enable && GetVoiceCheck(row, voice);
        m_voiceButtons[static_cast<std::size_t>(voice)] = checked ? 1 : 0;
        SetControlChecked(kIdVoiceCheck + voice, checked);
        EnableControl(kIdVoiceCheck + voice, enable);
    }
}

void CEMFSystemDlg::UpdateApplyChecks()
{
    EnableControl(kIdVisibility, m_rules.visibility);
    EnableControl(kIdPartNames, m_rules.partNames);
    EnableControl(kIdVoices, m_rules.voicesBox);
    // These lines can only take a check away: a box the rules disable loses it and does not get it
    // back when the rules allow it again. The result is then written to the controls, so m_rules
    // must be current beforehand.
    m_bVisibilityChecked = m_bVisibilityChecked && m_rules.visibilityMayStay && m_rules.visibility;
    m_bPartNamesChecked = m_bPartNamesChecked && m_rules.partNames;
    m_bVoicesChecked = m_bVoicesChecked && m_rules.voicesBox;
    ExchangeApplyChecks(false);
    UpdateApplyButtons();
}

// With bSave true the members take the state of the boxes; with false the boxes take the state of
// the members.
void CEMFSystemDlg::ExchangeApplyChecks(bool bSave)
{
    if (bSave) {
        m_bVisibilityChecked = IsControlChecked(kIdVisibility);
        m_bPartNamesChecked = IsControlChecked(kIdPartNames);
        m_bVoicesChecked = IsControlChecked(kIdVoices);
        return;
    }
    SetControlChecked(kIdVisibility, m_bVisibilityChecked);
    SetControlChecked(kIdPartNames, m_bPartNamesChecked);
    SetControlChecked(kIdVoices, m_bVoicesChecked);
}

void CEMFSystemDlg::UpdateApplyButtons()
{
    Ui::CEMFSystemDlg* pForm = Form();
    QPushButton* ok = pForm != nullptr ? pForm->buttonBox->button(QDialogButtonBox::Ok) : nullptr;
    // During a cell edit OK stays enabled, because OnOK is also what the handlers here call to
    // finish the edit, while both apply buttons wait until it is over.
    if (IsCellEditing()) {
        EnableControl(kIdApply, false);
        EnableControl(kIdApplyToNew, false);
        if (ok != nullptr)
            ok->setEnabled(true);
        return;
    }
    const bool pending = m_bPartNamesChecked || m_bVisibilityChecked || m_bVoicesChecked || AreChangesPending();
    EnableControl(kIdApply, pending);
    if (ok != nullptr)
        ok->setEnabled(pending);
    const int scope = GetApplyScope();
    // Applying to new systems needs something to apply, a scope of the whole part or of
    // everything, and a controlling system other than the super system.
    EnableControl(kIdApplyToNew,
                  pending && (scope == kScopeScorePart || scope == kScopeAll) && GetControllingKind() != kControlSuper);
}

void CEMFSystemDlg::UpdateRowButtons()
{
    const int listRow = m_list.GetSafeHwnd() != nullptr ? m_list.GetCurSel() : -1;
    const int row = RowOfListRow(listRow);
    const bool ready = !IsCellEditing() && row >= 0;
    // Remove requires another staff that the part shows, so the last one shown cannot be taken
    // out. If only row 1 is shown, selecting row 1 leaves this false and Remove disabled.
    bool otherShown = false;
    for (int other = 0; other < m_nRowCount && ready; ++other)
        otherShown = otherShown || (other != row && m_superVisibility[static_cast<std::size_t>(other)]);
    EnableControl(kIdInsertAbove, ready && m_rules.insertAbove);
    EnableControl(kIdInsertBelow, ready && m_rules.insertBelow);
    EnableControl(kIdRemove, ready && m_rules.remove && m_allRows.PartHasSeveralStaves() && otherShown);
}

void CEMFSystemDlg::OnListCheckChanged(int nListRow)
{
    if (m_bFillingList || nListRow < 0 || nListRow >= static_cast<int>(m_rowFlags.size()) || !IsCurrentPartRow(nListRow))
        return;
    // The flag holds the state handled last, so a notification that brings no real change of the
    // check ends here.
    const bool shown = (m_rowFlags[static_cast<std::size_t>(nListRow)] & kRowChecked) != 0;
    if (m_list.GetCheck(nListRow) != shown)
        OnRowCheck(kIdRowCheck + nListRow);
}

// Switches a staff on or off in the line's rows and marks, leaving the score alone. An open cell
// edit is finished first so that its text is not left behind.
void CEMFSystemDlg::OnRowCheck(int nId)
{
    const int listRow = nId - kIdRowCheck;
    if (IsCellEditing())
        OnOK();
    const int row = RowOfListRow(listRow);
    if (row < 0 || listRow >= static_cast<int>(m_rowFlags.size()))
        return;
    // The assignment drops the lock bit too; ApplyControllingRules at the end sets it again where
    // the rules ask for it.
    m_rowFlags[static_cast<std::size_t>(listRow)] = m_list.GetCheck(listRow) ? kRowChecked : 0;
    // The direction comes from the line's mark, not from the list's check. Hiding covers each line
    // row with this index and counts as data loss; showing reuses the staff's row or inserts one.
    if (m_activeVisibility[static_cast<std::size_t>(row)]) {
        for (int n = 0; n < m_lineRows.GetCount(); ++n) {
            if (m_lineRows.GetRow(n).GetNormalIndex() == row)
                m_lineRows.SetShown(n, false);
        }
        m_activeVisibility[static_cast<std::size_t>(row)] = false;
        m_bDataLoss = true;
    } else {
        const int position = m_lineRows.FindOrInsert(row);
        if (position >= 0)
            m_lineRows.SetShown(position, true);
        m_activeVisibility[static_cast<std::size_t>(row)] = true;
    }
    // Set in both directions: a staff hidden from the line still counts as shown in the part.
    m_superVisibility[static_cast<std::size_t>(row)] = true;
    m_list.SetCurSel(listRow);
    m_list.SetItemText(listRow, FormatRow(listRow));
    ApplyControllingRules();
    UpdateApplyButtons();
}

void CEMFSystemDlg::OnVoiceCheck(int nId)
{
    const int voice = nId - kIdVoiceCheck;
    if (voice < 0 || voice >= kVoiceCount)
        return;
    const bool checked = IsControlChecked(nId);
    m_voiceButtons[static_cast<std::size_t>(voice)] = checked ? 1 : 0;
    // Unchecking a voice counts as data loss, as hiding a staff does; checking one does not.
    if (!checked)
        m_bDataLoss = true;
    const int row = RowOfListRow(m_list.GetSafeHwnd() != nullptr ? m_list.GetCurSel() : -1);
    if (row >= 0 && row < kMaxRows)
        m_voiceChecks[static_cast<std::size_t>(row)][static_cast<std::size_t>(voice)] = checked;
    if (IsCellEditing())
        OnOK();
}

void CEMFSystemDlg::OnApplyCheck(int nId)
{
    if (nId == kIdVisibility) {
        m_bVisibilityChecked = IsControlChecked(kIdVisibility);
    } else if (nId == kIdPartNames) {
        // The part names box takes the voices box along both ways, whereas the voices box can be
        // changed on its own without touching the part names.
        const bool checked = IsControlChecked(kIdPartNames);
        SetControlChecked(kIdVoices, checked);
        m_bPartNamesChecked = m_bVoicesChecked = checked;
    } else if (nId == kIdVoices) {
        m_bVoicesChecked = IsControlChecked(kIdVoices);
    }
    UpdateApplyButtons();
    if (IsCellEditing())
        OnOK();
}

} // namespace ov
