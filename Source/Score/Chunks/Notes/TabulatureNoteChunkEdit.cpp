// CTabulatureNoteChunk: insertion, fret typing, re-pitching, dragging along
// the strings, voice changes, deletion and the palette answers.

#include "Score/Chunks/Notes/TabulatureNoteChunk.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/NoteHeadOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <memory>

namespace ov {

namespace {

constexpr UINT kTabNoteTypingStep = 0;
constexpr UINT kTabNoteDeleteStep = 44045;
constexpr UINT kTabNoteVoiceStep = 44095;
constexpr int kTabNoteStepUnit = 0x100;
constexpr DWORD kTabNoteInsertTools = 0x10;
constexpr DWORD kTabNoteDeleteTools = 0x40;
constexpr DWORD kTabNoteSelectTools = 0x400;
constexpr DWORD kTabNoteHiddenSymbolsTools = 0x10000;
constexpr int kTabNoteVoices = 2;

// Both ends count as fitting. SetPitch passes the playing reach of 24, MoveTo the largest fret of
// 99.
bool TabNoteFretFits(int fret, int reach)
{
    return fret >= 0 && fret <= reach;
}

} // namespace

// Both routes create the note under the same new id, and it is then looked up in the stem by that
// id, since performing the operation answers only success or failure. The string is set afterwards
// through SetParam, so it is a recorded change of its own when there is an undo history.
CTabulatureNoteChunk* CTabulatureNoteChunk::Insert(COperationRecorder& recorder, CTabulatureStemChunk& stem,
                                                   int string)
{
    const DWORD id = recorder.NewId();
    if (recorder.HasUndoHistory()) {
        RecordNoteVoiceInstrument(recorder, stem);
        if (!recorder.Perform(std::make_unique<COpNoteIns>(stem, id)))
            return nullptr;
    } else if (stem.AddNewNote(id) == nullptr) {
        return nullptr;
    }
    auto* note = dynamic_cast<CTabulatureNoteChunk*>(stem.FindChild(id));
    if (note != nullptr)
        note->SetParam(recorder, kParamString, string);
    return note;
}

CTabulatureNoteChunk* CTabulatureNoteChunk::InsertAtPosition(COperationRecorder& recorder, CTabulatureStemChunk& stem,
                                                             int position)
{
    const int bottom = GetStringPosition(stem.GetMeasure(), 0) & 0xFFFF;
    // Two steps make a string: with the bottom line at 0x8000, positions 0x8004 and 0x8005 both
    // give string 2. The masks drop the staff selector from both sides before they are subtracted.
    return Insert(recorder, stem, ((position & 0xFFFF) - bottom) / 2);
}

void CTabulatureNoteChunk::TypeFretDigit(COperationRecorder& recorder, int digit)
{
    if (digit < 0 || digit > 9)
        return;
    // Fret 12 and digit 5 give 125 mod 100 = 25, so the oldest digit drops out. A just-focused
    // note takes 5 alone, and the state change below makes the next digit append.
    const int fret = m_editing == kJustFocused ? digit : (m_fret * 10 + digit) % (kMaxFret + 1);
    recorder.Begin(kTabNoteTypingStep);
    SetParam(recorder, kParamFret, fret);
    recorder.End();
    if (m_editing != kNotEditing)
        m_editing = kTyping;
}

void CTabulatureNoteChunk::DeleteFretDigit(COperationRecorder& recorder)
{
    recorder.Begin(kTabNoteTypingStep);
    // Fret 12 becomes 1, then 0; deleting again leaves 0.
    SetParam(recorder, kParamFret, m_fret / 10);
    recorder.End();
    if (m_editing != kNotEditing)
        m_editing = kTyping;
}

void CTabulatureNoteChunk::SetPitch(int pitch, COperationRecorder& recorder)
{
    if (GetMeasure() == nullptr)
        return;
    const int own = GetFretFor(m_string, pitch);
    if (TabNoteFretFits(own, kReachFrets)) {
        SetParam(recorder, kParamFret, own);
        return;
    }
    // Below the open string: the strings below while the pitch stays below
    // them; far above it: the strings above while it stays out of reach.
    const int direction = own < 0 ? -1 : 1;
    // Example with open strings a fourth apart: pitch 70 on a string open at 40 needs fret 30, the
    // next string up (45) needs 25, and the one after (50) needs 20, which is within 24 and is
    // taken.
    const int lines = GetLineCount();
    for (int string = m_string + direction; string >= 0 && string < lines; string += direction) {
        const int fret = GetFretFor(string, pitch);
        if (TabNoteFretFits(fret, kReachFrets)) {
            SetParam(recorder, kParamString, string);
            SetParam(recorder, kParamFret, fret);
            return;
        }
        // Strings are taken to rise in pitch from the bottom line. Going down, a fret that is not
        // negative but beyond reach only grows on lower strings; going up, a negative fret only
        // falls further. Neither can fit later, so the search ends with the note unchanged.
        if (direction < 0 ? fret >= 0 : fret <= kReachFrets)
            return;
    }
}

CRect CTabulatureNoteChunk::GetBoxRect(int x, int lineSpacing) const
{
    // Integer steps from left to right, each division rounding down: spacing 16 gives 18, then 54
    // / 4 = 13. Regrouping the factors can change the width.
    const int halfWidth = lineSpacing * 9 / 8 * 3 / 4;
    const int line = GetStringPosition() * kTabNoteStepUnit;
    return CRect(x - halfWidth, line - kTabNoteStepUnit, x + halfWidth, line + kTabNoteStepUnit);
}

void CTabulatureNoteChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    if (box == nullptr)
        return;
    const int index = pool.Take();
    CChunkHitArea& area = pool.GetRecord(index);
    area.Set((box->GetRect().left + box->GetRect().right) / 2, GetStringPosition() * kTabNoteStepUnit, kHitAreaKind,
             this, kHandleString);
    // The row is given the record's index in the pool, not a pointer to it.
    rowHitAreas.push_back(index);
}

