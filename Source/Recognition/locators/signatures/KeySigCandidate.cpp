/*
 * Keeps the bookkeeping of a key-signature candidate and of its stroke-test lists, with counts
 * held inside the fixed arrays.
 */
#include "Recognition/locators/signatures/KeySigCandidate.h"

#include <algorithm>

namespace ov {

void TKeySigCandidate::ClearBoxes()
{
    boxes.fill(CBox{});
}

void TKeySigCandidate::Set(int staffIndex, int clefCode, int kindCode, int reservedValue)
{
    staff = staffIndex;
    clef = clefCode;
    kind = kindCode;
    reserved = reservedValue;
    ClearBoxes();
    count = 0;
}

CBox TKeySigCandidate::GetBounds() const
{
    CBox bounds;
    for (int i = 0; i < std::clamp(count, 0, int(boxes.size())); ++i) {
        const CBox& box = boxes[std::size_t(i)];
        if (box.IsEmpty())
            continue;
        // The first filled box seeds the bounds; merging into an empty one would stretch them
        // towards its zero corner.
        if (bounds.IsEmpty()) {
            bounds = box;
            continue;
        }
        // Right and bottom are taken before x and y move, because they depend on the old corner.
        const int right = std::max(bounds.x + bounds.width, box.x + box.width);
        const int bottom = std::max(bounds.y + bounds.height, box.y + box.height);
        bounds.x = std::min(bounds.x, box.x);
        bounds.y = std::min(bounds.y, box.y);
        bounds.width = right - bounds.x;
        bounds.height = bottom - bounds.y;
    }
    return bounds;
}

const CBox& TKeySigCandidate::LastBox() const
{
    // A count of 0 gives index 0 and a count of 9 gives index 6.
    return boxes[std::size_t(std::clamp(count - 1, 0, int(boxes.size()) - 1))];
}

void TStrokeTestList::Add(int step, bool atLeast, int limit)
{
    if (count < 0 || count >= kMaxTests)
        return;
    tests[std::size_t(count++)] = {step, limit, std::uint8_t(atLeast ? 1 : 0)};
}

} // namespace ov
