#pragma once

// CKeySignatureChunk: a key signature (kind 'kysg'), kept by the measure in
// which it starts: its accidental kind (128 sharps, 32 flats, 0 none), the
// number of accidentals and whether a key change at a line start is also
// announced at the end of the line before. It keeps the measures it governs
// (each registers itself); the last measure that leaves it deletes it, and a
// key signature that goes makes its measures forget it. The chain along the
// staff comes with the key-signature chain.

#include "Score/Chunks/Chunk.h"

#include <array>
#include <vector>

namespace ov {

class CMeasure;

class CKeySignatureChunk : public CChunk {
public:
    static constexpr int kSharps = 128;
    static constexpr int kFlats = 32;

    // No accidentals.
    explicit CKeySignatureChunk(DWORD id);
    // Every measure it still governs forgets it.
    ~CKeySignatureChunk() override;

    int GetAccidentalKind() const { return m_accidentalKind; }
    int GetCount() const { return m_count; }
    bool ShowsAtLineEnd() const { return m_showAtLineEnd != 0; }
    // Stores the three values (the count is kept to 0..7).
    void SetKeyDirect(int count, int accidentalKind, bool showAtLineEnd);

    // The measures it governs, in column order.
    const std::vector<CMeasure*>& GetMeasures() const { return m_measures; }
    // Appends a measure (a load links them in file order). A listed
    // measure is not added twice.
    void AppendMeasure(CMeasure& measure);
    // Adds a measure in column order and makes the key the measure's.
    void AddMeasure(CMeasure& measure);
    // Takes the measure out; true when none is left.
    bool RemoveMeasure(CMeasure& measure);

    // The key signatures before and after it along the staff, set by the
    // staff's relink.
    CKeySignatureChunk* GetPrevious() const { return m_pPrevious; }
    CKeySignatureChunk* GetNext() const { return m_pNext; }
    void SetPrevious(CKeySignatureChunk* previous) { m_pPrevious = previous; }
    void SetNext(CKeySignatureChunk* next) { m_pNext = next; }
    // Writes the alterations of the key into a zero-filled table of 11
    // octaves x 7 steps (C = 0 .. B = 6): +1 (sharps) or -1 (flats) on each
    // step of its accidentals in every octave.
    void FillAlterations(std::array<int, 77>& table) const;

    // Four bytes after the empty chunk body: kind, count, show-at-line-end,
    // hidden. A count above 7 is corrupt: it indexes the tables of seven
    // accidentals.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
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
