#pragma once

// CVeBaseChunk: the base of a vertical event ('vert') and of its proxy in the
// staff above or below ('vis~'). It adds the pitch context the notes of a
// column need: the accidental state before and after the column, 11 octaves
// of 7 note letters (alteration: 0 natural, -1 flat, -2 double flat, 1
// sharp, 2 double sharp), indexed octave x 7 + letter. The measure's
// pitch-context pass sets them.

#include "Score/Chunks/MeasureChunk.h"

#include <array>

namespace ov {

class CVeBaseChunk : public CMeasureChunk {
public:
    static constexpr int kOctaves = 11;
    static constexpr int kLetters = 7;
    using AccidentalState = std::array<int, kOctaves * kLetters>;

    // All alterations 0.
    CVeBaseChunk(DWORD kind, DWORD id);

    const AccidentalState& GetAccidentalsBefore() const { return m_before; }
    const AccidentalState& GetAccidentalsAfter() const { return m_after; }
    // Takes the state in force before the column, applies the column's notes
    // on its staff to it and keeps the result as the state after the column.
    // The base has no notes: the state passes unchanged.
    virtual void ApplyAccidentals(AccidentalState& state);

private:
    AccidentalState m_before{};
    AccidentalState m_after{};
};

} // namespace ov
