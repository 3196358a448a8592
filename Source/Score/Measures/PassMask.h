#pragma once

// SPassMask: which passes through a repeat play a measure. Bit n of the
// played mask set: the measure is played in pass n + 1. A pass whose ending
// is itself repeated is listed in the repeated mask, and that ending is
// played repeatCount times (at least twice). The play order keeps one mask
// per measure.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

struct SPassMask {
    DWORD played = 0xFFFFFFFF;
    DWORD repeated = 0;
    int repeatCount = 0;

    // Every pass plays; no repeated ending.
    void Init();
    // The played mask unfolded for the repeated endings: the passes are
    // rebuilt from pass `passes` down to pass 1; a pass in repeatedUnion
    // (the repeated passes over the whole range) takes max(repeatCount, 2)
    // bits, its lowest being the old bit and, when the pass is one of this
    // mask's own repeated passes, the others set; any other pass keeps its
    // one bit. 0 for no passes. Bits beyond the 32nd fall off.
    DWORD Expand(DWORD repeatedUnion, int passes) const;
};

} // namespace ov
