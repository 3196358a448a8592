/*
 * Turns staff line samples into y positions for lines and steps, and back from a y to a step, and
 * does plain arithmetic on 16-bit rectangles. A section is filled from the staff first; step
 * positions are then built from line positions, and the nearest-step search from both. Nothing is
 * kept between calls.
 */
#include "Recognition/locators/StaffStep.h"

#include "Recognition/staves/StaffCrossSection.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Floor division and its non-negative remainder, c > 0.
int FloorDiv(int n, int c)
{
    const int q = n / c;
    return (n % c != 0 && n < 0) ? q - 1 : q;
}

// Narrows without clamping, so callers must keep coordinates within -32768 to 32767.
std::int16_t Cut(int v)
{
    return static_cast<std::int16_t>(v);
}

} // namespace

int GetStaffGeometryLinesAt(TStaffCrossSection& section, const TStaffGeometry& staff)
{
    return StaffLinesAt(staff, section);
}

int GetStaffLineY(const TStaffCrossSection& section, int n)
{
    // Sections outside 1 .. 12 lines are not staff finding's; read them as
    // one line rather than outside the record.
    const int count = section.lineCount;
    if (count <= 1 || count > kMaxStaffLines)
        return section.lineY[0];
    if (n >= 0 && n < count)
        return section.lineY[n];
    const int c = count - 1;
    const int span = section.lineY[c] - section.lineY[0];
    const int turns = FloorDiv(n, c);
    const int index = n - turns * c;
    return static_cast<int>(section.lineY[index] + static_cast<long long>(turns) * span);
}

int GetStaffStepY(const TStaffCrossSection& section, int n)
{
    if (n % 2 == 0)
        return GetStaffLineY(section, n / 2);
    return (GetStaffLineY(section, (n + 1) / 2) + GetStaffLineY(section, (n - 1) / 2)) / 2;
}

int GetNearestStaffStep(const TStaffCrossSection& section, int y)
{
    const int top = GetStaffLineY(section, 0);
    const int d = GetStaffLineY(section, 1) - top;
    // A single-line section gives both lines the same y; leaving here avoids dividing by zero.
    if (d == 0)
        return 0;
    const int q = std::abs(y - top) / std::abs(d);
    // With the top at 100 and gaps of 10, y 87 gives q 1 and first -4; steps -4, -3, -2 lie at 80,
    // 85, 90, so -3 wins.
    const int first = y >= top ? 2 * q : -2 * q - 2;
    int best = first;
    long long bestDistance = -1;
    for (int step = first; step < first + 3; ++step) {
        const long long distance = std::llabs(static_cast<long long>(GetStaffStepY(section, step)) - y);
        if (bestDistance < 0 || distance < bestDistance) {
            best = step;
            bestDistance = distance;
        }
    }
    return best;
}

int IsRect16Empty(const TRect16& rect)
{
    return rect.IsEmpty() ? 1 : 0;
}

int OffsetRect16(TRect16& rect, int dx, int dy)
{
    rect.left = Cut(rect.left + dx);
    rect.right = Cut(rect.right + dx);
    rect.top = Cut(rect.top + dy);
    rect.bottom = Cut(rect.bottom + dy);
    return 1;
}

void SetRect16(TRect16& rect, int left, int top, int right, int bottom)
{
    rect.left = Cut(left);
    rect.top = Cut(top);
    rect.right = Cut(right);
    rect.bottom = Cut(bottom);
}

int UnionRect16(TRect16& result, const TRect16& a, const TRect16& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return 0;
    BoundingRect16(result, a, b);
    return 1;
}

void BoundingRect16(TRect16& result, const TRect16& a, const TRect16& b)
{
    const TRect16 box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
    result = box;
}

} // namespace ov
