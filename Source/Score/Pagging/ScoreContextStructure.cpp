// ScoreContext: the structure commands that add staves and ossia staves
// next to the current row and a system after the current line, and the
// tasks that change staves and systems
// over a range of the part.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ModelOperations/StaffOperations.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/Justifier.h"
#include "Score/Pagging/LineFormatTasks.h"
#include "Score/Pagging/Properties/PropertyDialogRequests.h"
#include "Score/Progress.h"
#include "Score/Score.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ov {

namespace {

// Each of these numbers is handed to COperationRecorder::Begin to name the step being recorded,
// and the ossia and system commands use separate ones for the two directions.
constexpr UINT kStructureStaffAboveStep = 44005;  // "Insert staff"
constexpr UINT kStructureStaffBelowStep = 44006;
constexpr UINT kStructureOssiaAboveStep = 44137;  // "Insert ossia"
constexpr UINT kStructureOssiaBelowStep = 44138;
constexpr UINT kStructureSystemAfterStep = 44001;  // "Insert system"
constexpr UINT kStructureSystemBeforeStep = 44002;
constexpr UINT kStructureStaffPropertiesStep = 44151; // "Staff properties"
constexpr UINT kStructureDrumSetStep = 44160;         // "Change Drum Set"
// Must equal the number of progress.Step(1) calls made on a full run of ApplyStaffPropertiesTask,
// which opens a range of this size. Adding or dropping a stage there means changing this count
// too.
constexpr int kStructureStaffSteps = 6;
// Staff lines: the step of the middle line of a five-line staff (0x8000 is
// the bottom line), the hidden-lines bit of the middle of three lines, and
// the line spacing of tablature and of normal staves (layout units).
constexpr int kStructureMiddleStep = 0x8004;
constexpr int kStructureMiddleLineHidden = 0x2;
constexpr int kStructureTablatureSpacing = 914;
constexpr int kStructureNormalSpacing = 457;
// A normal staff never serves by an ossia range: no x to look at.
constexpr int kStructureAnyX = 0x7FFFFFFF;
constexpr int kStructureMeasureEnd = 0x8000;

// Every measure of the part, staff by staff, normalises its voices.
void StructureNormalizeVoices(COperationRecorder& recorder, CPart& part)
{
    CSystemManager& systems = *part.GetSystemManager();
    for (int index = 0; index < systems.GetStaffCount(); ++index) {
        CStaff* staff = systems.GetStaff(index);
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            // A staff can lack a measure in a column, so a null entry is passed over and the walk
            // goes on with the next column.
            if (CMeasure* measure = staff->GetMeasure(column))
                measure->NormalizeVoices(recorder, false, false);
        }
    }
}

} // namespace

// Adds a normal staff on the chosen side of the current row. The current line does the work, since
// it knows where its rows stand, and nothing is recorded unless recorder, part, line and row are
// all present.
void ScoreContext::InsertStaff(bool below)
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pSystemLine == nullptr || m_pStaffRow == nullptr)
        return;
    m_pRecorder->Begin(below ? kStructureStaffBelowStep : kStructureStaffAboveStep);
    m_pSystemLine->AddStaffNear(*m_pRecorder, m_pStaffRow, below, CStaff::kNormal, kStructureAnyX);
    // Covers the whole part rather than the new staff alone, and has to run before End so that its
    // changes belong to the same recorded step as the insertion.
    StructureNormalizeVoices(*m_pRecorder, *m_pPart);
    m_pRecorder->End();
    // The layout is rebuilt once the step is closed. The refresh after it brings the context's
    // page, line and row back in line with the new layout, because the old ones may no longer be
    // current.
    m_pPart->Relayout();
    RefreshIfStale();
}

