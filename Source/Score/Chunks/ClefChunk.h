#pragma once

// CClefChunk: a clef standing in a measure (kind 'clef'): its kind (1
// treble ... 9 bass an octave lower, 10 percussion, 11 tablature) and, for
// tablature, the pitch of each string from the lowest line up. The clef in
// force along a staff and the clef's drawing come with the clef chain.

#include "Score/Chunks/MeasureChunk.h"

#include <vector>

namespace ov {

class CClefChunk : public CMeasureChunk {
public:
    static constexpr int kTreble = 1;
    static constexpr int kPercussion = 10;
    static constexpr int kTablature = 11;

    // A treble clef at position 0, without string pitches.
    explicit CClefChunk(DWORD id);

    int GetClefKind() const { return m_clefKind; }
    void SetKindDirect(int kind) { m_clefKind = kind; }
    const std::vector<int>& GetStringPitches() const { return m_stringPitches; }
    // Stores the pitch of a string, growing the array (new entries 0).
    void SetStringPitchDirect(int string, int pitch);

    // After the measure-chunk body: kind, hidden flag and, from 585 on,
    // the string pitches (count and low bytes).
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    int m_clefKind = kTreble;
    std::vector<int> m_stringPitches;
};

} // namespace ov
