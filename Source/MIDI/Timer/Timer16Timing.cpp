#include "MIDI/Timer/Timer16Engine.h"

#include "MIDI/Timer/Timer16Clock.h"
#include "MIDI/Timer/Timer16Notifications.h"
#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <algorithm>
#include <cstdint>

namespace ov {

namespace {

constexpr LONG kNow = -1;

// Microseconds per whole note at the current tempo, slow-down and speed.
std::int64_t WholeNoteMicroseconds()
{
    const Timer16Engine& engine = Timer16State();
    return std::int64_t{engine.tempo} * engine.slowDown * engine.speedNumerator / engine.speedDenominator;
}

// Measure and beat lengths (ms) from the meter, the division and the
// ticks per second; a zero in any of them keeps the old length.
void UpdateLengths()
{
    Timer16Engine& engine = Timer16State();
    if (engine.meterDenominator != 0)
        engine.ticksPerMeasure =
            static_cast<WORD>(std::uint32_t{engine.meterNumerator} * engine.division / engine.meterDenominator);
    if (engine.ticksPerSecond != 0)
        engine.measureLength = static_cast<DWORD>(std::uint64_t{engine.ticksPerMeasure} * 1000 / engine.ticksPerSecond);
    if (engine.meterNumerator != 0)
        engine.beatLength = engine.measureLength / engine.meterNumerator;
}

LONG Rescale(LONG next, LONG at, DWORD newLength, DWORD oldLength)
{
    return static_cast<LONG>((std::int64_t{next} - at) * newLength / oldLength + at);
}

// Codes 137 and 157: the tempo (or only the slow-down factor or the speed)
// changes at a time in ticks, or now for -1. A live change of the tempo
// locks out the buffered ones until code 152.
void ChangeTempo(DWORD message, LONG time, bool speedChange)
{
    Timer16Engine& engine = Timer16State();
    const DWORD oldMeasure = engine.measureLength;
    const DWORD oldBeat = engine.beatLength;
    const bool slowDown = !speedChange && (message & 0xFFFFFC) == 0;
    const bool tempoChange = !slowDown && !speedChange;
    LONG ticks = 0;
    LONG ms = 0;
    if (time < 0) {
        if (time == kNow) {
            ms = engine.lastPosition;
            ticks = Timer16MsToTicks(ms);
        } else {
            ticks = time & 0x7FFFFFFF;
            ms = Timer16TicksToMs(ticks);
        }
        if (tempoChange)
            engine.tempoLock = true;
    } else {
        if (engine.tempoLock && tempoChange)
            return;
        ticks = time;
        ms = Timer16TicksToMs(ticks);
    }
    if (slowDown)
        engine.slowDown = (message & 3) != 0 ? (message & 3) : 1;
    engine.msOrigin = Timer16TicksToMs(ticks);
    engine.tickOrigin = ticks;
    if (tempoChange)
        engine.tempo = 4 * (message & 0xFFFFFF);

    const std::int64_t whole = WholeNoteMicroseconds();
    if (engine.deriveDivision) {
        engine.division = static_cast<WORD>(std::min<std::int64_t>(whole * engine.ticksPerSecond / 1000000, 0xFFFF));
    } else if (whole != 0) {
        // At least one tick per second, so the conversions always divide.
        engine.ticksPerSecond =
            static_cast<WORD>(std::clamp<std::int64_t>(std::int64_t{engine.division} * 1000000 / whole, 1, 0xFFFF));
    }
    UpdateLengths();
    if (oldMeasure != 0)
        engine.nextMeasureClick = Rescale(engine.nextMeasureClick, ms, engine.measureLength, oldMeasure);
    if (oldBeat != 0)
        engine.nextBeatClick = Rescale(engine.nextBeatClick, ms, engine.beatLength, oldBeat);
    if (time >= 0)
        PostTimer16Info(time, kTimer16TempoInfo, static_cast<DWORD>(whole / 4));
}

// Code 147: numerator in bits 16-23, the denominator's power of two in
// bits 8-12. A click falls due at once unless one just sounded.
void ChangeMeter(DWORD message, LONG time)
{
    const DWORD numerator = (message >> 16) & 0xFF;
    const DWORD power = (message >> 8) & 0x1F;
    // A meter of no beats or of notes shorter than a 64th has no lengths.
    if (numerator == 0 || power > 6)
        return;
    Timer16Engine& engine = Timer16State();
    engine.meterNumerator = static_cast<WORD>(numerator);
    engine.meterDenominator = static_cast<WORD>(1u << power);
    UpdateLengths();
    if (engine.lastPosition - engine.lastClick < 5) {
        engine.nextBeatClick = engine.lastPosition + static_cast<LONG>(engine.beatLength);
        engine.nextMeasureClick = engine.lastPosition + static_cast<LONG>(engine.measureLength);
    } else {
        engine.nextBeatClick = engine.lastPosition;
        engine.nextMeasureClick = engine.lastPosition;
    }
    if (time >= 0)
        PostTimer16Info(time, kTimer16MeterInfo, message & 0xFFFFFF);
}

// Code 150: the running clock continues from a tick position.
void Relocate(DWORD message)
{
    Timer16Engine& engine = Timer16State();
    const LONG ms = Timer16TicksToMs(static_cast<LONG>(message & 0xFFFFFF));
    engine.clockOffset = static_cast<LONG>(static_cast<DWORD>(Timer16Now()) - static_cast<DWORD>(ms));
    engine.lastPosition = 0;
    AllNotesOff16();
}

// Codes 138-143 change a click: its sounding note ends first.
void ChangeClick(DWORD code, BYTE value)
{
    Timer16Engine& engine = Timer16State();
    const int slot = static_cast<int>(engine.metronomeDevice);
    switch (code) {
    case 138:
        Timer16SilenceClick();
        engine.metronomeDevice = value;
        break;
    case 139:
        Timer16SilenceClick();
        engine.metronomeChannel = value;
        break;
    case 140:
    case 142:
        if (engine.accentSounding)
            Timer16SendToSlot(slot, engine.accentOff);
        engine.accentSounding = false;
        (code == 140 ? engine.accentVelocity : engine.accentKey) = value;
        break;
    default:
        if (engine.beatSounding)
            Timer16SendToSlot(slot, engine.beatOff);
        engine.beatSounding = false;
        (code == 141 ? engine.beatVelocity : engine.beatKey) = value;
        break;
    }
    Timer16RebuildClicks();
}

} // namespace

LONG Timer16Now()
{
    const Timer16Engine& engine = Timer16State();
    return engine.externalClock ? engine.clockCounter : static_cast<LONG>(Timer16Clock().Now());
}

void Timer16SetFlags(WORD flags)
{
    Timer16Engine& engine = Timer16State();
    engine.flags = flags;
    engine.externalClock = (flags & 0x01) != 0;
    engine.metronomeOn = (flags & 0x06) != 0;
    engine.inputThru = (flags & 0x40) != 0;
}

void Timer16TimingCode(DWORD message, DWORD argument)
{
    Timer16Engine& engine = Timer16State();
    const DWORD code = message >> 24;
    const LONG time = static_cast<LONG>(argument);
    switch (code) {
    case 135:
    case 136: {
        const WORD value = static_cast<WORD>((message >> 8) & 0xFFFF);
        // Zero ticks per second or a division of zero would stop the clock
        // and divide by zero on the timer thread.
        if (value == 0)
            break;
        (code == 135 ? engine.ticksPerSecond : engine.division) = value;
        engine.deriveDivision = (message & 0xFF) != 0;
        break;
    }
    case 137:
        ChangeTempo(message, time, false);
        break;
    case 144:
        engine.countIn = static_cast<BYTE>((message >> 8) & 0xFF);
        break;
    case 145:
        engine.flagMask = static_cast<WORD>((message >> 8) & 0xFFFF);
        break;
    case 146:
        Timer16SetFlags(static_cast<WORD>((((message >> 8) & 0xFFFF) & engine.flagMask) |
                                          (engine.flags & ~engine.flagMask)));
        engine.flagMask = 0;
        break;
    case 147:
        ChangeMeter(message, time);
        break;
    case 150:
        Relocate(message);
        break;
    case 157:
        engine.speedDenominator = std::max<DWORD>((message >> 12) & 0xFFF, 1);
        engine.speedNumerator = std::max<DWORD>(message & 0xFFF, 1);
        ChangeTempo(message, time, true);
        break;
    default:
        if (code >= 138 && code <= 143)
            ChangeClick(code, static_cast<BYTE>((message >> 8) & 0xFF));
        break;
    }
}

} // namespace ov
