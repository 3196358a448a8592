#pragma once

// The bar table: what the symbol stage read in the bars of one system, as
// the bar fitter (CBarFitter) takes it. Per measure column, the time
// signature in force and, per staff, each voice's events in their order
// with the onset and length read (ticks: 43008 per quarter note), where
// they stand on the page (pixels of the page they were read on) and what
// the page showed around them that another reading would account for.
// Plain values: the table is read from a recognised score
// (CBarTableReader) or written by hand in tests.

#include <vector>

namespace ov {

struct SBarEvent {
    // Ticks from the bar's start as the events before it add up, and the
    // length played; a whole rest alone in its staff's bar fills any bar.
    int onset = 0;
    int ticks = 0;
    // Duration code (2 whole, 3 half, 4 quarter, 5 eighth, ...) and dots.
    int code = 4;
    int dots = 0;
    bool rest = false;
    bool wholeBarRest = false;
    // The beam it hangs from, numbered within the staff's bar; -1 for none.
    int beam = -1;
    // Its beam goes on to a note of a later bar: a beam left open across
    // the barline, which tells nothing of the note's length.
    bool beamRunsOn = false;
    bool tuplet = false;
    bool stemUp = false;
    // Page pixels: the middle of the head (the chord's first) or of the
    // rest, across the page; the stem's free end, down the page (0 for no
    // stem).
    int x = 0;
    int stemEnd = 0;
    // A tie or slur starts or ends at it: a dot beside it may be the arc's
    // end.
    bool arcEnd = false;
    // A rest whose box overlaps another symbol read in its bar (a letter
    // of the lyrics, an arc's end, an accidental's head).
    bool overlapsInk = false;
};

struct SBarVoice {
    std::vector<SBarEvent> events;
};

struct SStaffBar {
    std::vector<SBarVoice> voices;
};

struct SBarColumn {
    // The time signature's length in ticks; 0 for none. In a compound
    // meter (6/8, 9/8, 12/16, ...) three beamed notes make a beat, never
    // a triplet.
    int signature = 0;
    bool compound = false;
    // The bar's number in the score, for the user.
    int number = 0;
    // The part's first bar: a staff that shows nothing there rests through
    // it. Further on a staff can show nothing in one half of a bar split in
    // two (its whole-bar rest or long note standing in the other half).
    bool opening = false;
    std::vector<SStaffBar> staves;
};

struct SSystemBars {
    // From 1, for the user.
    int page = 0;
    int system = 0;
    // Page pixels between two staff lines.
    int spacing = 0;
    std::vector<SBarColumn> columns;
};

// One change of the fitter's readings: the event (column, staff, voice and
// event index in the table) takes a new duration code and dots, becomes
// one of three notes in the time of two, or is no rest at all.
struct SBarChange {
    enum EKind { kDuration, kTriplet, kRemove };
    EKind kind = kDuration;
    int column = 0;
    int staff = 0;
    int voice = 0;
    int event = 0;
    int code = 0;
    int dots = 0;
};

// A staff's bar that no reading the page allows makes fit.
struct SUnfitBar {
    int page = 0;
    int system = 0;
    int staff = 0;
    int column = 0;
    int number = 0;
    int readTicks = 0;
    int expectedTicks = 0;
};

struct SBarFitting {
    std::vector<SBarChange> changes;
    std::vector<SUnfitBar> unfit;
    // Per column the length its staves agree on.
    std::vector<int> lengths;
    // The columns printed longer than their time signature (every staff
    // with a say, two at least, reads one length past it and no reading of
    // the page mends any of them) and those past the part's first bar that
    // every staff with a say, three at least, reads one length short of it.
    // They play as long as their notes.
    std::vector<int> asWritten;
};

} // namespace ov
