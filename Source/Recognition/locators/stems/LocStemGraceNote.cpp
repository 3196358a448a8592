// Grace notes beside stems: a small note with its own thin stem printed
// just left of a normal note. The stroke is found in a region left of the
// stem's bounds, the cut-out around it named by the head-box classifier,
// and a grace note found becomes an item of the grace-note locator with a
// one-note stem record.

#include "Recognition/locators/stems/LocStem.h"

#include "ImageEditor/Records/Image.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/ShortRect.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/stems/HeadPositions.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/SmallLocators.h"

#include <algorithm>

namespace ov {

namespace grace_notes {

constexpr char kNoGraceNote = '0';
// No grace note's stroke region grows taller than this many spaces.
constexpr int kTallestRegionSpaces = 8;
// The accidental kind of a grace note's record: none is exported.
constexpr std::uint8_t kGraceAccidentalKind = 255;
// A grace note's stem runs thin over at least this many quarter spaces.
constexpr int kThinStemQuarterSpaces = 3;
// A grace note's stroke, grown down into its head, is at most this many
// half spaces tall.
constexpr int kLongestStrokeHalfSpaces = 7;

std::int16_t Short(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// Whether the stroke in `column` is the stem of a normal note of the
// staff: a stem there, other than `stem`, that a beam leaves on either
// side, one longer than any grace note's, or one holding a head as wide as
// the staff's. A beamed note's stem is as short as a grace note's where
// its head stands near the beam, also where it ends the beam before `stem`
// (the last of its group), and a lone grace note before a note carries a
// flag; a flagged note's stem shows a grace note's length where the rows
// searched cut it (a higher note beside it) or a scan breaks it; the other
// voice's quarter standing over `stem`'s head (two voices on one staff)
// has a stem hardly longer than a grace note's, and a head of the normal
// size.
bool IsNormalNoteStem(const CLocStave& stave, const CLocStem& stem, int column, int spacing)
{
    for (int k = 0; k < stave.GetStemCount(); ++k) {
        const CLocStem& other = stave.GetStem(k);
        if (other.stemRect == stem.stemRect || column < other.stemRect.left - 1 || column > other.stemRect.right)
            continue;
        if (2 * other.stemRect.Height() > kLongestStrokeHalfSpaces * spacing)
            return true;
        for (int end = 0; end < 2; ++end) {
            if (other.GetEndBeams(end).rightCount > 0 || other.GetEndBeams(end).leftCount > 0)
                return true;
        }
        for (int i = 0; i < std::min(other.noteCount, kStemNotes); ++i) {
            if (!stave.m_params.IsSmallHeadWidth(other.notes[std::size_t(i)].headRect.Width()))
                return true;
        }
    }
    return false;
}

// The most rows in a row, between `top` and `bottom`, where column `x`
// runs through a thin stroke: a row's ink through it no wider than twice
// the page's stems. A row wider than a head is a line the stroke crosses
// (a staff, ledger or beam line) and keeps the stretch going. A grace
// note's stem runs so between its head and its flag; the steep strokes of
// a rest's zigzag or a clef's body, as tall, are thick.
int LongestThinStretch(const CRlePage& rle, int x, int top, int bottom, const CLocStaveParams& params)
{
    const int stem = params.m_medianStemWidth > 0 ? params.m_medianStemWidth : params.OneLineThickness();
    const int thin = std::max(2, 2 * stem);
    const int crossing = params.m_headB.mean;
    int longest = 0;
    int current = 0;
    for (int y = top; y < bottom; ++y) {
        int start = x;
        int end = 0;
        const int kind = rle.GetRowRun(start, end, y);
        const int width = end - start;
        if (kind == kRleInkRun && (width <= thin || width > crossing)) {
            ++current;
            longest = std::max(longest, current);
        } else {
            current = 0;
        }
    }
    return longest;
}

} // namespace grace_notes

bool FindGraceStroke(const CRlePage& rle, CRect& region, const CLocStaveParams& params)
{
    const int s = params.Spacing();
    const int w = params.m_headB.mean;
    if (s <= 0 || w <= 0 || region.IsRectEmpty() || region.left < 0 || region.right > rle.GetWidth() || region.top < 0
        || region.bottom > rle.GetHeight())
        return false;
    long long ink = 0;
    for (int x = region.left; x < region.right; ++x) {
        int y = region.top;
        while (y < region.bottom) {
            int start = y;
            int end = 0;
            const int kind = rle.GetColumnRun(x, start, end);
            if (end <= y)
                break;
            if (kind == kRleInkRun) {
                if (start < region.top && region.Height() < grace_notes::kTallestRegionSpaces * s)
                    region.top = start;
                ink += std::min<int>(end, region.bottom) - start;
            }
            y = end;
        }
    }
    if (ink < static_cast<long long>(w) * w)
        return false;

    std::int16_t* profile = params.GetWorkBuffer(kStaveWorkBufferProfile);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    const CShortRect box{grace_notes::Short(region.left), grace_notes::Short(region.top),
                         grace_notes::Short(region.right), grace_notes::Short(region.bottom)};
    rle.ColumnProfile(box, minimum, maximum, mean, profile);
    if (10 * maximum < 16 * s)
        return false;
    int column = region.left;
    while (column < region.right && profile[column - region.left] != maximum)
        ++column;
    // The column's longest ink run within the region's rows.
    int runTop = 0;
    int runBottom = 0;
    for (int y = region.top; y < region.bottom;) {
        int start = y;
        int end = 0;
        const int kind = rle.GetColumnRun(column, start, end);
        if (end <= y)
            break;
        const int top = std::max<int>(start, region.top);
        const int bottom = std::min<int>(end, region.bottom);
        if (kind == kRleInkRun && bottom - top > runBottom - runTop) {
            runTop = top;
            runBottom = bottom;
        }
        y = end;
    }
    region = CRect(std::max(0, column - w / 2), runTop, std::min(rle.GetWidth(), column + w / 2 + 1), runBottom);
    const int height = region.Height();
    if (10 * height > 31 * s || 10 * height < 15 * s)
        return false;
    if (4 * grace_notes::LongestThinStretch(rle, column, runTop, runBottom, params)
        < grace_notes::kThinStemQuarterSpaces * s)
        return false;
    // The stroke's bottom grows down into its head.
    CShortRect grown{grace_notes::Short(region.left), grace_notes::Short(region.top),
                     grace_notes::Short(region.right - 1), grace_notes::Short(region.bottom - 1)};
    rle.GrowBoxDownward(grown, region.Width() / 5);
    region.bottom = grown.bottom + 1;
    return 2 * region.Height() <= grace_notes::kLongestStrokeHalfSpaces * s;
}

int CLocStem::FindGraceNote(CLocMgrGraceNotes& graces, const CLocStaveParams& params) const
{
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    const CLocStave* stave = page != nullptr ? page->FindStaveByParams(&params) : nullptr;
    const CPageRecognizer* recognizer = page != nullptr ? page->GetRecognizer() : nullptr;
    const int w = params.m_headB.mean;
    if (rle == nullptr || stave == nullptr || params.m_pStaff == nullptr || w <= 0)
        return 0;
    CRect region(std::max(0, bounds.left - static_cast<int>(w * 1.5)), bounds.top, bounds.left - 5, bounds.bottom);
    if (region.IsRectEmpty())
        return 0;
    const CPoint lines = stave->GetLineSpan((region.left + region.right) / 2);
    region.top = std::min<int>(region.top, lines.x);
    region.bottom = std::max<int>(region.bottom, lines.y + 1);
    // The curl of a clef just before the staff's first note is as tall and
    // as thin as a grace note's stem.
    if (!FindGraceStroke(*rle, region, params) || page->IsMostlyInsideClefOrTimeSign(region)
        || grace_notes::IsNormalNoteStem(*stave, *this, std::min(region.left + w / 2, region.right - 1),
                                         params.Spacing()))
        return 0;
    // A cut-out that cannot be made (off the page, no memory) is no grace
    // note; the copy goes with the picture on every way out.
    const ImageRecord* image = recognizer != nullptr ? recognizer->m_pPage : nullptr;
    if (image == nullptr)
        return 0;
    CImage cutout(CopyImageRect(image, region.left, region.top, region.Width(), region.Height()));
    if (cutout.IsEmpty())
        return 0;
    Invert(cutout.GetRecord());
    if (page->ClassifyHeadBox(cutout) == grace_notes::kNoGraceNote)
        return 0;
    CRect head = region;
    head.top = head.bottom - w / 2;
    const int position = GetStaffPositionCode(params, head);
    TLocMgrGraceNoteItem* item = graces.AddGraceNote(stave->m_staffNumber, region);
    if (item == nullptr)
        return 0;
    CLocStem grace(page);
    grace.stemRect = region;
    grace.bounds = region;
    TLocNote& note = grace.TakeNoteSlot();
    note = TLocNote(page, region, position, grace_notes::kGraceAccidentalKind, 0);
    grace.UpdateNoteBounds();
    item->stems.push_back(grace);
    return 1;
}

} // namespace ov
