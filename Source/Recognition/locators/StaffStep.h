#pragma once

// The questions every locator asks of a staff: its lines at a column, the y
// of a line or staff step anywhere above, on or below it, and the step
// nearest a y; and the small helpers of 16-bit rectangles. Steps count from
// the top line downward: step 2k is line k, step 2k+1 the space below it.
// Integer arithmetic only.

#include "Recognition/ShortRect.h"
#include "Recognition/staves/StaveTable.h"

namespace ov {

// Fills the section at its x from the staff's samples: 1 when interpolated
// between two samples (x kept), 0 when an end sample was copied whole (x
// included).
int GetStaffGeometryLinesAt(TStaffCrossSection& section, const TStaffGeometry& staff);
// The y of line n for any n: beyond the outer lines the staff's gaps repeat
// (below the bottom line from the top gap down, above the top line from the
// bottom gap up). A single-line section answers its line for every n.
int GetStaffLineY(const TStaffCrossSection& section, int n);
// The same rule under the name the note locators use.
inline int GetSectionLineY(const TStaffCrossSection& section, int n) { return GetStaffLineY(section, n); }
int GetStaffStepY(const TStaffCrossSection& section, int n);
// The nearest of the three steps around y's place counted in first gaps;
// the smaller step on equal distances; 0 on a single-line staff.
int GetNearestStaffStep(const TStaffCrossSection& section, int y);

int IsRect16Empty(const TRect16& rect);
int OffsetRect16(TRect16& rect, int dx, int dy);
void SetRect16(TRect16& rect, int left, int top, int right, int bottom);
// The bounding box of two non-empty rectangles into `result` (which may be
// `a`), 1; 0 with `result` untouched when either is empty.
int UnionRect16(TRect16& result, const TRect16& a, const TRect16& b);
// The bounding box without any test for empty rectangles.
void BoundingRect16(TRect16& result, const TRect16& a, const TRect16& b);

} // namespace ov
