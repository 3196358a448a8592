#pragma once

// Whether an imported measure is written in several voices: its rests and
// automatic stems then stand by voice rather than by pitch.

namespace ov {

class CMeasure;

// True when the measure's non-grace events use two voice slots or more.
bool HoldsSeveralVoices(const CMeasure& measure);

} // namespace ov
