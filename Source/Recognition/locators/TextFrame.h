#pragma once

// Boxed text: whether a point of the page stands inside a frame, a
// rectangle of thin strokes around text over or under a staff (a rehearsal
// mark, a boxed chord symbol). The digits and letters inside hold rings and
// strokes of a note's or a rest's size (the bowl of a 6, an A, the upright
// of a 4 beside the frame's side), and no note or rest stands in a box.

namespace ov {

class CRlePage;

// True when thin strokes stand left and right of (x, y) within four spaces
// (or one passes a stroke's width from it: a rest's box may take in the
// side it was cut with), each crossing row y and running from one to six spaces, their ends level
// to a stroke's width, and a thin stroke joins their tops and one joins
// their bottoms, each ending at the two corners (a staff line, a beam or a
// bracket's line runs on past them, a tuplet or ending bracket has no
// bottom). A stroke is thin when it is at most twice the staff line's
// thickness and a pixel.
bool IsInsideTextFrame(const CRlePage& page, int x, int y, int spacing, int lineThickness);

} // namespace ov
