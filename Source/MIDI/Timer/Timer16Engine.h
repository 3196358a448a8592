#pragma once

// The Timer16 engine's module-wide state and the functions its source
// files share; not for callers outside the engine (they use Timer16.h).
// Everything here but the procedure table is read and written under the
// engine lock only.

#include "MIDI/Timer/Timer16.h"

#include "Mac/MacMFC/WinApi/GlobalMemory.h"

#include <atomic>
#include <cstdint>

namespace ov {

// The header of a circular buffer; its handle is this record's address.
struct TCircularBuffer16 {
    WORD status;           // 0 after a put that was taken, 1 after a refusal
    DWORD capacity;        // entry slots
    LONG count;            // entries held, counted as ahead + behind
    TEvent16* base;        // first slot
    TEvent16* end;         // one past the last slot
    TEvent16* head;        // next slot written forward
    TEvent16* tail;        // next slot written backward
    TEvent16* cursor;      // slot of the last entry read; null before
    DWORD fullThreshold;   // capacity / 4: the most one side may hold
    DWORD historyLimit;    // capacity / 3: the most read entries kept
    DWORD behind;          // readable backward
    DWORD ahead;           // readable forward
    LONG direction;        // 1 forward, -1 backward, 0 stopped
    DWORD bufferEmptyPending;
    DWORD periodPending;
    DWORD takenEventPending;
    DWORD inputEventPending;
    LONG takenEventCounter; // taken-event notifications in flight
    HGLOBAL headerMemory;
    HGLOBAL entryMemory;
};

inline TCircularBuffer16* BufferOf(HCIRCBUF16 handle)
{
    return reinterpret_cast<TCircularBuffer16*>(static_cast<std::uintptr_t>(handle));
}

// Left and right volume, 0xFFFF full; the velocity percentage is -1 for
// none, -2 when the device sets its volume itself, else 0 and up.
struct TSlotVolume16 {
    DWORD savedVolume = 0xFFFFFFFF; // the device's volume when it opened
    WORD left = 0xFFFF;
    WORD right = 0xFFFF;
    LONG velocityPercent = -1;
};

constexpr int kDeviceChannels16 = kOutputSlots16 * 16; // index slot x 16 + channel
constexpr DWORD kAllDeviceChannels16 = 0xFFF;
constexpr DWORD kNoEchoDevice16 = 255;
constexpr DWORD kKeepInputChannel16 = 255;

struct Timer16Engine {
    // Output slots.
    HMIDIOUT16 outputs[kOutputSlots16] = {};
    DWORD enabledMask = 0;
    bool soundEnabled = false;
    int slotCount = 0; // highest bit of the enabled mask + 1
    TSlotVolume16 volumes[kOutputSlots16];

    // Per device-channel: the keys sounding (128 bits) and their number,
    // the filter byte (bit 0 program changes, 1 volume, 2 pan, 7 mute)
    // and the transposition in semitones.
    std::uint32_t noteBits[kDeviceChannels16][4] = {};
    BYTE noteCount[kDeviceChannels16] = {};
    BYTE filter[kDeviceChannels16] = {};
    signed char transposition[kDeviceChannels16] = {};
    signed char globalTransposition = 0;

    // The metronome's slot and its four click messages (note-on and
    // note-off of the accent and of the beat), and which click still sounds.
    DWORD metronomeDevice = 0;
    BYTE metronomeChannel = 9;
    BYTE accentVelocity = 120;
    BYTE beatVelocity = 90;
    BYTE accentKey = 42;
    BYTE beatKey = 42;
    DWORD accentOn = 0;
    DWORD accentOff = 0;
    DWORD beatOn = 0;
    DWORD beatOff = 0;
    bool accentSounding = false;
    bool beatSounding = false;

