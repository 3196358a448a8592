#pragma once

// Where heads may sit along a stem: the staff position code of a point, one
// step per half space, 128 on the bottom line of a five-line staff and 137
// in the space above its top line. The head tries built on it come later.

namespace ov {

class CLocStaveParams;
class CRect;

// The code of (x, y) from the staff's lines at column x; a point exactly
// between a line and the space above it gets the space. 0 for a staff
// without geometry or lines.
int GetStaffPositionCode(const CLocStaveParams& params, int x, int y);
// The code of the rectangle's centre (integer halves).
int GetStaffPositionCode(const CLocStaveParams& params, const CRect& rect);

} // namespace ov
