#pragma once

// The notifications of the Timer16 engine to the playback controller. The
// engine posts each as a task event from whichever thread it runs on
// (mostly the timer thread); it reaches the receiver installed at that
// time on the GUI thread, and is dropped when none is. The pending flags
// of the buffer keep one period, one buffer-empty and one input-event
// notification in flight; the receiver clears them (SetPending_...16)
// when it has handled one.

#include "MIDI/Timer/Timer16.h"

namespace ov {

// The window-message numbers that name the notifications.
constexpr UINT WM_PERIOD = 0x506;
constexpr UINT WM_TAKENEVENT = 0x507;
constexpr UINT WM_BUFFEREMPTY = 0x508;
constexpr UINT WM_INPUTEVENT = 0x509;

// The kinds of the informational value notification.
constexpr DWORD kTimer16TempoInfo = 0x100;
constexpr DWORD kTimer16MeterInfo = 0x200;

// What a taken entry leaves for the receiver: copies, never pointers into
// the buffer.
struct TTakenEvent16 {
    LONG time;    // ticks
    DWORD message; // the active message
    void* record; // the producer's record for the direction it was taken in
};

class ITimer16Receiver {
public:
    virtual ~ITimer16Receiver() = default;

    // WM_PERIOD: the clock moved to the tick position.
    virtual void OnPeriod(LONG ticks) = 0;
    // WM_TAKENEVENT: an entry was taken from the play buffer.
    virtual void OnTakenEvent(const TTakenEvent16& entry) = 0;
    // WM_BUFFEREMPTY: the play buffer has room and nothing left to read.
    virtual void OnBufferEmpty() = 0;
    // WM_INPUTEVENT: an input event was recorded.
    virtual void OnInputEvent() = 0;
    // A tempo, speed or time-signature change at a time (ticks) of 0 or
    // more: first its time, then its kind with its value (kTimer16TempoInfo
    // with the effective microseconds per quarter note, kTimer16MeterInfo
    // with bits 0-23 of the time-signature message). For information only.
    virtual void OnInfoTime(LONG ticks) = 0;
    virtual void OnInfoValue(DWORD kind, DWORD value) = 0;
};

// Installs the receiver (null: none). GUI thread.
void SetTimer16Receiver(ITimer16Receiver* receiver);

// Posting, from any thread.
void PostTimer16Period(LONG ticks);
void PostTimer16TakenEvent(const TTakenEvent16& entry);
void PostTimer16BufferEmpty();
void PostTimer16InputEvent();
void PostTimer16Info(LONG ticks, DWORD kind, DWORD value);

} // namespace ov
