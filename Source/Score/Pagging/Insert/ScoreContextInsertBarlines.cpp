// ScoreContext: what a click inserts at a barline: a barline kind (on a
// clicked barline, or a new barline that splits the column at the click),
// the start and end of an alternate ending, and jump symbols.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/JumpSymbolOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <memory>

namespace ov {

namespace {

constexpr UINT kBarlineChangeStep = 44117; // "Change barline"
constexpr UINT kBarlineInsertStep = 44012; // "Insert barline"
constexpr UINT kBarlineAltRepeatStep = 44122; // "Insert alt repeat"
constexpr UINT kBarlineJumpStep = 44083;   // "Insert jump symbol"

// These two are tool ids, unlike the step ids above. InsertAlternateEnding hands them to
// ToggleTool so that the start tool and the end tool take turns.
constexpr UINT kBarlineEndingStart = 16468;
constexpr UINT kBarlineEndingEnd = 16469;

// The jump tools and the jump type each inserts.
struct SJumpTool {
    UINT tool;
    int type;
};
// InsertJump walks this table from the top and stops at the first active tool, so the row order
// decides if several are active. The types do not follow the tool ids (16463 gives 3, 16464 gives
// 2) and skip 10, so they cannot be computed from the tool.
constexpr SJumpTool kJumpTools[] = {
    { 16462, 1 }, { 16464, 2 }, { 16463, 3 }, { 16465, 4 },  { 16466, 5 },  { 16467, 6 },
    { 16470, 7 }, { 16471, 8 }, { 16472, 9 }, { 16559, 11 }, { 16560, 12 },
};

// Gives null both for no box and for a box whose chunk is not a barline. A caller that must tell
// the two cases apart, as InsertBarline does, has to test the box first.
CBarlineChunk* BoxBarline(const CChunkBox* box)
{
    return box != nullptr ? dynamic_cast<CBarlineChunk*>(box->GetChunk()) : nullptr;
}

} // namespace

// A box under the click means change that barline; no box means split the column at layoutX and
// give the barline between the two halves the wanted kind. Either way the edit is a single
// recorded step.
void ScoreContext::InsertBarline(int layoutX, int kind)
{
    CChunkBox* box = GetCurrentBox();
    if (box != nullptr) {
        CBarlineChunk* barline = BoxBarline(box);
        // A click on some other chunk neither changes nor inserts anything, and it leaves before a
        // step is opened or the selection is touched.
        if (barline == nullptr)
            return;
        // A barline that ends a line and opens a repeat keeps opening it:
        // the plain kinds become the repeat starts after them.
        const int type = barline->GetType();
        // For example, choosing kDouble on a line's last barline of type kStartRepeat sets
        // kStartRepeatAfterDouble. Kinds other than the three plain ones pass through as chosen
        // and do replace the repeat start.
        if ((box->GetFlags() & CChunkBox::kLast) != 0
            && (type == CBarlineChunk::kStartRepeat || type == CBarlineChunk::kStartRepeatAfterDouble
                || type == CBarlineChunk::kStartRepeatAfterFinal)) {
            if (kind == CBarlineChunk::kSingle)
                kind = CBarlineChunk::kStartRepeat;
            else if (kind == CBarlineChunk::kDouble)
                kind = CBarlineChunk::kStartRepeatAfterDouble;
            else if (kind == CBarlineChunk::kFinal)
                kind = CBarlineChunk::kStartRepeatAfterFinal;
        }
        m_pRecorder->Begin(kBarlineChangeStep);
        CBarlineChunk::SetParam(*barline, *m_pRecorder, 0, kind);
        m_pRecorder->End();
    } else {
        // The step is opened before the measure is looked up, so the End below must be reached on
        // each path, including the ones where no measure or column is found.
        m_pRecorder->Begin(kBarlineInsertStep);
        int offset = 0;
        // The lookup also fills offset, the click's place inside the measure, and that is where
        // Split divides the column.
        CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutX, false, offset);
        CSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
        if (system != nullptr) {
            // Runs ahead of Split, while the line still has its old columns, and is recorded in
            // the same step as the split.
            if (m_pSystemLine != nullptr)
                m_pSystemLine->FixColumnWidths(*m_pRecorder);
            // When Split gives back no column, the beaming, spacing and relinking below are
            // skipped and the step is just closed. Otherwise the new barline is reached as the
            // left barline of the added column.
            if (CSystem* added = system->Split(*m_pRecorder, offset)) {
                if (CBarlineChunk* barline = added->GetLeftBarline())
                    CBarlineChunk::SetParam(*barline, *m_pRecorder, 0, kind);
                m_pPart->Relayout();
                const DWORD modes = GetPaletteManager().GetModeFlags();
                // Both halves hold changed contents, so both are worked through. Within a column
                // the beams of all its measures come first and the spacing after them, each only
                // if its palette mode is on.
                for (CSystem* column : { system, added }) {
                    for (int row = 0; row < column->GetMeasureCount(); ++row) {
                        CMeasure* inColumn = column->GetMeasure(row);
                        if (inColumn != nullptr && (modes & kModeAutoBeaming) != 0)
                            inColumn->ApplyAutoBeams(*m_pRecorder);
                    }
                    if ((modes & kModeAutoSpacing) != 0)
                        column->RunSpacing(*m_pRecorder);
                }
                // The split changes the chain of columns, so the key signatures and clefs of every
                // staff in the part are linked anew, not just those of the clicked staff.
                CSystemManager& manager = *m_pPart->GetSystemManager();
                for (int index = 0; index < manager.GetStaffCount(); ++index) {
                    if (CStaff* staff = manager.GetStaff(index)) {
                        staff->RelinkKeySignatures();
                        staff->RelinkClefs();
                    }
                }
            }
        }
        m_pRecorder->End();
    }
    // Comes after the step is closed, for a changed barline as well as for an inserted one.
    SelectFromRubberBand(true, true);
}

