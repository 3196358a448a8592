#pragma once

// CMidiTempo: a tempo meta event (type 81): microseconds per quarter note.
// The model's tempo event at tick 0 is one; while no measure holds it the
// model owns it, and when it is deleted out of its measure it tells the
// model to forget it. GUI thread.

#include "MIDI/MidiTrackEvent.h"

namespace ov {

class CMidi;

class CMidiTempo : public CMidiTrackEvent {
public:
    // The model whose tempo event this is, or none.
    CMidiTempo(LONG id, int tempo, CMidi* model = nullptr);
    ~CMidiTempo() override;

    int GetSubType() const override { return kMetaTempo; }
    int GetTempo() const { return m_tempo; }
    void SetTempo(int tempo) { m_tempo = tempo; }
    // 60,000,000 / tempo; 0 for a tempo of 0 or less.
    int GetBeatsPerMinute() const;
    // The tempo of a number of quarter notes per minute (500000 for 0 or
    // less).
    static int TempoOfQuarterBpm(int beatsPerMinute);

private:
    int m_tempo;
    CMidi* m_pModel;
};

} // namespace ov
