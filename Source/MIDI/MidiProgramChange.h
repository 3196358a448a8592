#pragma once

// CMidiProgramChange: a program change (status 192). One that follows its
// instrument is the automatic program change a staff track keeps at the
// start of its first measure for every instrument it uses; clearing a
// measure of a staff track leaves those. GUI thread.

#include "MIDI/MidiEvent.h"

namespace ov {

class CMidiProgramChange : public CMidiEvent {
public:
    explicit CMidiProgramChange(LONG id) : CMidiEvent(id, kProgramChange) {}

    bool FollowsInstrument() const override { return m_bFollow; }
    void SetFollowInstrument(bool follow) { m_bFollow = follow; }

private:
    bool m_bFollow = false;
};

} // namespace ov
