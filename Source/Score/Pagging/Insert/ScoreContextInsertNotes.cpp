// ScoreContext: notes and rests a click inserts with the value tools, into
// a vertical event under the pointer or into a new one at the point, and
// the further heads of a chord; the tablature forms type the fret next.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/OpVeGrace.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Pagging/Insert/NoteEntryGuide.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// A click on empty space opens this step around InsertEventAt and AddNoteToEvent, and the latter
// opens kInsertNoteInEventStep inside it. A click on an existing event opens the inner step alone.
// The two rest steps work the same way.
constexpr UINT kInsertNoteStep = 44009;       // "Insert note" (a new column)
constexpr UINT kInsertNoteInEventStep = 44010; // "Insert note"
constexpr UINT kInsertRestStep = 44013;       // "Insert rest" (a new column)
constexpr UINT kInsertRestInEventStep = 44014; // "Insert rest"
constexpr UINT kInsertNoteheadStep = 44007;   // "Add notehead"

// Steps a new note may lie beyond the row's outer lines.
constexpr int kInsertNoteMargin = 11;
// The staff step of a default staff's middle line: a head on or above it
// gets a down stem.
constexpr int kInsertMiddleLine = 0x8004;
// The head-kind tools, which have no palette buttons: kind = tool - 16568.
constexpr UINT kInsertFirstHeadKind = 16569;

// Scans from slot 0 upwards, so voices fill from the lowest free slot. With all slots taken the
// result is -1, which the callers treat as nothing to insert.
int InsertFirstFreeSlot(const CVerticalEventChunk& event)
{
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        if (event.GetVoiceChunk(slot) == nullptr)
            return slot;
    }
    return -1;
}

// Replaces the selector bits of the step with those for the note's own staff and leaves the rest
// of the step as it is.
int InsertOwnRowStep(int step)
{
    return (step & ~CNoteChunk::kSelectorMask) | CNoteChunk::kOwnStaff;
}

} // namespace

// Makes a new, empty vertical event and readies its measure and column for it. All of this is
// recorded, so the caller must have a step open. Null means no measure lies at layoutX.
CVerticalEventChunk* ScoreContext::InsertEventAt(int layoutX)
{
    int offset = 0;
    CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutX, false, offset);
    if (measure == nullptr)
        return nullptr;
    const int position = MeasurePositionAt(*measure, offset);
    measure->SetVisible(*m_pRecorder, true);
    // The measure is about to get content of its own, so a setting that makes it repeat what came
    // before is switched off first. The multi-measure rest of its column goes for the same reason.
    if (measure->IsRepeatLast())
        measure->SetRepeatLast(*m_pRecorder, false);
    CSystem* system = measure->GetSystem();
    if (system != nullptr && system->GetMultiRest() != 0)
        system->SetMultiRest(*m_pRecorder, 0);
    // Events start at position 1: a click at or before the measure's start gives 0 or less and is
    // raised to 1. Position 0 is the one InsertClef treats as the measure's start.
    return CVerticalEventChunk::Insert(*m_pRecorder, *measure, std::max(1, position));
}

