#pragma once

// CMidiMetaEOT: the end-of-track meta event (type 47). A track keeps one,
// at the end of its last event or of its last system, and the measure's
// order keeps it behind every event of its tick. When it is destroyed it
// tells its track, which then makes a new one when it needs one.
// GUI thread.

#include "MIDI/MidiTrackEvent.h"

namespace ov {

class CMidiMetaEOT : public CMidiTrackEvent {
public:
    explicit CMidiMetaEOT(LONG id) : CMidiTrackEvent(id, kMeta) {}
    ~CMidiMetaEOT() override;

    int GetSubType() const override { return kMetaEndOfTrack; }
    bool DetachFromMeasure(CMidiMeasure& measure, bool destroy) override;
};

} // namespace ov
