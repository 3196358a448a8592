#pragma once

// The MIDI side of the operations' id paths: what a MIDI atom needs of the
// MIDI model's objects (their ids and owners, to capture a path) and of the
// model (lookups by id, to resolve one). The MIDI model implements both;
// every lookup walks the lists in order, takes the first match and answers
// none when nothing matches. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// A MIDI part, system, track, measure or event.
class IMidiPathObject {
public:
    virtual DWORD GetPathId() const = 0;
    // The part of a system or track; the track and the system of a measure.
    // None for objects without that owner.
    virtual IMidiPathObject* GetPathPart() const = 0;
    virtual IMidiPathObject* GetPathTrack() const = 0;
    virtual IMidiPathObject* GetPathSystem() const = 0;

protected:
    ~IMidiPathObject() = default;
};

class IMidiPathModel {
public:
    virtual IMidiPathObject* FindPart(DWORD id) = 0;
    // In the part: walks its systems, or its tracks.
    virtual IMidiPathObject* FindSystem(IMidiPathObject& part, DWORD id) = 0;
    virtual IMidiPathObject* FindTrack(IMidiPathObject& part, DWORD id) = 0;
    // A measure among a system's track measures, or among a track's.
    virtual IMidiPathObject* FindSystemMeasure(IMidiPathObject& system, DWORD id) = 0;
    virtual IMidiPathObject* FindTrackMeasure(IMidiPathObject& track, DWORD id) = 0;
    // An event in the measure's event list.
    virtual IMidiPathObject* FindEvent(IMidiPathObject& measure, DWORD id) = 0;

protected:
    ~IMidiPathModel() = default;
};

} // namespace ov
