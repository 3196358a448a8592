#pragma once

// The undoable changes of note heads and tablature notes. Each addresses
// the note by the path of its measure, its vertical event on the chunk
// level, its stem (note stem or tablature stem) on the sub-chunk level and
// the note on the sub-sub-chunk level.
//   COpNoteHeadChgStem: the head moves into another stem (named by a
//   second path, the stem's); its inverse moves it back.
//   COpNoteIns / COpNoteDel: a head is created in / deleted from a stem;
//   each is the other's inverse. While a VST instrument is in use the
//   insertion locks an instrument of the head's track for it; the deletion
//   that undoes it unlocks that instrument, held by its number so that one
//   deleted in the meantime is skipped. The deletion keeps what the head stored
//   (position, accidental and its offset, head shape, velocity, the cached
//   step, alteration and pitch, the recognition rectangle), and its inverse
//   gives the new head all of it back. A tablature note keeps nothing:
//   its string and fret are recorded back to 0 before it is deleted.

#include "Score/ModelOperations/ScoreAtomOperation.h"
#include "Score/RecogRect.h"

namespace ov {

class CChunk;
class CDurationChunk;
class CNoteChunk;
class COperationRecorder;
class CTabulatureNoteChunk;

class COpNoteHeadChgStem final : public CScoreAtomOperation {
public:
    // The head, held by a stem, and the stem it moves into (a note stem
    // for a head, a tablature stem for a tablature note).
    COpNoteHeadChgStem(CChunk& note, CDurationChunk& target);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // The head leaves its stem and joins the target; false when either is
    // missing or the target refuses the head.
    bool Apply() override;

private:
    COpNoteHeadChgStem() : CScoreAtomOperation(kMergeNone) {}

    // The target stem: its measure's path, its event and the stem.
    SScorePath m_target;
};

// What a deleted head stored, for the insertion that undoes the deletion.
struct SNoteHeadState {
    int position = 0;
    int accidental = 0;
    int accidentalOffset = 0;
    int headShape = 0;
    int velocity = 0;
    int step = 0;
    int alteration = 0;
    int midiPitch = 0;
    CRecogRect recogRect;

    static SNoteHeadState Of(const CNoteChunk& note);
    void ApplyTo(CNoteChunk& note) const;
};

class COpNoteIns final : public CScoreAtomOperation {
public:
    // The stem (note stem or tablature stem) and the id the new note gets.
    COpNoteIns(CDurationChunk& stem, DWORD id);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // The stem's AddNewNote (a head at position 0 without accidental, or a
    // tablature note on string 0 at fret 0), a head with the kept state of
    // a deleted head; false when the stem is missing or already holds a
    // note with the id. The MIDI model then locks the head's instrument
    // (IMidiModel::LockNoteInstrument), which the inverse unlocks.
    bool Apply() override;

private:
    friend class COpNoteDel;
    explicit COpNoteIns(DWORD id);

    DWORD m_id;
    bool m_restores = false;
    SNoteHeadState m_state;
    // The number of the instrument the last application locked; 0 none.
    DWORD m_lockedInstrument = 0;
};

class COpNoteDel final : public CScoreAtomOperation {
public:
    // The head or tablature note, held by a stem.
    explicit COpNoteDel(CNoteChunk& note);
    explicit COpNoteDel(CTabulatureNoteChunk& note);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Unlocks the instrument an insertion locked (when the deletion undoes
    // one), then the stem gives the head up and the head is destroyed.
    bool Apply() override;

private:
    friend class COpNoteIns;
    COpNoteDel(DWORD id, const SNoteHeadState& state);

    DWORD m_id;
    SNoteHeadState m_state;
    // The instrument to unlock, by number; 0 none (a deletion built from a
    // head unlocks nothing).
    DWORD m_lockedInstrument = 0;
};

// Records the state of the instrument of the stem's voice as it is, ahead
// of a recorded note insertion into the stem: the new note's MIDI note
// plays on that instrument, whose channel the allocation may change and
// the staff's record keeps, and undoing the insertion then gives it back.
// Nothing without an undo history or outside a measure with a MIDI
// measure.
void RecordNoteVoiceInstrument(COperationRecorder& recorder, CDurationChunk& stem);

} // namespace ov
