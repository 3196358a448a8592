// Splitting a stem that two voices share: one voice's stem rises from its
// heads and the other's hangs from theirs, and the stem finder saw one
// long line. The upper part keeps the record and points up; the lower part
// goes to a new record pointing down, with the stem's bottom beam lines.

#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/locators/LocStaveParams.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace stem_split {

int CentreRow(const CRect& rect)
{
    return (rect.top + rect.bottom) / 2;
}

void Unite(CRect& into, const CRect& rect)
{
    // An empty accumulator is replaced, so callers can start from a default CRect without its
    // coordinates entering the union.
    if (into.IsRectEmpty())
        into = rect;
    else
        into.UnionRect(into, rect);
}

} // namespace stem_split

// Copies the whole stem rect and cuts its top, so the caller must shorten this stem's own bottom
// after the call, not before. The bottom beams are copied before they are reset here.
void CLocStem::SplitOff(CLocStem& lower, int lowerTop)
{
    lower.accepted = 1;
    lower.crossStaff = crossStaff;
    lower.stemRect = stemRect;
    lower.stemRect.top = lowerTop;
    lower.bounds = lower.stemRect;
    lower.bottomBeams = bottomBeams;
    lower.bottomEnd = bottomEnd;
    bottomBeams = TLocStemBeams();
    bottomEnd.Clear();
}

// The note is copied and counted for the lower stem before it is removed here. The callers stay at
// index n after a move, as another note may now stand there.
void CLocStem::MoveNoteTo(int n, CLocStem& lower)
{
    TLocNote& moved = lower.TakeNoteSlot();
    moved = notes[std::size_t(n)];
    lower.CountSide(moved);
    RemoveNote(n, false);
}

void CLocStem::FinishSplit(CLocStem& lower)
{
    UpdateNoteBounds();
    lower.UpdateNoteBounds();
    direction = 0;
    lower.direction = 1;
    SortNotes();
    lower.SortNotes();
}

void CLocStem::SplitAtMiddle(CLocStem& lower)
{
    const int count = std::clamp(noteCount, 0, kStemNotes);
    int filled = 0;
    for (int i = 0; i < count; ++i)
        filled += notes[std::size_t(i)].filled != 0 ? 1 : 0;
    // Heads of both kinds are parted by kind, whatever their rows.
    if (filled > 0 && filled < count) {
        SplitByFill(lower);
        return;
    }
    if (count <= 0)
        return;
    // The split row: between two heads at one position, in a gap of the
    // stem between the heads, or between the two closest heads.
    int c = 0;
    int shared = -1;
    for (int l = 1; l < count && shared < 0; ++l) {
        for (int k = 0; k < l; ++k) {
            if (notes[std::size_t(k)].position == notes[std::size_t(l)].position) {
                // Rounded up: centres 40 and 41 give 41.
                c = (stem_split::CentreRow(notes[std::size_t(k)].headRect)
                     + stem_split::CentreRow(notes[std::size_t(l)].headRect) + 1)
                    / 2;
                shared = notes[std::size_t(k)].position;
                break;
            }
        }
    }
    std::vector<int> centres;
    for (int i = 0; i < count; ++i)
        centres.push_back(stem_split::CentreRow(notes[std::size_t(i)].headRect));
    std::sort(centres.begin(), centres.end());
    int first = -1;
    int last = -1;
    if (shared < 0) {
        if (FindStemGap(1, headsRect.top, headsRect.bottom, stemRect.left, stemRect.right, first, last)) {
            // The gap's middle may miss all heads on one side, so c is pulled next to the
            // outermost centre. With the highest centre at 50 and c at 45, c becomes 51 and that
            // head stays; with the lowest at 80 and c at 85, c becomes 79 and that head moves.
            c = (first + last) / 2;
            if (centres.front() > c)
                c = centres.front() + 1;
            else if (centres.back() <= c)
                c = centres.back() - 1;
        } else if (count == 2) {
            c = (centres[0] + centres[1] + 1) / 2;
        } else {
            // Centres 40, 52 and 60 lie 12 and 8 apart, so closest is 1 and c is (52 + 60 + 1) / 2
            // = 56. On a tie the upper pair is kept.
            std::size_t closest = 0;
            for (std::size_t i = 1; i + 1 < centres.size(); ++i) {
                if (centres[i + 1] - centres[i] < centres[closest + 1] - centres[closest])
                    closest = i;
            }
            c = (centres[closest] + centres[closest + 1] + 1) / 2;
        }
    }
    SplitOff(lower, c + 1);
    stemRect.bottom = c;
    for (int i = 0; i < std::clamp(noteCount, 0, kStemNotes);) {
        const TLocNote& note = notes[std::size_t(i)];
        // Two heads at one position may share a centre row, which c cannot part; the one right of
        // the stem then goes down.
        if (stem_split::CentreRow(note.headRect) > c || (note.position == shared && note.leftSide == 0))
            MoveNoteTo(i, lower);
        else
            ++i;
    }
    FinishSplit(lower);
}

void CLocStem::SplitByFill(CLocStem& lower)
{
    const int count = std::clamp(noteCount, 0, kStemNotes);
    CRect filledHeads;
    CRect hollowHeads;
    int filledLeft = 0;
    int filledRight = 0;
    int heights = 0;
    for (int i = 0; i < count; ++i) {
        const TLocNote& note = notes[std::size_t(i)];
        stem_split::Unite(note.filled != 0 ? filledHeads : hollowHeads, note.headRect);
        if (note.filled != 0)
            ++(note.leftSide != 0 ? filledLeft : filledRight);
        heights += note.headRect.Height();
    }
    // Nothing has been changed yet, so this return leaves both records as they were.
    if (heights <= 0 || filledHeads.IsRectEmpty() || hollowHeads.IsRectEmpty())
        return;
    const int a = (heights + count / 2) / count;
    // Filled heads stay up if none is on the right or if they are all the left heads. If both
    // sides are mixed, the group reaching lower goes down.
    int down = 1;
    if (filledRight == 0 || filledLeft == leftNotes)
        down = 0;
    else if (filledLeft > 0 && filledRight != rightNotes)
        down = filledHeads.bottom < hollowHeads.bottom ? 0 : 1;
    const CRect& goes = down == 1 ? filledHeads : hollowHeads;
    const CRect& stays = down == 1 ? hollowHeads : filledHeads;
    // Each part ends half a mean head height inside its outermost head: with a at 20, a top of 60
    // starts the lower stem at 70.
    SplitOff(lower, goes.top + a / 2);
    stemRect.bottom = stays.bottom - a / 2;
    for (int i = 0; i < std::clamp(noteCount, 0, kStemNotes);) {
        // The comparison needs filled to be exactly 0 or 1.
        if (notes[std::size_t(i)].filled == down)
            MoveNoteTo(i, lower);
        else
            ++i;
    }
    FinishSplit(lower);
}

} // namespace ov
