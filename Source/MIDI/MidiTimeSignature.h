#pragma once

// CMidiTimeSignature: the time-signature meta event (type 88) in the
// track-0 measure of a system. It carries no values of its own: it stands
// for the four values of the system that holds it and marks where a new
// time signature begins. GUI thread.

#include "MIDI/MidiTrackEvent.h"

namespace ov {

class CMidiTimeSignature : public CMidiTrackEvent {
public:
    explicit CMidiTimeSignature(LONG id) : CMidiTrackEvent(id, kMeta) {}

    int GetSubType() const override { return kMetaTimeSignature; }
};

} // namespace ov
