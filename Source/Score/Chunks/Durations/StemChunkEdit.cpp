// CStemChunk: insertion, recorded edits, boxes, the stem-end handle,
// deletion and the palette answers.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/ModelOperations/Chunks/NoteHeadOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <memory>

namespace ov {

namespace {

// Inserts, edits and deletes stems, lays out their boxes and stem-end handle, and tells the
// palette which commands describe a stem. Edits go through the recorder, as an operation or as a
// direct change when there is no undo history. The sign of the stem length is the stem's
// direction, which flipping, dragging and chord splitting all rely on. RegisterBoxes flags the
// marks boxes, and those flags later steer the hit areas and the palette answers.
constexpr UINT kDeleteNoteStep = 44048;
// Note commands: 16400 for code 1 to 16408 for code 9; every code without
// a command of its own (the quarter among them) answers 16403.
constexpr UINT kStemFirstNoteCommand = 16400;
constexpr UINT kStemQuarterCommand = 16403;
constexpr UINT kStemRightBeamCommand = 16410;
constexpr UINT kStemMiddleBeamCommand = 16411;
constexpr UINT kStemLeftBeamCommand = 16412;
constexpr UINT kStemAcciaccaturaCommand = 16574;
constexpr UINT kStemAppoggiaturaCommand = 16575;
constexpr UINT kStemDotCommand = 16432;
constexpr UINT kStemDoubleDotCommand = 16433;
// The hit-area flag that lets a dragged y reach the staves above and below.
constexpr int kStemHitAreaAcrossStaves = 0x1;
// Mordent and inverted mordent bytes of the articulation record.
constexpr std::size_t kStemMordentByte = 5;
constexpr std::size_t kStemInvertedMordentByte = 6;

// A null box is not a marks box, so callers without a box get the answer for the stem itself.
bool StemIsMarksAboveBox(const CChunkBox* box)
{
    return box != nullptr && (box->GetFlags() & CChunkBox::kMarksAbove) != 0;
}

bool StemIsMarksBox(const CChunkBox* box)
{
    return box != nullptr && (box->GetFlags() & (CChunkBox::kMarksAbove | CChunkBox::kMarksBelow)) != 0;
}

} // namespace

// A stem or a "tstm" chunk already in the slot is returned unchanged, even if its duration code
// differs from the one asked for. A rest is deleted to make room.
CChunk* CStemChunk::Insert(COperationRecorder& recorder, CVerticalEventChunk& event, int slot, int durationCode)
{
    if (slot >= 0 && slot < CVerticalEventChunk::kVoiceCount) {
        if (CChunk* present = event.GetVoiceChunk(slot)) {
            if (present->GetKind() == MakeKind("stem") || present->GetKind() == MakeKind("tstm"))
                return present;
            if (present->GetKind() == MakeKind("rest"))
                present->Delete(recorder);
        }
    }
    // The id is drawn before either path runs, so the new chunk can be found by it afterwards
    // whichever path created it.
    const DWORD id = recorder.NewId();
    if (recorder.HasUndoHistory()) {
        if (!recorder.Perform(std::make_unique<COpStemIns>(event, slot, MakeKind("stem"), durationCode, id)))
            return nullptr;
    } else if (CreateDurationChunk(event, slot, MakeKind("stem"), durationCode, id) == nullptr) {
        return nullptr;
    }
    return event.FindChild(id);
}

void CStemChunk::SetStemLength(COperationRecorder& recorder, int length)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpStemHeight>(*this, length); },
        [&] { SetStemLengthRaw(length); });
}

// Without force, a beamed stem passes the flip to its beam, and only if it is the first stem.
// Flipping every stem of a beam in turn therefore flips the beam once, not back and forth.
void CStemChunk::FlipStem(COperationRecorder& recorder, bool force)
{
    if (force || !IsBeamed()) {
        SetStemLength(recorder, -m_stemLength);
        return;
    }
    if (GetBeam()->IsFirstStem(*this))
        GetBeam()->Flip(recorder);
}

void CStemChunk::ToggleHalfBeamDirection(COperationRecorder& recorder)
{
    SetParam(recorder, kParamHalfBeamDirection, GetHalfBeamDirection() != 0 ? 0 : 1);
}

bool CStemChunk::ChangeNoteStem(COperationRecorder& recorder, CChunk& note, CStemChunk& target)
{
    // The direct path removes the note first and adds it to the target only if that worked.
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpNoteHeadChgStem>(note, target); },
        [&] { return RemoveNote(note) && target.AddNote(note); });
}

