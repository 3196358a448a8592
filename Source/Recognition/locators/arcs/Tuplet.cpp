/*
 * Collects the two halves of a tuplet bracket and its number into one object and hands it to the
 * score builder. An empty rectangle means that a piece has not been found; the part setters grow
 * rect from the pieces, GetNumberArea uses them to say where a number may stand, and Export passes
 * on the result with its bottom edge shifted. The store is borrowed and may be null, in which case
 * stave lookups fall back to 0.
 */
#include "Recognition/locators/arcs/Tuplet.h"

#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"

#include <algorithm>
#include <cstdint>

namespace ov {

namespace {

bool IsTupletRectEmpty(const CRect& r)
{
    return r.right - r.left <= 0 || r.bottom - r.top <= 0;
}

std::int64_t TupletRectArea(const CRect& r)
{
    // One factor is widened first, so the product cannot overflow an int.
    return IsTupletRectEmpty(r) ? 0 : std::int64_t(r.right - r.left) * (r.bottom - r.top);
}

} // namespace

CTuplet::CTuplet(const CRlePage* image, CLocPage* pageStore)
    : page(image), store(pageStore)
{
    rect.SetRectEmpty();
    leftPart.SetRectEmpty();
    rightPart.SetRectEmpty();
    numberRect.SetRectEmpty();
}

CTuplet::CTuplet(const CTuplet& other)
    : CObject()
{
    // Assignment leaves page alone, so a copy has to take it here.
    page = other.page;
    *this = other;
}

CTuplet::~CTuplet() = default;

CTuplet& CTuplet::operator=(const CTuplet& other)
{
    side = other.side;
    staff = other.staff;
    rect = other.rect;
    leftPart = other.leftPart;
    rightPart = other.rightPart;
    locator = other.locator;
    store = other.store;
    // A number below 2 becomes 3 in the target: 0 turns into 3, while 2 stays.
    number = other.number < 2 ? 3 : other.number;
    numberRect = other.numberRect;
    origin = other.origin;
    return *this;
}

bool CTuplet::IsComplete() const
{
    return !IsTupletRectEmpty(leftPart) && !IsTupletRectEmpty(rightPart);
}

bool CTuplet::Intersects(const CRect& r) const
{
    // Edges count as inside, so rectangles that only touch also intersect.
    return r.right >= rect.left && r.left <= rect.right && r.top <= rect.bottom && r.bottom >= rect.top;
}

bool CTuplet::IsNear(const CRect& r) const
{
    // The rectangle must lie wholly within rect widened by 10 pixels, and an incomplete bracket is
    // near nothing.
    return IsComplete() && r.left >= rect.left - 10 && r.right <= rect.right + 10 && r.top >= rect.top - 10
        && r.bottom <= rect.bottom + 10;
}

bool CTuplet::NumberCovers(const CRect& r) const
{
    const std::int64_t area = TupletRectArea(r);
    if (TupletRectArea(numberRect) == 0 || area == 0)
        return false;
    CRect shared;
    if (!shared.IntersectRect(numberRect, r))
        return false;
    // The share is taken of r, not of the number. For a 10 by 10 r, a shared 7 by 10 passes with
    // 700 and 6 by 10 fails with 600.
    return TupletRectArea(shared) * 1000 / area >= 650;
}

void CTuplet::SetStaff(int n)
{
    const int count = store != nullptr ? store->GetStaveCount() : 0;
    // With 4 staves, -1 becomes 0 and 9 becomes 3.
    staff = count > 0 ? std::clamp(n, 0, count - 1) : 0;
}

void CTuplet::SetLeftPart(const CRect& part)
{
    leftPart = part;
    if (IsTupletRectEmpty(rect)) {
        rect = part;
        return;
    }
    // The left edge is replaced, even if that moves it inward, whereas top and bottom only grow.
    // SetRightPart does the same for the right edge, so the two can come in either order.
    rect.left = part.left;
    rect.top = std::min(rect.top, part.top);
    rect.bottom = std::max(rect.bottom, part.bottom);
}

void CTuplet::SetRightPart(const CRect& part)
{
    rightPart = part;
    if (IsTupletRectEmpty(rect)) {
        rect = part;
        return;
    }
    rect.right = part.right;
    rect.top = std::min(rect.top, part.top);
    rect.bottom = std::max(rect.bottom, part.bottom);
}

CRect CTuplet::GetNumberArea(int w) const
{
    const int h = rect.bottom - rect.top;
    const int line = side > 0 ? rect.bottom : rect.top;
    CRect area;
    area.SetRectEmpty();
    const bool hasLeft = !IsTupletRectEmpty(leftPart);
    const bool hasRight = !IsTupletRectEmpty(rightPart);
    // Between two parts the gap itself is the area and w is ignored; w is the width used when one
    // part is missing. With side > 0, rect rows 200 to 220, a left part ending at 100 and a right
    // one starting at 160, the area is (101, 200, 160, 240).
    if (hasLeft && hasRight)
        area.SetRect(leftPart.right + 1, line - h, rightPart.left, line + h);
    else if (w <= 0)
        return area;
    else if (hasRight)
        area.SetRect(rightPart.left - w, line - h, rightPart.left, line + h);
    else if (hasLeft)
        area.SetRect(leftPart.right + 1, line - h, leftPart.right + 1 + w, line + h);
    return area;
}

void CTuplet::Export(CScoreBuilder& builder, int cursor) const
{
    // An 8 lying on a found octave line is that line's mark, not a tuplet number.
    if (number == 8 && store != nullptr && store->OverlapsOttava(numberRect))
        return;
    if (!builder.SetCursorToStave(cursor, staff))
        return;
    // The shift of half a staff height applies to a copy, so exporting leaves rect unchanged.
    // Without a stave the shift is 0.
    CRect r = rect;
    const CLocStave* stave = store != nullptr ? store->PeekStave(staff) : nullptr;
    const int H = stave != nullptr ? stave->m_params.m_staffHeight : 0;
    if (side > 0) {
        if (r.top > r.bottom)
            std::swap(r.top, r.bottom);
        r.bottom -= H / 2;
    } else {
        r.bottom += H / 2;
    }
    builder.AddTuplet(cursor, r, number);
}

} // namespace ov
