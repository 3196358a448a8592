/*
 * Starts, stops and repositions playback. StartTimer16 ends the old run, enables sound, stores its
 * arguments, sets the click times and clock offset, and only then starts the periodic timer, whose
 * procedure has Timer16Tick read the clock. With an external clock no timer is made, and
 * Timer16Input drives Timer16Tick instead. SetTimerData16 stores the same arguments without
 * touching the timer, and GoToTime16 runs one tick at a given position. The public functions hold
 * the engine lock while they change the shared engine state.
 */
#include "MIDI/Timer/Timer16Engine.h"

#include "MIDI/Timer/Timer16Clock.h"
#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <algorithm>
#include <cstdint>

namespace ov {

namespace {

// The periodic timer's procedure, on its thread.
void TickProcedure(UINT_PTR timer, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
    Timer16Tick(timer, kReadTheClock16);
}

void StopRunning()
{
    Timer16Engine& engine = Timer16State();
    if (!engine.running)
        return;
    // A run on the external clock has running set but timer 0, so it has no periodic timer to
    // stop.
    if (engine.timer != 0)
        Timer16Clock().StopPeriodic(engine.timer);
    engine.timer = 0;
    engine.running = false;
}

// What StartTimer16 and SetTimerData16 both keep of their arguments.
void StoreRun(UINT period, DWORD measureMs, DWORD beatMs, LONG clockStep, LONG start, HWND window,
              HCIRCBUF16 buffer, WORD flags)
{
    Timer16Engine& engine = Timer16State();
    engine.window = window;
    Timer16SetFlags(flags);
    engine.period = period;
    engine.measureLength = measureMs;
    engine.beatLength = beatMs;
    engine.clockStep = clockStep;
    engine.start = start;
    Timer16RebuildClicks();
    engine.accentSounding = false;
    engine.beatSounding = false;
    engine.playBuffer = buffer;
}

// Moves a click time by whole lengths to the first click at or after the
// first entry. A length of 0 has no clicks to align.
LONG AlignClick(LONG next, LONG first, DWORD length)
{
    if (length == 0)
        return next;
    // The steps are worked out in 64 bits so they cannot overflow a LONG on the way. With next 0,
    // first 1200 and length 500 the click moves up to 1500; with next 2000 and first 700 it moves
    // back to 1000.
    const std::int64_t step = length;
    std::int64_t aligned = next;
    if (aligned < first)
        aligned += step * ((first - aligned) / step + 1);
    if (first < aligned - step)
        aligned -= step * ((aligned - first) / step);
    return static_cast<LONG>(aligned);
}

} // namespace

int StartTimer16(UINT period, DWORD measureMs, DWORD beatMs, LONG clockStep, LONG start, HWND window,
                 HCIRCBUF16 buffer, WORD flags, DWORD mask)
{
    Timer16Guard guard;
    Timer16Engine& engine = Timer16State();
    StopRunning();
    // A period of 0 still ends the previous run before the call fails.
    if (period == 0)
        return 0;
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR)
        period = std::clamp(period, caps.wPeriodMin, caps.wPeriodMax);

    engine.tickOrigin = 0;
    engine.msOrigin = 0;
    EnableSound16(mask);
    StoreRun(period, measureMs, beatMs, clockStep, start, window, buffer, flags);
    if (TCircularBuffer16* header = BufferOf(buffer)) {
        if (header->direction != 0)
            header->direction = 1;
        header->periodPending = 0;
        SetPending_WM_TAKENEVENT16(buffer, 0);
    }

    const LONG startMs = Timer16TicksToMs(start);
    engine.nextMeasureClick = startMs;
    engine.nextBeatClick = startMs;
    // The position begins at the first entry's time (-1 ms without one).
    const LONG first = buffer != 0 ? static_cast<LONG>(GetNextTime16(buffer, nullptr)) : -1;
    // The clock less this offset gives the position: a clock of 10000 and a first entry at 250
    // store 9750. Unsigned subtraction keeps the result right when the clock wraps. During a
    // recording Timer16Input replaces the offset.
    engine.clockOffset = static_cast<LONG>(static_cast<DWORD>(Timer16Now()) - static_cast<DWORD>(first));
    engine.lastPosition = 0;
    if (engine.countIn == 0) {
        engine.nextMeasureClick = AlignClick(engine.nextMeasureClick, first, engine.measureLength);
        engine.nextBeatClick = AlignClick(engine.nextBeatClick, first, engine.beatLength);
    }

    if (!engine.externalClock) {
        engine.timer = Timer16Clock().StartPeriodic(period, &TickProcedure);
        if (engine.timer == 0)
            return 0;
    }
    engine.running = true;
    return 1;
}

// A running timer keeps its interval; the period is stored as given, without the clamp of
// StartTimer16.
int SetTimerData16(UINT period, DWORD measureMs, DWORD beatMs, LONG clockStep, LONG start, HWND window,
                   HCIRCBUF16 buffer, WORD flags, DWORD mask)
{
    Timer16Guard guard;
    EnableSound16(mask);
    StoreRun(period, measureMs, beatMs, clockStep, start, window, buffer, flags);
    Timer16State().lastPosition = start;
    return 1;
}

void StopTimer16()
{
    Timer16Guard guard;
    StopRunning();
}

void GoToTime16(LONG ticks, HWND window, HCIRCBUF16 buffer, int reset)
{
    Timer16Guard guard;
    Timer16Engine& engine = Timer16State();
    engine.playBuffer = buffer;
    engine.window = window;
    if (reset != 0) {
        engine.lastPosition = 0;
        engine.tickOrigin = 0;
        engine.msOrigin = 0;
    }
    Timer16Tick(0, Timer16TicksToMs(ticks));
}

} // namespace ov