// Works from a click instead of the row already current: the device point becomes a layout point,
// page and row are tracked to it, and the measure under it decides which column gets the ossia.
// All early returns come before Begin, so a click outside a measure records no step.
void ScoreContext::InsertOssia(CPoint devicePoint, bool above)
{
    const PointerRecord pointer = MakePointerRecord(devicePoint);
    const CPoint layoutPoint(pointer.layoutX, pointer.layoutY);
    // The page has to be chosen before the row, because TrackPoint searches the current page. Both
    // results are ignored: the null checks that follow and the measure lookup decide whether the
    // command goes on.
    SelectPageAt(layoutPoint);
    TrackPoint(layoutPoint, false, 0);
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pSystemLine == nullptr || m_pStaffRow == nullptr)
        return;
    int offset = 0;
    CMeasure* clicked = m_pStaffRow->FindMeasureAt(layoutPoint.x, false, offset);
    if (clicked == nullptr)
        return;
    const CStaff* rowStaff = m_pStaffRow->GetStaff();
    // Next to a row that is itself an ossia, the new staff takes over that row's kind, whatever
    // side was asked for. Otherwise the side decides the kind. The side still sets the position
    // through the !above argument below.
    const int kind = rowStaff != nullptr && rowStaff->IsOssia() ? rowStaff->GetOssiaKind()
        : above                                                  ? CStaff::kOssiaAbove
                                                                 : CStaff::kOssiaBelow;
    // The system's index counts columns through the part, which is what GetMeasure on the new
    // staff is asked for. The index within the row stands in when the measure has no system.
    const int column = clicked->GetSystem() != nullptr ? clicked->GetSystem()->GetIndex() : clicked->GetIndexInRow();
    m_pRecorder->Begin(above ? kStructureOssiaAboveStep : kStructureOssiaBelowStep);
    // The x passed on is relative to the row's left edge: a click at 5200 on a row starting at
    // 1400 gives 3800.
    CStaff* ossia =
        m_pSystemLine->AddStaffNear(*m_pRecorder, m_pStaffRow, !above, kind, layoutPoint.x - m_pStaffRow->GetLeftX());
    if (CMeasure* measure = ossia != nullptr ? ossia->GetMeasure(column) : nullptr) {
        // The span starts and ends in the same measure, from position 0 to kStructureMeasureEnd,
        // so the ossia first covers just the clicked column.
        CreateSpan(MakeKind("oss-"), MakeKind("oss["), MakeKind("oss]"), *measure, 0, *measure, kStructureMeasureEnd,
                   0);
        // The ossia has to be seen where it was asked for, so a hidden measure is shown, within
        // the same recorded step.
        if (!measure->IsVisible())
            measure->SetVisible(*m_pRecorder, true);
    }
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

// Adds one column directly behind the current line's last one. If that line ends with column 7,
// the new column gets index 8 and whatever stood at 8 moves back by one.
void ScoreContext::InsertSystemAfter()
{
    RefreshIfStale();
    CSystem* last = m_pSystemLine != nullptr ? m_pSystemLine->GetLastColumn() : nullptr;
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pPage == nullptr || last == nullptr)
        return;
    m_pRecorder->Begin(kStructureSystemAfterStep);
    if (CSystem* added = m_pPart->GetSystemManager()->AddSystem(*m_pRecorder, last->GetIndex() + 1, false)) {
        // The neighbouring column is the source and the added one the receiver, so the new system
        // starts with attributes that match the music beside it.
        last->TakeOverAttributes(*added, *m_pRecorder, false);
        const CPageTemplate& format = m_pPage->GetTemplate();
        // The new column is as wide as the space between the page margins: a page width of 7560
        // with margins of 540 and 720 gives 6300.
        added->Resize(*m_pRecorder, format.width - format.leftMargin - format.rightMargin);
    }
    StructureNormalizeVoices(*m_pRecorder, *m_pPart);
    m_pRecorder->End();
}

// Mirrors InsertSystemAfter at the front of the line: the new column takes the index of the line's
// first column, which moves back by one. If the line begins at column 4, the new one is 4 and the
// old one becomes 5.
void ScoreContext::InsertSystemBefore()
{
    RefreshIfStale();
    CSystem* first = m_pSystemLine != nullptr ? m_pSystemLine->GetColumn(0) : nullptr;
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pPage == nullptr || first == nullptr)
        return;
    m_pRecorder->Begin(kStructureSystemBeforeStep);
    if (CSystem* added = m_pPart->GetSystemManager()->AddSystem(*m_pRecorder, first->GetIndex(), true)) {
        first->TakeOverAttributes(*added, *m_pRecorder, false);
        // This has no counterpart in InsertSystemAfter. The added column now stands ahead of the
        // former first one, so the opening signatures have to move to it.
        first->MoveOpeningSignatures(*m_pRecorder, *added);
        const CPageTemplate& format = m_pPage->GetTemplate();
        added->Resize(*m_pRecorder, format.width - format.leftMargin - format.rightMargin);
    }
    StructureNormalizeVoices(*m_pRecorder, *m_pPart);
    m_pRecorder->End();
}

