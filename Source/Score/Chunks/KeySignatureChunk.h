#pragma once

// CKeySignatureChunk: a key signature (kind 'kysg'), kept by the measure in
// which it starts: its accidental kind (128 sharps, 32 flats, 0 none), the
// number of accidentals and whether a key change at a line start is also
// announced at the end of the line before. The measures it governs and the
// chain along the staff come with the key-signature chain.

#include "Score/Chunks/Chunk.h"

namespace ov {

class CKeySignatureChunk : public CChunk {
public:
    static constexpr int kSharps = 128;
    static constexpr int kFlats = 32;

    // No accidentals.
    explicit CKeySignatureChunk(DWORD id);

    int GetAccidentalKind() const { return m_accidentalKind; }
    int GetCount() const { return m_count; }
    bool ShowsAtLineEnd() const { return m_showAtLineEnd != 0; }
    // Stores the three values (the count is kept to 0..7).
    void SetKeyDirect(int count, int accidentalKind, bool showAtLineEnd);

    // Four bytes after the empty chunk body: kind, count, show-at-line-end,
    // hidden. A count above 7 is corrupt: it indexes the tables of seven
    // accidentals.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    BYTE m_accidentalKind = 0;
    BYTE m_count = 0;
    BYTE m_showAtLineEnd = 0;
};

} // namespace ov
