// COrvella4View: the Transpose command. The dialog chooses what changes and
// where; the view turns its choice into the measures of one transposition
// job and runs the engine inside one undoable "Transpose" transaction.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/Transpose/TransposeJob.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// The step names the undo transaction; the other string is the message shown when the engine
// fails.
constexpr UINT kTransposeStep = 44184;
constexpr UINT kTranspositionFailed = 24744;

// The first measure of the staff row the controller stands on; without
// one, the first measure of the part's first shown staff.
CMeasure* CurrentRowStart(const ScoreContext& context, const CSystemManager& grid)
{
    const CENFStaff* row = context.GetCurrentRow();
    if (row != nullptr && !row->GetMeasures().empty())
        return row->GetMeasures().front();
    const CSystem* first = grid.GetSystemCount() > 0 ? grid.GetSystem(0) : nullptr;
    for (int index = 0; first != nullptr && index < grid.GetStaffCount(); ++index) {
        CMeasure* measure = first->GetMeasure(index);
        if (measure != nullptr && measure->IsVisible())
            return measure;
    }
    return nullptr;
}

// The part's staff names in order, and the current row's staff index.
void DescribeStaves(const ScoreContext& context, const CSystemManager& grid, STransposeRequest& request)
{
    for (int index = 0; index < grid.GetStaffCount(); ++index) {
        const CStaff* staff = grid.GetStaff(index);
        // A missing staff still adds an empty name, so that a position in the list stays equal to
        // the staff index.
        request.staffNames.push_back(staff != nullptr ? staff->GetName() : CString());
    }
    if (const CENFStaff* row = context.GetCurrentRow())
        request.currentStaff = grid.GetStaffIndex(row->GetStaff());
}

// The column index holding the bar number; the fallback when none does.
int ColumnOfBar(const CSystemManager& grid, int bar, int fallback)
{
    const CSystem* column = grid.FindSystemByBarNumber(bar);
    return column != nullptr ? grid.GetSystemIndex(column) : fallback;
}

// The amounts the engine takes for the request's kind of change.
void SetJobAction(TTransposeJob& job, const STransposeRequest& request, COperationRecorder* recorder)
{
    switch (request.changeType) {
    case TTransposeJob::kChangeClef:
        job.SetAction(recorder, request.clef, request.octaves, request.askForNewChordSymbol);
        break;
    case TTransposeJob::kChangeKey:
        // The engine takes the distance between the keys, not the target: from -1 to 3 it is 4.
        job.SetAction(recorder, request.key - request.startingKey, request.direction,
                      request.askForNewChordSymbol);
        break;
    // Every other kind of change is a transposition by semitones.
    default:
        job.SetAction(recorder, request.semitones, request.direction, request.askForNewChordSymbol);
        break;
    }
}

} // namespace

// An image pane passes the command to the other view. Here the selection is copied, the request
// filled, the dialog shown, and then the job is built and run.
void COrvella4View::OnTranspose()
{
    if (IsImagePane()) {
        if (COrvella4View* other = GetOtherView()) {
            other->OnTranspose();
            return;
        }
    }
    if (m_pContext == nullptr || m_pContext->GetPart() == nullptr)
        return;
    ScoreContext& context = *m_pContext;

    // The request and the job refer to this copy, so it must live until both are done. It is also
    // independent of the context's own selection, which is cleared at the end.
    std::unique_ptr<CScoreSelection> copy;
    if (context.GetSelection() != nullptr)
        copy = context.CloneSelection();
    // An empty selection counts as none: the dialog then starts with the whole part and its first
    // and last bar numbers.
    const bool useSelection = copy != nullptr && !copy->IsEmpty();
    if (useSelection)
        copy->CollectMeasures();

    context.RefreshIfStale();
    // The part and its grid are taken after the refresh, because the references are used until the
    // end of the job.
    CPart& part = *context.GetPart();
    const CSystemManager& grid = *part.GetSystemManager();
    STransposeRequest request;
    request.useSelection = useSelection;
    request.selection = useSelection ? copy.get() : nullptr;
    request.lineStart = CurrentRowStart(context, grid);
    DescribeStaves(context, grid, request);
    request.lowestMeasure = grid.GetFirstBarNumber();
    request.highestMeasure = grid.GetLastBarNumber();
    request.range = useSelection ? STransposeRequest::kRangeSelection : STransposeRequest::kRangeWholePart;
    request.measureFrom = useSelection ? copy->GetFirstMeasureNumber() : request.lowestMeasure;
    request.measureThrough = useSelection ? copy->GetLastMeasureNumber() : request.highestMeasure;

    IScoreDialogs& dialogs = context.GetDialogs();
    // Cancelling skips the job but not the clean-up below, so the selection is cleared in that
    // case too.
    if (dialogs.Transpose(this, request)) {
        // Limits whatever the dialog returned: 15 semitones become 12, and -3 octaves become -2.
        request.octaves = std::clamp(request.octaves, -2, 2);
        request.semitones = std::clamp(request.semitones, -12, 12);
        // The dialog counts staves and voices from 1 and the engine from 0. A choice of 0 turns
        // into -1.
        const int staff = request.staff - 1;
        CScoreSelection chosen;
        const CScoreSelection* measures = &chosen;
        if (request.range == STransposeRequest::kRangeSelection) {
            // If the selection range was chosen without a usable selection, the job gets null
            // instead of a measure set.
            measures = useSelection ? copy.get() : nullptr;
        } else if (request.range == STransposeRequest::kRangeMeasures) {
            const int last = grid.GetSystemCount() - 1;
            // Bar numbers are turned into column indexes. A starting bar that is not found becomes
            // column 0 and an end bar that is not found the last column, so the range widens to
            // the ends of the part.
            part.SelectSystems(chosen, ColumnOfBar(grid, request.measureFrom, 0),
                               ColumnOfBar(grid, request.measureThrough, last), staff);
        } else {
            // The whole part is requested with -1 for both columns, limited by the chosen staff.
            part.SelectSystems(chosen, -1, -1, staff);
        }
        TTransposeJob job(&context, measures, context.GetPartIndex(), request.measureFrom, request.measureThrough,
                          request.startingKey, request.key, staff, request.voice - 1, request.adjustStems,
                          request.transposeSymbols, request.changeType, request.strategy, request.startingClef,
                          request.moveRests);
        COperationRecorder* recorder = context.GetRecorder();
        // Must come before the job runs, since the engine records its changes through this
        // recorder. The action is set inside the same step.
        recorder->Begin(kTransposeStep);
        SetJobAction(job, request, recorder);
        const int result = dialogs.RunTransposeJob(job);
        // The step is closed before any message appears, so the transaction does not stay open
        // while the user reads it.
        recorder->End();
        // Both signs are needed: a nonzero result without the failed mark shows no message.
        if (result != 0 && job.failed)
            dialogs.Ask(this, CString(), LoadResString(kTranspositionFailed), CString(), MB_OK | MB_ICONWARNING,
                        nullptr);
    }

    // The old selection is dropped before the refresh, and the views repaint last, from the
    // refreshed context.
    context.ClearSelection(true);
    context.RefreshIfStale();
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

} // namespace ov
