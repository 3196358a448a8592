#pragma once

// CMeasureChunk: the base of the chunks that stand in one measure at one
// horizontal place (clefs, vertical events, texts, dynamics, tempo marks,
// MIDI event chunks, span markers and pieces). It knows its measure (which
// owns it through its chunk list) and its position in the measure's content
// area, in units of 1/0x8000 of its width: 0 the left edge, 0x8000 the right.

#include "Score/Chunks/Chunk.h"

namespace ov {

class CMeasure;

class CMeasureChunk : public CChunk {
public:
    static constexpr int kMeasureEnd = 0x8000;

    // Position 0, no measure.
    CMeasureChunk(DWORD kind, DWORD id);

    CMeasure* GetMeasure() const { return m_pMeasure; }
    // The measure that lists the chunk sets itself here.
    void SetMeasure(CMeasure* measure) { m_pMeasure = measure; }
    int GetPosition() const { return m_position; }
    void SetPositionDirect(int position) { m_position = position; }
    // The measure id the chunk's record named; 0 before a read.
    DWORD GetReadMeasureId() const;

    // Pending row 0 holds exactly the measure id.
    void PrepareRead() override;
    // The measure id and the position.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void DropLinks() override;

private:
    CMeasure* m_pMeasure = nullptr;
    int m_position = 0;
};

} // namespace ov
