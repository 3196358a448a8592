#pragma once

// CTimeSignatureChunk: a time signature (kind 'tmsg'). It starts in one
// measure column of a part and governs it and the following columns up to
// the next time signature, for all staves (the column it starts in keeps
// it). Numerator over denominator; a denominator of 0 makes it a symbol:
// numerator 2 is cut time, any other common time, each worth numerator /
// numerator. Durations in ticks, 43008 per quarter note.
//
// The list of the columns it governs, its drawing and editing come with
// the time-signature commands.

#include "Score/Chunks/Chunk.h"

namespace ov {

class CTimeSignatureChunk : public CChunk {
public:
    static constexpr int kWholeTicks = 0x2A000;

    // Common time (4 over symbol), shown at a line end.
    explicit CTimeSignatureChunk(DWORD id);

    int GetNumerator() const { return m_numerator; }
    int GetDenominator() const { return m_denominator; }
    bool ShowsAtLineEnd() const { return m_showAtLineEnd != 0; }
    // Stores the values; a numerator below 1 or a negative denominator
    // changes nothing (false).
    bool SetSignatureDirect(int numerator, int denominator, bool showAtLineEnd);

    // The numerator and the denominator (the numerator for a symbol).
    void GetFraction(int& numerator, int& denominator) const;
    // numerator x 0x2A000 / denominator; 0x2A000 for a symbol.
    int GetMeasureTicks() const;
    // 0x2A000 / denominator; 0x2A000 / numerator for a symbol.
    int GetBeatTicks() const;

    // After the empty chunk body: numerator, denominator, show-at-line-end
    // and hidden. A numerator below 1 or a negative denominator is corrupt:
    // the durations divide by them.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    int m_numerator = 4;
    int m_denominator = 0;
    BYTE m_showAtLineEnd = 1;
};

} // namespace ov
