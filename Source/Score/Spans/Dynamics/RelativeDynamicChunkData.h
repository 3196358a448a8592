#pragma once

// CRelativeDynamicChunkData: a dynamic span that changes the loudness by
// proportions: the notes it covers go from the begin to the end per-mille
// of the base velocity (the first covered note's own velocity, 85 when it
// covers none). Written crescendi and hairpins are of this kind.

#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"

namespace ov {

class CRelativeDynamicChunkData : public CDynamicCommonChunkData {
public:
    // The base velocity of a span that covers no note.
    static constexpr int kNoNoteVelocity = 85;

    // Sub-type 1 takes the crescendo settings (1028, 1029), 2 the
    // decrescendo settings (1024, 1023), each percent x 10; any other
    // sub-type starts at 0 and 0 (the record gives them).
    CRelativeDynamicChunkData(const ChunkTypes& types, DWORD id, int subType);

    int GetBeginPermille() const { return m_beginPermille; }
    int GetEndPermille() const { return m_endPermille; }
    // Stores both; the MIDI group recomputes and the staff's MIDI track
    // refreshes.
    void SetBeginEndPermilleDirect(int begin, int end);
    // "Dynamics properties": recorded with an undo history
    // (COpDynamicsBeginEndPermill), else applied directly.
    bool SetBeginEndPermille(COperationRecorder& recorder, int begin, int end);

    // (per-mille x base + 500) / 1000, within 0 to 127.
    int GetBeginVelocity() const override;
    int GetEndVelocity() const override;

    // After the common body: two 16-bit per-mille values (from 586 on;
    // older files hold two bytes, each worth byte x 1000 / 85).
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer) override;

private:
    int VelocityOf(int permille) const;

    int m_beginPermille = 0;
    int m_endPermille = 0;
};

} // namespace ov
