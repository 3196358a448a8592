// CEMFSystemDlg: turning the collected choices into score changes (Apply,
// OK), and inserting and removing staves. Apply and OK are one "System
// manager changes" step each; Insert and Remove are steps of their own.

#include "Dialogs/Formatting/EMFSystemDlg.h"

#include "Dialogs/Formatting/StaffVisibility.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/ModelOperations/StaffOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/Justifier.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Staves/VoiceInstrumentState.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include "ui_EMFSystemDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <memory>

namespace ov {

namespace {

// Writes the dialog's staff rows and check marks into the score, and inserts or deletes single
// staves. Applying runs in a fixed order: an open cell editor is committed first and ends the
// call, then names and voice programs go in, then cleared voices are deleted, then staves are
// shown, hidden or deleted for the chosen scope. Rows are matched to staves by position, so
// whatever deletes staves comes last. Insert and Remove first push pending choices through the
// same path, then change the part, reload the rows and enable OK. Changes go through the context's
// recorder, and the views are refreshed afterwards.
constexpr UINT kNoCheckedStaff = 167;
constexpr UINT kDataLossQuestion = 47;
constexpr UINT kDoNotShowDialogAgain = 30;
constexpr UINT kOkNewButton = 24608;
constexpr UINT kOkOnlyButton = 24604;
constexpr UINT kCancelOnlyButton = 24603;
constexpr UINT kSystemManagerStep = 44113;
constexpr UINT kDeleteStaffStep = 44004;
// The stored voice transposition that follows the instrument template.
constexpr int kTranspositionFromTemplate = 100;
// The line distance of a standard staff: a tablature staff renamed takes
// it, and so does every staff of a document made by "Apply to New".
constexpr int kStandardLineDistance = 457;
// The spacing a new document made by "Apply to New" starts from: the gap
// between systems and each staff's distances above and below.
constexpr int kNewSystemGap = 914;
// Used for both the distance above and the distance below, so the two start out equal.
constexpr int kNewStaffDistance = 2743;
// The one row name that makes a percussion staff.
constexpr const char* kDrumName = "Drum";

// The voice's instrument follows its template's transposition; recorded
// where the recorder keeps a history, so that undo restores it. The
// document's shared percussion instrument is left alone.
void FollowTemplateTransposition(COperationRecorder& recorder, CStaff& staff, int voice)
{
    if (staff.IsPercussion())
        return;
    // A voice without an instrument, or one whose instrument has no transposition of its own, has
    // nothing to change and is skipped.
    CMidiInstrument* instrument = staff.GetVoiceInstrument(voice);
    if (instrument == nullptr || !instrument->HasOwnTransposition())
        return;
    if (!recorder.HasUndoHistory()) {
        instrument->SetOwnTransposition(kTranspositionFromTemplate);
        return;
    }
    // The state is taken from the instrument as it stands and one field is changed, so the
    // recorded operation carries the other settings over as they were.
    SVoiceInstrumentState state = SVoiceInstrumentState::Of(instrument);
    state.transposition = kTranspositionFromTemplate;
    recorder.Perform(std::make_unique<COpStaffVoiceInstrument>(staff, voice, state));
}

} // namespace

// Guards against a visibility change that would leave no staff checked. With the visibility choice
// off, the row checks are not used, so any state passes. The message box is shown here, so a
// caller just stops on false.
bool CEMFSystemDlg::HasCheckedRow()
{
    if (!m_bVisibilityChecked)
        return true;
    for (int row = 0; row < m_nRowCount; ++row) {
        // m_rowFlags covers the whole list, while row counts within the current part. With
        // m_nFirstRow 5, row 2 is list row 7. The size test skips rows that have no flags yet.
        const std::size_t listRow = static_cast<std::size_t>(m_nFirstRow + row);
        if (listRow < m_rowFlags.size() && (m_rowFlags[listRow] & kRowChecked) != 0)
            return true;
    }
    AfxMessageBox(kNoCheckedStaff, MB_ICONERROR);
    return false;
}

// Tells whether applying could remove music. A loss already noted in m_bDataLoss is enough;
// otherwise only the "All" scope matters, and there only an unchecked staff that has voice content
// counts.
bool CEMFSystemDlg::MayLoseNotes() const
{
    if (m_bDataLoss)
        return true;
    // "All" deletes the staves the line does not show.
    if (GetApplyScope() != kScopeAll)
        return false;
    for (int row = 0; row < m_nRowCount; ++row) {
        const CStaff* staff = m_allRows.GetStaff(row);
        if (!m_activeVisibility[static_cast<std::size_t>(row)] && staff != nullptr && StaffHasVoiceContent(*staff))
            return true;
    }
    return false;
}

// Asks before notes are lost and reports the choice through result. Yes turns it into
// kResultApplyToNew, No leaves the caller's value, and any other answer sets IDCANCEL and returns
// false. When no question is needed, result is left untouched, so the caller must set it
// beforehand.
bool CEMFSystemDlg::ConfirmDataLoss(int& result)
{
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (!m_bVisibilityChecked || settings == nullptr || !settings->GetOptionBool(kSettingDataLossWarning)
        || !MayLoseNotes())
        return true;
    CCheckedMessageBox box(this);
    const INT_PTR answer =
        box.DoModalWithButtons(CCheckedMessageBox::kCaptionApplicationTitle, kDataLossQuestion, kDoNotShowDialogAgain,
                               kOkNewButton, kOkOnlyButton, kCancelOnlyButton, MB_ICONWARNING, 0, 0);
    // The warning option is stored as the inverse of the box: ticking "do not show again" turns it
    // off. This happens before the answer is looked at, so the choice is kept even after a cancel.
    settings->SetOptionBool(kSettingDataLossWarning, box.GetCheckState() == 0);
    if (answer == IDYES) {
        result = kResultApplyToNew;
        return true;
    }
    if (answer == IDNO)
        return true;
    result = IDCANCEL;
    UpdateRowButtons();
    UpdateApplyButtons();
    return false;
}

// Shared by Apply, OK, Insert and Remove. Returns true when the choices were applied or when the
// user chose a new document; false means that nothing was applied. The data loss question is asked
// only with a non-null pResult and bWarn set.
bool CEMFSystemDlg::CommitOrApply(bool bWarn, int* pResult)
{
    // With an editor open, the call just commits the cell and returns false, so the score is left
    // alone. A second call is needed to apply.
    if (IsCellEditing()) {
        CommitCellEdit();
        return false;
    }
    UpdateData(TRUE);
    ExchangeApplyChecks(true);
    if (!HasCheckedRow())
        return false;
    if (pResult != nullptr) {
        *pResult = IDOK;
        if (bWarn && !ConfirmDataLoss(*pResult))
            return false;
        // Nothing is written to this score when a new document was chosen. The caller sees the
        // value in pResult and carries on from there.
        if (*pResult == kResultApplyToNew)
            return true;
    }
    ScoreContext* context = GetContext();
    COperationRecorder* recorder = context != nullptr ? context->GetRecorder() : nullptr;
    CPart* part = context != nullptr ? context->GetPart() : nullptr;
    if (recorder == nullptr || part == nullptr)
        return false;
    recorder->Begin(kSystemManagerStep);
    context->RefreshIfStale();
    ApplyNamesAndVoices(*part, *recorder);
    const int scope = GetApplyScope();
    // Names and programs are already in at this point. Without a visibility or voice choice, or
    // with the super system scope, no staff or voice is to be shown, hidden or deleted, so the
    // step is closed here and the rows are not reloaded.
    if ((!m_bVisibilityChecked && !m_bVoicesChecked) || scope == kScopeSuperSystem) {
        ExchangeApplyChecks(true);
        SetChangesPending(false);
        m_bDataLoss = false;
        UpdateApplyButtons();
        recorder->End();
        UpdateScoreViews();
        return true;
    }
    if (m_bVisibilityChecked) {
        // Voices come before staves, because the voice tables go by staff index and the "All"
        // scope deletes staves, which would shift those indexes.
        ApplyVoiceVisibility(*part, *recorder, scope);
        ApplyStaffVisibility(*part, *recorder, scope);
    }
    recorder->End();
    ExchangeApplyChecks(true);
    UpdateScoreViews();
    ReloadModel();
    SetChangesPending(false);
    m_bDataLoss = false;
    UpdateApplyButtons();
    UpdateButtons(true);
    return true;
}

// Pairs row n with the part's normal staff n, so it must run while the rows and staves still
// match, before any staff is deleted. Opens no step of its own; callers wrap it in Begin and End.
void CEMFSystemDlg::ApplyNamesAndVoices(CPart& part, COperationRecorder& recorder)
{
    CSystemManager* grid = part.GetSystemManager();
    if (grid == nullptr)
        return;
    // The shorter of the two counts is used, so that neither a row without a staff nor a staff
    // without a row is touched.
    const int count = std::min(grid->CountNormalStaves(), m_allRows.GetCount());
    for (int row = 0; row < count; ++row) {
        CStaff* staff = grid->GetNormalStaff(row);
        if (staff == nullptr)
            continue;
        const CStaffRow& source = m_allRows.GetRow(row);
        if (m_bPartNamesChecked) {
            // Compared before the new name is written below, since afterwards the two would be
            // equal. The comparison minds case, so "violin" changed to "Violin" counts as renamed.
            const bool renamed = source.name.Compare(staff->GetName()) != 0;
            staff->SetTemplate(recorder, source.templateIndex);
            for (int voice = 0; voice < kVoiceCount; ++voice)
                FollowTemplateTransposition(recorder, *staff, voice);
            // Only a renamed staff changes its kind, so that an unedited
            // tablature or percussion staff keeps its frets or drum map.
            if (renamed && source.name.Compare(kDrumName) == 0) {
                staff->ConvertToPercussion(recorder, nullptr);
            } else if (renamed && (staff->IsTablature() || staff->IsPercussion())) {
                // Read before the conversion, since a staff made normal is no longer a tablature
                // staff. The line distance is then set over all measures, 0 to the count less one.
                const bool tablature = staff->IsTablature();
                staff->ConvertToNormal(recorder, nullptr);
                if (tablature)
                    staff->SetLineSpacing(recorder, kStandardLineDistance, 0, staff->GetMeasureCount() - 1);
            }
            staff->SetNameAndAbbreviation(recorder, source.name, source.abbreviation);
        }
        if (m_bVoicesChecked) {
            for (int voice = 0; voice < kVoiceCount; ++voice)
                staff->SetVoiceProgram(recorder, voice, source.programs[static_cast<std::size_t>(voice)]);
        }
    }
}

// Deletes the contents of voices whose check is cleared, either from the current line (and
// onwards) or from the whole part. If every voice of the rows is still checked, it returns before
// touching the score or its layout.
void CEMFSystemDlg::ApplyVoiceVisibility(CPart& part, COperationRecorder& recorder, int scope)
{
    bool cleared = false;
    for (int row = 0; row < std::min(m_nRowCount, kMaxRows); ++row) {
        for (int voice = 0; voice < kVoiceCount; ++voice)
            cleared = cleared || !GetVoiceCheck(row, voice);
    }
    if (!cleared)
        return;
    // The tables go by the staff's index in the part (ossia staves
    // counted), so each row's checks reach its own staff.
    if (scope == kScopeSystem || scope == kScopeSystemOn) {
        ScoreContext* context = GetContext();
        context->RefreshIfStale();
        CENFSystem* line = context->GetSystemLine();
        if (line == nullptr)
            return;
        // Every entry starts as "keep", so staves without a row, such as ossia staves, lose
        // nothing. With row 0 at index 0, an ossia at 1 and row 1 at index 2, entry 1 stays all
        // ones.
        VoiceTable keep;
        for (auto& entry : keep)
            entry.fill(1);
        for (int row = 0; row < std::min(m_nRowCount, kMaxRows); ++row) {
            const int index = VoiceTableIndex(row);
            // A negative index means that the row has no place in the table, and the loop
            // condition then skips its voices.
            for (int voice = 0; voice < kVoiceCount && index >= 0; ++voice)
                keep[static_cast<std::size_t>(index)][static_cast<std::size_t>(voice)] = GetVoiceCheck(row, voice) ? 1 : 0;
        }
        line->DeleteVoicesNotInTable(recorder, keep, scope == kScopeSystemOn);
    } else {
        DeleteClearedVoices(part, recorder);
    }
    if (CScore* score = part.GetScore())
        score->Relayout(nullptr);
}

void CEMFSystemDlg::DeleteClearedVoices(CPart& part, COperationRecorder& recorder)
{
    // The array starts uninitialised, so it must be filled with ones before the rows' checks are
    // laid over it; staves without a row then keep their voices.
    BYTE keep[kMaxRows][kVoiceCount];
    for (auto& entry : keep) {
        for (BYTE& value : entry)
            value = 1;
    }
    for (int row = 0; row < std::min(m_nRowCount, kMaxRows); ++row) {
        const int index = VoiceTableIndex(row);
        for (int voice = 0; voice < kVoiceCount && index >= 0; ++voice)
            keep[index][voice] = GetVoiceCheck(row, voice) ? 1 : 0;
    }
    part.DeleteVoices(recorder, keep);
}

// Sends the line scopes and "All" to their own methods. The remaining case shows or hides staves
// through the whole part; nothing is deleted there, so row and staff numbers stay in step
// throughout the loop.
void CEMFSystemDlg::ApplyStaffVisibility(CPart& part, COperationRecorder& recorder, int scope)
{
    if (scope == kScopeSystem || scope == kScopeSystemOn) {
        ApplyLineVisibility(recorder, scope == kScopeSystemOn);
        return;
    }
    if (scope == kScopeAll) {
        ApplyKeepCheckedStaves(part, recorder);
        return;
    }
    CSystemManager* grid = part.GetSystemManager();
    for (int row = 0; grid != nullptr && row < m_nRowCount; ++row) {
        CStaff* staff = grid->GetNormalStaff(row);
        if (staff == nullptr)
            continue;
        if (m_activeVisibility[static_cast<std::size_t>(row)])
            staff->ShowAllMeasures(recorder);
        else
            staff->HideEverywhere(recorder);
    }
    GetContext()->RefreshIfChanged();
}

void CEMFSystemDlg::ApplyLineVisibility(COperationRecorder& recorder, bool bToFollowing)
{
    ScoreContext* context = GetContext();
    context->RefreshIfStale();
    const CENFSystem* line = context->GetSystemLine();
    CPart* part = context->GetPart();
    CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    if (line == nullptr || grid == nullptr || line->GetFirstColumn() == nullptr)
        return;
    // The range is in column indexes, both ends included. For a line with columns 8 to 11 in a
    // part of 40, the single line scope gives 8 to 11 and the "onwards" scope 8 to 39.
    const int first = line->GetFirstColumn()->GetIndex();
    const int last = bToFollowing ? grid->GetSystemCount() - 1 : line->GetLastColumn()->GetIndex();
    for (int row = 0; row < m_nRowCount; ++row) {
        CStaff* staff = grid->GetNormalStaff(row);
        if (staff == nullptr)
            continue;
        // Showing works on the normal staff alone, while hiding goes through its group and takes
        // the staff's index among all staves, not the row number.
        if (m_activeVisibility[static_cast<std::size_t>(row)])
            staff->ShowMeasures(recorder, first, last, false);
        else
            HideStaffGroup(recorder, *grid, grid->GetStaffIndex(staff), first, last);
    }
    context->RefreshIfChanged();
}

// Deletes the unchecked staves for good and shows the others in full. Rows and staves drift apart
// as staves go: with checks 1, 0, 1, row 1 deletes staff 1, and row 2 then finds its staff at
// index 1.
void CEMFSystemDlg::ApplyKeepCheckedStaves(CPart& part, COperationRecorder& recorder)
{
    CSystemManager* grid = part.GetSystemManager();
    int index = 0;
    for (int row = 0; grid != nullptr && row < m_nRowCount; ++row) {
        CStaff* staff = grid->GetNormalStaff(index);
        if (staff == nullptr)
            break;
        if (m_activeVisibility[static_cast<std::size_t>(row)]) {
            staff->MoveLeadingSignaturesToFirstMeasure(recorder);
            staff->ShowAllMeasures(recorder);
            ++index;
        } else {
            // The staves behind it move up: the same index names the next.
            staff->Delete(recorder);
        }
    }
    // The part may belong to a score other than the one the dialog shows, as ApplyToPart takes any
    // part; the context is refreshed only for its own.
    if (ScoreContext* context = GetContext(); context != nullptr && context->GetPart() == &part)
        context->RefreshIfChanged();
}

// Applies the choices to a given part in one undo step, whatever scope is selected: unchecked
// staves are deleted rather than hidden. Cleared voices go first and staves last, because both the
// voice table and the names rely on the original staff order.
void CEMFSystemDlg::ApplyToPart(COperationRecorder& recorder, CPart& part)
{
    CScore* score = part.GetScore();
    if (score == nullptr)
        return;
    score->Relayout(nullptr);
    recorder.Begin(kSystemManagerStep);
    // The lines keep the proportions of their columns through the changes.
    CJustifier justifier(nullptr, part);
    // The proportions must be recorded before the first change and applied after the last, still
    // inside the open step so that undo covers them.
    justifier.Record(true);
    if (m_bVisibilityChecked) {
        DeleteClearedVoices(part, recorder);
        score->Relayout(nullptr);
    }
    ApplyNamesAndVoices(part, recorder);
    if (m_bVisibilityChecked) {
        ApplyKeepCheckedStaves(part, recorder);
        part.SetSystemGapAndMeasureLayout(recorder, kNewSystemGap, kNewStaffDistance, kNewStaffDistance);
        part.SetMeasureLayoutParam2(recorder, kStandardLineDistance);
    }
    justifier.Apply(recorder);
    recorder.End();
    score->Relayout(nullptr);
}

void CEMFSystemDlg::EnableOk()
{
    if (Ui::CEMFSystemDlg* pForm = Form())
        pForm->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
}

void CEMFSystemDlg::OnInsertAbove()
{
    InsertNextTo(false);
}

void CEMFSystemDlg::OnInsertBelow()
{
    InsertNextTo(true);
}

// Applies pending choices first, because inserting reloads the rows. The selection is then set
// again and checked, since the row may no longer belong to the current part.
void CEMFSystemDlg::InsertNextTo(bool bBelow)
{
    const int listRow = m_list.GetSafeHwnd() != nullptr ? m_list.GetCurSel() : -1;
    if (listRow < 0)
        return;
    CommitOrApply(false, nullptr);
    m_list.SetCurSel(listRow);
    if (!IsCurrentPartRow(listRow))
        return;
    // Turns the list row into an insert position. With m_nFirstRow 1 and list row 3, "above" gives
    // 2 and "below" gives 3.
    InsertStaffAt(listRow - m_nFirstRow + (bBelow ? 1 : 0));
    EnableOk();
}

void CEMFSystemDlg::InsertStaffAt(int nRow)
{
    ScoreContext* context = GetContext();
    COperationRecorder* recorder = context != nullptr ? context->GetRecorder() : nullptr;
    if (recorder == nullptr)
        return;
    context->RefreshIfStale();
    CPart* part = context->GetPart();
    CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    // nRow is a position between staves, so a value equal to the staff count is valid and means
    // the end of the part.
    if (grid == nullptr || nRow < 0 || nRow > grid->CountNormalStaves())
        return;
    // The staff above the gap serves as the model; at the very top there is none and null is
    // passed.
    const CStaff* model = nRow > 0 ? grid->GetNormalStaff(nRow - 1) : nullptr;
    // The new staff goes above the row's ossia-above staves, or at the end
    // of the part (after the last row's ossia-below staves).
    int index = grid->GetStaffCount();
    if (nRow < grid->CountNormalStaves()) {
        int bottom = 0;
        AttachedStaffRange(*grid, grid->GetStaffIndex(grid->GetNormalStaff(nRow)), index, bottom);
    }
    if (part->InsertStaff(*recorder, index, 0, model) == nullptr)
        return;
    context->RefreshIfChanged();
    UpdateScoreViews();
    ReloadModel();
    if (Ui::CEMFSystemDlg* pForm = Form()) {
        // Signals are held back while the index is reset, so that the handler runs once, by the
        // direct call below, even if the index was 0 already.
        const QSignalBlocker quiet(pForm->comboBoxControllingSystem);
        pForm->comboBoxControllingSystem->setCurrentIndex(0);
    }
    OnControllingSystemChanged();
    const int listRow = m_nFirstRow + nRow;
    // The check is set with the filling flag up and the flag is dropped again before OnRowCheck is
    // called by hand, which then handles the new staff's row like a press.
    m_bFillingList = true;
    m_list.SetCheck(listRow, true);
    m_bFillingList = false;
    OnRowCheck(kIdRowCheck + listRow);
    SetControlChecked(kIdVisibility, true);
    OnApplyCheck(kIdVisibility);
}

void CEMFSystemDlg::OnRemove()
{
    const int listRow = m_list.GetSafeHwnd() != nullptr ? m_list.GetCurSel() : -1;
    if (listRow < 0)
        return;
    CommitOrApply(false, nullptr);
    m_list.SetCurSel(listRow);
    // Row, part and staff are looked up after the commit, because with the "All" scope the commit
    // itself can delete staves.
    const int row = RowOfListRow(listRow);
    ScoreContext* context = GetContext();
    COperationRecorder* recorder = context != nullptr ? context->GetRecorder() : nullptr;
    CPart* part = context != nullptr ? context->GetPart() : nullptr;
    CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    // The part keeps at least one staff.
    if (row < 0 || recorder == nullptr || grid == nullptr || grid->CountNormalStaves() < 2)
        return;
    CStaff* staff = grid->GetNormalStaff(row);
    if (staff == nullptr)
        return;
    recorder->Begin(kDeleteStaffStep);
    staff->Delete(*recorder);
    recorder->End();
    context->RefreshIfChanged();
    UpdateScoreViews();
    ReloadModel();
    EnableOk();
}

} // namespace ov
