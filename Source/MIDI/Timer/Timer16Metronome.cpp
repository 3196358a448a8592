#include "MIDI/Timer/Timer16Engine.h"

namespace ov {

namespace {

// Two clicks never sound closer than this (ms).
constexpr LONG kClickSpacing = 5;

bool CanClick()
{
    const Timer16Engine& engine = Timer16State();
    return engine.soundEnabled && engine.metronomeDevice < static_cast<DWORD>(kOutputSlots16) &&
           engine.outputs[engine.metronomeDevice] != nullptr;
}

// Ends the sounding click and starts the accent or the beat; each click
// stays on until the next.
void Click(bool accent)
{
    Timer16Engine& engine = Timer16State();
    Timer16SilenceClick();
    Timer16SendToSlot(static_cast<int>(engine.metronomeDevice), accent ? engine.accentOn : engine.beatOn);
    engine.accentSounding = accent;
    engine.beatSounding = !accent;
    engine.lastClick = engine.lastPosition;
}

} // namespace

void Timer16Metronome(LONG directed, LONG direction)
{
    Timer16Engine& engine = Timer16State();
    const LONG sinceClick = engine.lastPosition - engine.lastClick;
    if (directed <= direction * engine.nextBeatClick || (sinceClick < kClickSpacing && sinceClick > -kClickSpacing))
        return;
    // Click times advance whether or not a click sounds.
    if (directed > direction * engine.nextMeasureClick) {
        engine.nextBeatClick = engine.nextMeasureClick + static_cast<LONG>(engine.beatLength);
        engine.nextMeasureClick += static_cast<LONG>(engine.measureLength);
        if (CanClick() && engine.metronomeOn)
            Click((engine.flags & 0x02) != 0);
    } else {
        engine.nextBeatClick += static_cast<LONG>(engine.beatLength);
        if (CanClick() && (engine.flags & 0x04) != 0)
            Click(false);
    }
}

} // namespace ov
