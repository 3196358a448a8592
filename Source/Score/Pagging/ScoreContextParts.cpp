// ScoreContext: inserting a part from the New score dialog, and the
// percussion map of the part's percussion staves.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/StaffOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <memory>

namespace ov {

namespace {

// Adds parts to the score and carries a changed percussion map to the percussion staves of the
// current part. Both start from a dialog, and its confirmed answer is applied as recorded steps
// named by the ids here. A new part becomes the shown place. The map is applied staff by staff in
// a progress task, which takes the first percussion staff as its model, and the view is refreshed
// once the task returns.
constexpr UINT kPartsInsertStep = 44121;         // "Insert part"
constexpr UINT kPartsStaffPropertiesStep = 44151; // "Staff properties"
constexpr UINT kPartsDrumSetStep = 44160;        // "Change Drum Set"
constexpr UINT kPartsProcessingMessage = 268;    // "Processing.\nPlease wait..."

// Staves are searched from index 0 upwards, and the result is null if none of them is percussion.
CStaff* FirstPercussionStaff(const CSystemManager& grid)
{
    for (int index = 0; index < grid.GetStaffCount(); ++index) {
        CStaff* staff = grid.GetStaff(index);
        if (staff != nullptr && staff->IsPercussion())
            return staff;
    }
    return nullptr;
}

CMeasure* FirstMeasureOf(const CStaff& staff)
{
    return staff.GetMeasureCount() > 0 ? staff.GetMeasure(0) : nullptr;
}

} // namespace

// Inserts a part at the given index and moves the view to its first page. If the dialog is
// cancelled or the part has no page, the place is kept, but the current line is still scrolled
// into view.
void ScoreContext::InsertPart(int index)
{
    RefreshIfStale();
    if (m_pRecorder == nullptr)
        return;
    SNewScoreRequest request;
    request.newPart = true;
    // The new part's dialog starts with the title and composer of the whole score.
    request.params.title = m_pScore->GetTitle();
    request.params.composer = m_pScore->GetComposer();
    if (GetDialogs().NewScore(m_pView->GetContextWindow(), request)) {
        m_pRecorder->Begin(kPartsInsertStep);
        CPart* part = m_pScore->InsertPartFromParams(index, *m_pRecorder, request.params, request.staffSetup,
                                                     request.templates);
        m_pRecorder->End();
        const int page = part != nullptr ? FirstPageIndexOf(part) : -1;
        if (page >= 0) {
            m_partIndex = part->GetIndex();
            m_pageIndex = page;
            m_systemIndex = 0;
            m_rowIndex = 0;
        }
    }
    ShowSystemLine();
}

void ScoreContext::InsertPartAbove()
{
    RefreshIfStale();
    // Inserting at the current index pushes the current part down, while InsertPartBelow uses the
    // index after it: at part index 2 the two insert at 2 and 3.
    InsertPart(m_partIndex);
}

void ScoreContext::InsertPartBelow()
{
    RefreshIfStale();
    InsertPart(m_partIndex + 1);
}

// Needs a percussion staff in the current part, a document to run the task and a recorder; without
// any one of them it does nothing.
void ScoreContext::EditPercussionMap()
{
    RefreshIfStale();
    const CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    CStaff* model = grid != nullptr ? FirstPercussionStaff(*grid) : nullptr;
    IScoreDocument* document = m_pScore->GetDocument();
    if (model == nullptr || document == nullptr || m_pRecorder == nullptr)
        return;
    SPercussionMapRequest request;
    request.map = model->GetDrumMap();
    const CSystem* column = m_pSystemLine != nullptr ? m_pSystemLine->GetColumn(0) : nullptr;
    // Takes the line count from the model staff's measure at the first column of the shown line.
    // If there is no such column or the staff is shorter, its first measure is used.
    const CMeasure* measure = column != nullptr && column->GetIndex() < model->GetMeasureCount()
        ? model->GetMeasure(column->GetIndex())
        : FirstMeasureOf(*model);
    // With a line count of 3 and hidden lines set, the dialog gets 3 - 1 = 2.
    if (measure != nullptr) {
        // A two-line staff stands as three lines with the middle one hidden.
        request.lines = measure->GetParam(CMeasure::kLineCount)
            - (measure->GetParam(CMeasure::kHiddenLines) != 0 ? 1 : 0);
    }
    if (!GetDialogs().PercussionMap(m_pView->GetContextWindow(), request))
        return;
    // The task may run on a worker, which must not read the palette.
    const bool showHidden = AreHiddenSymbolsShown();
    // The lambda captures locals of this method by reference, so the task must be over before the
    // method returns.
    document->RunProgressTask(LoadResString(kPartsProcessingMessage), [&](IProgress& progress) {
        ApplyPercussionMapTask(progress, *model, request.map, showHidden);
        return true;
    });
    Invalidate();
    RefreshIfStale();
}

// Gives the map to each percussion staff of the part, and the model's line layout to those whose
// line count differs from it. The model is among these staves, but its own line count always
// matches, so only its map is set.
void ScoreContext::ApplyPercussionMapTask(IProgress& progress, CStaff& model, const CDrumMap& map, bool showHidden)
{
    CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    if (grid == nullptr || m_pRecorder == nullptr)
        return;
    const CMeasure* modelMeasure = FirstMeasureOf(model);
    // The range counts all staves, so skipped ones must step too: with 5 staves of which 2 are
    // percussion there are still 5 steps.
    progress.PushRange(grid->GetStaffCount());
    for (int index = 0; index < grid->GetStaffCount(); ++index) {
        CStaff* staff = grid->GetStaff(index);
        if (staff == nullptr || !staff->IsPercussion()) {
            progress.Step(1);
            continue;
        }
        // The staff step encloses the drum set step, so each Begin here needs its own End, the
        // inner one first.
        m_pRecorder->Begin(kPartsStaffPropertiesStep);
        const CMeasure* first = FirstMeasureOf(*staff);
        // The line layout is written from the first system to the last, using the model's first
        // measure for the values.
        if (first != nullptr && modelMeasure != nullptr
            && first->GetParam(CMeasure::kLineCount) != modelMeasure->GetParam(CMeasure::kLineCount))
            staff->SetLines(*m_pRecorder, 0, grid->GetSystemCount() - 1, modelMeasure->GetParam(CMeasure::kLineCount),
                            modelMeasure->GetParam(CMeasure::kBottomLine),
                            modelMeasure->GetParam(CMeasure::kHiddenLines));
        m_pRecorder->Begin(kPartsDrumSetStep);
        m_pRecorder->Perform(std::make_unique<COpStaffDrumSet>(*staff, map));
        m_pRecorder->End();
        // Timing is brought up to date before the part is laid out and its pages measured again,
        // all inside the still open staff step.
        staff->UpdateTimingAll();
        m_pPart->Relayout();
        m_pPart->RemeasurePages(showHidden);
        m_pRecorder->End();
        progress.Step(1);
    }
    progress.PopRange();
}

} // namespace ov
