#pragma once

// Chains a note's new rectangle to the rectangles the view already shows
// for the pieces before and after the note (its tie chain, or in time mode
// 1 the chain its note group generated when the tie chain has none), so a
// drag or a mark of one piece reaches the others.

namespace ov {

class CMidiNote;
class CMidiRect;
class CMidiViewBase;

void LinkShownPieces(CMidiRect& added, const CMidiNote& note, const CMidiViewBase* view, bool notated);

} // namespace ov
