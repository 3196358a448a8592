#pragma once

// The beams stacked at a stem's beamed end, read down one column of the
// page: the column a head tried there is read in, and the rows the beam
// piece traced at the stem's end covers once widened over the beams beside
// it toward the heads. Staff lines cross such stacks: a line in the paper
// between two beams is part of that gap, and a line filling the gap joins
// the two beams into one run of ink, which is both beams.

#include "Recognition/staves/StaveTable.h"

namespace ov {

class CRect;
class CRlePage;
class CLocBeamLine;

// What the reading needs of the staff: its lines at the column read and
// their thickness (the page's own), the beam's thickness.
struct SBeamStackRead {
    TStaveSample lines;
    int lineThickness = 0;
    int beamThickness = 0;
};

// The column of the head's window, beyond the stem on the head's side, in
// which the stack is read: of the columns at the quarters and the middle
// of that part, the one where the ink run through the piece's middle is
// shortest, for another stem standing in the window (two stems close
// together) runs on far past the beams. -1 when none of them has ink
// there.
int BeamStackColumn(const CRlePage& rle, const CRect& head, const CRect& stem, int leftSide,
                    const CLocBeamLine& piece);

// Widens [top, bottom] (the outer beam's rows in column x) over the beams
// stacked beside it toward the heads (`inward` 1 down, -1 up), four beams
// at most: engravers leave from half to a whole beam's thickness of paper
// between stacked beams, and each is about as thick as the first (a staff
// line crossing it thickens it). Before the beams are built a stem's end
// piece is traced as its outermost beam alone when paper parts it from the
// next.
void WidenOverStackedBeams(const CRlePage& rle, int x, int inward, const SBeamStackRead& read, int& top,
                           int& bottom);

} // namespace ov
