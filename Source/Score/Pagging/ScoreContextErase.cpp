// ScoreContext: erase mode. A click takes away the object under the
// pointer when it belongs to the group of the checked tool: accidentals,
// notes, chords, rests, articulations, tremolos, fermatas, dots, barlines
// and alternate endings, ties, glissandi, program changes and any other
// symbol; without a box the repeat-last-measure sign and the multi-measure
// rest under the pointer.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/Chunks/BarlineOperations.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/ModelOperations/Chunks/OpNoteParam.h"
#include "Score/ModelOperations/SystemOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include "Mac/MacMFC/Collections/ResString.h"

#include <memory>

namespace ov {

namespace {

constexpr UINT kEraseOneStaffDynamics = 8388; // document setting: no partner dynamics

constexpr UINT kEraseNoteStep = 44011;            // "Delete note"
constexpr UINT kEraseRestStep = 44015;            // "Delete rest"
constexpr UINT kEraseHeadStep = 44008;            // "Delete notehead"
constexpr UINT kEraseSymbolStep = 44040;          // "Delete symbol"
constexpr UINT kEraseAccidentalStep = 44046;      // "Insert accidental"
constexpr UINT kEraseArticulationStep = 44042;    // "Delete articulation"
constexpr UINT kEraseSelectedArticulationsStep = 44199; // "Delete selected articulations"
constexpr UINT kEraseTremoloStep = 44193;         // "Delete tremolo"
constexpr UINT kEraseFermataStep = 44161;         // "Delete fermata"
constexpr UINT kEraseBarlineStep = 44049;         // "Delete barline"
constexpr UINT kEraseAltRepeatStep = 44123;       // "Remove alt repeat"
constexpr UINT kEraseMultipleTieStep = 44053;     // "Delete multiple tie"
constexpr UINT kEraseMidiEventStep = 44182;       // "Delete midi event"
constexpr UINT kEraseRepeatLastStep = 44087;      // "Delete 'Repeat last measure' symbol"
constexpr UINT kEraseMultiRestStep = 44089;       // "Delete multi-measure rest symbol"
constexpr UINT kEraseBarlineQuestion = 54055;

constexpr UINT kEraseEndingStart = 16468;
constexpr UINT kEraseEndingEnd = 16469;
constexpr UINT kEraseRepeatLast = 16473;
constexpr UINT kEraseFermata = 16439;
constexpr UINT kEraseProgramChange = 16576;
// The duration-chunk parameter of the fermata.
constexpr int kEraseFermataParam = 3;

bool EraseInRange(UINT tool, UINT first, UINT last)
{
    return tool >= first && tool <= last;
}

// The entry of the stem's articulation record an articulation tool
// clears; -1 for another tool.
int ArticulationEntryOf(UINT tool)
{
    struct SEntry {
        UINT first;
        UINT last;
        int entry;
    };
    // Several tools can share an entry: 16443 to 16446 all give 7, while 16442 gives 6. A tool
    // between the rows, such as 16436, gives -1.
    static constexpr SEntry kEntries[] = {
        { 16434, 16434, 0 }, { 16437, 16437, 1 }, { 16438, 16438, 2 }, { 16548, 16548, 3 },
        { 16435, 16435, 4 }, { 16441, 16441, 5 }, { 16442, 16442, 6 }, { 16443, 16446, 7 },
        { 16549, 16550, 8 }, { 16516, 16517, 9 },
    };
    for (const SEntry& entry : kEntries) {
        if (EraseInRange(tool, entry.first, entry.last))
            return entry.entry;
    }
    return -1;
}

// The tools with which any other symbol is erased.
bool ErasesAnySymbol(UINT tool)
{
    // The order of the ranges doesn't matter, since one match is enough. A tool outside them makes
    // EraseBoxChunk return false, and the click then goes on to the measure's own symbols.
    static constexpr UINT kRanges[][2] = {
        { 16508, 16515 }, { 16554, 16555 }, { 16558, 16558 }, { 16518, 16528 }, { 16552, 16552 },
        { 16562, 16562 }, { 16532, 16535 }, { 16551, 16551 }, { 16536, 16545 }, { 16577, 16577 },
        { 16436, 16436 }, { 16504, 16507 }, { 16546, 16547 }, { 16462, 16467 }, { 16470, 16472 },
        { 16559, 16560 }, { 16474, 16481 }, { 16497, 16497 }, { 16482, 16496 }, { 16447, 16455 },
        { 16498, 16503 }, { 16561, 16561 }, { 16440, 16440 }, { 16556, 16556 }, { 16529, 16529 },
    };
    if (tool == 0)
        return true;
    for (const auto& range : kRanges) {
        if (EraseInRange(tool, range[0], range[1]))
            return true;
    }
    return false;
}

// The chunk deletes what the box shows: a marks box of a stem or rest its
// marks, an accidental box the accidental, a span piece its whole span,
// anything else itself.
bool DeleteThroughBox(COperationRecorder& recorder, CChunk& chunk, const CChunkBox& box)
{
    // Each cast reaches the Delete that takes the box, which the last line's plain Delete does not
    // get. A span piece is the exception: its span data is deleted as a whole, and a piece without
    // span data deletes nothing and gives false.
    if (auto* stem = dynamic_cast<CStemChunk*>(&chunk))
        return stem->Delete(recorder, &box);
    if (auto* rest = dynamic_cast<CRestChunk*>(&chunk))
        return rest->Delete(recorder, &box);
    if (auto* note = dynamic_cast<CNoteChunk*>(&chunk))
        return note->Delete(recorder, &box);
    if (auto* tabStem = dynamic_cast<CTabulatureStemChunk*>(&chunk))
        return tabStem->Delete(recorder, &box);
    if (auto* piece = dynamic_cast<CLongChunk*>(&chunk))
        return piece->GetSpanData() != nullptr && piece->GetSpanData()->Delete(recorder, 0);
    return chunk.Delete(recorder);
}

// The event goes when its last voice went.
void DeleteEventIfEmpty(COperationRecorder& recorder, CVerticalEventChunk* event)
{
    // Callers read the event from the chunk before deleting that chunk and pass it here
    // afterwards, when the voice count no longer includes it. A null event is accepted.
    if (event != nullptr && event->CountVoices(false) == 0)
        event->Delete(recorder);
}

} // namespace

// The box under the pointer has first claim on the click. The measure's symbols are tried only
// when there is no box, the box doesn't match the tool, or EraseBoxChunk declines it, so a single
// click doesn't take both. The part is laid out again in either case.
void ScoreContext::DeleteAtPoint(CPoint layoutPoint)
{
    RefreshIfStale();
    if (m_pView->IsPreviewShown() || m_pRecorder == nullptr || m_pPart == nullptr)
        return;
    const CPaletteManager& palette = GetPaletteManager();
    const UINT checked = palette.GetCheckedTool();
    // A checked tool that is not active counts as 0, the general erase without a tool. The box
    // match below still gets the checked tool itself.
    const UINT tool = checked != 0 && palette.IsToolActive(checked) ? checked : 0;
    bool usedBox = false;
    if (CChunkBox* box = GetCurrentBox()) {
        if (box->GetChunk() != nullptr
            && box->MatchesTool(palette.GetModeFlags() & kExclusiveModeMask, palette.GetCheckedTool(), 0))
            usedBox = EraseBoxChunk(*box, tool);
    }
    if (!usedBox)
        EraseMeasureSymbols(layoutPoint, tool);
    m_pPart->Relayout();
    RefreshIfStale();
}

// The rows are tried from top to bottom and the first match ends the search, so a row placed
// earlier takes clicks away from those after it. True means that the click is used up, even where
// a row found nothing to change; false lets DeleteAtPoint try the measure's symbols. The recorder
// and the part must exist, which DeleteAtPoint checks.
bool ScoreContext::EraseBoxChunk(CChunkBox& box, UINT tool)
{
    CChunk& chunk = *box.GetChunk();
    const DWORD kind = chunk.GetKind();
    const bool marksBox = (box.GetFlags() & (CChunkBox::kMarksAbove | CChunkBox::kMarksBelow)) != 0;
    // Unlike the note and rest tests below, this one leaves out tool 0: without a tool, a click
    // doesn't strip an accidental.
    const bool accidentalTool = EraseInRange(tool, kToolSharp, kToolNatural);
    const bool noteTool = tool == 0 || EraseInRange(tool, kToolNoteBreve, kToolNote128th);
    const bool restTool = tool == 0 || EraseInRange(tool, kToolRestBreve, kToolRest128th);
    auto* note = dynamic_cast<CNoteChunk*>(&chunk);
    auto* stem = dynamic_cast<CStemChunk*>(&chunk);
    auto* rest = dynamic_cast<CRestChunk*>(&chunk);
    // The rows that take the object away leave no current box.
    const auto gone = [this] {
        // The index must not go on naming the box of a deleted object; -1 stands for no box.
        // Returning true lets a row finish with a single return statement.
        m_currentBox = -1;
        return true;
    };

    if (accidentalTool && note != nullptr) {
        m_pRecorder->Begin(kEraseAccidentalStep);
        // Only the accidental parameter goes to 0. The head stays, so its box stays current and
        // the row returns true without the reset.
        m_pRecorder->Perform(std::make_unique<COpNoteParam>(*note, CNoteChunk::kParamAccidental, 0));
        m_pRecorder->End();
        return true;
    }
    if (accidentalTool && kind == MakeKind("tri~")) {
        auto* piece = dynamic_cast<CLongChunk*>(&chunk);
        // The accidental belongs to the whole trill, not to the piece that was clicked, so it is
        // changed on the span data. A piece whose data is no trill changes nothing.
        if (auto* trill = dynamic_cast<CTrillChunkData*>(piece != nullptr ? piece->GetSpanData() : nullptr))
            trill->SetTrillAccidental(*m_pRecorder, 0);
        return true;
    }
    if (noteTool && stem != nullptr) {
        // Without a tool, a marks box loses its marks and the chord stays. With a note tool, the
        // same box deletes the whole chord.
        if (marksBox && tool == 0) {
            DeleteThroughBox(*m_pRecorder, chunk, box);
        } else {
            DeleteChord(*stem);
        }
        return gone();
    }
    if (noteTool && kind == MakeKind("tstm")) {
        auto* tabStem = dynamic_cast<CDurationChunk*>(&chunk);
        // Read before the delete, because DeleteEventIfEmpty needs the event once the stem has
        // left it.
        CVerticalEventChunk* event = tabStem != nullptr ? tabStem->GetVerticalEvent() : nullptr;
        m_pRecorder->Begin(kEraseNoteStep);
        chunk.Delete(*m_pRecorder);
        DeleteEventIfEmpty(*m_pRecorder, event);
        m_pRecorder->End();
        return gone();
    }
    if (noteTool && kind == MakeKind("tnot")) {
        EraseThroughBox(chunk, box);
        return gone();
    }
    if (restTool && rest != nullptr) {
        if (marksBox && tool == 0) {
            DeleteThroughBox(*m_pRecorder, chunk, box);
            return gone();
        }
        // The event and the measure are both read while the rest still belongs to them; the steps
        // after the delete work on these two pointers.
        CVerticalEventChunk* event = rest->GetVerticalEvent();
        CMeasure* measure = rest->GetMeasure();
        m_pRecorder->Begin(kEraseRestStep);
        rest->Delete(*m_pRecorder);
        DeleteEventIfEmpty(*m_pRecorder, event);
        if (measure != nullptr) {
            // With the rest gone, the remaining voices are normalised before beams and spacing are
            // worked out from them. All of it lies in one step, so a single undo brings the rest
            // back with its surroundings.
            measure->NormalizeVoices(*m_pRecorder, false, false);
            AutoBeamAndSpace(*measure, true);
        }
        m_pRecorder->End();
        return gone();
    }
    // This tool takes a single head out of a chord. The owner is read first, and when its last
    // head has gone DeleteChord removes the empty stem. The Begin and End in DeleteChord then nest
    // inside the step opened here.
    if (tool == kToolCluster && note != nullptr) {
        CStemChunk* owner = note->GetStem();
        m_pRecorder->Begin(kEraseHeadStep);
        note->Delete(*m_pRecorder);
        if (owner != nullptr && owner->GetNoteCount() == 0)
            DeleteChord(*owner);
        m_pRecorder->End();
        return gone();
    }
    if (tool == kToolCluster && kind == MakeKind("tnot")) {
        EraseThroughBox(chunk, box);
        return gone();
    }
    if (const int entry = ArticulationEntryOf(tool); entry >= 0 && stem != nullptr) {
        m_pRecorder->Begin(kEraseArticulationStep);
        // A marked stem widens the erase to the selection: each marked stem loses its marks above
        // and below, whichever articulation tool is checked. An unmarked stem loses only the
        // tool's own entry, so 16437 clears entry 1 and leaves the others.
        if (stem->IsMarked()) {
            m_pRecorder->Begin(kEraseSelectedArticulationsStep);
            for (CDurationChunk* marked : SelectedVoiceChunks(MakeKind("stem"))) {
                // The static cast relies on SelectedVoiceChunks returning only chunks of the
                // requested kind. If that kind changes, the cast must change with it.
                auto* markedStem = static_cast<CStemChunk*>(marked);
                // The record is a copy. Editing it doesn't touch the stem until SetArticulations
                // hands it back through the recorder, which keeps the old state available for
                // undo.
                CArticulationSet record = markedStem->GetArticulations();
                record.ClearMarksAbove();
                record.ClearMarksBelow();
                markedStem->SetArticulations(*m_pRecorder, record);
            }
            m_pRecorder->End();
        } else {
            CArticulationSet record = stem->GetArticulations();
            record[static_cast<std::size_t>(entry)] = 0;
            m_pRecorder->Perform(std::make_unique<COpStemArticulationChg>(*stem, record));
        }
        m_pRecorder->End();
        return true;
    }
    if (EraseInRange(tool, 16564, 16567) && stem != nullptr && stem->GetTremolo() != nullptr) {
        m_pRecorder->Begin(kEraseTremoloStep);
        stem->GetTremolo()->Delete(*m_pRecorder, 0);
        // Removing the tremolo can alter the beams and the space needed. This call passes false as
        // its second argument, where the delete rows for notes and rests pass true.
        if (CMeasure* measure = stem->GetMeasure())
            AutoBeamAndSpace(*measure, false);
        m_pRecorder->End();
        return true;
    }
    if (tool == kEraseFermata) {
        // Any chunk with a duration can carry the fermata, so stems, rests and tablature stems
        // share this row. Another chunk is left alone, but the click still ends here.
        if (auto* voice = dynamic_cast<CDurationChunk*>(&chunk)) {
            m_pRecorder->Begin(kEraseFermataStep);
            m_pRecorder->Perform(std::make_unique<COpStemParamChg>(*voice, kEraseFermataParam, 0));
            m_pRecorder->End();
        }
        return true;
    }
    if ((tool == kToolDot || tool == kToolDoubleDot) && (stem != nullptr || rest != nullptr)) {
        // Negative counts take dots away. AddDots opens its own step, so none is begun here, and
        // the stem or rest keeps its box.
        AddDots(chunk, tool == kToolDot ? -1 : -2);
        return true;
    }
    // There is no tool test: this kind is deleted with whichever tool gets past the rows above.
    if (kind == MakeKind("guch")) {
        EraseThroughBox(chunk, box);
        return gone();
    }
    auto* barline = dynamic_cast<CBarlineChunk*>(&chunk);
    if (barline != nullptr && (tool == 0 || EraseInRange(tool, 16456, 16461))) {
        DeleteBarline(box);
        RefreshIfStale();
        return gone();
    }
    if (barline != nullptr && (tool == kEraseEndingStart || tool == kEraseEndingEnd)) {
        m_pRecorder->Begin(kEraseAltRepeatStep);
        if (tool == kEraseEndingStart) {
            // Looked up while the start still carries its ending number, because the next
            // operation sets that number to 0. A start without an end clears only itself; with an
            // end, both operations share one step.
            CBarlineChunk* end = barline->FindEndingEnd();
            m_pRecorder->Perform(std::make_unique<COpBarlineAltRepeatNum>(*barline, 0u));
            if (end != nullptr)
                m_pRecorder->Perform(std::make_unique<COpBarlineAltRepeatEnd>(*end, false));
        } else {
            m_pRecorder->Perform(std::make_unique<COpBarlineAltRepeatEnd>(*barline, false));
        }
        m_pRecorder->End();
        DrawBoxState(&box, false, false);
        return true;
    }
    if (tool == kToolTie && note != nullptr) {
        DrawBoxState(&box, false, false);
        // A tie is erased through the head it leaves from, so the click must be on the first of
        // the two notes.
        note->DeleteTieOut(*m_pRecorder);
        return true;
    }
    if (tool == kToolGlissando && note != nullptr) {
        note->DeleteGlissandoOut(*m_pRecorder);
        return true;
    }
    if (tool == kToolMultipleTie && stem != nullptr) {
        DrawBoxState(&box, false, false);
        m_pRecorder->Begin(kEraseMultipleTieStep);
        stem->DeleteMultipleTie(*m_pRecorder);
        m_pRecorder->End();
        return true;
    }
    if (tool == kEraseProgramChange && kind == MakeKind("pchg")) {
        if (IMidiModel* midi = m_pScore->GetMidi()) {
            m_pRecorder->Begin(kEraseMidiEventStep);
            // The chunk stands for a MIDI event, so the delete goes through the MIDI model and not
            // through the chunk itself.
            midi->DeleteChunkEvent(*m_pRecorder, chunk);
            m_pRecorder->End();
        }
        return gone();
    }
    // Stems, rests, heads and barlines are dealt with only by the rows above. One that reaches
    // this point returns false even without a tool, so the general delete below can't take it.
    if (!ErasesAnySymbol(tool) || stem != nullptr || rest != nullptr || note != nullptr || barline != nullptr)
        return false;
    // The symbol and its partner go in one step.
    m_pRecorder->Begin(kEraseSymbolStep);
    // For a span, the search for the partner needs the span as a whole, so the clicked piece is
    // replaced by its span data. If that is null, no partner is looked for.
    CScoreObject* dynamic = &chunk;
    if (auto* piece = dynamic_cast<CLongChunk*>(&chunk))
        dynamic = piece->GetSpanData();
    // The partner goes unless the document setting is on; then only the clicked symbol is deleted.
    if (dynamic != nullptr && !CDrawSettings(m_pScore->GetDocumentProperties()).Bool(kEraseOneStaffDynamics, false)) {
        if (CScoreObject* partner = m_pPart->GetSystemManager()->FindPartnerDynamic(*dynamic)) {
            // The partner can be a span or a single symbol, and the two have different Delete
            // methods.
            if (auto* span = dynamic_cast<CLongChunkData*>(partner))
                span->Delete(*m_pRecorder, 0);
            else if (auto* symbol = dynamic_cast<CChunk*>(partner))
                symbol->Delete(*m_pRecorder);
        }
    }
    // The clicked symbol goes last, because FindPartnerDynamic needs it in place to find the other
    // one.
    DeleteThroughBox(*m_pRecorder, chunk, box);
    m_pRecorder->End();
    return gone();
}

// Puts a delete through the box into a step of its own, for rows that need no normalising or
// beaming afterwards. Rows with follow-up work open their own step and keep that work inside it.
void ScoreContext::EraseThroughBox(CChunk& chunk, const CChunkBox& box)
{
    m_pRecorder->Begin(kEraseSymbolStep);
    DeleteThroughBox(*m_pRecorder, chunk, box);
    m_pRecorder->End();
}

// Handles signs that are a state of the measure or system and have no box to click. The two tests
// are independent: without a tool, one click can clear both, each within its own Begin and End.
void ScoreContext::EraseMeasureSymbols(CPoint layoutPoint, UINT tool)
{
    CMeasure* measure = FindMeasureOnStaff(layoutPoint);
    if (measure == nullptr)
        return;
    if ((tool == 0 || tool == kEraseRepeatLast) && measure->IsRepeatLast()) {
        m_pRecorder->Begin(kEraseRepeatLastStep);
        measure->SetRepeatLast(*m_pRecorder, false);
        m_pRecorder->End();
    }
    CSystem* system = measure->GetSystem();
    // The multi-measure rest is a count on the system, where 0 means none, so clicking on one
    // staff clears it for the whole column.
    if ((tool == 0 || tool == kToolMultiRest) && system != nullptr && system->GetMultiRest() > 0) {
        m_pRecorder->Begin(kEraseMultiRestStep);
        system->SetMultiRest(*m_pRecorder, 0);
        m_pRecorder->End();
    }
}

// Deletes the stem, then its event if that is now empty, then normalises the voices and renews
// beams and spacing, in that order because each part works on what the one before left. It can be
// called inside an open step, as the cluster row does.
void ScoreContext::DeleteChord(CStemChunk& stem)
{
    if (m_pRecorder == nullptr)
        return;
    // Both pointers are taken before the delete; the stem must not be asked for them afterwards.
    CVerticalEventChunk* event = stem.GetVerticalEvent();
    CMeasure* measure = stem.GetMeasure();
    m_pRecorder->Begin(kEraseNoteStep);
    stem.Delete(*m_pRecorder);
    DeleteEventIfEmpty(*m_pRecorder, event);
    if (measure != nullptr) {
        measure->NormalizeVoices(*m_pRecorder, false, false);
        AutoBeamAndSpace(*measure, true);
    }
    m_pRecorder->End();
}

void ScoreContext::DeleteBarline(CChunkBox& box)
{
    auto* barline = dynamic_cast<CBarlineChunk*>(box.GetChunk());
    if (barline == nullptr || m_pRecorder == nullptr)
        return;
    // Only the first or last barline of a line asks for confirmation; one in between goes at once.
    // The question comes before Begin, so an answer other than OK leaves without recording
    // anything.
    if ((box.GetFlags() & (CChunkBox::kFirst | CChunkBox::kLast)) != 0) {
        const int answer = GetDialogs().Ask(m_pView->GetContextWindow(), CString(), LoadResString(kEraseBarlineQuestion),
                                            CString(), MB_OKCANCEL | MB_ICONEXCLAMATION, nullptr);
        if (answer != IDOK)
            return;
    }
    m_pRecorder->Begin(kEraseBarlineStep);
    // The line's columns keep the widths they show now.
    for (int index = 0; m_pSystemLine != nullptr && index < m_pSystemLine->GetColumnCount(); ++index) {
        // These widths are recorded before the barline is removed, while the displayed widths are
        // still those of the old layout. They share the barline's step, so undo restores them
        // together. Without a system line the loop doesn't run.
        if (CSystem* column = m_pSystemLine->GetColumn(index))
            m_pRecorder->Perform(std::make_unique<COpSystemResize>(*column, column->GetDisplayedWidth()));
    }
    barline->Remove(*m_pRecorder, false);
    m_pRecorder->End();
    // Cleared before the selection is worked out again, so that no index to the removed barline's
    // box is left over.
    m_currentBox = -1;
    SelectFromRubberBand(true, true);
}

} // namespace ov
