#pragma once

// IDrumPattern: a drum pattern as the automatic drum track reads it: bars
// chosen by number, each a run of hits. The drum-pattern library of the
// MIDI dialogs implements it over its pattern files.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CScore;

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

// A score's automatic drum track as the model fills it: the pattern of
// each measure column (system) of the drum-track part.
class IDrumTrackPatterns {
public:
    virtual ~IDrumTrackPatterns() = default;

    // Whether any pattern has notes; without, no part keeps a drum track.
    virtual bool HasNotes() = 0;
    // The pattern playing at the column, none for silence; lastColumn
    // becomes the last column it plays.
    virtual IDrumPattern* FindPattern(DWORD column, DWORD& lastColumn) = 0;
};

// Gives the patterns of a score's drum track, reading the pattern files
// again with reload (a changed drum track), else only when the score's
// drum track changed since the last call.
using DrumTrackPatternsSource = IDrumTrackPatterns* (*)(const CScore& score, bool reload);

// The drum-pattern library installs its source once, before any score is
// played. GUI thread only.
void SetDrumTrackPatternsSource(DrumTrackPatternsSource source);
// None without a source.
IDrumTrackPatterns* GetDrumTrackPatterns(const CScore& score, bool reload);
// Whether the score's drum track has notes to play: a drum track without
// them is not kept.
bool DrumTrackHasNotes(const CScore& score, bool reload);

} // namespace ov
