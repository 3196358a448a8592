#pragma once

// The undoable changes of the marks that set the tempo: a metronome mark's
// values (COpTempoMarkData) and a rubato mark's per-mille
// (COpTempoRubatoData). Each keeps the old values for its inverse and
// addresses its mark by the measure's path and the mark's id on the chunk
// level; applying goes through the mark's own setter, which refreshes the
// linked tempo event.

#include "Score/Operations/ScoreAtomOperation.h"

namespace ov {

class CTempoMarkChunk;
class CTempoRubatoChunk;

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

} // namespace ov
