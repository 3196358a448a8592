// ScoreContext: a click in Insert mode. InsertSymbol walks the palette's
// tool table in a fixed order and lets every checked and enabled tool act
// at the clicked point; the notes and rests are ScoreContextInsertNotes.cpp.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Marks/ExpressionChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <cstddef>
#include <memory>

namespace ov {

namespace {

// The note and rest value tools; a value is tool - first + 1.
constexpr UINT kInsertFirstNote = 16400;
// Nine tools each for notes and rests, so the values run from 1 to 9: tool 16403 is value 4, and
// so is rest tool 16425.
constexpr UINT kInsertLastNote = 16408;
constexpr UINT kInsertFirstRest = 16422;
constexpr UINT kInsertLastRest = 16430;

// The first checked and enabled tool of the range; 0 when none.
UINT InsertActiveTool(UINT first, UINT last)
{
    const CPaletteManager& palette = GetPaletteManager();
    // Both ends belong to the range. When several of its tools are active the lowest id wins, so a
    // range acts at most once per click.
    for (UINT id = first; id <= last; ++id) {
        if (palette.IsToolActive(id))
            return id;
    }
    return 0;
}

// The first active tool of the list; 0 when none.
template <std::size_t N>
UINT InsertFirstActive(const UINT (&tools)[N])
{
    // The order of the list decides here, not the size of the ids.
    for (const UINT tool : tools) {
        if (GetPaletteManager().IsToolActive(tool))
            return tool;
    }
    return 0;
}

// A position code in the own row, the selector the pointer prefers.
constexpr int kInsertRowSelfCode = CScoreDrawContext::kRowSelf << 8;

constexpr UINT kInsertCluster = 16409;
constexpr UINT kInsertFermata = 16439;
constexpr UINT kInsertText = 16529;
constexpr UINT kInsertLyric = 16530;
constexpr UINT kInsertRehearsalMark = 16577;
constexpr UINT kInsertProgramChange = 16576;
constexpr UINT kInsertRepeatLast = 16473;
constexpr UINT kInsertPedalLine = 16534;
constexpr UINT kInsertFirstClef = 16447;
constexpr UINT kInsertLastClef = 16455;
constexpr UINT kInsertFirstTime = 16474;
constexpr UINT kInsertLastTime = 16481;
constexpr UINT kInsertFirstKey = 16482;
constexpr UINT kInsertLastKey = 16496;
constexpr UINT kInsertFermataStep = 44162;    // "Insert fermata"
constexpr UINT kInsertArticulationStep = 44041; // "Change articulation"
constexpr UINT kInsertAccidentalStep = 44046; // "Insert accidental"

// Articulation tools and the mark each sets on a stem.
struct SInsertArticulation {
    UINT tool;
    int kind;
};
// InsertSymbol goes through the whole table, so several active marks are set in one click, in this
// order.
constexpr SInsertArticulation kInsertArticulations[] = {
    { 16434, CArticulationSet::kSetStaccato },  { 16435, CArticulationSet::kSetTenuto },
    { 16437, CArticulationSet::kSetAccent },    { 16438, CArticulationSet::kSetSoftAccent },
    { 16443, CArticulationSet::kSetTremolo1 },  { 16444, CArticulationSet::kSetTremolo1 + 1 },
    { 16445, CArticulationSet::kSetTremolo1 + 2 }, { 16446, CArticulationSet::kSetTremolo4 },
    { 16549, CArticulationSet::kSetDownBow },   { 16550, CArticulationSet::kSetUpBow },
    { 16517, CArticulationSet::kSetSforzando }, { 16516, CArticulationSet::kSetSforzato },
    { 16548, CArticulationSet::kSetTurn },      { 16441, CArticulationSet::kSetMordent },
    { 16442, CArticulationSet::kSetInvertedMordent },
};

// Accidental tools and the byte each stores on a note.
struct SInsertAccidental {
    UINT tool;
    int accidental;
};
// The first active entry wins, because InsertSymbol stops after setting one accidental.
constexpr SInsertAccidental kInsertAccidentals[] = {
    { 16416, CNoteChunk::kSharp }, { 16417, CNoteChunk::kDoubleSharp }, { 16418, CNoteChunk::kFlat },
    { 16419, CNoteChunk::kDoubleFlat }, { 16420, CNoteChunk::kNatural },
};

// The span tools, whose click starts a rubber band (the span is made on
// release); the pedal line 16534 only off a pedal line.
constexpr UINT kInsertSpanTools[] = { 16436, 16556, 16504, 16505, 16506, 16507, 16526, 16527, 16552, 16546,
                                      16547, 16440, 16498, 16499, 16500, 16501, 16502, 16503, 16561, 16535 };
// The single marks InsertMark inserts.
constexpr UINT kInsertMarkTools[] = { 16508, 16509, 16510, 16511, 16512, 16513, 16514, 16515, 16554,
                                      16555, 16558, 16518, 16519, 16520, 16521, 16522, 16523, 16524,
                                      16525, 16562, 16532, 16533, 16551, 16536, 16537, 16538, 16539,
                                      16540, 16541, 16542, 16543, 16544, 16545 };

constexpr UINT kInsertFirstBarline = 16456;
constexpr UINT kInsertLastBarline = 16461;
constexpr UINT kInsertEndingStart = 16468;
constexpr UINT kInsertEndingEnd = 16469;
constexpr UINT kInsertExpression = 16563;

} // namespace

// Turns the pointer's height into a step code that carries a row selector. The drawing context
// measures against its selected row, so the pointer's row is selected first and stays selected
// afterwards. The row must not be null. Callers that pass the result to IsStepNearRow ask without
// neighbours, since that test uses the own row's limits.
int ScoreContext::PointerStep(const PointerRecord& pointer, bool allowNeighbours)
{
    m_drawContext.SetStaffRow(m_pStaffRow);
    return m_drawContext.YToStep(pointer.deviceY, allowNeighbours, CScoreDrawContext::kRowSelf);
}

// The chunk under the pointer, provided its box accepts the checked tool in the present exclusive
// mode; null without a box, without a chunk or without a match. InsertSymbol asks again before
// each tool instead of keeping the pointer, because an earlier tool may have changed the score or
// dropped the current box.
CChunk* ScoreContext::MatchingChunk() const
{
    CChunkBox* box = GetCurrentBox();
    if (box == nullptr || box->GetChunk() == nullptr)
        return nullptr;
    const CPaletteManager& palette = GetPaletteManager();
    if (!box->MatchesTool(palette.GetModeFlags() & kExclusiveModeMask, palette.GetCheckedTool(), 0))
        return nullptr;
    return box->GetChunk();
}

// Both limits count as near, and margin 0 means from the bottom step to the top step. They get the
// own-row selector because the step codes of PointerStep carry one. Needs a staff row.
bool ScoreContext::IsStepNearRow(int step, int margin) const
{
    const int own = CScoreDrawContext::kRowSelf;
    return step >= ((m_pStaffRow->GetBottomStep() | own) - margin)
        && step <= ((m_pStaffRow->GetTopStep() | own) + margin);
}

// Runs the automatic passes the palette's modes ask for, beams before spacing so that the spacing
// sees the final beams. Both write to the recorder, so a caller that wants them undone together
// with its own change calls this between Begin and End.
void ScoreContext::AutoBeamAndSpace(CMeasure& measure, bool beam)
{
    const DWORD modes = GetPaletteManager().GetModeFlags();
    if (beam && (modes & kModeAutoBeaming) != 0)
        measure.ApplyAutoBeams(*m_pRecorder);
    if ((modes & kModeAutoSpacing) != 0 && measure.GetSystem() != nullptr)
        measure.GetSystem()->RunSpacing(*m_pRecorder);
}

// Returns true when some tool acted. Each tool that hits something sets the flag and lets the walk
// go on, so one click can do several things. Only opening an editor on an existing box leaves
// early, which skips the tools after it and the closing layout.
bool ScoreContext::InsertSymbol(const PointerRecord& pointer, bool primary)
{
    // Comes before the tests so that they see the row as it stands after a refresh.
    RefreshIfStale();
    // The code below uses the staff row and the recorder without asking again.
    if (m_pView->IsPreviewShown() || m_pStaffRow == nullptr || m_pRecorder == nullptr)
        return false;
    CPaletteManager& palette = GetPaletteManager();
    const bool hidden = AreHiddenSymbolsShown();
    // The double dot wins when both dot tools are active. Notes and rests take the count with
    // them; without such a tool it goes to the chunk under the pointer.
    const int dots = palette.IsToolActive(kToolDoubleDot) ? 2 : palette.IsToolActive(kToolDot) ? 1 : 0;
    const int x = pointer.layoutX;
    bool acted = false;

    if (const UINT barline = InsertActiveTool(kInsertFirstBarline, kInsertLastBarline)) {
        // The kind counts from 1, so tool 16458 is barline 3.
        InsertBarline(x, static_cast<int>(barline - kInsertFirstBarline) + 1);
        acted = true;
    }
    // An ending needs a box under the pointer, and the start tool wins over the end tool.
    if (GetCurrentBox() != nullptr) {
        if (palette.IsToolActive(kInsertEndingStart)) {
            InsertAlternateEnding(true);
            acted = true;
        } else if (palette.IsToolActive(kInsertEndingEnd)) {
            InsertAlternateEnding(false);
            acted = true;
        }
    }
    // Kept beyond this block because the dots below act alone only when neither a note nor a rest
    // was inserted.
    const UINT noteTool = InsertActiveTool(kInsertFirstNote, kInsertLastNote);
    if (noteTool != 0) {
        InsertNoteValue(pointer, primary, static_cast<int>(noteTool - kInsertFirstNote) + 1, dots, hidden);
        acted = true;
    }
    const UINT restTool = InsertActiveTool(kInsertFirstRest, kInsertLastRest);
    if (restTool != 0) {
        InsertRestValue(pointer, primary, static_cast<int>(restTool - kInsertFirstRest) + 1, dots, hidden);
        acted = true;
    }
    if (palette.IsToolActive(kInsertCluster)) {
        // The step may lie in a neighbouring row, so a notehead can be added beyond the pointer's
        // own staff.
        const int step = PointerStep(pointer, true);
        if (auto* stem = dynamic_cast<CStemChunk*>(MatchingChunk())) {
            AddNotehead(*stem, step);
            acted = true;
        }
    }
    if (auto* stem = dynamic_cast<CStemChunk*>(MatchingChunk())) {
        for (const SInsertArticulation& articulation : kInsertArticulations) {
            if (!palette.IsToolActive(articulation.tool))
                continue;
            // The side of the box that was clicked decides where the mark goes. A match implies a
            // current box.
            const bool above = GetCurrentBox()->IsAbove(RowPositionAt(pointer.deviceY, true, kInsertRowSelfCode));
            // Each mark is its own recorded step, so two active tools make two steps.
            m_pRecorder->Begin(kInsertArticulationStep);
            // A marked stem stands for the selection, so the mark goes through the system manager;
            // an unmarked stem changes alone.
            if (stem->IsMarked())
                m_pPart->GetSystemManager()->SetSelectedArticulation(*m_pRecorder, articulation.kind, above);
            else
                stem->SetArticulation(*m_pRecorder, articulation.kind, above);
            m_pRecorder->End();
            acted = true;
        }
    }
    // The call stands before the flag, here and in the similar lines below, because with the flag
    // first a true value would keep the call from running.
    if (auto* stem = dynamic_cast<CStemChunk*>(MatchingChunk()))
        acted = InsertTremolo(*stem) || acted;
    if (palette.IsToolActive(kInsertFermata)) {
        if (auto* chunk = dynamic_cast<CDurationChunk*>(MatchingChunk())) {
            const bool above = GetCurrentBox()->IsAbove(RowPositionAt(pointer.deviceY, true, kInsertRowSelfCode));
            m_pRecorder->Begin(kInsertFermataStep);
            // The sign carries the side: -1 for a click above, 1 for one below.
            chunk->SetFermataRecorded(*m_pRecorder, above ? -1 : 1);
            m_pRecorder->End();
            acted = true;
        }
    }
    if (noteTool == 0 && restTool == 0 && dots != 0) {
        if (CChunk* chunk = MatchingChunk()) {
            AddDots(*chunk, dots);
            acted = true;
        }
    }
    if (auto* note = dynamic_cast<CNoteChunk*>(MatchingChunk())) {
        for (const SInsertAccidental& entry : kInsertAccidentals) {
            if (!palette.IsToolActive(entry.tool))
                continue;
            // The parenthesis is a flag added to the accidental's byte, not an accidental of its
            // own, so that tool does nothing here alone.
            const int accidental =
                entry.accidental | (palette.IsToolActive(kToolParenthesis) ? CNoteChunk::kParenthesis : 0);
            m_pRecorder->Begin(kInsertAccidentalStep);
            note->SetAccidental(*m_pRecorder, accidental);
            // A note without a stem or a measure keeps its accidental but gets no new spacing. The
            // spacing runs before End and so belongs to the same step as the accidental.
            if (CMeasure* measure = note->GetStem() != nullptr ? note->GetStem()->GetMeasure() : nullptr)
                AutoBeamAndSpace(*measure, false);
            m_pRecorder->End();
            acted = true;
            break;
        }
    }
    if (CChunk* chunk = MatchingChunk(); chunk != nullptr && chunk->GetKind() == MakeKind("tri~"))
        acted = InsertTrillAccidental(*chunk) || acted;
    if (palette.IsToolActive(kInsertExpression)) {
        // The chunk is null when nothing matches or the match is no expression; the call is made
        // either way and counts as acted.
        InsertExpression(x, dynamic_cast<CExpressionChunk*>(MatchingChunk()));
        acted = true;
    }
    if (palette.IsToolActive(kInsertProgramChange)) {
        InsertProgramChange(x);
        acted = true;
    }
    // Text needs the primary click and a row that is no ossia; the rehearsal mark below asks for
    // neither.
    if (primary && palette.IsToolActive(kInsertText) && !m_pStaffRow->IsOssia()) {
        CChunkBox* box = GetCurrentBox();
        if (box != nullptr) {
            OpenTextEditorOnChunk(CPoint(pointer.deviceX, pointer.deviceY), box, kTextExisting);
            // The editor is now open on the existing box, so the remaining tools and the new
            // layout are left out. A new text further down goes on through the walk instead.
            return true;
        }
        OpenNewTextEditor(CPoint(pointer.deviceX, pointer.deviceY), kTextNew);
        acted = true;
    }
    if (palette.IsToolActive(kInsertRehearsalMark)) {
        CChunkBox* box = GetCurrentBox();
        if (box != nullptr) {
            OpenTextEditorOnChunk(CPoint(pointer.deviceX, pointer.deviceY), box, kTextExistingRehearsal);
            return true;
        }
        OpenNewTextEditor(CPoint(pointer.deviceX, pointer.deviceY), kTextNewRehearsal);
        acted = true;
    }
    if (palette.IsToolActive(kInsertLyric)) {
        // Lyrics need something to hang on: without a box the tool does nothing and the walk goes
        // on.
        if (CChunkBox* box = GetCurrentBox()) {
            OpenLyricEditor(box, kTextFirstVerse);
            return true;
        }
    }
    if (const UINT mark = InsertFirstActive(kInsertMarkTools)) {
        // The mark gets the box that was current at the click; the box is dropped only afterwards,
        // before the tools below ask for it.
        InsertMark(mark, x, RowPositionAt(pointer.deviceY, false, kInsertRowSelfCode), GetCurrentBox(), hidden);
        DropCurrentBox();
        acted = true;
    }
    if (palette.IsToolActive(kToolMetronomeMark)) {
        InsertTempoMark(x, hidden);
        acted = true;
    }
    if (const UINT clef = InsertActiveTool(kInsertFirstClef, kInsertLastClef)) {
        InsertClef(clef, x, hidden);
        acted = true;
    }
    // The pedal line tool has two roles: on a box it adds a pedal step, off a box it starts a span
    // like the other span tools.
    const bool pedalLineBox = palette.IsToolActive(kInsertPedalLine) && GetCurrentBox() != nullptr;
    const bool spanTool =
        InsertFirstActive(kInsertSpanTools) != 0 || (palette.IsToolActive(kInsertPedalLine) && !pedalLineBox);
    if (primary && spanTool) {
        // The mode set here also holds back the layout at the end of this method. Marks and
        // selection are cleared before the rubber band starts.
        m_mouseMode = kMouseSpanNotes;
        m_pPart->ClearMarks();
        m_pSelection.reset();
        StartRubberBand(CPoint(pointer.deviceX, pointer.deviceY));
        acted = true;
    }
    if (pedalLineBox)
        acted = InsertPedalStep(x) || acted;
    if (CChunk* chunk = MatchingChunk())
        acted = InsertTies(*chunk, primary, hidden) || acted;
    if (const UINT time = InsertActiveTool(kInsertFirstTime, kInsertLastTime)) {
        // The tool id alone tells the meter, so both numbers are 0; only the custom tool below
        // passes a numerator and denominator.
        InsertTimeSignature(x, time, 0, 0, hidden);
        acted = true;
    }
    if (palette.IsToolActive(kToolCustomTimeSignature)) {
        InsertTimeSignature(x, kToolCustomTimeSignature, palette.GetCustomNumerator(), palette.GetCustomDenominator(),
                            hidden);
        acted = true;
    }
    if (const UINT key = InsertActiveTool(kInsertFirstKey, kInsertLastKey)) {
        InsertKeySignature(x, key, hidden);
        acted = true;
    }
    // Asked on every click that gets this far, whatever tool is active; its result tells whether
    // it did anything.
    acted = InsertJump(hidden) || acted;
    // Margin 0 accepts only clicks between the bottom and top step of the staff.
    if (palette.IsToolActive(kInsertRepeatLast) && IsStepNearRow(PointerStep(pointer, false), 0)) {
        int offset = 0;
        CMeasure* measure = m_pStaffRow->FindMeasureAt(x, false, offset);
        // The first system has no earlier measure to repeat.
        if (measure != nullptr && measure->GetSystem() != m_pPart->GetSystemManager()->GetFirstSystem()) {
            measure->MakeRepeatLastMeasure(*m_pRecorder);
            acted = true;
        }
    }
    if (palette.IsToolActive(kToolMultiRest) && IsStepNearRow(PointerStep(pointer, false), 0)) {
        int offset = 0;
        CMeasure* measure = m_pStaffRow->FindMeasureAt(x, false, offset);
        if (measure != nullptr && measure->GetSystem() != nullptr) {
            // The count comes from the palette, and the rest is set on the whole system, so a
            // measure without one is passed over.
            measure->GetSystem()->SetMultiRest(*m_pRecorder, palette.GetCustomRestCount());
            acted = true;
        }
    }

    // While a span is being dragged the score stays as laid out, since the span is made only on
    // release. Otherwise the part is laid out anew, and the refresh follows so that this object
    // catches up with the new layout.
    if (m_mouseMode != kMouseSpanNotes) {
        m_pPart->Relayout();
        RefreshIfStale();
    }
    return acted;
}

} // namespace ov
