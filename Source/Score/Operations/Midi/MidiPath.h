#pragma once

// The MIDI side of the operations' id paths: what a MIDI atom needs of the
// MIDI model's objects (their ids and owners, to capture a path). The MIDI
// model's parts, systems, tracks, measures and events implement it; the
// model's lookups by id and edits are IMidiEditModel's. GUI thread.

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

// An event the model's factory made: whoever holds it owns it until a
// measure takes it (IMidiEditModel::AddEvent).
class IMidiEventObject : public IMidiPathObject {
public:
    virtual ~IMidiEventObject() = default;
};

} // namespace ov
