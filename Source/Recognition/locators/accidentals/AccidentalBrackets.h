#pragma once

// The closing bracket of an accidental in brackets, "(#)", as an editor
// prints one before a note: a thin stroke standing just left of the head,
// curved with its middle further right than its ends. The accidental search
// starts left of it and the accidental found takes its columns; a scan's
// blur that joins the bracket to the accidental's right side otherwise
// shows the two as another accidental (a sharp's upright and the bracket's
// curve as a flat).

#include "Mac/MacMFC/Rect.h"

namespace ov {

class CRlePage;

// The left edge of the closing bracket within a space left of the head, or
// the head's left edge without one. In each row from a space and a quarter
// above the head's middle to as far below it, the ink nearest left of the
// head is the bracket's where it is thinner than two fifths of a space
// (s); those rows, a space apart at most and each stroke within a fifth of
// a space of the last, must reach over a space and a half, centred within
// half a space on the head's middle, the middle stroke a sixth of a space
// right of both ends. The opening bracket must stand as its mirror image
// from half a space to two spaces further left.
int ClosingBracketLeft(const CRlePage& page, const CRect& head, int space);

} // namespace ov
