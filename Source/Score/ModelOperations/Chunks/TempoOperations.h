#pragma once

// The undoable changes of the marks that set the tempo: a metronome mark's
// values (COpTempoMarkData), a tempo word's tempo (COpChangeTempo), a
// rubato mark's per-mille (COpTempoRubatoData) and a tempo span's start and
// end percentages (COpAccelBeginEndValues, addressed by the staff's path and
// the span's id on the chunk level). Each keeps the old values for its inverse and
// addresses its mark by the measure's path and the mark's id on the chunk
// level; applying goes through the mark's own setter, which refreshes the
// linked tempo event.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CTempoChunkData;
class CTempoMarkChunk;
class CTempoRubatoChunk;
class CTempoSymbolChunk;

class COpTempoMarkData final : public CScoreAtomOperation {
public:
    COpTempoMarkData(CTempoMarkChunk& mark, int unit, int dots, int beatsPerMinute, bool visible);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    struct Values {
        int unit;
        int dots;
        int beatsPerMinute;
        bool visible;
    };
    COpTempoMarkData(const COpTempoMarkData& inverted, const Values& values, const Values& old);

    Values m_values;
    Values m_old;
};

class COpChangeTempo final : public CScoreAtomOperation {
public:
    // Tempo in quarter notes per minute, 0 for the score's default.
    COpChangeTempo(CTempoSymbolChunk& word, int tempo);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpChangeTempo(const COpChangeTempo& inverted, int tempo, int old);

    int m_tempo;
    int m_old;
};

class COpTempoRubatoData final : public CScoreAtomOperation {
public:
    COpTempoRubatoData(CTempoRubatoChunk& mark, int perMille);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpTempoRubatoData(const COpTempoRubatoData& inverted, int perMille, int old);

    int m_perMille;
    int m_old;
};

class COpAccelBeginEndValues final : public CScoreAtomOperation {
public:
    COpAccelBeginEndValues(CTempoChunkData& span, int start, int end);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // SetStartPercentDirect and SetEndPercentDirect; false when the span
    // is gone.
    bool Apply() override;

private:
    COpAccelBeginEndValues(int start, int end, int oldStart, int oldEnd);

    int m_start;
    int m_end;
    int m_oldStart;
    int m_oldEnd;
};

} // namespace ov