void CTabulatureNoteChunk::MoveTo(CChunkHitArea* hitArea, int /*x*/, int y, COperationRecorder& recorder)
{
    CTabulatureStemChunk* stem = GetTabStem();
    if (hitArea == nullptr || hitArea->GetKind() != kHandleString || stem == nullptr || GetMeasure() == nullptr)
        return;
    // Positive when the pointer is below the string line. For a line at step 0x8004, a pointer at
    // step 0x8006 gives -2 and moves up, one at 0x8002 gives 2 and moves down; in between the
    // string stays.
    const int steps = (GetStringPosition() & 0xFFFF) - ((y / kTabNoteStepUnit) & 0xFFFF);
    int string = m_string;
    if (steps < -1 && m_string < GetLineCount() - 1)
        string = m_string + 1;
    else if (steps >= 2 && m_string > 0)
        string = m_string - 1;
    if (string == m_string)
        return;
    // Both frets are worked out before anything is stored, because each depends on the string and
    // pitch the two notes have now. A refused swap therefore leaves both notes untouched.
    const int fret = GetFretFor(string, GetMidiPitch());
    CTabulatureNoteChunk* other = stem->FindNoteOnString(string);
    const int otherFret = other != nullptr ? GetFretFor(m_string, other->GetMidiPitch()) : 0;
    if (!TabNoteFretFits(fret, kMaxFret) || !TabNoteFretFits(otherFret, kMaxFret))
        return;
    if (other != nullptr) {
        other->SetParam(recorder, kParamString, m_string);
        other->SetParam(recorder, kParamFret, otherFret);
    }
    SetParam(recorder, kParamString, string);
    SetParam(recorder, kParamFret, fret);
}

