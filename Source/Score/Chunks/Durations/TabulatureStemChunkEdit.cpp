// CTabulatureStemChunk: insertion, merging, deletion, boxes and the palette
// answers.

#include "Score/Chunks/Durations/TabulatureStemChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/ModelOperations/Chunks/NoteHeadOperations.h"
#include "Score/ObjectIds.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Score.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <memory>

namespace ov {

namespace {

// Makes, merges, boxes and deletes tablature chords, and answers which palette commands a chord
// stands for. Insertion, note moves and the removal of a stem each run as an operation when the
// recorder has an undo history and otherwise act on the chunks directly. Deletion works inwards
// within one recorder step: the beam link goes first, then the notes, then the stem itself.
// MergeFrom moves its notes through ChangeNoteStem.
constexpr UINT kTabStemDeleteNoteStep = 44048;
constexpr UINT kTabStemFirstNoteCommand = 16400;
constexpr UINT kTabStemQuarterCommand = 16403;
constexpr UINT kTabStemRightBeamCommand = 16410;
constexpr UINT kTabStemMiddleBeamCommand = 16411;
constexpr UINT kTabStemLeftBeamCommand = 16412;
constexpr int kTabStemHitTestMode = 0x1;
constexpr DWORD kTabStemInsertTools = 0x10;
constexpr DWORD kTabStemDeleteTools = 0x40;
constexpr DWORD kTabStemSelectTools = 0x100;

bool TabStemInRange(UINT command, UINT first, UINT last)
{
    return command >= first && command <= last;
}

// A new id without a recorder: the score's object counter, advanced by one.
bool TabStemIdFromScore(const CVerticalEventChunk& event, DWORD& id)
{
    // Each link up to the counter may be null; then id stays untouched and Insert gives up.
    const CMeasure* measure = event.GetMeasure();
    const CScore* score = measure != nullptr ? measure->GetScore() : nullptr;
    LONG* counter = score != nullptr ? score->GetIdCounter() : nullptr;
    if (counter == nullptr)
        return false;
    id = NextObjectId(*counter);
    return true;
}

} // namespace

CChunk* CTabulatureStemChunk::Insert(COperationRecorder* recorder, CVerticalEventChunk& event, int slot,
                                     int durationCode)
{
    // A slot of -1 skips this block, so no present chunk is returned or removed for it.
    if (slot >= 0 && slot < CVerticalEventChunk::kVoiceCount) {
        if (CChunk* present = event.GetVoiceChunk(slot)) {
            if (present->GetKind() == MakeKind("stem") || present->GetKind() == MakeKind("tstm"))
                return present;
            if (present->GetKind() == MakeKind("rest")) {
                if (recorder != nullptr)
                    present->Delete(*recorder);
                else if (auto* rest = dynamic_cast<CDurationChunk*>(present))
                    rest->DetachFromEvent(true);
            }
        }
    }
    DWORD id = 0;
    if (recorder != nullptr)
        id = recorder->NewId();
    else if (!TabStemIdFromScore(event, id))
        return nullptr;
    // A recorder without a history still supplied the id above, but the stem is then made
    // directly.
    if (recorder != nullptr && recorder->HasUndoHistory()) {
        if (!recorder->Perform(std::make_unique<COpStemIns>(event, slot, MakeKind("tstm"), durationCode, id)))
            return nullptr;
    } else if (CreateDurationChunk(event, slot, MakeKind("tstm"), durationCode, id) == nullptr) {
        return nullptr;
    }
    // Neither path keeps a pointer to the new stem, so it is looked up by the id it was given.
    return event.FindChild(id);
}

bool CTabulatureStemChunk::ChangeNoteStem(COperationRecorder& recorder, CChunk& note, CTabulatureStemChunk& target)
{
    // In the direct case the note must leave this stem first, because AddNote takes only a note
    // without an owner.
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpNoteHeadChgStem>(note, target); },
        [&] { return RemoveNote(note) && target.AddNote(note); });
}

void CTabulatureStemChunk::MergeFrom(COperationRecorder& recorder, CTabulatureStemChunk& other)
{
    // A copy is walked because ChangeNoteStem takes notes out of other.m_notes during the loop.
    const std::vector<CTabulatureNoteChunk*> notes = other.m_notes;
    for (CTabulatureNoteChunk* note : notes) {
        // The test sees notes already moved: if the other stem had two on one string, the second
        // would stay behind.
        if (!HasNoteOnString(note->GetString()))
            other.ChangeNoteStem(recorder, *note, *this);
    }
    // A larger duration code means a shorter value, so the merged stem ends with the shorter of
    // the two.
    if (other.GetDurationCode() > GetDurationCode())
        SetDurationCodeRecorded(recorder, other.GetDurationCode());
    if (!IsBeamed() && other.IsBeamed())
        other.GetBeam()->Associate(recorder, *this);
}

