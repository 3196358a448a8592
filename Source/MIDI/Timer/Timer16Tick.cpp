/*
 * Advances playback by one step: works out the position in milliseconds, reports it, runs the
 * metronome and sends the buffer entries that have fallen due. Timer16Tick holds the lock
 * throughout and passes the position, multiplied by the play direction, to SendDueEntries. The
 * position is the clock minus clockOffset, so moving playback means changing that offset.
 */
#include "MIDI/Timer/Timer16Engine.h"

#include "MIDI/Timer/Timer16Notifications.h"

#include <cstdlib>

namespace ov {

namespace {

// a - b on the wrapping 32-bit clock.
LONG Difference(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<DWORD>(a) - static_cast<DWORD>(b));
}

// Posts WM_PERIOD when the position moved and none is in flight.
void ReportPeriod(TCircularBuffer16& buffer, LONG position, LONG ticks)
{
    Timer16Engine& engine = Timer16State();
    if (buffer.periodPending != 0)
        return;
    // Compares with the previous tick's position, so it must run before Timer16Tick overwrites
    // lastPosition.
    if (std::abs(Difference(ticks, engine.lastPeriodTicks)) > 1 ||
        std::abs(Difference(position, engine.lastPosition)) > 1) {
        engine.lastPeriodTicks = ticks;
        buffer.periodPending = 1;
        PostTimer16Period(ticks);
    }
}

// Takes the due entries of the play buffer and sends them; without a timer
// (a locate, an external clock pulse) every entry is due.
void SendDueEntries(TCircularBuffer16& buffer, UINT_PTR timer, LONG directed)
{
    Timer16Engine& engine = Timer16State();
    const HCIRCBUF16 handle = engine.playBuffer;
    for (;;) {
        const LONG direction = buffer.direction;
        TEvent16 entry;
        if (!Timer16PeekEvent(buffer, &entry)) {
            // Asks for more data once; the pending flag holds back further requests until it is
            // cleared.
            if (Timer16Readable(buffer) < buffer.fullThreshold && buffer.bufferEmptyPending == 0) {
                buffer.bufferEmptyPending = 1;
                PostTimer16BufferEmpty();
            }
            return;
        }
        const LONG entryMs = Timer16TicksToMs(entry.time);
        const DWORD active = direction >= 0 ? entry.message : entry.backwardMessage;
        if (active == kRestartMarker16) {
            // The marker is taken without a due check. The new offset makes the position equal the
            // marker's time: with clock 6000, offset 1000 and a marker at 4990 ms, the offset
            // becomes 1010 and the position 4990.
            GetEvent16(handle, &entry);
            const LONG position = Difference(Timer16Now(), engine.clockOffset);
            engine.clockOffset = Difference(engine.clockOffset, Difference(entryMs, position));
            engine.lastPosition = 0;
            buffer.direction = 1;
            engine.tickOrigin = 0;
            engine.msOrigin = 0;
        } else {
            // Multiplying by the direction lets one comparison serve both ways. Backward at 500
            // ms, directed is -500: an entry at 600 gives -600 and is due, one at 400 gives -400
            // and waits. It was only peeked at, so it stays in the buffer.
            if (timer != 0 && direction * entryMs > directed)
                return;
            GetEvent16(handle, &entry);
            Timer16CountTakenEvent(buffer);
            PostTimer16TakenEvent(
                TTakenEvent16{entry.time, active, direction >= 0 ? entry.forwardRecord : entry.backwardRecord});
            // Bit 31 marks a command for the engine instead of a channel message. If it moves the
            // clock, directed is worked out afresh, or the following entries would be judged by
            // the old position.
            if (active & 0x80000000) {
                const LONG offset = engine.clockOffset;
                MidiMessage16(active, static_cast<DWORD>(entry.time));
                if (engine.clockOffset != offset) {
                    engine.lastPosition = Difference(Timer16Now(), engine.clockOffset);
                    directed = buffer.direction * engine.lastPosition;
                }
            } else if (engine.soundEnabled) {
                Timer16SendChannelMessage(active);
            }
        }
        if (timer != 0 && directed < buffer.direction * entryMs)
            return;
    }
}

} // namespace

void Timer16Tick(UINT_PTR timer, LONG position)
{
    // A tick that finds the lock taken is dropped instead of waiting; a later one catches up,
    // since due entries stay buffered.
    if (!TryLockTimer16())
        return;
    Timer16Engine& engine = Timer16State();
    // The lock can be nested on one thread, so this flag is what stops a tick from starting inside
    // another.
    if (engine.tickRunning) {
        UnlockTimer16();
        return;
    }
    engine.tickRunning = true;

    const LONG now = Timer16Now();
    if (position == kReadTheClock16) {
        position = Difference(now, engine.clockOffset);
    } else {
        // A given position sets the clock: at clock 10000, position 2500 makes the offset 7500,
        // and a reading 40 ms later yields 2540.
        engine.clockOffset = Difference(now, position);
    }
    const LONG ticks = Timer16MsToTicks(position);
    TCircularBuffer16* buffer = BufferOf(engine.playBuffer);
    if (buffer != nullptr)
        ReportPeriod(*buffer, position, ticks);
    engine.lastPosition = position;
    Timer16CheckRecordEnd(position);
    const LONG direction = buffer != nullptr ? buffer->direction : 1;
    const LONG directed = direction * position;
    if (timer != 0)
        Timer16Metronome(directed, direction);
    if (buffer != nullptr && direction != 0)
        SendDueEntries(*buffer, timer, directed);

    engine.tickRunning = false;
    UnlockTimer16();
}

} // namespace ov
