// CNoteChunk in the page view: the drawing of the head and its accidental,
// the position handle and its drag, deletion, and the palette answers of
// the head and of its accidental's box.

#include "Score/Chunks/Notes/NoteChunk.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/NoteHeadOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"

#include <memory>

namespace ov {

namespace {

// Delete opens its bracket in the recorder with this number; a call that only clears the
// accidental does not use it.
constexpr UINT kDeleteNoteheadStep = 44045;
// The hit-area flag that lets a dragged y reach the staves above and below.
constexpr int kNoteHitAreaAcrossStaves = 0x1;
// The middle line of a five-line own staff: crossing it flips the stem.
constexpr int kNoteMiddleLine = 0x88004;

// The five accidental commands must stay one unbroken run with the sharp first and the natural
// last, as NoteIsAccidentalCommand tests only the two ends. The parenthesis, 16421, lies just
// outside the run and is not taken for an accidental.
constexpr UINT kNoteSharpCommand = 16416;
constexpr UINT kNoteDoubleSharpCommand = 16417;
constexpr UINT kNoteFlatCommand = 16418;
constexpr UINT kNoteDoubleFlatCommand = 16419;
constexpr UINT kNoteNaturalCommand = 16420;
constexpr UINT kNoteParenthesisCommand = 16421;
constexpr UINT kNoteClusterCommand = 16409;
constexpr UINT kNoteTieCommand = 16414;
constexpr UINT kNoteArpeggioCommand = 16556;
constexpr UINT kNoteGlissandoCommand = 16557;
// Start of the run of head shape commands: GetHeadCommandId adds the shape's index, so shape 2
// answers 16570.
constexpr UINT kNoteFirstHeadCommand = 16568;

// Tool flags and modes.
constexpr int kNoteHitTestMode = 0x1;
// The tool values are single bits that may be set together; MatchesTool tests them in turn,
// insertion before deletion before selection.
constexpr DWORD kNoteInsertTools = 0x10;
constexpr DWORD kNoteDeleteTools = 0x40;
constexpr DWORD kNoteHiddenSymbolsTools = 0x10000;
constexpr DWORD kNoteSelectTools = 0x100000;

// No box counts as the head itself, so callers that pass null get the head's answers.
bool NoteIsAccidentalBox(const CChunkBox* box)
{
    return box != nullptr && (box->GetFlags() & CNoteChunk::kAccidentalBox) != 0;
}

bool NoteIsAccidentalCommand(UINT command)
{
    return command >= kNoteSharpCommand && command <= kNoteNaturalCommand;
}

} // namespace

// Gathers all that Draw needs for one box of the head. The caller's state flags are only added to,
// never cleared.
CNoteChunk::SDrawing CNoteChunk::GetDrawing(const CChunkBox& box, DWORD stateFlags) const
{
    SDrawing drawing;
    drawing.stateFlags = stateFlags;
    if (IsSelected())
        drawing.stateFlags |= CScoreDrawContext::kStateSelected;
    // Hiding is read from the stem, so a head without one is never marked hidden here.
    if (m_pStem != nullptr && m_pStem->IsHidden())
        drawing.stateFlags |= CScoreDrawContext::kStateHidden;
    drawing.voice = GetVoice();
    drawing.grace = IsGrace();
    drawing.x = box.GetAnchor();
    drawing.durationCode = GetDurationCode();
    drawing.position = m_position;
    drawing.leftOfStem = IsLeftOfStem();
    drawing.headShape = m_headShape;
    drawing.accidental = m_accidental;
    drawing.accidentalX = box.GetAnchor();
    CChunkBoxPool* pool = box.GetPool();
    // The accidental has a box of its own, and its right edge gives the x to draw at. Only a box
    // in the same row counts, so that a place from another row is not used. Where none is found
    // the head's anchor, set above, stays.
    for (const int index : GetBoxList()) {
        const CChunkBox* other = pool != nullptr ? pool->FindRecord(index) : nullptr;
        if (other != nullptr && other->GetRow() == box.GetRow() && (other->GetFlags() & kAccidentalBox) != 0) {
            drawing.accidentalX = other->GetRect().right;
            break;
        }
    }
    return drawing;
}

void CNoteChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    // The accidental is drawn along with the head from the head's box; drawing for its own box too
    // would put it on the page twice.
    if (box == nullptr || (box->GetFlags() & kAccidentalBox) != 0)
        return;
    const SDrawing drawing = GetDrawing(*box, stateFlags);
    dc.BeginDraw(drawing.stateFlags, drawing.voice, 0);
    // A small head is drawn without the duration code and the head shape, so neither shows on a
    // grace note.
    if (drawing.grace) {
        dc.DrawSmallNoteHeadAt(drawing.x, drawing.position, drawing.leftOfStem);
        if (drawing.accidental != 0)
            dc.DrawSmallNoteAccidental(drawing.accidentalX, drawing.position, drawing.accidental);
    } else {
        dc.DrawNoteHeadAt(drawing.x, drawing.durationCode, drawing.position, drawing.leftOfStem, drawing.headShape);
        if (drawing.accidental != 0)
            dc.DrawNoteAccidental(drawing.accidentalX, drawing.position, drawing.accidental);
    }
    dc.EndDraw(1);
}

void CNoteChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    // Only the head's box gets a handle; the accidental cannot be dragged apart from it.
    if (box == nullptr || NoteIsAccidentalBox(box))
        return;
    const int index = pool.Take();
    CChunkHitArea& area = pool.GetRecord(index);
    // The y is the whole position, staff selector bits included, times the step unit. MoveTo
    // divides by the same unit, so the two must change together.
    area.Set(box->GetRect().CenterPoint().x, m_position * CStemChunk::kStepUnit, kHitAreaKind, this,
             kHandlePosition);
    area.SetFlags(area.GetFlags() | kNoteHitAreaAcrossStaves);
    rowHitAreas.push_back(index);
}

// Takes one of two ways: a selected head passes its distance on to the part, while a single head
// is moved here and its stem, slurs, pitch context and MIDI note are brought up to date after it.
void CNoteChunk::MoveTo(CChunkHitArea* hitArea, int /*x*/, int y, COperationRecorder& recorder)
{
    if (hitArea == nullptr || hitArea->GetKind() != kHandlePosition)
        return;
    // The division drops what is left of a step, so the position changes only once y reaches the
    // next whole unit.
    const int position = y / CStemChunk::kStepUnit;
    if (IsSelected()) {
        // The whole selection moves by the head's steps.
        const CMeasure* measure = GetMeasure();
        CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
        // Masking to the low 16 bits leaves the staff selector out of the distance: from 0x88004
        // to 0x88006 the selection moves by 2.
        if (CPart* part = staff != nullptr ? staff->GetPart() : nullptr)
            part->MoveSelected(recorder, (position & 0xFFFF) - (m_position & 0xFFFF));
        return;
    }
    const int before = m_position;
    const bool wasHigh = before >= kNoteMiddleLine;
    // When the position is not taken, the stem and the pitch context must stay as they are, so the
    // rest is skipped.
    if (!SetPosition(recorder, position, false))
        return;
    const bool isHigh = position >= kNoteMiddleLine;
    // The middle line itself counts as high: going from 0x88003 to 0x88004 flips the stem, going
    // from 0x88004 to 0x88006 does not.
    if (m_pStem != nullptr && wasHigh != isHigh) {
        m_pStem->FlipStem(recorder, false);
        const int voice = m_pStem->GetVoice();
        // The order key follows the side: in voice 1 a high head gives 1, a low one 5.
        m_pStem->SetOrderKeyRecorded(recorder, isHigh ? voice : voice + 4);
    }
    // Done for every move of a head with a stem, not only after a flip.
    if (m_pStem != nullptr)
        m_pStem->UpdateSlurSides(recorder);
    // The staff the head went to reads its clef and accidentals again (a
    // staff above or below through the column's proxy there).
    if (CVerticalEventChunk* event = GetVerticalEvent()) {
        event->GetVisiting(GetStaffSelector());
        event->RefreshPitchContext();
    }
    // Must follow the context's refresh, since ComputeMidiPitch takes the clef and the alteration
    // in force from there.
    RefreshMidiNote();
    if (m_position != before)
        PlayPreview();
}

bool CNoteChunk::Delete(COperationRecorder& recorder)
{
    return Delete(recorder, nullptr);
}

// On the accidental's box only the accidental goes and the head stays. Otherwise the head's links
// are deleted first and the head last, within one Begin and End.
bool CNoteChunk::Delete(COperationRecorder& recorder, const CChunkBox* box)
{
    if (NoteIsAccidentalBox(box)) {
        SetAccidental(recorder, 0);
        return true;
    }
    recorder.Begin(kDeleteNoteheadStep);
    // The glissandi go with the head; their deletion is recorded, so undo
    // brings them back. The deletion atom keeps every value of the head.
    if (recorder.HasUndoHistory()) {
        if (m_pGlissOut != nullptr)
            DeleteSpanOut(recorder, m_pGlissOut);
        if (m_pGlissIn != nullptr)
            DeleteSpanOut(recorder, m_pGlissIn);
    }
    // Ties go with or without undo history, and before the head, while its links can still be
    // read.
    if (m_pTieIn != nullptr)
        DeleteSpanOut(recorder, m_pTieIn);
    if (m_pTieOut != nullptr)
        DeleteSpanOut(recorder, m_pTieOut);
    bool deleted = true;
    // RemoveFromStem ends in deleting this object, so from here on only locals and the recorder
    // may be used.
    if (recorder.HasUndoHistory())
        deleted = recorder.Perform(std::make_unique<COpNoteDel>(*this));
    else if (m_pStem != nullptr)
        RemoveFromStem();
    else
        deleted = false;
    recorder.End();
    return deleted;
}