// Applies the dialog's request in a fixed order: line spacing, visibility, drum map, staff type,
// justification, measures per line, then layout. All changes to the staves share one outer
// recorded step, and progress advances after each stage even when the request leaves that stage
// out.
void ScoreContext::ApplyStaffPropertiesTask(IProgress& progress, CStaff& staff, CENFStaff* row, CENFSystem* line,
                                            const SStaffPropertiesRequest& request, bool showHidden)
{
    // A null part also gives a null grid, so the check below covers both and m_pPart can be used
    // freely afterwards.
    CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    if (m_pRecorder == nullptr || grid == nullptr)
        return;
    COperationRecorder& recorder = *m_pRecorder;
    progress.PushRange(kStructureStaffSteps);
    std::unique_ptr<CJustifier> justifier;
    // With the setting on, the justifier is created and starts recording before anything changes;
    // its Apply comes after the staves have been altered. With it off, the pointer stays null and
    // that stage does nothing.
    if (CDrawSettings(m_pScore->GetDocumentProperties()).Bool(kMinimizeReformattingSetting, false)) {
        justifier = std::make_unique<CJustifier>(&progress, *m_pPart);
        justifier->Record(true);
    }
    // The range "Apply to:" chose: staves and columns first to last.
    const int lastColumn = grid->GetSystemCount() - 1;
    // Starts as the whole part and is narrowed by the choice. With 12 columns and a current line
    // holding 4 to 7, "system onward" gives 4 to 11, "current line" gives 4 to 7, and the other
    // choices keep 0 to 11. Without a line the full range stays.
    int first = 0;
    int last = lastColumn;
    const CSystem* lineStart = line != nullptr ? line->GetColumn(0) : nullptr;
    const CSystem* lineEnd = line != nullptr ? line->GetLastColumn() : nullptr;
    if (request.applyTo == SStaffPropertiesRequest::kSystemOnward && lineStart != nullptr)
        first = lineStart->GetIndex();
    if (request.applyTo == SStaffPropertiesRequest::kCurrentLine && lineStart != nullptr && lineEnd != nullptr) {
        first = lineStart->GetIndex();
        last = lineEnd->GetIndex();
    }
    std::vector<CStaff*> staves;
    if (request.applyTo == SStaffPropertiesRequest::kAllParts) {
        for (int index = 0; index < grid->GetStaffCount(); ++index)
            staves.push_back(grid->GetStaff(index));
    } else {
        staves.push_back(&staff);
    }

    recorder.Begin(kStructureStaffPropertiesStep);
    if (request.applyLineSpacing && row != nullptr) {
        for (CStaff* each : staves) {
            // Ossia staves keep their own spacing, and the loop that shows measures passes over
            // them as well.
            if (!each->IsOssia())
                each->SetLineSpacing(recorder, row->GetLineSpacing(), first, last);
        }
    }
    progress.Step(1);
    // Every staff at once is only ever shown: hiding them all would leave
    // no staff to show.
    const int visibility = request.applyTo == SStaffPropertiesRequest::kAllParts
            && request.visibility != SStaffPropertiesRequest::kVisibilityUnchanged
        ? SStaffPropertiesRequest::kShowStaff
        : request.visibility;
    if (visibility == SStaffPropertiesRequest::kShowStaff) {
        for (CStaff* each : staves) {
            if (!each->IsOssia())
                each->ShowMeasures(recorder, first, last, false);
        }
    } else if (visibility == SStaffPropertiesRequest::kHideStaff) {
        // On the current line the row itself is removed, while the other choices hide the staff
        // from a column on: the line's first for "system onward", otherwise column 0. A request
        // for all parts can't get here, since it was turned into showing above.
        if (request.applyTo == SStaffPropertiesRequest::kCurrentLine) {
            if (row != nullptr)
                row->DeleteInLine(recorder);
        } else {
            m_pPart->HideStaffFrom(recorder, staff, request.applyTo == SStaffPropertiesRequest::kSystemOnward ? first : 0);
        }
    }
    progress.Step(1);
    if (request.applyPercussionMap) {
        for (CStaff* each : staves) {
            // A nested step inside the open one, closed again for each staff before that staff's
            // timing is updated from the new map.
            recorder.Begin(kStructureDrumSetStep);
            recorder.Perform(std::make_unique<COpStaffDrumSet>(*each, request.percussionMap));
            recorder.End();
            each->UpdateTimingAll();
        }
    }
    progress.Step(1);
    if (request.applyStaffType) {
        for (CStaff* each : staves)
            ApplyStaffType(recorder, *each, request, first, last, lastColumn);
    }
    progress.Step(1);
    // Has to wait until spacing, visibility and staff type are settled, and comes before the
    // columns are divided among lines.
    if (justifier != nullptr)
        justifier->Apply(recorder);
    progress.Step(1);
    if (request.applyMeasuresPerLine)
        m_pPart->SetSystemsPerLine(recorder, first, last, request.measuresPerLine);
    // The pages are measured from the new layout, so this order matters. Both calls run before the
    // outer step is closed.
    m_pPart->Relayout();
    m_pPart->RemeasurePages(showHidden);
    recorder.End();
    progress.Step(1);
    progress.PopRange();
}