// Moves half of a chord to a new stem in a free voice, so a chord of four keeps two notes. Empty
// and odd chords, and events without a free voice, are refused before anything changes.
bool CStemChunk::SplitChord(COperationRecorder& recorder)
{
    const int count = GetNoteCount();
    CVerticalEventChunk* event = GetVerticalEvent();
    if (count == 0 || count % 2 != 0 || event == nullptr)
        return false;
    const int slot = event->FirstFreeVoice();
    if (slot < 0)
        return false;
    // Forced, because an unforced flip of a beamed stem would act on the whole beam or do nothing.
    if (IsStemDown())
        FlipStem(recorder, true);
    auto* lower = dynamic_cast<CStemChunk*>(Insert(recorder, *event, slot, GetDurationCode()));
    if (lower == nullptr)
        return false;
    // Insert passes on the duration code only, so the dots are carried over here.
    if (GetDots() != lower->GetDots())
        lower->SetParam(recorder, kParamDots, GetDots());
    lower->FlipStem(recorder, true);
    for (int moved = 0; moved < count / 2; ++moved) {
        // Fetched anew on each pass, since the note just moved is no longer in this chord.
        CChunk* note = FirstNote();
        if (note == nullptr || !ChangeNoteStem(recorder, *note, *lower))
            return false;
    }
    return true;
}

void CStemChunk::RegisterBoxes(CChunkBoxPool& pool, CChunkBox* eventBox, int lineSpacing, int xOffset,
                               std::vector<int>& rowBoxes)
{
    const int x = xOffset + GetX(lineSpacing);
    const int head = GetHeadWidth(lineSpacing);
    // Codes above 4 carry a flag unless beamed; the box then widens by a head to the right even
    // with no head there.
    const bool flag = GetDurationCode() > 4 && !IsBeamed();
    const int left = x - (HasHeadsLeft() ? head : 0);
    const int right = x + (HasHeadsRight() || flag ? head : 0);
    // Registers one box and grows the event's box around it. The anchor is always the stem's x,
    // whatever the edges are. The returned pointer is used at once for flags, before another
    // record is taken.
    const auto takeBox = [&](CChunk* chunk, int x1, int y1, int x2, int y2) {
        const int index = pool.Take();
        CChunkBox& box = pool.GetRecord(index);
        box.Set(chunk, x1, y1, x2, y2, x);
        rowBoxes.push_back(index);
        if (eventBox != nullptr)
            eventBox->Include(box.GetRect());
        return &box;
    };
    const auto take = [&](int y1, int y2) { return takeBox(this, left, y1, right, y2); };
    const int top = GetTop();
    const int bottom = GetBottom();
    // The stem's own box must come first: drawing the staff-change lines takes a stem's first box
    // in the row as its own.
    take(bottom, top);
    // Each head beside the stem, and its accidental left of the column.
    const int accidentalBase = xOffset + CDurationChunk::GetX();
    for (int index = 0; index < GetNoteCount(); ++index) {
        CNoteChunk* note = GetNoteHead(index);
        if (note == nullptr)
            continue;
        const int y = note->GetPosition() * kStepUnit;
        const int headLeft = note->IsLeftOfStem() ? x - head : x;
        takeBox(note, headLeft, y - kStepUnit, headLeft + head, y + kStepUnit);
        if (note->GetAccidental() != 0) {
            // The offset counts quarters of a head width: with a head of 12, an offset of -4 puts
            // the right edge 12 left of the base.
            const int accidentalX = accidentalBase + head * note->GetAccidentalOffset() / 4;
            takeBox(note, accidentalX - head, y - 3 * kStepUnit, accidentalX, y + 3 * kStepUnit)
                ->AddFlags(CNoteChunk::kAccidentalBox);
        }
    }
    // The box spans 2 to 6 steps above the top, and the one below 1 to 5 steps under the bottom. A
    // fermata alone is enough to create either.
    if (GetFermata() < 0 || HasMarksAbove())
        take(top + 2 * kStepUnit, top + 6 * kStepUnit)->AddFlags(CChunkBox::kMarksAbove);
    if (GetFermata() > 0 || HasMarksBelow())
        take(bottom - 5 * kStepUnit, bottom - kStepUnit)->AddFlags(CChunkBox::kMarksBelow);
}

void CStemChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    // Marks boxes are skipped so that the stem gets a single handle. Beamed stems and codes
    // without a stem line get none.
    if (box == nullptr || StemIsMarksBox(box) || IsBeamed() || GetDurationCode() < kFirstCodeWithLine)
        return;
    const int index = pool.Take();
    CChunkHitArea& area = pool.GetRecord(index);
    area.Set(box->GetAnchor(), GetStemEnd(), kHitAreaKind, this, kHandleStemEnd);
    area.SetFlags(area.GetFlags() | kStemHitAreaAcrossStaves);
    rowHitAreas.push_back(index);
}

