#pragma once

// COpVeLyric: sets the syllable of one verse of a vertical event. The
// inverse sets the syllable the verse held before.

#include "Score/Chunks/LyricSyllable.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CVerticalEventChunk;

class COpVeLyric : public CScoreAtomOperation {
public:
    // The event's present syllable of the verse becomes the old value.
    COpVeLyric(CVerticalEventChunk& event, int verse, const CLyricSyllable& syllable);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Stores the new syllable through the event's SetLyric; false when the
    // event is not found.
    bool Apply() override;

private:
    COpVeLyric(const COpVeLyric& inverted, const CLyricSyllable& oldSyllable, const CLyricSyllable& newSyllable);

    int m_verse;
    CLyricSyllable m_old;
    CLyricSyllable m_new;
};

} // namespace ov
