#pragma once

// CVeBaseChunk: the base of a vertical event ('vert') and of its proxy in the
// staff above or below ('vis~'). It adds the pitch context the notes of a
// column need: the clef in force when it differs from the measure's start
// clef (the clef lists the column among those it governs) and the
// accidental state before and after the column (AccidentalState.h). The
// measure's pitch-context pass sets them.

#include "Score/Chunks/AccidentalState.h"
#include "Score/Chunks/MeasureChunk.h"

namespace ov {

class CClefChunk;

class CVeBaseChunk : public CMeasureChunk {
public:
    static constexpr int kOctaves = kAccidentalOctaves;
    static constexpr int kLetters = kAccidentalLetters;
    using AccidentalState = ov::AccidentalState;
    // Staff selectors of note positions.
    static constexpr int kOwnStaff = 0x80000;
    static constexpr int kStaffAbove = 0x200000;
    static constexpr int kStaffBelow = 0x10000;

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
    // The clef in force: its own, else its measure's start clef; none when
    // neither exists (the default treble clef applies).
    CClefChunk* GetClef() const;

    const AccidentalState& GetAccidentalsBefore() const { return m_before; }
    const AccidentalState& GetAccidentalsAfter() const { return m_after; }
    // Keeps the incoming state as the state before the column, lets the
    // notes of the column that lie on its staff apply their accidentals to
    // it (none under a percussion clef) and keeps the result as the state
    // after the column; then those notes take their pitches.
    void ApplyAccidentals(AccidentalState& state);

    void DropLinks() override;

protected:
    // The notes of the column on the chunk's staff: the event's own notes
    // for the event, the visited event's notes on the proxy's staff for a
    // proxy.
    virtual void ApplyNoteAccidentals(AccidentalState& state) = 0;
    virtual void UpdateNotePitches() = 0;

private:
    CClefChunk* m_pClef = nullptr;
    AccidentalState m_before{};
    AccidentalState m_after{};
};

} // namespace ov