void CStemChunk::MoveTo(CChunkHitArea* hitArea, int /*x*/, int y, COperationRecorder& recorder)
{
    // Without heads there are no extreme positions to measure the length from.
    if (hitArea == nullptr || hitArea->GetKind() != kHandleStemEnd || m_notes.empty())
        return;
    const int lowest = m_lowestPosition * kStepUnit;
    const int highest = m_highestPosition * kStepUnit;
    // The length is measured from the head nearest the pointer: below the lowest head it turns
    // negative and the stem points down, above the highest it is positive. With heads from 0 to
    // 1024, y = 2816 gives 1792, while y = 500 lies between them and changes nothing.
    if (y < lowest)
        SetStemLength(recorder, y - lowest);
    else if (y > highest)
        SetStemLength(recorder, y - highest);
}

bool CStemChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteNoteStep);
    bool deleted = true;
    if (recorder.HasUndoHistory()) {
        // The deletion keeps only kind, slot, code and id: everything else is
        // recorded back to its default first, so that undo restores it.
        SetArticulations(recorder, CArticulationSet::CreateDefault());
        SetStemLength(recorder, m_stemLength);
        SetParam(recorder, kParamDots, 0);
        SetParam(recorder, kParamOrderKey, 0);
        SetParam(recorder, kParamFermata, 0);
        SetParam(recorder, kParamFermataLength, kDefaultFermataLength);
        Hide(recorder, false);
    }
    // The heads go one by one, with their ties; a head that cannot be
    // deleted ends the deletion.
    while (CNoteChunk* head = GetNoteHead(0)) {
        // The loop always takes head 0, as each deletion shortens the list.
        if (!head->Delete(recorder)) {
            // Closes the step on this early return too, so that Begin and End stay paired.
            recorder.End();
            return false;
        }
    }
    // Beam and tremolo refer to the stem, so they are released while it still exists.
    LeaveBeam(recorder);
    if (m_pTremolo != nullptr)
        m_pTremolo->Delete(recorder, 0);
    if (recorder.HasUndoHistory()) {
        deleted = recorder.Perform(std::make_unique<COpStemDel>(*this));
    } else {
        DetachFromEvent(true);
    }
    recorder.End();
    return deleted;
}

UINT CStemChunk::GetCommandId() const
{
    const int code = GetDurationCode();
    // Code 4 needs no special value, as 16400 + (4 - 1) is 16403 anyway; codes outside the range
    // share that answer.
    if (code < kFirstCode || code > kLastCode || code == 4)
        return kStemQuarterCommand;
    return kStemFirstNoteCommand + static_cast<UINT>(code - kFirstCode);
}

// The command names the side the beam runs to: the first stem has it on its right, the last on its
// left, the others on both.
UINT CStemChunk::GetBeamCommandId(const CChunkBox* box) const
{
    if (StemIsMarksAboveBox(box) || !IsBeamed())
        return 0;
    if (GetBeam()->IsFirstStem(*this))
        return kStemRightBeamCommand;
    return GetBeam()->IsLastStem(*this) ? kStemLeftBeamCommand : kStemMiddleBeamCommand;
}

UINT CStemChunk::GetGraceCommandId(const CChunkBox* box) const
{
    if (StemIsMarksAboveBox(box))
        return 0;
    switch (GetGraceKind()) {
    case 1:
        return kStemAcciaccaturaCommand;
    case 2:
        return kStemAppoggiaturaCommand;
    default:
        return 0;
    }
}

UINT CStemChunk::GetDotCommandId(const CChunkBox* box) const
{
    // A mordent of either kind suppresses the dot answer, even on a dotted stem.
    if (StemIsMarksAboveBox(box) || m_articulations[kStemMordentByte] != 0
        || m_articulations[kStemInvertedMordentByte] != 0 || GetDots() == 0)
        return 0;
    return GetDots() == 2 ? kStemDoubleDotCommand : kStemDotCommand;
}

UINT CStemChunk::GetHeadCommandId() const
{
    // A chord of several heads gives no answer, since its heads may differ.
    const CNoteChunk* head = GetNoteCount() == 1 ? GetNoteHead(0) : nullptr;
    return head != nullptr ? head->GetHeadCommandId(nullptr) : 0;
}

// This and the next two answers pass no box, so they describe the stem and never its marks.
UINT CStemChunk::GetCommandId2(const CPaletteManager& /*tools*/) const
{
    return GetBeamCommandId(nullptr);
}

UINT CStemChunk::GetCommandId3(const CPaletteManager& /*tools*/) const
{
    return GetGraceCommandId(nullptr);
}

UINT CStemChunk::GetCommandId4(const CPaletteManager& /*tools*/) const
{
    return GetDotCommandId(nullptr);
}

UINT CStemChunk::GetCommandId5(const CPaletteManager& /*tools*/) const
{
    return GetHeadCommandId();
}

} // namespace ov
