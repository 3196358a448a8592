#pragma once

// CKeySignatureChunk: a key signature (kind 'kysg'), kept by the measure in
// which it starts: its accidental kind (128 sharps, 32 flats, 0 none), the
// number of accidentals (0 to 7) and whether a key change at a line start is
// also announced at the end of the line before. It governs its measure and
// the following measures of the staff up to the next key signature: it
// keeps them in column order (the first is where it starts), feeds their
// pitch context (FillAlterations) and sets the key of their MIDI systems.
// The last measure that leaves it deletes it; a key signature that goes
// makes its measures forget it. The staff's relink
// (CStaff::RelinkKeySignatures) assigns the measures and chains the key
// signatures of a staff through their previous and next links.

#include "Score/Chunks/Chunk.h"

#include <array>
#include <vector>

namespace ov {

class CMeasure;
class CPasteAssociationsMap;

class CKeySignatureChunk : public CChunk {
public:
    static constexpr int kSharps = 128;
    static constexpr int kFlats = 32;
    static constexpr int kMaxCount = 7;

    // What drawing a key signature hands the drawing context: the
    // cancelling naturals and the accidentals (code 0x80 sharp, 0x20 flat),
    // each with their staff steps, and the state flags; nothing under a
    // percussion or tablature clef.
    struct SDrawing {
        bool drawn = false;
        UINT stateFlags = 0;
        int accidental = 0;
        int naturalCount = 0;
        std::array<int, kMaxCount> naturalSteps{};
        int count = 0;
        std::array<int, kMaxCount> steps{};
    };

    // No accidentals, no measures, no links.
    explicit CKeySignatureChunk(DWORD id);
    // Leaves the chain; every measure it still governs forgets it.
    ~CKeySignatureChunk() override;

    int GetAccidentalKind() const { return m_accidentalKind; }
    int GetCount() const { return m_count; }
    bool ShowsAtLineEnd() const { return m_showAtLineEnd != 0; }
    // Stores the three values (the count kept to 0..7) and sets the MIDI key
    // of every governed measure.
    void SetKey(int count, int accidentalKind, bool showAtLineEnd);
    // The MIDI key: +count for sharps, -count for flats, 0 otherwise.
    int GetMidiKey() const;

    // ---- governed measures ----
    const std::vector<CMeasure*>& GetMeasures() const { return m_measures; }
    // Appends a measure (a load links them in file order). A listed
    // measure is not added twice.
    void AppendMeasure(CMeasure& measure);
    // Makes the key the measure's (the measure leaves its former key
    // signature), lists it in column order and sets its MIDI key.
    void AddMeasure(CMeasure& measure);
    // Takes the measure out of the list and resets its MIDI key; the
    // measure has already let the key go. True when none is left.
    bool RemoveMeasure(CMeasure& measure);
    // True when the key signature starts in the measure.
    bool IsFirstMeasure(const CMeasure& measure) const;

    // The key signatures before and after it along the staff, set by the
    // staff's relink.
    CKeySignatureChunk* GetPrevious() const { return m_pPrevious; }
    CKeySignatureChunk* GetNext() const { return m_pNext; }
    void SetPrevious(CKeySignatureChunk* previous) { m_pPrevious = previous; }
    void SetNext(CKeySignatureChunk* next) { m_pNext = next; }

    // ---- what the key gives ----
    // Writes the alterations of the key into a zero-filled table of 11
    // octaves x 7 steps (C = 0 .. B = 6): +1 (sharps) or -1 (any other
    // kind) on each step of its accidentals in every octave.
    void FillAlterations(AccidentalState& table) const;
    // The naturals that cancel the previous key: none without one, all of
    // its accidentals when it is of another kind, those beyond this key's
    // count when it is of the same kind.
    int GetNaturalCount() const;
    // The room the key takes, unit the accidental advance: none inside a
    // line when the previous key is the same (kind and count); otherwise
    // unit x (naturals + count) + unit / 2, naturals inside a line only.
    int GetWidth(int unit, bool insideLine) const;
    // What the key draws under a clef of the kind (1 when there is none).
    SDrawing GetDrawing(int clefKind, bool insideLine, UINT stateFlags) const;

    // ---- editing ----
    // Inserts a key signature with the id and no accidentals in the measure
    // (recorded with an undo history) and answers the measure's key
    // signature after it.
    static CKeySignatureChunk* Insert(COperationRecorder& recorder, DWORD id, CMeasure& measure);
    // The recorded key change; the staff relinks its key signatures.
    void Change(COperationRecorder& recorder, int count, int accidentalKind, bool showAtLineEnd);
    // Step "Change chunk visibility".
    void SetHidden(COperationRecorder& recorder, bool hidden);
    // Step "Change key signature": with an undo history the key and the
    // hidden state are recorded before the deletion, so that undo restores
    // them; without one the key is destroyed and the staff relinks.
    bool Delete(COperationRecorder& recorder) override;
    // Makes the target measure start a key signature (inserting one unless
    // it already starts one) and gives it this key.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map);

    // ---- page view ----
    // True for a hit test, key-signature commands when inserting, deleting
    // (also without command), selecting, the properties mode and the hide
    // toggle without command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // 16482 without accidentals, 16483 to 16489 sharps, 16490 to 16496
    // flats.
    UINT GetCommandId() const override;
    bool HasSelection() const { return IsSelected(); }
    // The key's box from x (layout units in the row) over the width, unit
    // the accidental advance; layout flag 1 marks a line start. Inside a
    // line a key equal to the previous one registers none. The layout flags
    // are stored with the box.
    void RegisterBoxes(CChunkBoxPool& pool, int x, int unit, UINT layoutFlags, std::vector<int>& rowBoxes);
    // Draws GetDrawing at the box's anchor under the clef in force at the
    // start of the measure the box lies in.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;

    // ---- object ----
    // Four bytes after the empty chunk body: kind, count, show-at-line-end,
    // hidden. A count above 7 is read as 7: the tables hold seven
    // accidentals.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    // The measures in column order once their columns are placed.
    void SortChildren() override;
    void DropLinks() override;

private:
    BYTE m_accidentalKind = 0;
    BYTE m_count = 0;
    BYTE m_showAtLineEnd = 0;
    std::vector<CMeasure*> m_measures;
    CKeySignatureChunk* m_pPrevious = nullptr;
    CKeySignatureChunk* m_pNext = nullptr;
};

} // namespace ov