void CTabulatureStemChunk::RegisterBoxes(CChunkBoxPool& pool, CChunkBox* eventBox, int lineSpacing, int xOffset,
                                         std::vector<int>& rowBoxes)
{
    // Every box shares this anchor, while the note rectangles are laid out from the column's own
    // x. With a line spacing of 16, voice 0 has its anchor 8 right of the column and its rhythm
    // box reaches 9 to either side of that.
    const int x = xOffset + GetX(lineSpacing);
    const auto take = [&](CChunk* chunk, const CRect& rect) {
        const int index = pool.Take();
        CChunkBox& box = pool.GetRecord(index);
        box.Set(chunk, rect.left, rect.top, rect.right, rect.bottom, x);
        rowBoxes.push_back(index);
        if (eventBox != nullptr)
            eventBox->Include(box.GetRect());
    };
    int upper = 0;
    int lower = 0;
    GetRhythmRange(upper, lower);
    const int halfWidth = lineSpacing * 9 / 16;
    // Vertical codes grow upwards, so the lower code goes in as the rectangle's top, which keeps
    // top numerically below bottom.
    take(this, CRect(x - halfWidth, lower, x + halfWidth, upper));
    const int noteX = xOffset + CDurationChunk::GetX();
    for (CTabulatureNoteChunk* note : m_notes)
        take(note, note->GetBoxRect(noteX, lineSpacing));
}

bool CTabulatureStemChunk::Delete(COperationRecorder& recorder, const CChunkBox* box)
{
    CVerticalEventChunk* event = GetVerticalEvent();
    if (box != nullptr && box->GetChunk() == this && event != nullptr && event->CountNotes() == 1
        && GetNoteCount() == 1)
        return event->Delete(recorder);
    return Delete(recorder);
}

bool CTabulatureStemChunk::Delete(COperationRecorder& recorder)
{
    // Each way out below must call End once to match this Begin.
    recorder.Begin(kTabStemDeleteNoteStep);
    LeaveBeam(recorder);
    if (recorder.HasUndoHistory()) {
        // The deletion keeps only kind, slot, code and id: everything else is
        // recorded back to its default first, so that undo restores it.
        SetParam(recorder, kParamDots, 0);
        SetParam(recorder, kParamOrderKey, 0);
        Hide(recorder, false);
    }
    // The loop ends only when FirstNote finds nothing, so it relies on a successful DeleteFromStem
    // taking the note off the list. A failure closes the step and leaves the stem in place with
    // its remaining notes.
    while (CTabulatureNoteChunk* note = FirstNote()) {
        if (!note->DeleteFromStem(recorder)) {
            recorder.End();
            return false;
        }
    }
    // The result is kept in a local because the stem is given up below; no member is touched after
    // that.
    bool deleted = true;
    if (recorder.HasUndoHistory())
        deleted = recorder.Perform(std::make_unique<COpStemDel>(*this));
    else
        DetachFromEvent(true);
    recorder.End();
    return deleted;
}

void CTabulatureStemChunk::LeaveBeam(COperationRecorder& recorder)
{
    CBeamChunkData* beam = GetBeam();
    if (beam == nullptr)
        return;
    beam->Deassociate(recorder, *this);
    // Leaving a beam of two empties it: one stem remains, is let go here, and the count of 0 then
    // deletes the beam. A beam of three keeps its other two.
    if (beam->GetStemCount() == 1)
        beam->Deassociate(recorder, *beam->GetFirstStem());
    if (beam->GetStemCount() == 0)
        beam->Delete(recorder, 0);
}

UINT CTabulatureStemChunk::GetCommandId() const
{
    const int code = GetDurationCode();
    if (code < kFirstCode || code > kLastCode)
        return kTabStemQuarterCommand;
    // The commands run in step with the codes: kFirstCode gives 16400 and kFirstCode + 3 gives
    // 16403. A code out of range has answered 16403 above.
    return kTabStemFirstNoteCommand + static_cast<UINT>(code - kFirstCode);
}

UINT CTabulatureStemChunk::GetBeamCommandId() const
{
    if (!IsBeamed())
        return 0;
    // The first stem is tested before the last, so a stem that is both answers 16410.
    if (GetBeam()->IsFirstStem(*this))
        return kTabStemRightBeamCommand;
    return GetBeam()->IsLastStem(*this) ? kTabStemLeftBeamCommand : kTabStemMiddleBeamCommand;
}

bool CTabulatureStemChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    // This mode bit matches whatever the tools and command are.
    if ((mode & kTabStemHitTestMode) != 0)
        return true;
    // The tool groups are tried in turn; one without a match falls through to the next, so several
    // tool flags may be set together.
    if ((toolFlags & kTabStemInsertTools) != 0) {
        if (TabStemInRange(command, 16400, 16408))
            return true;
        const bool dotted = command == 16409 || command == 16432 || command == 16433 || command == 16436
            || TabStemInRange(command, 16498, 16507) || command == 16561;
        // A dotting command matches only while the stem has room for another dot.
        if (dotted && GetDots() < kMaxDots)
            return true;
    }
    if ((toolFlags & kTabStemDeleteTools) != 0) {
        if (command == 0 || TabStemInRange(command, 16400, 16408))
            return true;
        // These two commands match here only when there is a dot to take away.
        if ((command == 16432 || command == 16433) && GetDots() > 0)
            return true;
    }
    return (toolFlags & kTabStemSelectTools) != 0;
}

} // namespace ov
