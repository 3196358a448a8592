// ScoreContext: the commands that remove the current line's columns, the
// current row's staff and an ossia range, the bracketing commands and the
// alignment of the guitar-chord symbols. Each is one undo step; the part is
// laid out again afterwards.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Staves/StaffGroupTable.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Removes parts of the layout through the undo recorder. The removal commands bring the context up
// to date first, by a refresh or by tracking the given point, and leave without opening a step
// when the line, row or range they need is missing. The edits then run between Begin and End on
// the shared recorder, and the refresh follows once the step is closed. The small queries beside
// them tell the command states what applies to the current line and row.
constexpr UINT kRemoveSystemStep = 44003;  // "Delete system"
constexpr UINT kRemoveStaffStep = 44004;   // "Delete staff"
constexpr UINT kRemoveOssiaStep = 44139;   // "Delete ossia"
constexpr UINT kAlignSymbolsStep = 41745;  // "Align symbols"
// The brace and grand-staff triples of the grouping flags.
constexpr DWORD kBraceAndGrandStaffBits = 0x770;
constexpr DWORD kBraceBits = 0x70;
constexpr DWORD kGrandStaffBits = 0x700;

// Looks for a span of the ossia kind among the staff's spans; RemoveOssia uses the answer to
// decide whether the staff still has a purpose.
bool HasOssiaRange(const CStaff& staff)
{
    for (const CScoreObject* object : staff.GetSpanData()) {
        if (object->GetKind() == MakeKind("oss-"))
            return true;
    }
    return false;
}

} // namespace

void ScoreContext::RemoveSystemLine()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pSystemLine == nullptr)
        return;
    CSystemManager* grid = m_pPart->GetSystemManager();
    const CSystem* first = m_pSystemLine->GetColumn(0);
    const CSystem* last = m_pSystemLine->GetLastColumn();
    if (grid == nullptr || first == nullptr || last == nullptr)
        return;
    // Both indices are read before anything is deleted, since the column pointers must not be used
    // afterwards. For a line from column 4 to column 6 the count is 6 - 4 + 1 = 3, and index 4 is
    // deleted three times.
    const int index = first->GetIndex();
    int remaining = last->GetIndex() - index + 1;
    m_pRecorder->Begin(kRemoveSystemStep);
    // Each deletion moves the line's next column to the same index. The
    // part keeps its last column, emptied, so that the line goes wholly
    // even when it held every column.
    while (remaining-- > 0 && index < grid->GetSystemCount()) {
        CSystem* system = grid->GetSystem(index);
        // With a line of 3 columns that are the whole part, two are deleted and the third is
        // cleared here. The loop ends because the cleared column stays at its index.
        if (grid->GetSystemCount() == 1) {
            system->Clear(*m_pRecorder);
            break;
        }
        system->Delete(*m_pRecorder);
    }
    // Looked up only now, because the deletion may have brought another column to the front. Its
    // measures are normalized for each staff inside the same step, so undo takes this back
    // together with the deletion.
    CSystem* opening = grid->GetSystemCount() > 0 ? grid->GetSystem(0) : nullptr;
    for (int staff = 0; opening != nullptr && staff < grid->GetStaffCount(); ++staff) {
        if (CMeasure* measure = opening->GetMeasure(staff))
            measure->NormalizeVoices(*m_pRecorder, false, false);
    }
    m_pRecorder->End();
    RefreshIfChanged();
}

bool ScoreContext::CanRemoveStaffRow()
{
    RefreshIfStale();
    // A line's sole row cannot be removed. RemoveStaffRow does not repeat this count, so its
    // callers depend on this answer.
    return m_pSystemLine != nullptr && m_pSystemLine->GetRowCount() > 1;
}

void ScoreContext::RemoveStaffRow()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pStaffRow == nullptr)
        return;
    m_pRecorder->Begin(kRemoveStaffStep);
    // The deletion goes through the row, not the staff, and so concerns the current line.
    m_pStaffRow->DeleteInLine(*m_pRecorder);
    m_pRecorder->End();
    RefreshIfChanged();
}

bool ScoreContext::IsOssiaRowCurrent()
{
    RefreshIfStale();
    return m_pStaffRow != nullptr && m_pStaffRow->IsOssia();
}

// Works on the ossia under the pointer: tracking the point makes its row current, and a row that
// is no ossia ends the command.
void ScoreContext::RemoveOssia(CPoint devicePoint)
{
    const PointerRecord pointer = MakePointerRecord(devicePoint);
    const CPoint layoutPoint(pointer.layoutX, pointer.layoutY);
    SelectPageAt(layoutPoint);
    TrackPoint(layoutPoint, false, 0);
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pStaffRow == nullptr || !m_pStaffRow->IsOssia())
        return;
    CStaff* staff = m_pStaffRow->GetStaff();
    // The row looks up the range by the distance from its own left edge: with the edge at 100 and
    // the point at 340 it is asked about 240. An id of 0 means no range there.
    const DWORD id = m_pStaffRow->GetOssiaValueAt(layoutPoint.x - m_pStaffRow->GetLeftX());
    auto* range = id != 0 && staff != nullptr ? dynamic_cast<CLongChunkData*>(staff->FindSpanData(id)) : nullptr;
    if (range == nullptr)
        return;
    m_pRecorder->Begin(kRemoveOssiaStep);
    range->Delete(*m_pRecorder, 0);
    // Tested after the range is gone, so the range just deleted does not count. A staff with
    // another ossia range left is kept; otherwise it goes in the same undo step.
    if (!HasOssiaRange(*staff))
        staff->Delete(*m_pRecorder);
    m_pRecorder->End();
    RefreshIfChanged();
}

void ScoreContext::SetBracketing(UINT command)
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr)
        return;
    CStaffGroupTable groups(*m_pPart);
    // This clearing call runs for all bracketing commands. For the command without brackets it is
    // the whole change; the other two then set their one member.
    groups.SetGroup(0, false);
    if (command == kCommandBracketBrace)
        groups.SetGroup(CStaffGroupTable::kBraceMember, true);
    else if (command == kCommandBracketGrandStaff)
        groups.SetGroup(CStaffGroupTable::kGrandStaffMember, true);
    groups.Apply(*m_pRecorder);
    RefreshIfChanged();
    m_pView->RepaintAllViews();
}

bool ScoreContext::IsBracketingChecked(UINT command)
{
    RefreshIfStale();
    if (m_pStaffRow == nullptr)
        return false;
    const DWORD flags = m_pStaffRow->GetFlags();
    switch (command) {
    case kCommandBracketNone:
        // The mask 0x770 is 0x70 and 0x700 together, so this holds exactly when neither of the
        // other two commands is checked. Flags of 0x20 check the brace, 0x200 the grand staff.
        return (flags & kBraceAndGrandStaffBits) == 0;
    case kCommandBracketBrace:
        return (flags & kBraceBits) != 0;
    case kCommandBracketGrandStaff:
        return (flags & kGrandStaffBits) != 0;
    default:
        return false;
    }
}

void ScoreContext::AlignChordSymbols()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr)
        return;
    m_pRecorder->Begin(kAlignSymbolsStep);
    // The alignment covers all parts of the score, not just the current one, in a single undo
    // step. A part without a grid is passed over.
    for (int index = 0; index < m_pScore->GetPartCount(); ++index) {
        if (CSystemManager* grid = m_pScore->GetPart(index)->GetSystemManager())
            grid->AlignChunksOfKind(*m_pRecorder, MakeKind("guch"), false);
    }
    m_pRecorder->End();
    RefreshIfChanged();
}

} // namespace ov