    // MIDI input (Timer16Input.cpp, Timer16Record.cpp). Thru while
    // recording goes to the echo device slot (kNoEchoDevice16: every slot
    // below the slot count) with the echo channel forced on channel
    // messages (kKeepInputChannel16: their own).
    DWORD echoDevice = kNoEchoDevice16;
    DWORD echoChannel = kKeepInputChannel16;
    HMIDIIN inputs[kOutputSlots16] = {};
    bool recording = false;
    HCIRCBUF16 recordBuffer = 0;  // not owned
    LONG recordStart = 0;         // ms of the engine clock
    LONG recordEnd = 0x7FFFFFFF;  // ms
    bool startOnFirstEvent = true;
    LONG inputStartClock = 0;     // the engine clock when input opened
    LONG recordOffset = 0;        // ms taken from input times to give positions
    DWORD echoMask = 0;           // slots that get every input message as it came
    DWORD savedEchoInputMask = 0;
    DWORD savedEchoOutputMask = 0;
    DWORD echoOpenedMask = 0;     // slots the echo opened itself
    bool syncRunning = false;     // external clock started and not stopped

    // The buffer the tick reads; the engine does not own it.
    HCIRCBUF16 playBuffer = 0;

    // The run of the clock: its periodic timer and what StartTimer16 was
    // given. Flags: bit 0 external clock, bit 1 an accent on each measure,
    // bit 2 a click on every beat, bit 6 input thru while recording.
    bool running = false;
    UINT_PTR timer = 0;
    UINT period = 0;            // ms
    DWORD measureLength = 0;    // ms between accent clicks
    DWORD beatLength = 0;       // ms between beat clicks
    LONG clockStep = 0;         // ms per MIDI clock pulse
    LONG start = 0;             // ticks
    WORD flags = 0;
    WORD flagMask = 0;
    bool externalClock = false;
    bool metronomeOn = false;
    bool inputThru = false;
    HWND window = nullptr;      // kept; notifications go to the receiver
    UINT inputDeviceCount = 0;

    // Position (ms) = clock - offset; the clock is the MIDI clock counter
    // in external-clock mode.
    LONG clockOffset = 0;
    LONG clockCounter = 0;
    LONG lastPosition = 0;
    LONG lastPeriodTicks = 0;
    bool tickRunning = false;   // the tick's re-entry guard

    // Tempo: a live tempo change locks out buffered ones; the conversions
    // between ms and ticks count from the origin where the tempo took
    // effect. The tempo is in microseconds per whole note.
    bool tempoLock = false;
    LONG tickOrigin = 0;
    LONG msOrigin = 0;
    WORD ticksPerSecond = 96;
    WORD division = 96;         // ticks per whole note
    DWORD tempo = 1000;
    DWORD slowDown = 1;         // 1-3
    DWORD speedNumerator = 1;   // 1-4095
    DWORD speedDenominator = 1; // 1-4095
    bool deriveDivision = false;
    WORD meterNumerator = 4;
    WORD meterDenominator = 4;  // a power of two
    WORD ticksPerMeasure = 96;

