#pragma once

// CMidiMetaEOT: the end-of-track meta event (type 47). A track keeps one,
// at the end of its last event or of its last system, and the measure's
// order keeps it behind every event of its tick. When it is destroyed it
// tells its track, which then makes a new one when it needs one; one that
// a recorded insertion places on a track without an end becomes its end.
// It has no body, no score partner and cannot be copied. GUI thread.

#include "MIDI/MetaEvents/MidiMetaEvent.h"

namespace ov {

class CMidiMetaEOT : public CMidiMetaEvent {
public:
    explicit CMidiMetaEOT(LONG id) : CMidiMetaEvent(id, kMetaEndOfTrack) {}
    ~CMidiMetaEOT() override;

    // "Insert midi event" of an end of track at the tick of the measure,
    // without preparing the score measure or moving the track's end; the
    // new event, or none.
    static CMidiMetaEOT* Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick);

    CMidiTrackEvent* Clone() const override;
    bool AttachToMeasure(CMidiMeasure& measure) override;
    bool DetachFromMeasure(CMidiMeasure& measure, bool destroy) override;
    // Any body is taken and none is read.
    bool ReadData(int length, CMidiByteBuffer& buffer) override;
    // FF 2F 00.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    // Recorded with the end flag, so that the track places it even at the
    // exact end of a measure; nothing at its own tick.
    LONG MoveTo(COperationRecorder& recorder, LONG tick) override;
    // Recorded in the caller's transaction.
    void Delete(COperationRecorder& recorder) override;
};

} // namespace ov
