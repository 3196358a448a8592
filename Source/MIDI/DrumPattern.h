#pragma once

// IDrumPattern: a drum pattern as the automatic drum track reads it: bars
// chosen by number, each a run of hits. The drum-pattern library of the
// MIDI dialogs implements it over its pattern files.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// One hit of a bar: a drum key struck with a velocity, start and length in
// ticks from the bar's start.
struct SDrumHit {
    int key = 0;
    int velocity = 0;
    LONG start = 0;
    LONG length = 0;
};

class IDrumPattern {
public:
    virtual ~IDrumPattern() = default;

    // Selects the bar by its number from the drum track's first measure
    // (0 on); the pattern decides how its own bars repeat.
    virtual void SelectBar(int bar) = 0;
    // The next hit of the selected bar, in ticks for a measure of the
    // length and the time signature's numerator; false after the last.
    virtual bool NextHit(LONG measureLength, int numerator, SDrumHit& hit) = 0;
};

} // namespace ov
