#pragma once

// IMidiIterator: a walk over the events of a MIDI model in time order,
// forward or backward. Times are performance ticks (repeats and jumps of
// the play order unfolded); a time kind of 0 reads the events' times, 1
// their second (notated) times. A walk starts before its start, becomes
// valid with the first Next and ends when no position is left. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiSystem;

class IMidiIterator {
public:
    virtual ~IMidiIterator() = default;

    // The following Next yields the first event at or after the tick
    // (forward) or the last event before it (backward).
    virtual void Seek(int timeKind, LONG tick) = 0;
    // Changes the direction, then seeks.
    virtual void SetDirection(bool forward, int timeKind, LONG tick) = 0;
    // Moves to the next position; false when the walk has ended.
    virtual bool Next() = 0;
    virtual CMidiSystem* GetSystem() const = 0;
    virtual LONG GetTime(int timeKind) const = 0;
    virtual LONG GetCurrentTime() const { return GetTime(0); }
    virtual bool IsBeforeStart() const = 0;
    virtual bool IsAtEnd() const = 0;
    virtual bool IsValid() const { return !IsBeforeStart() && !IsAtEnd(); }
    virtual bool IsForward() const = 0;
};

} // namespace ov