// The note either takes its whole stem along or moves alone into a stem of the target voice, found
// or newly made. The checks that refuse the change come before Begin, so a refusal opens no step,
// and both ways out after it call End.
void CTabulatureNoteChunk::SetVoice(COperationRecorder& recorder, int voice)
{
    // A negative voice counts back from voice 1, as the slots of a
    // tablature staff wrap around.
    const int target = (voice % kTabNoteVoices + kTabNoteVoices) % kTabNoteVoices;
    CTabulatureStemChunk* stem = GetTabStem();
    CVerticalEventChunk* event = GetVerticalEvent();
    if (stem == nullptr || event == nullptr || stem->GetVoice() == target)
        return;
    CChunk* present = event->GetVoiceChunk(target);
    if (present != nullptr && present->GetKind() != MakeKind("tstm"))
        return;
    recorder.Begin(kTabNoteVoiceStep);
    if (present == nullptr && stem->GetNoteCount() == 1) {
        stem->SetVoice(recorder, target);
        recorder.End();
        return;
    }
    auto* targetStem = dynamic_cast<CTabulatureStemChunk*>(present);
    if (targetStem == nullptr) {
        targetStem = dynamic_cast<CTabulatureStemChunk*>(
            CTabulatureStemChunk::Insert(&recorder, *event, target, stem->GetDurationCode()));
        // Insert is given only the duration code, so the dots are carried over separately to keep
        // the length of the new stem equal.
        if (targetStem != nullptr && targetStem->GetDots() != stem->GetDots())
            targetStem->SetParam(recorder, CDurationChunk::kParamDots, stem->GetDots());
    }
    // The old stem is deleted only after a successful move that emptied it, as when a lone note
    // joins a stem already present. A failed move leaves it in place.
    if (targetStem != nullptr && stem->ChangeNoteStem(recorder, *this, *targetStem) && stem->GetNoteCount() == 0)
        stem->Delete(recorder);
    recorder.End();
}

bool CTabulatureNoteChunk::Delete(COperationRecorder& recorder)
{
    CTabulatureStemChunk* stem = GetTabStem();
    if (stem == nullptr)
        return false;
    recorder.Begin(kTabNoteDeleteStep);
    bool deleted = false;
    if (stem->GetNoteCount() == 1) {
        CVerticalEventChunk* event = stem->GetVerticalEvent();
        // The column goes only when this stem is its single counted voice; otherwise just the stem
        // does.
        deleted = event != nullptr && event->CountVoices(false) == 1 ? event->Delete(recorder) : stem->Delete(recorder);
    } else {
        // The note may be destroyed by this call, so what follows uses only the recorder and the
        // local result.
        deleted = DeleteFromStem(recorder);
    }
    recorder.End();
    return deleted;
}

bool CTabulatureNoteChunk::DeleteFromStem(COperationRecorder& recorder)
{
    CTabulatureStemChunk* stem = GetTabStem();
    if (stem == nullptr)
        return false;
    if (recorder.HasUndoHistory()) {
        SetParam(recorder, kParamString, 0);
        SetParam(recorder, kParamFret, 0);
        return recorder.Perform(std::make_unique<COpNoteDel>(*this));
    }
    DeleteMidiNote();
    // The stem must let go of the note before it is destroyed, or it would keep a dangling
    // pointer.
    stem->RemoveNote(*this);
    delete this;
    return true;
}

bool CTabulatureNoteChunk::MatchesTool(DWORD toolFlags, UINT command, int /*mode*/) const
{
    // The ten note-value commands, both ends included.
    const bool noteValue = command >= 16400 && command <= 16409;
    if ((toolFlags & kTabNoteInsertTools) != 0 && noteValue)
        return true;
    if ((toolFlags & kTabNoteDeleteTools) != 0 && (noteValue || command == 0))
        return true;
    // The hidden-symbols bit counts only together with the insert bit: flags 0x10010 match command
    // 0, 0x10000 alone does not.
    if ((toolFlags & kTabNoteInsertTools) != 0 && (toolFlags & kTabNoteHiddenSymbolsTools) != 0 && command == 0)
        return true;
    return (toolFlags & kTabNoteSelectTools) != 0;
}

} // namespace ov
