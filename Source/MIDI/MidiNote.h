#pragma once

// CMidiNote: a note-on with its pitch, velocity and duration. A note that
// runs past the end of its system is a tie chain of pieces, one per measure,
// each starting where the one before ends; the track splits and joins the
// pieces when the duration changes. Times and durations are ticks; the
// second duration is the notated one, which performance effects keep.
//
// The track's measures own the pieces; the chain links do not. GUI thread.

#include "MIDI/MidiEvent.h"

namespace ov {

class CMidiNote : public CMidiEvent {
public:
    // Time and second time, duration and second duration as given.
    CMidiNote(LONG id, int pitch, int velocity, LONG time, LONG duration);
    // A copy of the other note's pitch, velocity, times and duration under
    // the id, without instrument, chain or second duration.
    CMidiNote(LONG id, const CMidiNote& other);
    // Leaves its tie chain.
    ~CMidiNote() override;

    int GetPitch() const override { return m_pitch; }
    int GetVelocity() const { return m_velocity; }
    LONG GetDuration() const { return m_duration; }
    LONG GetSecondDuration() const { return m_secondDuration; }
    // Both durations.
    void SetDurations(LONG duration, LONG secondDuration);

    // ---- the tie chain ----
    CMidiNote* GetPrevTie() const { return m_pPrevTie; }
    CMidiNote* GetNextTie() const { return m_pNextTie; }
    // Links the note behind this one (none: the chain ends here), unlinking
    // former partners of both.
    void SetNextTie(CMidiNote* next);
    CMidiNote* GetFirstTiePiece() const;
    CMidiNote* GetLastTiePiece() const;
    // The durations of the pieces from the first to the last (which = 1:
    // the second durations).
    LONG GetTiedDuration(int which) const;

private:
    int m_pitch;
    int m_velocity;
    LONG m_duration;
    LONG m_secondDuration;
    CMidiNote* m_pPrevTie = nullptr;
    CMidiNote* m_pNextTie = nullptr;
};

} // namespace ov