// Works out the staff step and then acts on what was hit: an event gets a further voice, a stem or
// tablature stem gets the tool applied, a fret number opens fret entry. With no hit a new event is
// made. A non-primary click inverts the stem on a normal staff and picks voice 1 on a tablature
// staff.
void ScoreContext::InsertNoteValue(const PointerRecord& pointer, bool primary, int durationCode, int dots,
                                   bool hidden)
{
    const bool tablature = m_pStaffRow->GetStaff() != nullptr && m_pStaffRow->GetStaff()->IsTablature();
    // While the insertion guide is shown, the step it last displayed is used, so the note lands
    // where the guide put it and not at a freshly computed step.
    const int step = m_pInsertionGuide->IsVisible() ? m_pInsertionGuide->GetLastStep() : PointerStep(pointer, false);
    // A tablature click gets no margin beyond the row, a normal one up to 11 steps. The test comes
    // before the hit is looked at, so it limits clicks on existing chunks too.
    if (!IsStepNearRow(step, tablature ? 0 : kInsertNoteMargin))
        return;
    // Once a chunk matches, the method returns at the end of this block even if no branch handled
    // its kind, so a hit never creates a new column. The static casts rely on the kind test in
    // front of them.
    if (CChunk* chunk = MatchingChunk()) {
        const DWORD kind = chunk->GetKind();
        if (kind == MakeKind("vert")) {
            auto& event = static_cast<CVerticalEventChunk&>(*chunk);
            if (tablature)
                AddTabNoteToEvent(event, durationCode, step, dots, primary ? 0 : 1);
            else
                AddNoteToEvent(event, durationCode, step, dots, !primary, hidden);
        } else if (kind == MakeKind("stem") && !chunk->IsMarked()) {
            ApplyNoteTool(static_cast<CStemChunk&>(*chunk), durationCode, step, dots, !primary, hidden);
        } else if (kind == MakeKind("stem")) {
            // A marked stem stands for the whole selection. Each selected stem gets the tool at
            // the step of its own first note; using the pointer's step would give them all the
            // same height.
            for (CDurationChunk* selected : SelectedVoiceChunks(kind)) {
                auto& stem = static_cast<CStemChunk&>(*selected);
                ApplyNoteTool(stem, durationCode, CStemChunk::GetNotePosition(stem.FirstNote()), dots, !primary,
                              hidden);
            }
        } else if (kind == MakeKind("tstm")) {
            ApplyValueToTabStem(*chunk, durationCode, dots);
        } else if (kind == MakeKind("tnot")) {
            BeginFretEntry(static_cast<CTabulatureNoteChunk*>(chunk), true);
        }
        return;
    }
    const int grace = tablature ? CVerticalEventChunk::kNormal : CheckedGraceKind();
    // Nine eighths of a line spacing is a head's width (half of it for a
    // grace head): the click marks the head's right edge.
    const int spacing = m_pStaffRow->GetLineSpacing();
    // With a line spacing of 16 the event is placed 18 to the left of the pointer, or 9 for a
    // grace note. The integer division drops any fraction.
    const int headWidth = grace != CVerticalEventChunk::kNormal ? spacing * 9 / 16 : spacing * 9 / 8;
    m_pRecorder->Begin(kInsertNoteStep);
    if (CVerticalEventChunk* event = InsertEventAt(pointer.layoutX - headWidth)) {
        CMeasure* measure = event->GetMeasure();
        if (tablature) {
            AddTabNoteToEvent(*event, durationCode, step, dots, primary ? 0 : 1);
        } else {
            // The grace kind is set before the note is added, because AddNoteToEvent asks
            // event.IsGrace() when it decides whether to halve the stem.
            if (grace != CVerticalEventChunk::kNormal)
                m_pRecorder->Perform(std::make_unique<COpVeGrace>(*event, grace));
            AddNoteToEvent(*event, durationCode, step, dots, !primary, hidden);
            if (measure != nullptr)
                measure->RefreshDynamics();
        }
    }
    m_pRecorder->End();
}

// Runs like InsertNoteValue but without its check of the distance from the row and without the
// insertion guide. The primary choice reaches AddRestToEvent as a voice, which counts only on a
// tablature staff.
void ScoreContext::InsertRestValue(const PointerRecord& pointer, bool primary, int durationCode, int dots,
                                   bool hidden)
{
    const int step = PointerStep(pointer, false);
    if (CChunk* chunk = MatchingChunk()) {
        if (chunk->GetKind() == MakeKind("vert"))
            AddRestToEvent(static_cast<CVerticalEventChunk&>(*chunk), durationCode, step, dots, hidden, primary ? 0 : 1);
        else if (chunk->GetKind() == MakeKind("rest") && !chunk->IsMarked())
            ApplyRestTool(static_cast<CRestChunk&>(*chunk), durationCode, dots, hidden);
        else if (chunk->GetKind() == MakeKind("rest")) {
            // A clicked rest that is marked passes the value on to every selected rest; an
            // unmarked one is changed alone.
            for (CDurationChunk* selected : SelectedVoiceChunks(chunk->GetKind()))
                ApplyRestTool(static_cast<CRestChunk&>(*selected), durationCode, dots, hidden);
        }
        return;
    }
    m_pRecorder->Begin(kInsertRestStep);
    // The pointer's position is used as it is, with no head width taken off as for notes.
    if (CVerticalEventChunk* event = InsertEventAt(pointer.layoutX))
        AddRestToEvent(*event, durationCode, step, dots, hidden, primary ? 0 : 1);
    m_pRecorder->End();
}

