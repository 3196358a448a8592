/*
 * Derives an arc's box and its lines' heights from stored points, and copies records whole, so
 * copies share the page and store pointers.
 */
#include "Recognition/locators/arcs/ArcheInfo.h"

#include <algorithm>

namespace ov {

int LineYAt(const CPoint& P, const CPoint& Q, int x)
{
    if (P.x == Q.x)
        return Q.y;
    // Only the offset from Q is truncated, toward zero: P (0, 0), Q (10, 5), x 3 gives -3.5, cut
    // to -3, so 2.
    return Q.y + static_cast<int>(static_cast<double>(P.y - Q.y) / (P.x - Q.x) * (x - Q.x));
}

CArcheInfo::CArcheInfo(const CRlePage* rlePage, CLocPage* pageStore)
    : page(rlePage)
    , store(pageStore)
{
}

CArcheInfo::CArcheInfo(const CArcheInfo& other)
    : CObject()
{
    Assign(other);
}

CArcheInfo::~CArcheInfo() = default;

void CArcheInfo::Assign(const CArcheInfo& other)
{
    if (this != &other)
        *this = other;
}

// The box goes stale when the ends, rect or side change, until this runs again.
void CArcheInfo::UpdateBox()
{
    box.left = leftEnd.x;
    box.right = rightEnd.x;
    if (side == kArcOver) {
        box.top = rect.top;
        box.bottom = std::max(leftEnd.y, rightEnd.y);
    } else {
        box.top = std::min(leftEnd.y, rightEnd.y);
        box.bottom = rect.bottom;
    }
}

int CArcheInfo::FirstLineY(int x) const
{
    return LineYAt(firstLine.first, firstLine.second, x);
}

int CArcheInfo::SecondLineY(int x) const
{
    return LineYAt(secondLine.first, secondLine.second, x);
}

} // namespace ov