// An alternate ending takes two clicks: the first sets the passes on the barline where it starts,
// the second marks the barline where it ends. Each click switches the palette to the tool for the
// other one. A click that hits no barline leaves the tool as it is.
void ScoreContext::InsertAlternateEnding(bool start)
{
    CBarlineChunk* barline = BoxBarline(GetCurrentBox());
    if (barline == nullptr)
        return;
    if (start) {
        // The dialog starts from the passes the barline already has and edits this local copy. The
        // barline changes only once the dialog is accepted, so a cancel records no step.
        DWORD passes = barline->GetEndingPasses();
        if (GetDialogs().AlternateEnding(m_pView->GetContextWindow(), passes)) {
            m_pRecorder->Begin(kBarlineAltRepeatStep);
            CBarlineChunk::SetEndingPasses(*barline, *m_pRecorder, passes);
            m_pRecorder->End();
        }
        // Cancel too: the next click marks where the ending ends.
        GetPaletteManager().ToggleTool(kBarlineEndingEnd);
        return;
    }
    // The end needs no dialog. Afterwards the start tool is switched on again, ready for the next
    // ending.
    m_pRecorder->Begin(kBarlineAltRepeatStep);
    CBarlineChunk::SetEndingEnd(*barline, *m_pRecorder, true);
    m_pRecorder->End();
    GetPaletteManager().ToggleTool(kBarlineEndingStart);
}

// The result tells whether a jump tool was active on a clicked barline. It is true even if the
// inserted chunk cannot be found afterwards, and false means no step was opened.
bool ScoreContext::InsertJump(bool hidden)
{
    // The current box counts only while there is a matching chunk; without one the box is treated
    // as missing and nothing is inserted.
    CBarlineChunk* barline = BoxBarline(MatchingChunk() != nullptr ? GetCurrentBox() : nullptr);
    if (barline == nullptr)
        return false;
    const CPaletteManager& palette = GetPaletteManager();
    for (const SJumpTool& jump : kJumpTools) {
        if (!palette.IsToolActive(jump.tool))
            continue;
        m_pRecorder->Begin(kBarlineJumpStep);
        // The id is drawn before the operation runs, because it is the handle by which
        // FindJumpById gets the new chunk back for the hiding below.
        const DWORD id = m_pRecorder->NewId();
        m_pRecorder->Perform(std::make_unique<COpJumpSymbolIns>(*barline, id, jump.type));
        if (CJumpChunk* inserted = barline->FindJumpById(id); inserted != nullptr && hidden)
            CJumpChunk::SetHidden(*inserted, *m_pRecorder, true);
        m_pRecorder->End();
        return true;
    }
    return false;
}

} // namespace ov
