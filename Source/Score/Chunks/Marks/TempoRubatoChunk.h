#pragma once

// CTempoRubatoChunk ('temr'): the rubato mark, a deviation in per-mille
// from the tempo in force at its place (TempoInForceAt), kept in -150 to
// 150 by every edit. It never matches a tool and answers no command.

#include "Score/Chunks/Marks/TempoChange.h"
#include "Score/Chunks/MeasureSimplePosChunk.h"

namespace ov {

class CMeasure;

class CTempoRubatoChunk : public CMeasureSimplePosChunk, public ITempoChange {
public:
    static constexpr int kDefaultPitch = 0x8800C00;
    static constexpr int kLimit = 150;
    // The drag range of a rubato mark's vertical value (a staff step x 256
    // without staff selector): -150 at the low end, +150 at the high end.
    static constexpr int kLowestHeight = 0x7FF900;
    static constexpr int kHighestHeight = 0x800F00;

    explicit CTempoRubatoChunk(DWORD id);

    int GetRubato() const { return m_perMille; }
    // Stores the per-mille clamped to +-150, then refreshes the linked tempo
    // event.
    void SetRubato(int perMille);

    // The per-mille a vertical value stands for, and back.
    static int RubatoFromHeight(int height);
    static int HeightFromRubato(int perMille);

    // base + (base x per-mille + 500) / 1000 with the tempo in force as base.
    int GetTempo() const override;
    // Nothing when the mark yields the tempo already, or when the tempo in
    // force is 0 (no per-mille reaches another tempo); otherwise the
    // per-mille that comes nearest, clamped, recorded in a step "Tempo
    // rubato properties".
    void ChangeTempo(COperationRecorder& recorder, int quarterTempo) override;
    int GetTicks() const override;
    void MoveToTick(COperationRecorder& recorder, CMidiSyncObject& midiMeasure, int tick) override;

    // With an undo history the deviation is recorded first, so that undoing
    // the deletion, which brings back a bare mark, restores it.
    bool Delete(COperationRecorder& recorder) override;

    // "R=n‰" at the box's anchor.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // From half a line spacing left of x to eight spacings right of it, from
    // the pitch to six steps above it.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;

    // After the simple-position body: the 32-bit per-mille.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    int m_perMille = 0;
};

// Records the insertion of a rubato mark with the id at the position and
// its per-mille (truncated toward zero); the new mark, or none.
CTempoRubatoChunk* CreateRubato(COperationRecorder& recorder, CMeasure& measure, int position, DWORD id,
                                double perMille);

} // namespace ov
