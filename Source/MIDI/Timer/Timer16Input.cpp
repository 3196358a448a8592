// The Timer16 engine's MIDI input: the input procedure that echoes,
// records and plays through what arrives, the external MIDI clock, and
// the codes that set the thru target and inject input. Input arrives on
// the port library's thread (or as code 158 on whichever thread sends it)
// and is handled under the engine lock.

#include "MIDI/Timer/Timer16Engine.h"

#include "MIDI/Timer/Timer16Notifications.h"

namespace ov {

namespace {

constexpr DWORD kInputTimingClock = 0xF8;
constexpr DWORD kInputStart = 0xFA;
constexpr DWORD kInputContinue = 0xFB;
constexpr DWORD kInputStop = 0xFC;

// a - b on the wrapping 32-bit clock.
LONG InputDifference(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<DWORD>(a) - static_cast<DWORD>(b));
}

LONG InputSum(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<DWORD>(a) + static_cast<DWORD>(b));
}

bool IsInputChannelMessage(DWORD message)
{
    const DWORD status = message & 0xFF;
    return status >= 0x80 && status < 0xF0;
}

// Every open slot of the echo mask gets the message as it came. Slots past
// the device count are never open, so all 32 may be looked at.
void EchoInput(DWORD message)
{
    const DWORD mask = Timer16State().echoMask;
    for (int slot = 0; slot < kOutputSlots16; ++slot) {
        if ((mask >> slot & 1u) != 0)
            Timer16SendToSlot(slot, message);
    }
}

// MIDI thru while recording: to the echo device, or to every slot below
// the slot count, on the echo channel when one is set.
void SendThru(DWORD message)
{
    const Timer16Engine& engine = Timer16State();
    if (engine.echoChannel != kKeepInputChannel16 && IsInputChannelMessage(message))
        message = (message & ~0x0Fu) | (engine.echoChannel & 0x0F);
    if (engine.echoDevice != kNoEchoDevice16) {
        Timer16SendToSlot(static_cast<int>(engine.echoDevice), message);
        return;
    }
    for (int slot = 0; slot < engine.slotCount; ++slot)
        Timer16SendToSlot(slot, message);
}

// The first recorded event starts the playback timer of the recording and
// fixes where input times begin.
void StartAtFirstEvent(LONG timeStamp)
{
    Timer16Engine& engine = Timer16State();
    EnableSound16(engine.enabledMask);
    if (engine.period != 0)
        StartTimer16(engine.period, engine.measureLength, engine.beatLength, engine.clockStep, engine.start,
                     engine.window, engine.playBuffer, engine.flags, engine.enabledMask);
    engine.recordOffset = engine.externalClock ? engine.clockCounter : InputDifference(timeStamp, engine.recordStart);
    engine.startOnFirstEvent = false;
}

void RecordInput(DWORD value, LONG ms)
{
    Timer16Engine& engine = Timer16State();
    TCircularBuffer16* buffer = BufferOf(engine.recordBuffer);
    if (buffer == nullptr)
        return;
    const TEvent16 entry{Timer16MsToTicks(ms), value, value, nullptr, nullptr};
    PutEvent16(engine.recordBuffer, &entry);
    if (buffer->inputEventPending == 0) {
        buffer->inputEventPending = 1;
        PostTimer16InputEvent();
    }
}

// A system message; true when it goes on to the record path (a stop).
bool InputSystemMessage(DWORD status)
{
    Timer16Engine& engine = Timer16State();
    if (!engine.externalClock)
        return status == kInputStop;
    switch (status) {
    case kInputTimingClock:
        if (engine.syncRunning) {
            Timer16Tick(kMidiClockPulse16, kReadTheClock16);
            engine.clockCounter = InputSum(engine.clockCounter, engine.clockStep);
        }
        return false;
    case kInputStart:
        engine.syncRunning = true;
        engine.clockCounter = 0;
        engine.inputStartClock = 0;
        return false;
    case kInputContinue:
        engine.syncRunning = true;
        return false;
    case kInputStop:
        engine.syncRunning = false;
        return true;
    default:
        return false;
    }
}

} // namespace

void Timer16Input(bool fromDevice, UINT kind, DWORD instance, DWORD message, LONG timeStamp)
{
    Timer16Guard guard;
    Timer16Engine& engine = Timer16State();
    const LONG now = Timer16Now();
    if (kind == MIM_OPEN) {
        engine.inputStartClock = now;
        return;
    }
    if (kind != MIM_DATA)
        return;
    if (engine.echoMask != 0)
        EchoInput(message);
    const DWORD status = message & 0xFF;
    if (status >= 0xF0 && !InputSystemMessage(status))
        return;
    // Input outside a recording has no buffer to go to (the one of the last
    // recording may be freed by now) and must not start the timer.
    if (!engine.recording)
        return;

    if (engine.startOnFirstEvent)
        StartAtFirstEvent(timeStamp);
    // The engine position now equals the input's position.
    engine.clockOffset = InputSum(engine.inputStartClock, engine.recordOffset);
    if (!fromDevice)
        return;

    DWORD value = (instance << 24) | (message & 0xFFFFFF);
    LONG position = InputDifference(engine.externalClock ? engine.clockCounter : timeStamp, engine.recordOffset);
    if (position > engine.recordEnd) {
        position = engine.recordEnd;
        value = kInputStop;
    }
    if (engine.soundEnabled && engine.inputThru)
        SendThru(message);
    RecordInput(value, position);
}

void Timer16InputCode(DWORD message)
{
    Timer16Engine& engine = Timer16State();
    if ((message >> 24) == 151) {
        engine.echoDevice = (message >> 16) & 0x7F;
        engine.echoChannel = (message >> 12) & 0x0F;
        return;
    }
    Timer16Input(true, MIM_DATA, 0, message & 0xFFFFFF, InputDifference(Timer16Now(), engine.inputStartClock));
}

void Timer16CheckRecordEnd(LONG position)
{
    const Timer16Engine& engine = Timer16State();
    if (engine.recording && position > engine.recordEnd)
        Timer16Input(false, MIM_DATA, 0, kInputStop, InputSum(engine.recordEnd, engine.recordOffset));
}

void Timer16InputProc(HMIDIIN handle, UINT kind, DWORD_PTR instance, DWORD_PTR message, DWORD_PTR timeStamp)
{
    Timer16Input(handle != nullptr, kind, static_cast<DWORD>(instance), static_cast<DWORD>(message),
                 static_cast<LONG>(timeStamp));
}

void Timer16EchoProc(HMIDIIN, UINT kind, DWORD_PTR, DWORD_PTR message, DWORD_PTR)
{
    if (kind != MIM_DATA)
        return;
    Timer16Guard guard;
    EchoInput(static_cast<DWORD>(message));
}

} // namespace ov
