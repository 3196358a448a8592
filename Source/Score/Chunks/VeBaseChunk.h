#pragma once

// CVeBaseChunk: the base of a vertical event ('vert') and of its proxy in the
// staff above or below ('vis~'). It adds the pitch context the notes of a
// column need: the clef in force when it differs from the measure's start
// clef (the clef lists the column among those it governs) and the
// accidental state before and after the column, 11 octaves of 7 note
// letters (alteration: 0 natural, -1 flat, -2 double flat, 1 sharp, 2
// double sharp), indexed octave x 7 + step (C = 0 .. B = 6). The measure's
// pitch-context pass sets them.

#include "Score/Chunks/MeasureChunk.h"

#include <array>

namespace ov {

class CClefChunk;

class CVeBaseChunk : public CMeasureChunk {
public:
    static constexpr int kOctaves = 11;
    static constexpr int kLetters = 7;
    using AccidentalState = std::array<int, kOctaves * kLetters>;

    // No clef of its own, all alterations 0.
    CVeBaseChunk(DWORD kind, DWORD id);
    // Leaves the list of its clef.
    ~CVeBaseChunk() override;

    // The clef in force when it differs from the measure's start clef, or
    // none (the measure's clef applies).
    CClefChunk* GetOwnClef() const { return m_pClef; }
    // Leaves the former clef's list and joins the new one's.
    void SetClef(CClefChunk* clef);
    // The clef goes away: only the link is cleared.
    void ForgetClef() { m_pClef = nullptr; }

    const AccidentalState& GetAccidentalsBefore() const { return m_before; }
    const AccidentalState& GetAccidentalsAfter() const { return m_after; }
    // Takes the state in force before the column, applies the column's notes
    // on its staff to it and keeps the result as the state after the column.
    // The base has no notes: the state passes unchanged.
    virtual void ApplyAccidentals(AccidentalState& state);

    void DropLinks() override;

private:
    CClefChunk* m_pClef = nullptr;
    AccidentalState m_before{};
    AccidentalState m_after{};
};

} // namespace ov
