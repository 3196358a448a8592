/*
 * Measures how boxes, rectangles and line segments lie to one another. A CBox holds a corner and a
 * size and its last pixel is x + width - 1, while a converted CRect has its right and bottom one
 * past that pixel. The box methods work one axis at a time through Gap and Overlap, and a box
 * meets a segment when SegmentsIntersect finds a crossing with one of its sides.
 */
#include "Recognition/RecognitionGeometry.h"

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"

#include <algorithm>
#include <cstdint>

namespace ov {

namespace {

// Keeps the low 16 bits instead of clamping: 40000 becomes -25536.
std::int16_t Cut16(std::int64_t value)
{
    return static_cast<std::int16_t>(value);
}

// Counts from the last pixel of one span to the first of the other: start 10 with length 5 ends at
// 14, so a span starting at 15 is 1 away, and 0 means a shared pixel.
int Gap(int a, int aLength, int b, int bLength)
{
    if (b + bLength - 1 < a)
        return a - (b + bLength - 1);
    if (a + aLength - 1 < b)
        return b - (a + aLength - 1);
    return 0;
}

// Start 10, length 5 against start 12, length 10 gives 15 - 12 = 3; spans that lie apart would
// come out negative and are raised to 0.
int Overlap(int a, int aLength, int b, int bLength)
{
    return std::max(0, std::min(a + aLength, b + bLength) - std::max(a, b));
}

bool Between(std::int64_t v, std::int64_t a, std::int64_t b)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

} // namespace

void CBox::ToRect(CRect& rect) const
{
    rect = BoxToRect(*this);
}

CShortRect CBox::ToShortRect() const
{
    return {Cut16(x), Cut16(y), Cut16(std::int64_t(x) + width), Cut16(std::int64_t(y) + height)};
}

int CBox::HorizontalGap(const CBox& other) const
{
    return Gap(x, width, other.x, other.width);
}

int CBox::VerticalGap(const CBox& other) const
{
    return Gap(y, height, other.y, other.height);
}

int CBox::HorizontalOverlap(const CBox& other) const
{
    return Overlap(x, width, other.x, other.width);
}

int CBox::VerticalOverlap(const CBox& other) const
{
    return Overlap(y, height, other.y, other.height);
}

void CBox::Inflate(int dx, int dy)
{
    // Each side moves by dx or dy, hence the doubled growth in size; negative values shrink the
    // box, and nothing stops the size from passing below zero.
    x -= dx;
    width += 2 * dx;
    y -= dy;
    height += 2 * dy;
}

CString CBox::ToText() const
{
    CString text;
    text.Format("[%d %d %d %d]", x, y, width, height);
    return text;
}

// Only the four sides are tested, drawn through the outermost pixels, so a segment wholly inside
// the box gives false.
bool CBox::IntersectsSegment(const CPoint& p, const CPoint& q) const
{
    const int right = x + width - 1;
    const int bottom = y + height - 1;
    return SegmentsIntersect(p, q, CPoint(x, y), CPoint(right, y))
           || SegmentsIntersect(p, q, CPoint(x, bottom), CPoint(right, bottom))
           || SegmentsIntersect(p, q, CPoint(right, y), CPoint(right, bottom))
           || SegmentsIntersect(p, q, CPoint(x, y), CPoint(x, bottom));
}

CRect BoxToRect(const CBox& box)
{
    return CRect(box.x, box.y, box.x + box.width, box.y + box.height);
}

CBox RectToBox(const CRect& rect)
{
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

std::int32_t RectOverlapArea(const CBox& a, const CBox& b)
{
    return a.HorizontalOverlap(b) * a.VerticalOverlap(b);
}

int RectOverlapPerMilleOfSmaller(const CRect& a, const CRect& b)
{
    CRect shared;
    if (!shared.IntersectRect(a, b))
        return 0;
    const long long smaller
        = std::min(static_cast<long long>(a.Width()) * a.Height(), static_cast<long long>(b.Width()) * b.Height());
    if (smaller <= 0)
        return 0;
    // Multiplied before dividing to keep the fraction: a 10 by 10 and a 20 by 20 rectangle sharing
    // 5 by 10 give 50 * 1000 / 100 = 500. A smaller rectangle wholly inside the other gives 1000.
    return static_cast<int>(static_cast<long long>(shared.Width()) * shared.Height() * 1000 / smaller);
}

// Rectangles that merely meet count here, as when a.right equals b.left; RectsShareAPixel refuses
// them because right and bottom are exclusive.
bool RectsTouch(const CRect& a, const CRect& b)
{
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

bool RectsShareAPixel(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IntersectShortRects(CShortRect& out, const CShortRect& a, const CShortRect& b)
{
    // With an empty input out is left as it was, but for two rectangles lying apart it is
    // overwritten, so it holds an intersection only after true.
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    out.left = std::max(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.right = std::min(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
    return !out.IsEmpty();
}

bool ShortRectsOverlapInX(const CShortRect& a, const CShortRect& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    auto inside = [](int v, const CShortRect& r) { return v >= r.left && v < r.right; };
    // Right ends are tested as well, so spans that only meet count: for 0 to 10 and 10 to 20,
    // a.right = 10 lies inside b.
    return inside(b.left, a) || inside(b.right, a) || inside(a.left, b) || inside(a.right, b);
}

bool SegmentsIntersect(const CPoint& first, const CPoint& second, const CPoint& third, const CPoint& fourth)
{
    // Each segment's ends ordered by x; 64-bit products.
    CPoint a = first;
    CPoint b = second;
    CPoint c = third;
    CPoint d = fourth;
    if (a.x > b.x)
        std::swap(a, b);
    if (c.x > d.x)
        std::swap(c, d);
    // Segments whose bounding boxes lie apart, first in x and then in y, cannot meet and leave
    // early.
    if (b.x < c.x || d.x < a.x)
        return false;
    if (std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    using I = std::int64_t;
    // Equal cross products mean parallel segments; comparing products avoids dividing by a zero
    // width.
    if (I(d.x - c.x) * (b.y - a.y) == I(d.y - c.y) * (b.x - a.x)) {
        if (a.x == b.x)
            return Between(a.y, c.y, d.y) || Between(b.y, c.y, d.y);
        // Sums of the ends stand for doubled midpoints, which avoids halves. For (0,0)-(4,4) and
        // (2,2)-(6,6) both sides are 16, so the two share a line.
        const bool midpointOnLine = I(a.y - b.y) * (I(a.x) + b.x - c.x - d.x) == I(b.x - a.x) * (I(c.y) + d.y - a.y - b.y);
        return midpointOnLine && (a.x >= c.x || d.x >= b.x);
    }
    if (a.x != b.x && c.x != d.x) {
        const float r = float(b.y - a.y) / float(b.x - a.x);
        const float s = float(d.y - c.y) / float(d.x - c.x);
        // t and u are the heights of the two lines at x = 0, taken from the midpoints. For
        // (0,0)-(10,10) and (0,10)-(10,0) the slopes are 1 and -1, t is 0 and u is 10, so they
        // cross at x = 5, which both spans contain.
        const float t = (float(a.y + b.y) - float(a.x + b.x) * r) * 0.5f;
        const float u = (float(c.y + d.y) - float(c.x + d.x) * s) * 0.5f;
        const auto x = static_cast<std::int64_t>((u - t) / (r - s));
        return a.x <= x && x <= b.x && c.x <= x && x <= d.x;
    }
    // One of them vertical: V at column v.x, the other PQ.
    const CPoint& v0 = a.x == b.x ? a : c;
    const CPoint& v1 = a.x == b.x ? b : d;
    const CPoint& p = a.x == b.x ? c : a;
    const CPoint& q = a.x == b.x ? d : b;
    // Two verticals are parallel and were settled above, so q.x - p.x is not zero. The sum is
    // twice the height of PQ at the column: for (0,0)-(10,20) at column 2 it is 0 - 12 + 20 = 8,
    // giving 4.
    const I y = (I(p.y) + I(q.y - p.y) * (2 * I(v0.x) - p.x - q.x) / (q.x - p.x) + q.y) / 2;
    return Between(y, v0.y, v1.y);
}

CString PointToText(int a, int b)
{
    CString text;
    text.Format("[%d %d]", a, b);
    return text;
}

void CleanRecognizedText(CString& text)
{
    // The marks become asterisks first so that a mixed run can shrink before it turns into a
    // space: "a~@b" goes through "a**b" and "a*b" to "a b". Asterisks already in the text become
    // spaces too.
    text.Replace("~", "*");
    text.Replace("@", "*");
    text.Replace("^", "*");
    text.Replace("***", "*");
    text.Replace("**", "*");
    text.Replace("*", " ");
}

} // namespace ov