// Adds a new voice with one head to the event. The steps build on each other: stem, head, dots,
// stem length and direction, order key, then the voices, beams and spacing of the whole measure.
// An event with no free slot is left alone without opening a step.
void ScoreContext::AddNoteToEvent(CVerticalEventChunk& event, int durationCode, int step, int dots, bool invert,
                                  bool hidden)
{
    const int slot = InsertFirstFreeSlot(event);
    if (slot < 0 || m_pRecorder == nullptr)
        return;
    m_pRecorder->Begin(kInsertNoteInEventStep);
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(*m_pRecorder, event, slot, durationCode));
    CMeasure* measure = event.GetMeasure();
    if (stem != nullptr) {
        if (hidden)
            stem->Hide(*m_pRecorder, true);
        AddNotehead(*stem, InsertOwnRowStep(step));
        stem->SetDots(*m_pRecorder, dots, false);
        const bool reverse = (GetPaletteManager().GetModeFlags() & kModeReverseStem) != 0;
        // The selector bits are masked off because they would otherwise count in the comparison. A
        // step of 0x8004 itself is already high and so takes a down stem.
        const bool high = (step & ~CNoteChunk::kSelectorMask) >= kInsertMiddleLine;
        // Inverting twice cancels out. A high head normally gets a down stem; a non-primary click
        // or the reverse mode alone turns it up, and both together leave it down.
        const bool down = invert != reverse ? !high : high;
        if (event.IsGrace())
            stem->SetStemLength(*m_pRecorder, stem->GetStemLength() / 2);
        if (stem->IsStemDown() != down)
            stem->FlipStem(*m_pRecorder, true);
        // The order key keeps the voice: the slot for a down stem, the slot
        // + 4 for an up stem.
        stem->SetOrderKeyRecorded(*m_pRecorder, down ? slot : slot + 4);
        if (measure != nullptr)
            measure->NormalizeVoices(*m_pRecorder, false, false);
        // The beam tools act before the automatic beaming and spacing, so those already find the
        // beams the user asked for.
        ApplyBeamTools(*stem);
        if (measure != nullptr)
            AutoBeamAndSpace(*measure, true);
    }
    m_pRecorder->End();
    // Done after the step is closed, and also when no stem could be made.
    if (measure != nullptr && measure->GetStaff() != nullptr)
        measure->GetStaff()->UpdateSpans();
}

// The acciaccatura is tested first and wins if both tools are active.
int ScoreContext::CheckedGraceKind()
{
    const CPaletteManager& palette = GetPaletteManager();
    if (palette.IsToolActive(kToolAcciaccatura))
        return CVerticalEventChunk::kAcciaccatura;
    if (palette.IsToolActive(kToolAppoggiatura))
        return CVerticalEventChunk::kAppoggiatura;
    return CVerticalEventChunk::kNormal;
}

// The left and right tools hand over to each other, so successive notes can be beamed in pairs
// without touching the palette: after a beam to the previous note the next one beams forward, and
// the reverse. The middle tool stays on.
void ScoreContext::ApplyBeamTools(CStemChunk& stem)
{
    CPaletteManager& palette = GetPaletteManager();
    if (palette.IsToolActive(kToolLeftBeam)) {
        stem.BeamWithPrevious(*m_pRecorder);
        palette.ToggleTool(kToolRightBeam);
    } else if (palette.IsToolActive(kToolRightBeam)) {
        stem.BeamWithNext(*m_pRecorder);
        palette.ToggleTool(kToolLeftBeam);
    } else if (palette.IsToolActive(kToolMiddleBeam)) {
        stem.BeamWithNeighbours(*m_pRecorder);
    }
}

// Adds one head to an existing stem, nested in the caller's step if there is one. The step is
// passed on unchanged, so its selector bits must already be right; AddNoteToEvent sets them with
// InsertOwnRowStep.
void ScoreContext::AddNotehead(CStemChunk& stem, int step)
{
    if (m_pRecorder == nullptr)
        return;
    m_pRecorder->Begin(kInsertNoteheadStep);
    CNoteChunk* note = CNoteChunk::Insert(*m_pRecorder, stem, step);
    if (note != nullptr) {
        // A new head at either end of the chord changes the extent of a beamed stem, so the stem
        // is told. A head between two others leaves the ends where they were.
        if (stem.IsBeamed() && (note == stem.FirstNote() || note == stem.LastNote()))
            stem.OnPositionChanged();
        // FindCheckedTool's 0 means that no head tool is checked, and the head then keeps the
        // shape it was inserted with.
        if (const UINT kind = GetPaletteManager().FindCheckedTool(kInsertFirstHeadKind, kToolLastHeadKind);
            kind != 0 && GetPaletteManager().IsToolActive(kind))
            note->SetHeadShape(*m_pRecorder, static_cast<int>(kind - kToolFirstHeadKind));
        if (CMeasure* measure = stem.GetMeasure())
            AutoBeamAndSpace(*measure, false);
    }
    m_pRecorder->End();
}