bool CNoteChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    return MatchesTool(nullptr, toolFlags, command, mode);
}

// Answers whether the head, or its accidental when that box is given, reacts to the tools and
// command. A tie or glissando command is settled by the first tool bit that knows it; other
// commands may fall through to the later tests.
bool CNoteChunk::MatchesTool(const CChunkBox* box, DWORD toolFlags, UINT command, int mode) const
{
    const bool accidentalBox = NoteIsAccidentalBox(box);
    // In this mode the tools and the command play no part: only the accidental's box matches.
    if ((mode & kNoteHitTestMode) != 0)
        return accidentalBox;
    if ((toolFlags & kNoteInsertTools) != 0) {
        if (NoteIsAccidentalCommand(command))
            return true;
        if (command == kNoteTieCommand)
            return CanTie();
        if (command == kNoteGlissandoCommand)
            return m_pGlissOut == nullptr && FindGlissandoPartner() != nullptr;
        // A column takes one arpeggio, so a second is refused.
        if (command == kNoteArpeggioCommand) {
            const CVerticalEventChunk* event = GetVerticalEvent();
            return event != nullptr && event->GetArpeggio() == nullptr;
        }
    }
    if ((toolFlags & kNoteDeleteTools) != 0) {
        // Without a command the delete tool takes the accidental's box here, but not the head.
        if (command == 0 && accidentalBox)
            return true;
        if (command == kNoteClusterCommand || NoteIsAccidentalCommand(command))
            return true;
        if (command == kNoteTieCommand)
            return m_pTieOut != nullptr;
        if (command == kNoteGlissandoCommand)
            return m_pGlissOut != nullptr;
    }
    if ((toolFlags & kNoteSelectTools) != 0)
        return true;
    // Reached when no test above has answered: without a command, insertion matches only together
    // with the hidden symbols bit.
    return (toolFlags & kNoteInsertTools) != 0 && (toolFlags & kNoteHiddenSymbolsTools) != 0 && command == 0;
}

UINT CNoteChunk::GetCommandId() const
{
    return m_pStem != nullptr ? m_pStem->GetCommandId() : 0;
}

UINT CNoteChunk::GetCommandId(const CChunkBox* box) const
{
    if (NoteIsAccidentalBox(box)) {
        // The parenthesis is a flag on top of the accidental. It is masked off here, so a sharp in
        // parentheses still answers the sharp's command; GetBeamCommandId reports the parenthesis.
        switch (m_accidental & ~kParenthesis) {
        case kNatural:
            return kNoteNaturalCommand;
        case kFlat:
            return kNoteFlatCommand;
        case kDoubleFlat:
            return kNoteDoubleFlatCommand;
        case kSharp:
            return kNoteSharpCommand;
        case kDoubleSharp:
            return kNoteDoubleSharpCommand;
        // An accidental with no command of its own falls back to the stem's answer.
        default:
            break;
        }
    }
    return GetCommandId();
}

UINT CNoteChunk::GetBeamCommandId(const CChunkBox* box) const
{
    if (NoteIsAccidentalBox(box) && (m_accidental & kParenthesis) != 0)
        return kNoteParenthesisCommand;
    return m_pStem != nullptr ? m_pStem->GetBeamCommandId(box) : 0;
}

UINT CNoteChunk::GetGraceCommandId(const CChunkBox* box) const
{
    return NoteIsAccidentalBox(box) || m_pStem == nullptr ? 0 : m_pStem->GetGraceCommandId(box);
}

UINT CNoteChunk::GetDotCommandId(const CChunkBox* box) const
{
    return NoteIsAccidentalBox(box) || m_pStem == nullptr ? 0 : m_pStem->GetDotCommandId(box);
}

UINT CNoteChunk::GetHeadCommandId(const CChunkBox* box) const
{
    // The range check keeps an unknown shape from yielding a command beyond the run of head
    // shapes.
    if (NoteIsAccidentalBox(box) || m_headShape < 0 || m_headShape >= kHeadShapeCount)
        return 0;
    return kNoteFirstHeadCommand + static_cast<UINT>(m_headShape);
}

UINT CNoteChunk::GetCommandId2(const CPaletteManager& /*tools*/) const
{
    // This and the three answers below pass no box, so they speak for the head and never for its
    // accidental.
    return GetBeamCommandId(nullptr);
}

UINT CNoteChunk::GetCommandId3(const CPaletteManager& /*tools*/) const
{
    return GetGraceCommandId(nullptr);
}

UINT CNoteChunk::GetCommandId4(const CPaletteManager& /*tools*/) const
{
    return GetDotCommandId(nullptr);
}

UINT CNoteChunk::GetCommandId5(const CPaletteManager& /*tools*/) const
{
    return GetHeadCommandId(nullptr);
}

} // namespace ov
