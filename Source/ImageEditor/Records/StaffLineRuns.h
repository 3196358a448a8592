#pragma once

// The staff lines of a black-and-white page measured from its runs: down
// every few columns of the page's middle, the commonest height of the ink
// runs is the lines' thickness and the commonest height of the paper runs
// between two ink runs the gap between neighbouring lines (the paper around
// the music runs on for lengths that differ, and makes no peak). The one
// measure of a page's staff scale: recognition scales a page by it, the
// skew measure sizes its tolerances by it and the scan dialog suggests a
// resolution from it. Pages in the holder convention (ink in clear bits).
// Any thread.

namespace ov {

struct ImageRecord;

struct SStaffLineRuns {
    // Pixels; 0 when the page shows too few runs of one height.
    int thickness = 0;
    int gap = 0;
    // The commonest paper run is as common as a staff's spaces make it
    // (one run in four at least), as small print or a tint's is not.
    bool staffLike = false;

    // The distance from a staff line to the next; 0 when either is unknown.
    int Spacing() const { return thickness > 0 && gap > 0 ? thickness + gap : 0; }
};

// Nothing measured for no page or one that is not black and white.
SStaffLineRuns MeasureStaffLineRuns(const ImageRecord* bilevel);

} // namespace ov