    // The metronome: positions (ms) of the next accent and beat clicks and
    // of the last click sent; the count-in setting (only 0 or not matters).
    LONG nextMeasureClick = 0;
    LONG nextBeatClick = 0;
    LONG lastClick = -1000;
    BYTE countIn = 2;
};

// The procedures the software devices registered; read without the lock
// from any thread.
struct Timer16Procedures {
    std::atomic<MidiOutGetNumDevsProc16> getNumDevs{nullptr};
    std::atomic<MidiOutGetDevCapsAProc16> getDevCaps{nullptr};
    std::atomic<MidiOutOpenProc16> open{nullptr};
    std::atomic<MidiOutCloseProc16> close{nullptr};
    std::atomic<MidiOutResetProc16> reset{nullptr};
    std::atomic<MidiOutShortMsgProc16> shortMsg{nullptr};
    std::atomic<MidiOutGetVolumeProc16> getVolume{nullptr};
    std::atomic<MidiOutSetVolumeProc16> setVolume{nullptr};
};

Timer16Engine& Timer16State();
Timer16Procedures& Timer16Procs();

// The engine lock. Until CreateTimer16Lock has made it, locking does
// nothing and a try succeeds.
void CreateTimer16Lock();
void DestroyTimer16Lock();
bool TryLockTimer16();
void LockTimer16();
void UnlockTimer16();

// Holds the engine lock for its scope.
class Timer16Guard {
public:
    Timer16Guard() { LockTimer16(); }
    ~Timer16Guard() { UnlockTimer16(); }
    Timer16Guard(const Timer16Guard&) = delete;
    Timer16Guard& operator=(const Timer16Guard&) = delete;
};

// Buffers, under the lock: the entries readable in the current direction,
// and the entry GetEvent16 would take next (false when none).
DWORD Timer16Readable(const TCircularBuffer16& buffer);
bool Timer16PeekEvent(const TCircularBuffer16& buffer, TEvent16* out);
// One more taken-event notification in flight (flag from 30 on).
void Timer16CountTakenEvent(TCircularBuffer16& buffer);

// Sending, under the lock. The channel path of a buffered message (top
// byte a slot 0-31): transposition, velocity percentage, note tracking and
// filters.
void Timer16SendChannelMessage(DWORD message);
// Sends the low 24 bits to the slot when it is open.
void Timer16SendToSlot(int slot, DWORD message);
// Gives the open slot's device its left and right volume: true when it
// took it; otherwise the velocity percentage stands in for the volume.
bool Timer16ApplyVolume(int slot);
// Closes an open slot: silences its click and notes; with restore also
// gives the device its saved volume back and resets it.
void Timer16CloseSlot(int slot, bool restore);
// Sustain off, a note-off for each tracked key and the all-sound-off and
// all-notes-off controllers on every channel of the slot.
void Timer16NotesOff(int slot);
// The four click messages from the metronome settings.
void Timer16RebuildClicks();
// Sends the off message of the sounding click and clears both flags.
void Timer16SilenceClick();
// The tables back to their start: no notes, filters or transpositions,
// full volumes, no tempo lock.
void Timer16ClearTables();
// Ms of the engine clock from ticks and back, from the tempo's origin
// (64-bit products, rounding to the nearest tick).
LONG Timer16TicksToMs(LONG ticks);
LONG Timer16MsToTicks(LONG ms);
// The engine codes of the clock (135-147, 150, 157).
void Timer16TimingCode(DWORD message, DWORD argument);
// The engine clock (ms): the MIDI clock counter in external-clock mode,
// else the installed clock.
LONG Timer16Now();
// Stores the flags and what they switch.
void Timer16SetFlags(WORD flags);

// The tick's position value that means: read the clock.
constexpr LONG kReadTheClock16 = 0x7FFFFFFF;
// The tick's timer value for a pulse of the external MIDI clock: entries
// fall due by position as with the periodic timer.
constexpr UINT_PTR kMidiClockPulse16 = 1;
// The tick: takes the due entries of the play buffer and sends them. The
// periodic timer calls it with its id and kReadTheClock16; a locate calls
// it with no timer and a position (ms), and everything buffered is then
// due. It only tries the engine lock and does nothing while another thread
// holds it. Any thread.
void Timer16Tick(UINT_PTR timer, LONG position);
// An input message as the input procedure takes it (the engine lock is
// taken here): fromDevice false for the simulated and end-of-range calls,
// which record nothing. Any thread.
void Timer16Input(bool fromDevice, UINT kind, DWORD instance, DWORD message, LONG timeStamp);
// The input procedure of echo-only inputs: every open slot of the echo
// mask gets the message as it came.
void Timer16EchoProc(HMIDIIN handle, UINT kind, DWORD_PTR instance, DWORD_PTR message, DWORD_PTR timeStamp);
// Codes 151 (echo device and channel) and 158 (inject an input message).
void Timer16InputCode(DWORD message);
// The tick's step while recording: past the record end, a MIDI stop.
void Timer16CheckRecordEnd(LONG position);
// The metronome's step of a timer tick, at the position times the play
// direction.
void Timer16Metronome(LONG directed, LONG direction);

} // namespace ov
