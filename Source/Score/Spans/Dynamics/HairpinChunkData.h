#pragma once

// CHairpinChunkData: a hairpin ('dyn-', markers 'dyn[' and 'dyn]', pieces
// 'dyn~'): a wedge that opens (sub-type 1) or closes over its extent. The
// opening is half the height of the open end in vertical-code units (256
// a staff step); it is the span's property 0.

#include "Score/Spans/Dynamics/RelativeDynamicChunkData.h"

namespace ov {

class CHairpinChunkData : public CRelativeDynamicChunkData {
public:
    static constexpr int kDefaultOpening = 512;
    static constexpr int kMinimumOpening = 128;
    static constexpr int kDefaultHairpinPitch = 0x8801300;

    // The family's kind tags.
    static const ChunkTypes& CHairpinTypes();

    CHairpinChunkData(DWORD id, int subType);

    int GetOpening() const { return m_opening; }
    int GetProperty0() const override { return m_opening; }
    void SetProperty0(int value) override { m_opening = value; }
    bool IsHairpin() const override;

    CDynamicCommonChunk* CreatePiece(DWORD id) override;
    // "Delete crescendo" (sub-type 1) or "Delete decrescendo": voice and
    // shown state are recorded, then (with an undo history) per-mille pair,
    // base pitch, opening and shown state again, so that undoing restores
    // them; then the markers and the span.
    bool Delete(COperationRecorder& recorder, int flag) override;
    // The other's base pitch, opening, voice and per-mille pair.
    void CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other) override;

    // After the relative body: the 32-bit opening.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer) override;

private:
    int m_opening = kDefaultOpening;
};

} // namespace ov
