#pragma once

// CMeasureSimplePosChunk: a measure chunk with one vertical position (texts,
// chord symbols, tempo marks and every single symbol). The position code
// holds the staff step in bits 8 to 23 (0x8000 the reference step), a
// fraction of a step in bits 0 to 7 and one staff selector bit: 0x8000000
// own staff, 0x20000000 the staff above, 0x1000000 the staff below.

#include "Score/Chunks/MeasureChunk.h"

namespace ov {

class CMeasureSimplePosChunk : public CMeasureChunk {
public:
    static constexpr int kOwnStaff = 0x8000000;
    static constexpr int kStaffSelectorMask = 0x2F000000;

    // Position 0, pitch 0, shown.
    CMeasureSimplePosChunk(DWORD kind, DWORD id);

    int GetPitch() const override { return m_pitch; }
    void SetPitchDirect(int pitch) { m_pitch = pitch; }
    // With an undo history it would be recorded (merging with the last).
    void SetPitch(COperationRecorder& recorder, int pitch) override;

    // Kind 7 only: the pitch follows y, the position x; a drag past the
    // row's first or last measure keeps the chunk in that measure, a drag
    // into a neighbour within the row carries it there, measure by measure,
    // with x measured across their widths.
    void MoveToPoint(int hitAreaKind, int x, int y, const std::vector<CMeasure*>& row,
                     COperationRecorder& recorder) override;
    // One hit area at the box's x and the pitch (kind 7, sub-kind 3), added
    // to the row's list.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // With an undo history the pitch and the shown state go first, so that
    // undoing the deletion restores both.
    bool Delete(COperationRecorder& recorder) override;

    // After the measure-chunk body: the pitch and, from 582 on, the hidden
    // byte; a pitch without a staff selector is on its own staff.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    int m_pitch = 0;
};

} // namespace ov