// Converts one staff and then fits its lines. Percussion lines are set over first to last, but the
// tablature and normal spacings go over all columns from 0 to lastColumn, as the conversion calls
// take no range.
void ScoreContext::ApplyStaffType(COperationRecorder& recorder, CStaff& staff, const SStaffPropertiesRequest& request,
                                  int first, int last, int lastColumn)
{
    switch (request.typeChoice) {
    case SStaffPropertiesRequest::kChoicePercussion: {
        // A staff that is already percussion isn't converted again, but its lines are still set,
        // so a change of line count alone works.
        if (!staff.IsPercussion())
            staff.ConvertToPercussion(recorder, nullptr);
        // Two lines stand as three with the middle one hidden.
        const int lines = std::clamp(request.typeLines, 1, 5);
        const int count = lines == 2 ? 3 : lines;
        // The bottom line is worked out so that the lines centre on the middle step: five give
        // 0x8000, three give 0x8002 and one gives 0x8004. A request for two counts as three, so it
        // also starts at 0x8002.
        staff.SetLines(recorder, first, last, count, kStructureMiddleStep + 1 - count,
                       lines == 2 ? kStructureMiddleLineHidden : 0);
        break;
    }
    case SStaffPropertiesRequest::kChoiceTablature:
    case SStaffPropertiesRequest::kChoiceCustomTablature: {
        const bool custom = request.typeChoice == SStaffPropertiesRequest::kChoiceCustomTablature;
        // A custom tuning fixes the string count by its own length and typeLines is ignored. The
        // plain choice passes typeLines with an empty tuning.
        const int strings = custom ? static_cast<int>(request.tuning.size()) : request.typeLines;
        // The wider spacing, twice the normal one, is set on condition that the conversion reports
        // success; otherwise the staff keeps the spacing it had.
        if (staff.ConvertToTablature(recorder, strings, custom ? request.tuning : std::vector<int>(),
                                     request.reconvert == 1, nullptr))
            staff.SetLineSpacing(recorder, kStructureTablatureSpacing, 0, lastColumn);
        break;
    }
    default: {
        // Read before the conversion, because afterwards the staff no longer tells what it was. A
        // former percussion staff is converted too but keeps its spacing.
        const bool wasTablature = staff.IsTablature();
        if (wasTablature || staff.IsPercussion())
            staff.ConvertToNormal(recorder, nullptr);
        if (wasTablature)
            staff.SetLineSpacing(recorder, kStructureNormalSpacing, 0, lastColumn);
        break;
    }
    }
}

} // namespace ov
