#pragma once

// CTabulatureStemChunk: a chord of a tablature staff (kind 'tstm'), the
// duration chunk that holds tablature notes in insertion order and owns
// them (its destructor deletes them). Only voices 0 and 1 exist on
// tablature staves: voice 0's rhythm is drawn above the staff, voice 1's
// below it, and only on screen.
//
// Units: vertical codes are staff steps x 256 with the own-staff selector
// 0x8000000; staff-position codes carry the step in the low 16 bits with
// selector 0x80000. Horizontal values are layout units.
//
// Edits take a COperationRecorder: with an undo history they perform
// COpStemIns, COpStemDel, COpStemParamChg and COpNoteHeadChgStem; without
// one they change the stem directly. GUI thread.

#include "Score/Chunks/Durations/DurationChunk.h"

#include <vector>

namespace ov {

class CTabulatureNoteChunk;

class CTabulatureStemChunk : public CDurationChunk {
public:
    static constexpr int kStepUnit = 0x100;
    // GetLowestFret without a fretted note.
    static constexpr int kNoFret = 0x7FFFFFFF;

    CTabulatureStemChunk(DWORD id, int durationCode);
    // Deletes its notes.
    ~CTabulatureStemChunk() override;

    // The stem (note stem or tablature stem) in the slot (0 to 3) unchanged;
    // a rest there is deleted first. Otherwise a new tablature stem of the
    // code in the slot (-1: the first free one): its id from the recorder,
    // recorded as COpStemIns with an undo history, made directly without;
    // without a recorder the id comes from the score's object counter. None
    // when the event refuses it.
    static CChunk* Insert(COperationRecorder* recorder, CVerticalEventChunk& event, int slot, int durationCode);

    // --- Notes ---
    int GetNoteCount() const { return static_cast<int>(m_notes.size()); }
    CTabulatureNoteChunk* GetNote(int index) const;
    // List order; none past the ends.
    CTabulatureNoteChunk* FirstNote() const;
    CTabulatureNoteChunk* LastNote() const;
    CTabulatureNoteChunk* NextNote(const CChunk* note) const;
    // Takes a 'tnot' without an owner, whose MIDI note (made when missing)
    // joins the MIDI measure of a measure that has one; false for anything
    // else.
    bool AddNote(CChunk& note);
    // Gives the note up (not deleted; its MIDI note leaves the MIDI
    // measure); false when it is not held.
    bool RemoveNote(CChunk& note);
    // A new note with the id on string 0, fret 0.
    CTabulatureNoteChunk* AddNewNote(DWORD id);
    // Moves the note into the target (COpNoteHeadChgStem or directly).
    bool ChangeNoteStem(COperationRecorder& recorder, CChunk& note, CTabulatureStemChunk& target);
    // Appends the notes.
    void CollectNotes(std::vector<CChunk*>& notes) const;
    // Each note, under its MIDI pitch.
    void CollectNotes(CNoteRecord& record) const override;
    // The smallest fret above 0 among the notes; kNoFret without one.
    int GetLowestFret() const;
    bool HasNoteOnString(int string) const;
    // The note on the string, or none.
    CTabulatureNoteChunk* FindNoteOnString(int string) const;
    // Each note's cached pitch takes its MIDI note's pitch.
    void SyncNotePitches() override;
    // Every note of the other stem whose string is free here moves here
    // (COpNoteHeadChgStem); a shorter value of the other is taken over
    // (recorded); an unbeamed stem joins the other's beam.
    void MergeFrom(COperationRecorder& recorder, CTabulatureStemChunk& other);

    // --- Geometry ---
    // Voice 1 points down.
    bool IsStemDown() const;
    // The column's x, plus half the line spacing in voice 0.
    int GetX(int lineSpacing) const;
    using CDurationChunk::GetX;
    // The top line ((bottom line + 2 x lines - 2) x 256) and the bottom
    // line (x 256) with the own-staff selector.
    int GetTop() const override;
    int GetBottom() const override;
    // The top and bottom lines' staff-position codes.
    int GetTopPosition() const;
    int GetBottomPosition() const;
    int GetRightExtent() const override;
    // The vertical codes between which the rhythm of the voice is drawn:
    // voice 0 from 5 steps above the top line to 1 step above it, voice 1
    // from 1 step below the bottom line to 5 steps below it.
    void GetRhythmRange(int& upper, int& lower) const;
    // The code the rhythm is drawn with: 4 in a beam of more than one stem,
    // else the stem's own.
    int GetRhythmCode() const;

    // What Draw hands the drawing context for the rhythm: drawn only on
    // screen and on the active staff row (state flag 8), in the hidden
    // colour, at the stem's box anchor, with the rhythm code and the dots,
    // above the staff in voice 0 and below it otherwise.
    struct SRhythmDrawing {
        bool drawn = false;
        DWORD stateFlags = 0;
        int voice = 0;
        int x = 0;
        int code = 0;
        int dots = 0;
        bool above = true;
    };
    SRhythmDrawing GetRhythmDrawing(const CChunkBox& box, DWORD stateFlags, bool printing) const;
    // Asked to draw its children (extra not 0) the notes draw themselves at
    // the box; the stem's own box draws the rhythm.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;

    // --- Chunk answers ---
    bool IsSounding() const override;
    bool HasContent() const override;
    CChunk* FindChild(DWORD id) override;
    int CountNotes() const override;
    // The stem box (line spacing x 9 / 16 either side of its x, the rhythm
    // range), then each note's box.
    void RegisterBoxes(CChunkBoxPool& pool, CChunkBox* eventBox, int lineSpacing, int xOffset,
                       std::vector<int>& rowBoxes) override;
    // Into a tablature staff: the tablature stem of the slot (made with
    // this stem's value when missing; a rest there goes) takes the order
    // key, the dots and a copy of every note on its string and fret. Into
    // any other staff: a note stem of the value takes the order key and the
    // dots, and every note becomes a head of the note's pitch. The copy is
    // noted in the map.
    void PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                   CPasteAssociationsMap& map) override;
    // Tablature notes keep their strings.
    void MoveVertically(COperationRecorder& recorder, int steps) override;
    // In the step "Delete note" the stem leaves its beam, its dots, order
    // key and hidden state are recorded back, its notes are deleted and the
    // stem goes.
    bool Delete(COperationRecorder& recorder) override;
    // The stem's own box deletes the column instead when the column's only
    // note is this stem's; otherwise the stem is deleted.
    bool Delete(COperationRecorder& recorder, const CChunkBox* box);
    // The note command of the duration code.
    UINT GetCommandId() const override;
    // 16410 for the first stem of its beam, 16412 for the last, 16411 in
    // between; 0 unbeamed.
    UINT GetBeamCommandId() const;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // Every note, then the stem.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;
    bool KeepsStoredIds() const override;

    // --- Record ---
    // After the duration-chunk body: the note ids, then (from file version
    // 579) the span ids, at most one beam.
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    // A listed 'tnot' joins the stem (one named twice or held elsewhere
    // fails the load), a listed beam links it.
    void ResolveReference(CScoreObject* object) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    // Each note's record, in list order.
    void WriteChildren(CENFWriter& writer, bool includedOnly) override;

private:
    // Leaves the beam (recorded); a beam left with one stem lets it go, one
    // left without stems is deleted.
    void LeaveBeam(COperationRecorder& recorder);

    std::vector<CTabulatureNoteChunk*> m_notes;
    // The beam id of a record, until the beam links the stem.
    std::vector<DWORD> m_spanIds;
};

} // namespace ov
