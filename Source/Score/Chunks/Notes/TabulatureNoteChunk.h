#pragma once

// CTabulatureNoteChunk: a note of a tablature staff (kind 'tnot'), a fret
// number written on a string line, held by its tablature stem (the owner).
// Its pitch is the open string's pitch plus the fret (CMeasure::
// GetTabPitch). Strings count from 0 at the staff's bottom line; a string's
// line lies at the measure's bottom-line step + 2 x string (own staff).
//
// Edits take a COperationRecorder: with an undo history they perform
// COpNoteParam (5 fret, 6 string, 3 velocity), COpNoteIns, COpNoteDel and
// COpNoteHeadChgStem; without one they change the note directly. GUI thread.

#include "Score/Chunks/Notes/NoteBaseChunk.h"

namespace ov {

class CNoteChunk;
class CPasteAssociationsMap;
class CRect;
class CStemChunk;
class CTabulatureStemChunk;

class CTabulatureNoteChunk : public CNoteBaseChunk {
public:
    // Parameters by number (GetParam, SetParamRaw, COpNoteParam).
    enum EParam { kParamVelocity = 3, kParamFret = 5, kParamString = 6 };
    // Typing state of the fret number (the page view's fret-typing focus).
    enum EEditing { kNotEditing = 0, kJustFocused = 1, kTyping = 2 };
    static constexpr int kMaxFret = 99;
    // How far above its open string a note is played before it moves to
    // another string.
    static constexpr int kReachFrets = 24;
    // The hit area that drags the note along the strings.
    static constexpr int kHandleString = 6;
    static constexpr int kHitAreaKind = 1;

    explicit CTabulatureNoteChunk(DWORD id);

    // The owning tablature stem, or none.
    CTabulatureStemChunk* GetTabStem() const;
    int GetString() const { return m_string; }
    int GetFret() const { return m_fret; }
    int GetEditing() const { return m_editing; }
    void SetEditing(int editing) { m_editing = editing; }
    // The staff-position code of the string's line (own-staff selector);
    // the default measure's bottom line without a measure.
    int GetStringPosition() const;
    static int GetStringPosition(const CMeasure* measure, int string);
    // The line count of the measure (5 without one).
    int GetLineCount() const;

    int GetParam(int kind) const;
    // Stores the parameter (fret clamped to 0..99, string to 0 and up,
    // velocity to 0..127) and refreshes the cached pitch. Other numbers
    // change nothing.
    void SetParamRaw(int kind, int value);
    // Records COpNoteParam, or stores directly without an undo history.
    void SetParam(COperationRecorder& recorder, int kind, int value);

    // A new note (id from the recorder) on the string of the stem: recorded
    // COpNoteIns or made by the stem; then the string is recorded.
    static CTabulatureNoteChunk* Insert(COperationRecorder& recorder, CTabulatureStemChunk& stem, int string);
    // The string under a staff position: (its step - the measure's bottom
    // line) / 2.
    static CTabulatureNoteChunk* InsertAtPosition(COperationRecorder& recorder, CTabulatureStemChunk& stem,
                                                  int position);
    // In a step without name: the digit replaces the fret of a just-focused
    // note, else it is appended ((fret x 10 + digit) mod 100).
    void TypeFretDigit(COperationRecorder& recorder, int digit);
    // In a step without name: the last digit goes (fret / 10).
    void DeleteFretDigit(COperationRecorder& recorder);

    // The measure's tablature pitch of string and fret; the cached pitch
    // without a measure.
    int GetMidiPitch() const;
    int GetSoundingPitch() const override;
    // The note plays the pitch: on its own string when it lies 0 to 24
    // frets above the open string, else on the nearest string below (or
    // above) that reaches it; unchanged when none does.
    void SetPitch(int pitch, COperationRecorder& recorder);
    // The fret a pitch needs on a string; may lie outside 0..99.
    int GetFretFor(int string, int pitch) const;

    // --- Paste ---
    // A new note in the tablature stem on this note's string, with its fret
    // and velocity, noted in the map.
    CTabulatureNoteChunk* PasteInto(CTabulatureStemChunk& stem, COperationRecorder& recorder,
                                    CPasteAssociationsMap& map) const;
    using CChunk::PasteInto;
    // A new head in the note stem, on the own staff's bottom line and then
    // spelled to this note's pitch, noted in the map.
    CNoteChunk* PasteConverted(CStemChunk& stem, COperationRecorder& recorder, CPasteAssociationsMap& map) const;

    // --- Page view ---
    // The box: x - w to x + w (w = line spacing x 9 / 8 x 3 / 4) around the
    // column's x, a step above and below the string line (vertical codes).
    CRect GetBoxRect(int x, int lineSpacing) const;
    // What Draw hands the drawing context: the fret number centred at x on
    // the string line (a step with the own-staff selector), in the state
    // colours (selected note, hidden stem); while the fret is typed, a
    // frame round the box reaching 170 position units further above and
    // below (positions frameTop over frameBottom).
    struct SDrawing {
        DWORD stateFlags = 0;
        int voice = -1;
        int x = 0;
        int step = 0;
        int fret = 0;
        bool frame = false;
        int frameLeft = 0;
        int frameTop = 0;
        int frameRight = 0;
        int frameBottom = 0;
    };
    // The note's own box places the number at its middle; any other box
    // (the column's, when the stem draws its notes) at its anchor.
    SDrawing GetDrawing(const CChunkBox& box, DWORD stateFlags) const;
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // The string handle (kind 1, handle 6) at the middle of the box on the
    // string line.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // A drag of the string handle more than one step up moves the note to
    // the string above, two or more steps down to the string below, each
    // keeping its pitch; a note already on that string takes this note's
    // string. Refused when a fret would leave 0..99 or no string is there.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // The voice modulo 2 (a negative voice counts from the end: -1 is
    // voice 1): the note moves into the tablature stem of that voice of its
    // column (made when missing; the whole stem changes voice when it is
    // the stem's only note and the voice is free). Nothing when the stem
    // already has the voice or another kind of chunk fills it.
    void SetVoice(COperationRecorder& recorder, int voice) override;
    // In the step "Delete notehead": the only note of its stem deletes the
    // stem instead (the column when it holds nothing else); otherwise the
    // note goes, its string and fret recorded as 0 first so that undo
    // restores them.
    bool Delete(COperationRecorder& recorder) override;
    // Note values for inserting and deleting (and command 0 for deleting),
    // command 0 with the hidden-symbols tool, and selection tool 0x400.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // What deleting the note through its stem does: with an undo history
    // string 0 and fret 0 are recorded, then COpNoteDel; without one the
    // note leaves the stem and is destroyed. The caller must not touch it
    // afterwards.
    bool DeleteFromStem(COperationRecorder& recorder);

    // --- Record ---
    // Stem id, string, fret, then velocity and MIDI pitch (from file
    // version 579). A fret above 99 is corrupt.
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    // The pitch is refreshed first.
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    // The stem id as read, or 0.
    DWORD GetStoredStemId() const;

private:
    int m_string = 0;
    int m_fret = 0;
    int m_editing = kNotEditing;
};

} // namespace ov