// On a normal staff the rest goes into the first free slot and voiceChoice is ignored. On
// tablature only the chosen voice will do: if it is taken, nothing happens, whereas
// AddTabNoteToEvent would replace a rest there.
void ScoreContext::AddRestToEvent(CVerticalEventChunk& event, int durationCode, int step, int dots, bool hidden,
                                  int voiceChoice)
{
    CMeasure* measure = event.GetMeasure();
    const bool tablature = measure != nullptr && measure->IsTablature();
    int slot = InsertFirstFreeSlot(event);
    if (tablature)
        slot = event.GetVoiceChunk(voiceChoice) == nullptr ? voiceChoice : -1;
    if (slot < 0 || m_pRecorder == nullptr)
        return;
    m_pRecorder->Begin(kInsertRestInEventStep);
    if (CRestChunk* rest = CRestChunk::Insert(*m_pRecorder, event, slot, durationCode)) {
        rest->SetDots(*m_pRecorder, dots, false);
        if (hidden)
            rest->Hide(*m_pRecorder, true);
        // The voices are counted with the new rest already in place. The clicked step is used only
        // when it shares the event with another voice; a lone rest keeps the position it was
        // inserted with.
        if (event.CountVoices(false) > 1)
            rest->SetStaffPositionRecorded(*m_pRecorder, InsertOwnRowStep(step));
        if (measure != nullptr) {
            // Tablature skips this because there the slot is the voice the user picked and should
            // not be rearranged.
            if (!tablature)
                measure->NormalizeVoices(*m_pRecorder, false, false);
            AutoBeamAndSpace(*measure, !tablature);
        }
    }
    m_pRecorder->End();
}

// A stem already in the slot gets one more note and keeps its value, so durationCode and dots are
// then unused. Otherwise a new stem is made with both. Here step names the string position handed
// on to AddTabNote.
void ScoreContext::AddTabNoteToEvent(CVerticalEventChunk& event, int durationCode, int step, int dots, int slot)
{
    if (m_pRecorder == nullptr || slot < 0 || slot >= CVerticalEventChunk::kVoiceCount)
        return;
    m_pRecorder->Begin(kInsertNoteInEventStep);
    if (auto* present = dynamic_cast<CTabulatureStemChunk*>(event.GetVoiceChunk(slot))) {
        AddTabNote(*present, step);
    } else {
        // A slot holds one voice chunk, so whatever else is there, such as a rest, is deleted
        // before the stem goes in.
        if (CChunk* other = event.GetVoiceChunk(slot))
            other->Delete(*m_pRecorder);
        auto* stem = dynamic_cast<CTabulatureStemChunk*>(
            CTabulatureStemChunk::Insert(m_pRecorder, event, slot, durationCode));
        if (stem != nullptr) {
            AddTabNote(*stem, step);
            stem->SetDots(*m_pRecorder, dots, false);
        }
    }
    CMeasure* measure = event.GetMeasure();
    if (measure != nullptr)
        AutoBeamAndSpace(*measure, true);
    m_pRecorder->End();
    if (measure != nullptr && measure->GetStaff() != nullptr)
        measure->GetStaff()->UpdateSpans();
}

// Adds a fret number to the stem and opens its entry at once, the same way as a click on an
// existing number does in InsertNoteValue.
void ScoreContext::AddTabNote(CTabulatureStemChunk& stem, int step)
{
    if (m_pRecorder == nullptr)
        return;
    m_pRecorder->Begin(kInsertNoteheadStep);
    CTabulatureNoteChunk* note = CTabulatureNoteChunk::InsertAtPosition(*m_pRecorder, stem, step);
    if (note != nullptr) {
        if (CMeasure* measure = stem.GetMeasure())
            AutoBeamAndSpace(*measure, false);
        // Reached only with a note that was really inserted, and still inside the open step.
        BeginFretEntry(note, true);
    }
    m_pRecorder->End();
}

} // namespace ov
