#pragma once

// The lyric lines of the karaoke view: one line of syllables per track, each
// syllable at its performance tick (repeats unfolded) with the pixels it
// takes on the line. A line follows the play position from syllable to
// syllable; AlignKaraokeLines puts the lines on one time axis so that they
// can scroll together. Plain data, no window: the view lays the lines out
// and draws them.

#include "MIDI/MetaEvents/MidiLyricText.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Size.h"
#include "Mac/MacMFC/WinTypes.h"

#include <functional>
#include <vector>

namespace ov {

class CMidiTrack;

// One pass of the performance over a track's measure: the measure's lyric
// groups (one per syllable position, each with its verses) sung from the
// start tick, the pass number choosing the verse. Without a measure the pass
// adds nothing; a measure without lyrics leaves a blank as long as the pass.
struct TKaraokePass {
    LONG start = 0;
    LONG length = 0;
    int pass = 0;
    bool hasMeasure = false;
    std::vector<std::vector<TMidiLyric>> groups;
};

struct TKaraokeSyllable {
    CString text;
    // '-' inside a word, a blank after its last syllable; '_' never shows.
    char separator = ' ';
    // Carried from the model's lyric record.
    int width = 0;
    int verse = 0;
    bool empty = true;
    // Performance ticks; a duration of 0 when the model gives none.
    LONG start = 0;
    LONG duration = 0;
    // Pixels on the line.
    int xLeft = 0;
    int xRight = 0;
};

struct TKaraokeLine {
    // The line's position at the play tick: interpolated between the
    // syllables' left edges (before the first syllable one pixel per tick
    // toward it, after the last one's end its right edge). With bUpdate the
    // line's current syllable follows (-1 before the first, the count after
    // the last one's end).
    int GetPosition(LONG tick, bool bUpdate);

    // None for an empty line.
    CMidiTrack* track = nullptr;
    std::vector<TKaraokeSyllable> syllables;
    // The x after the last syllable.
    int width = 0;
    // The tallest text of the line; a line of height 0 is not drawn.
    int height = 0;
    int current = 0;
    int offset = -1;
};

// The syllable as shown: "_" shows nothing; with dashes the separator
// follows unless it is '_'.
CString KaraokeSyllableText(const TKaraokeSyllable& syllable, bool bShowDashes);

// The line's syllables, width and height from the passes: each pass sings
// verse "pass number" of each position (a position with fewer verses its
// last one, and so does the rest of that pass), each syllable as wide as
// its shown text measures, a blank after a word's last syllable; a measure
// without lyrics leaves blankWidth pixels.
void LayoutKaraokeLine(TKaraokeLine& line, const std::vector<TKaraokePass>& passes, bool bShowDashes,
                       int blankWidth, const std::function<CSize(const CString&)>& measure);

// Moves the syllables (all but each line's first) right so that none
// starts left of where any line placed a syllable of an earlier or equal
// tick, and a syllable with a duration ends no earlier than anything at its
// end tick.
void AlignKaraokeLines(std::vector<TKaraokeLine>& lines);

} // namespace ov
