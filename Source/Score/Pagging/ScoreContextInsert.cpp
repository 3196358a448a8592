// ScoreContext: a click in Insert mode. InsertSymbol walks the palette's
// tool table in a fixed order and lets every checked and enabled tool act
// at the clicked point; the notes and rests are ScoreContextInsertNotes.cpp.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ChunkBox.h"
#include "Score/Pagging/ENFStaff.h"
#include "Score/Pagging/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

// The note and rest value tools; a value is tool - first + 1.
constexpr UINT kInsertFirstNote = 16400;
// Both ranges are inclusive and hold nine tools, so notes and rests alike yield the values 1 to 9.
constexpr UINT kInsertLastNote = 16408;
constexpr UINT kInsertFirstRest = 16422;
constexpr UINT kInsertLastRest = 16430;

// The first checked and enabled tool of the range; 0 when none.
UINT InsertActiveTool(UINT first, UINT last)
{
    // The scan runs upwards and stops at the first hit, so the lowest id wins when several tools
    // of a range are active. Returning 0 for none lets callers use the result directly as a
    // condition.
    const CPaletteManager& palette = GetPaletteManager();
    for (UINT id = first; id <= last; ++id) {
        if (palette.IsToolActive(id))
            return id;
    }
    return 0;
}

// Tools whose insertion is not built yet: each warns when it is checked.
struct SInsertPendingTool {
    UINT first;
    UINT last;
    const char* what;
};

constexpr SInsertPendingTool kInsertPendingTools[] = {
    { 16456, 16461, "ScoreContext::InsertSymbol: barlines" },
    { 16468, 16469, "ScoreContext::InsertSymbol: alternative endings" },
    { 16409, 16409, "ScoreContext::InsertSymbol: cluster heads" },
    { 16434, 16446, "ScoreContext::InsertSymbol: articulations" },
    { 16564, 16567, "ScoreContext::InsertSymbol: two-note tremolos" },
    { 16416, 16420, "ScoreContext::InsertSymbol: accidentals" },
    { 16563, 16563, "ScoreContext::InsertSymbol: expressions" },
    { 16576, 16576, "ScoreContext::InsertSymbol: program changes" },
    { 16529, 16530, "ScoreContext::InsertSymbol: texts and lyrics" },
    { 16577, 16577, "ScoreContext::InsertSymbol: rehearsal marks" },
    { 16508, 16515, "ScoreContext::InsertSymbol: dynamics" },
    { 16518, 16525, "ScoreContext::InsertSymbol: tempo words" },
    { 16528, 16528, "ScoreContext::InsertSymbol: metronome marks" },
    { 16447, 16455, "ScoreContext::InsertSymbol: clefs" },
    { 16474, 16497, "ScoreContext::InsertSymbol: time and key signatures" },
    { 16532, 16545, "ScoreContext::InsertSymbol: pedal marks and rehearsal numbers" },
    { 16414, 16415, "ScoreContext::InsertSymbol: ties" },
    { 16548, 16557, "ScoreContext::InsertSymbol: jumps, breath marks and glissandi" },
    { 16473, 16473, "ScoreContext::InsertSymbol: repeat last measure" },
    { 16431, 16431, "ScoreContext::InsertSymbol: multi-measure rests" },
};

} // namespace

int ScoreContext::PointerStep(const PointerRecord& pointer, bool allowNeighbours)
{
    // The draw context is shared with the other methods and may still hold another row, so the
    // current row is set before the y coordinate is turned into a step.
    m_drawContext.SetStaffRow(m_pStaffRow);
    return m_drawContext.YToStep(pointer.deviceY, allowNeighbours, CScoreDrawContext::kRowSelf);
}

// Gives the chunk under the current box if it is of the kind the checked tool stands for,
// otherwise null. The mask leaves just the exclusive mode bits, so flags such as automatic beaming
// do not influence the match.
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

// Both ends of the range are inclusive. The bounds get the kRowSelf bits because PointerStep asks
// for its steps with that same row value. The current staff row must not be null.
bool ScoreContext::IsStepNearRow(int step, int margin) const
{
    const int own = CScoreDrawContext::kRowSelf;
    return step >= ((m_pStaffRow->GetBottomStep() | own) - margin)
        && step <= ((m_pStaffRow->GetTopStep() | own) + margin);
}

// Beaming comes before spacing, and the beam argument governs only the beaming: with false the
// measure's system may still be spaced anew. The caller must have made sure that there is a
// recorder.
void ScoreContext::AutoBeamAndSpace(CMeasure& measure, bool beam)
{
    const DWORD modes = GetPaletteManager().GetModeFlags();
    if (beam && (modes & kModeAutoBeaming) != 0)
        measure.ApplyAutoBeams(*m_pRecorder);
    if ((modes & kModeAutoSpacing) != 0 && measure.GetSystem() != nullptr)
        measure.GetSystem()->RunSpacing(*m_pRecorder);
}

// Returns true when a note or rest tool was active, whatever the insertion itself achieved. It
// returns false at once in the preview, or without a staff row or recorder, which the helpers
// called from here rely on.
bool ScoreContext::InsertSymbol(const PointerRecord& pointer, bool primary)
{
    RefreshIfStale();
    if (m_pView->IsPreviewShown() || m_pStaffRow == nullptr || m_pRecorder == nullptr)
        return false;
    const CPaletteManager& palette = GetPaletteManager();
    const bool hidden = AreHiddenSymbolsShown();
    // The double dot is asked first, so it wins if both dot tools are active.
    const int dots = palette.IsToolActive(kToolDoubleDot) ? 2 : palette.IsToolActive(kToolDot) ? 1 : 0;
    bool acted = false;

    // The value counts from 1: tool 16403 gives 16403 - 16400 + 1 = 4. Notes and rests are tested
    // separately, so one click can insert both if a tool of each range is active.
    if (const UINT tool = InsertActiveTool(kInsertFirstNote, kInsertLastNote)) {
        InsertNoteValue(pointer, primary, static_cast<int>(tool - kInsertFirstNote) + 1, dots, hidden);
        acted = true;
    }
    if (const UINT tool = InsertActiveTool(kInsertFirstRest, kInsertLastRest)) {
        InsertRestValue(pointer, primary, static_cast<int>(tool - kInsertFirstRest) + 1, dots, hidden);
        acted = true;
    }
    for (const SInsertPendingTool& pending : kInsertPendingTools) {
        if (InsertActiveTool(pending.first, pending.last) != 0)
            NotImplementedWarn(pending.what, __FILE__, __LINE__);
    }

    // Tested after the tools have run, so it sees the mouse mode as they left it. While notes are
    // being spanned the layout is not redone here.
    if (m_mouseMode != kMouseSpanNotes) {
        m_pPart->Relayout();
        RefreshIfStale();
    }
    return acted;
}

} // namespace ov
