// The Timer16 engine's input set-ups: echoing input to output slots, and
// recording input into a record buffer. GUI thread; everything runs under
// the engine lock, so the input thread never sees half of a change.

#include "MIDI/Timer/Timer16Engine.h"

#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <algorithm>

namespace ov {

namespace {

constexpr LONG kRecordWholeRange = -1;
constexpr LONG kRecordOpenEnd = 0x7FFFFFFF;

// Opens and starts input device i with the procedure and i as instance.
bool OpenInputDevice(UINT device, MIDICALLBACK procedure)
{
    Timer16Engine& engine = Timer16State();
    HMIDIIN handle = nullptr;
    if (midiInOpen(&handle, device, reinterpret_cast<DWORD_PTR>(procedure), device, CALLBACK_FUNCTION)
        != MMSYSERR_NOERROR)
        return false;
    if (midiInStart(handle) != MMSYSERR_NOERROR) {
        midiInClose(handle);
        return false;
    }
    engine.inputs[device] = handle;
    return true;
}

void CloseInputDevices()
{
    Timer16Engine& engine = Timer16State();
    for (HMIDIIN& handle : engine.inputs) {
        if (handle == nullptr)
            continue;
        midiInStop(handle);
        midiInReset(handle);
        midiInClose(handle);
        handle = nullptr;
    }
}

UINT InputDeviceCount()
{
    return std::min<UINT>(Timer16State().inputDeviceCount, kOutputSlots16);
}

} // namespace

int StartEcho16(DWORD inputMask, DWORD outputMask)
{
    Timer16Guard guard;
    Timer16Engine& engine = Timer16State();
    if (!engine.recording) {
        // Echo inputs are numbered from bit 1 of the mask.
        for (UINT device = 0; device + 1 < kOutputSlots16 && device < InputDeviceCount(); ++device) {
            if ((inputMask >> (device + 1) & 1u) != 0 && engine.inputs[device] == nullptr)
                OpenInputDevice(device, &Timer16EchoProc);
        }
    }
    const int last = std::min<int>(static_cast<int>(MidiOutGetNumDevs16()), kOutputSlots16 - 1);
    for (int slot = 0; slot <= last; ++slot) {
        if ((outputMask >> slot & 1u) == 0 || engine.outputs[slot] != nullptr)
            continue;
        HMIDIOUT16 handle = nullptr;
        // Slot 0 is the Mapper, whose id is MIDI_MAPPER16.
        if (MidiOutOpen16(&handle, static_cast<UINT>(slot - 1), 0, 0, 0) != MMSYSERR_NOERROR)
            return 0;
        engine.outputs[slot] = handle;
        engine.echoOpenedMask |= 1u << slot;
    }
    engine.echoMask = outputMask;
    engine.savedEchoOutputMask = outputMask;
    engine.savedEchoInputMask = inputMask;
    return 1;
}

int StopEcho16()
{
    Timer16Guard guard;
    Timer16Engine& engine = Timer16State();
    if (engine.recording) {
        engine.savedEchoInputMask = 0;
        engine.savedEchoOutputMask = 0;
    } else {
        CloseInputDevices();
        // Only the slots the echo opened itself close: the ones sound is
        // enabled on keep playing.
        const DWORD playing = engine.soundEnabled ? engine.enabledMask : 0;
        for (int slot = 0; slot < kOutputSlots16; ++slot) {
            if ((engine.echoOpenedMask >> slot & 1u) == 0 || (playing >> slot & 1u) != 0
                || engine.outputs[slot] == nullptr)
                continue;
            MidiOutClose16(engine.outputs[slot]);
            engine.outputs[slot] = nullptr;
        }
        engine.echoOpenedMask = 0;
    }
    engine.echoMask = 0;
    return 1;
}

int StartRecord16(UINT period, HWND window, HCIRCBUF16 playBuffer, HCIRCBUF16 recordBuffer, LONG startTick,
                  LONG endTick, int startOnFirstEvent, DWORD inputMask)
{
    Timer16Guard guard;
    Timer16Engine& engine = Timer16State();
    StopRecord16();
    if (engine.echoMask != 0) {
        // Stopping the recording restores the echo.
        const DWORD echo = engine.savedEchoOutputMask;
        StopEcho16();
        engine.echoMask = echo;
    } else {
        engine.savedEchoInputMask = 0;
        engine.savedEchoOutputMask = 0;
    }

    engine.recordStart = startTick == kRecordWholeRange ? 0 : Timer16TicksToMs(startTick);
    if (endTick == kRecordWholeRange)
        engine.recordEnd = kRecordOpenEnd;
    else
        engine.recordEnd = endTick == kRecordOpenEnd ? endTick : Timer16TicksToMs(endTick);

    engine.playBuffer = playBuffer;
    engine.recordBuffer = recordBuffer;
    engine.period = period;
    engine.window = window;
    engine.startOnFirstEvent = startOnFirstEvent != 0;
    engine.lastPosition = 0;
    engine.tickOrigin = 0;
    engine.msOrigin = 0;
    if (TCircularBuffer16* header = BufferOf(recordBuffer)) {
        header->periodPending = 0;
        SetPending_WM_TAKENEVENT16(recordBuffer, 0);
    }
    engine.inputStartClock = 0;
    engine.recordOffset = static_cast<LONG>(0u - static_cast<DWORD>(engine.recordStart));
    engine.clockOffset = engine.recordOffset;

    if (inputMask == 0) {
        // No input device: the recording takes injected input (code 158).
        Timer16Input(false, MIM_OPEN, 0, 0, Timer16Now());
        engine.recording = true;
    } else {
        for (UINT device = 0; device < InputDeviceCount(); ++device) {
            if ((inputMask >> device & 1u) != 0 && OpenInputDevice(device, &Timer16InputProc))
                engine.recording = true;
        }
        if (!engine.recording)
            return 0;
    }
    if (!engine.startOnFirstEvent && !engine.externalClock) {
        // An empty event starts the timer now, at the record start.
        engine.startOnFirstEvent = true;
        Timer16Input(false, MIM_DATA, 0, 0, 0);
    }
    return 1;
}

void StopRecord16()
{
    Timer16Guard guard;
    Timer16Engine& engine = Timer16State();
    if (engine.recording) {
        CloseInputDevices();
        engine.recording = false;
    }
    engine.syncRunning = false;
    if (engine.echoMask != 0)
        StartEcho16(engine.savedEchoInputMask, engine.savedEchoOutputMask);
}

} // namespace ov
