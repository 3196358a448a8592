#pragma once

// What the mini console asks of the program around it. The kit declares
// these so that it never needs the MIDI model, the playback engine, the
// score document or the shell: the MIDI model (CMidi) implements
// IMiniConsoleMidi, the score document (COrvella4Doc) IMiniConsoleDocument,
// and the main window IMiniConsoleHost, which it installs in the
// process-wide slot for its lifetime. GUI thread only.

#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class COVMiniConsole;

// A document's MIDI model. Ticks are 43008 per quarter note; measure
// indices count from 0.
class IMiniConsoleMidi {
public:
    // The first tick of the play range, and its end tick.
    virtual int GetPlayRangeStart() const = 0;
    virtual int GetPlayRangeEnd() const = 0;
    // The tick of a point of the piece; 0 for negative arguments.
    virtual int MeasureBeatToTick(int nMeasure, int nBeat, int nTick) const = 0;
    // The measure index of the tick.
    virtual int TickToMeasure(int nTick) const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    // Whether the model has made its transport yet.
    virtual bool HasTransport() const = 0;
    // The transport's play position (may be negative before the start).
    virtual int GetTransportPosition() const = 0;
    // Moves the transport (made when there is none) to the tick; it
    // reports the new position to the console.
    virtual void Locate(int nTick) = 0;

protected:
    ~IMiniConsoleMidi() = default;
};

// A score document's playback operations.
class IMiniConsoleDocument {
public:
    // The document's MIDI model; none for none.
    virtual IMiniConsoleMidi* GetMiniConsoleMidi() = 0;
    virtual void Rewind() = 0;
    virtual void Stop() = 0;
    virtual void PlayPause() = 0;

protected:
    ~IMiniConsoleDocument() = default;
};

// The main window that owns the console.
class IMiniConsoleHost {
public:
    virtual COVMiniConsole* GetMiniConsole() = 0;
    // The document of the application's active view when it is a score
    // document; none otherwise.
    virtual IMiniConsoleDocument* GetActiveScoreDocument() = 0;
    // The top of the active score view's window in screen coordinates;
    // false without an active score view.
    virtual bool GetActiveScoreViewTop(int& nTop) = 0;
    // The main window's central (MDI) area in screen coordinates.
    virtual CRect GetCentralAreaScreenRect() = 0;
    // Hands a packed message to the playback engine; time -1 means at once.
    virtual void SendMidiMessage(DWORD message, int nTime) = 0;

protected:
    ~IMiniConsoleHost() = default;
};

// The process-wide slot of the host; none while no main window exists.
IMiniConsoleHost*& GetMiniConsoleHost();

} // namespace ov
