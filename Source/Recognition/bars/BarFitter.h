#pragma once

// CBarFitter: the recognition stage that makes each bar of a system add up,
// after the symbols are read and before the score is finished. For every
// measure column it takes the length most of the system's staves read as
// the bar's (a pickup or a bar split by a system break is as short as most
// staves read it, never as one staff misread it; otherwise the time
// signature's). Where a voice runs over that length it tries the readings
// the page allows and the locators set aside, alone and together:
//   - three equal beamed notes as a triplet whose number is not printed;
//   - two quarter stems side by side whose free ends line up as eighths
//     under a beam that was not found;
//   - a note on a beam read as a half or a quarter (its head read hollow)
//     as long as the beam's nearest other note;
//   - the bar's last up stem as flagged, its flag against the barline;
//   - a dot beside a head where a tie or slur ends as the arc's end, and
//     one beside a flagged note's head as the tip of its flag;
//   - a rest that overlaps another symbol as that symbol's ink.
// Before that, a voice that reads short of the staves reading the full bar
// where it hangs from a beam is tried with its beamed notes longer
// (CShortVoiceFit), as those staves' notes place them.
// It takes the one reading that makes the voice fit and keeps its notes'
// onsets in the columns of the other staves (notes stacked in one column
// sound together): a reading that moves a stacked note must bring more of
// them together than the reading as it stands; where two readings fit
// alike it changes nothing. A
// whole-bar rest in a short bar rests for the bar's length. A column whose
// every staff (two at least) reads one length past its time signature,
// none of them mended by any reading, is printed that long (a score that
// overfills its bars, a change of time not read): it keeps its notes and
// plays as written. So does a column past the part's first whose every
// staff (three at least) reads one length short of its time signature:
// the staves agreeing on it, the page prints the bar that short. What else no reading mends is listed, with its page,
// system, staff and bar number.
// Pure: one table in, the changes and the bars left unfit out.

#include "Recognition/bars/BarTable.h"
#include "Recognition/bars/BarTicks.h"

#include <cstddef>
#include <vector>

namespace ov {

class CBarFitter {
public:
    // Lengths closer than this (ticks) are one length, as the score's own
    // timing check counts them.
    static constexpr int kTolerance = bar_ticks::kTolerance;

    SBarFitting Fit(const SSystemBars& read) const;

    // The length the column's staves agree on: the time signature's where
    // as many staves read it as any other length, else the length most
    // staves read (the shorter of two read equally often) when that is
    // shorter than the signature. A staff that shows nothing in the part's
    // first bar reads the signature's length (one voice whose bar lost its
    // first notes is no pickup of a system that rests around it); further
    // on, staves without events have no say (half a bar split in two may
    // leave a staff nothing whose rest stands in the other half), and
    // whole-bar rests never have (an engraver prints them in empty
    // pickups). The signature's length when nothing is read.
    static int AgreedLength(const SBarColumn& column);
    // How long the staff's bar runs as read: its longest voice's end; -1
    // for a whole-bar rest, 0 for none.
    static int StaffLength(const SStaffBar& staff);
    // The one length every staff with a say reads, where two at least have
    // one (`staves` gets their number); 0 (and `staves` 0) where they read
    // different lengths or fewer have a say.
    static int UnanimousLength(const SBarColumn& column, int& staves);
    // The length the column is printed with when every staff with a say,
    // two at least, reads one length past the time signature and each is
    // among the bars left unfit from `first` on; 0 otherwise.
    static int PrintedOverLength(const SBarColumn& column, const std::vector<SUnfitBar>& unfit, std::size_t first);
    // The length the column is printed with when it is not the part's first
    // bar and every staff with a say, three at least, reads one length short
    // of the time signature (a bar split at a phrase end that the page
    // prints apart, whatever the bars around it read); 0 otherwise.
    static int PrintedShortLength(const SBarColumn& column);

private:
    // The short voices of column `c` that CShortVoiceFit mends, mended in
    // the table and their changes added.
    static void LengthenShortVoices(SSystemBars& system, int c, std::vector<SBarChange>& changes);
    // Whether column `c` and a column beside it, both shorter than their
    // time signature as their staves agree, add up to one bar.
    static bool HalfOfASplitBar(const SSystemBars& system, int c);
};

} // namespace ov
