#pragma once

// The rectangle arithmetic of the recognition code: conversions between
// CBox, CRect and CShortRect, overlaps, segment intersection, the debug
// text of points, and the clean-up of recognised text. No state.

#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/Box.h"
#include "Recognition/ShortRect.h"

namespace ov {

class CPoint;
class CRect;

CRect BoxToRect(const CBox& box);
CBox RectToBox(const CRect& rect);
// The shared area of two boxes, 0 when they share no pixel.
std::int32_t RectOverlapArea(const CBox& a, const CBox& b);
// The shared area of two rectangles per mille of the smaller one's area; 0
// when they share no pixel or either is empty.
int RectOverlapPerMilleOfSmaller(const CRect& a, const CRect& b);
// The closed test: each rectangle's right is at or past the other's left
// and its bottom at or past the other's top, so shared edges touch.
bool RectsTouch(const CRect& a, const CRect& b);
// Whether the rectangles (right and bottom excluded) share a pixel.
bool RectsShareAPixel(const CRect& a, const CRect& b);
// The intersection of two non-empty rectangles into `out`; false when
// either is empty (out untouched) or the intersection is.
bool IntersectShortRects(CShortRect& out, const CShortRect& a, const CShortRect& b);
// Whether the columns of two non-empty rectangles overlap, touching edges
// (a.right == b.left) included.
bool ShortRectsOverlapInX(const CShortRect& a, const CShortRect& b);
// Whether segment AB meets segment CD. Collinear segments where CD lies
// strictly inside AB in x count as not meeting.
bool SegmentsIntersect(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d);
// "[a b]".
CString PointToText(int a, int b);
// Text recognition marks doubtful characters with "~", "@", "^" and "*":
// each mark and each short run of them becomes a space (three or four in a
// row one space, five two).
void CleanRecognizedText(CString& text);

} // namespace ov
