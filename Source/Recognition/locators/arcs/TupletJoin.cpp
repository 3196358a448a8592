// The joining of two bracket halves and the completion of a half bracket at
// the end of the arc pass: both succeed only when a number is read between
// the halves.

#include "Recognition/locators/arcs/Tuplet.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/arcs/ArcheLocator.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

int JoinCentreX(const CRect& r)
{
    return (r.left + r.right) / 2;
}

int JoinCentreY(const CRect& r)
{
    return (r.top + r.bottom) / 2;
}

} // namespace

bool CTuplet::TryJoin(const CTuplet& other, const CLocStaveParams& params, int& numberRead, CRect& numberArea)
{
    const int B = params.m_beamMean;
    const int Wh = params.m_headB.mean;
    // The centres must be less than two beam thicknesses apart in height: with a mean of 10, 19
    // joins and 20 does not.
    if (side != other.side || std::abs(JoinCentreY(rect) - JoinCentreY(other.rect)) >= 2 * B)
        return false;
    // The gap is negative when the rectangles overlap, so overlapping halves pass.
    if (std::max(rect.left, other.rect.left) - std::min(rect.right, other.rect.right) >= 3 * Wh)
        return false;
    bool tookLeft = false;
    // The halves must complement each other: each lacks the part the other has, and the other lies
    // on the missing side. Two marks that are both complete fit neither branch.
    if (leftPart.IsRectEmpty() && other.rightPart.IsRectEmpty() && JoinCentreX(other.rect) < JoinCentreX(rect)) {
        SetLeftPart(other.leftPart);
        tookLeft = true;
    } else if (rightPart.IsRectEmpty() && other.leftPart.IsRectEmpty() && JoinCentreX(other.rect) > JoinCentreX(rect)) {
        SetRightPart(other.rightPart);
    } else {
        return false;
    }
    // The part is set before this call because the number area is taken between both halves; the
    // width of 0 matters only beside a single half. The number goes back to the caller and is not
    // stored here.
    numberRead = locator != nullptr ? locator->ReadTupletNumber(GetNumberArea(0), numberArea, params) : -1;
    if (numberRead >= 2)
        return true;
    // No number between them: this half stays alone.
    if (tookLeft) {
        // Before the join the rectangle enclosed just the remaining half, so copying that half
        // restores it.
        leftPart.SetRectEmpty();
        rect = rightPart;
    } else {
        rightPart.SetRectEmpty();
        rect = leftPart;
    }
    return false;
}

bool CTuplet::Complete(CArcheLocator& owner, const CLocStaveParams& params)
{
    const CRlePage* image = owner.m_pPage;
    const bool hasLeft = !leftPart.IsRectEmpty();
    // Leaves when both halves are present or both are missing. True is returned on every path, so
    // a caller learns the outcome from the parts, not from the result.
    if (image == nullptr || hasLeft == !rightPart.IsRectEmpty())
        return true;
    const int Wh = params.m_headB.mean;
    const CRect& half = hasLeft ? leftPart : rightPart;
    for (int y = half.top; y <= half.bottom; ++y) {
        // The first black run longer than a head beside the half, within ten
        // heads of it.
        CRect line;
        bool found = false;
        if (hasLeft) {
            for (int x = half.right + 1;;) {
                int start = x;
                int end = 0;
                const int kind = image->GetRowRun(start, end, y);
                if (end <= start || start - half.right > 10 * Wh)
                    break;
                if (kind == kRleInkRun && end - start > Wh) {
                    line = CRect(start, y, end, y);
                    found = true;
                    break;
                }
                // Jumps from run to run rather than pixel by pixel; an empty run means the row has
                // ended.
                x = end;
            }
        } else {
            for (int x = half.left - 1; x >= 0;) {
                int start = x;
                int end = 0;
                const int kind = image->GetRowRun(start, end, y);
                if (end <= start || half.left - end > 10 * Wh)
                    break;
                if (kind == kRleInkRun && end - start > Wh) {
                    line = CRect(start, y, end, y);
                    found = true;
                    break;
                }
                x = start - 1;
            }
        }
        if (!found)
            continue;
        owner.ExtendLineEnds(line, false);
        // Measured after the line's ends were extended, since that can move them. A left half
        // ending at 200 and a line starting at 260 give a width of 59.
        const CRect area = GetNumberArea(hasLeft ? line.left - 1 - leftPart.right : rightPart.left - line.right);
        if (area.IsRectEmpty())
            continue;
        CRect read;
        const int n = owner.ReadTupletNumber(area, read, params);
        if (n < 0)
            continue;
        // The new half takes its top and bottom from the present one, so both have the same
        // height.
        if (hasLeft)
            SetRightPart(CRect(line.left - 1, leftPart.top, line.right, leftPart.bottom));
        else
            SetLeftPart(CRect(line.left, rightPart.top, line.right, rightPart.bottom));
        // A reading of 0 or 1 still proves the mark but is no tuplet number, so it is stored as 3.
        number = n < 2 ? 3 : n;
        numberRect = read;
        return true;
    }
    return true;
}

} // namespace ov
