// What is printed beside a stem's heads once they are known: the marks
// above and below it, the stem's dot count from its notes' dots,
// accidentals and dots given up to other symbols, and the stem with its heads erased from or copied back into the
// working image.

#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/locators/LocPageMask.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/accidentals/AccidentalBrackets.h"
#include "Recognition/locators/accidentals/AccidentalsBeforeNotes.h"
#include "Recognition/locators/signatures/LocMgrKeySign.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/marks/MarkFlags.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <array>

namespace ov {

namespace {

// The staff's lines at column x; none without a staff.
TStaffCrossSection LinesAt(const CLocStaveParams& params, int x)
{
    TStaffCrossSection section;
    section.x = x;
    section.lineCount = 5;
    if (params.m_pStaff != nullptr)
        GetStaffGeometryLinesAt(section, *params.m_pStaff);
    else
        section.lineCount = 0;
    return section;
}

// The head rect grown by a quarter of its height above and below, its top
// and bottom snapped to a staff line less than a quarter space beyond them.
CRect GrownHead(const CRect& head, const CLocStaveParams& params)
{
    CRect rect = head;
    const int grow = head.Height() / 4;
    rect.top -= grow;
    rect.bottom += grow;
    const int near = params.Spacing() / 4;
    const TStaffCrossSection lines = LinesAt(params, (rect.left + rect.right) / 2);
    for (int i = 0; i < lines.lineCount && i < kMaxStaffLines; ++i) {
        const int y = lines.lineY[std::size_t(i)];
        if (rect.bottom > y && rect.bottom - y < near)
            rect.bottom = y;
        if (rect.top < y && y - rect.top < near)
            rect.top = y;
    }
    return rect;
}

// The stem rect grown by at least 2 columns a side and a quarter space
// above and below.
CRect GrownStem(const CRect& stem, const CLocStaveParams& params)
{
    CRect rect = stem;
    const int side = std::max(2, static_cast<int>(stem.Width()));
    rect.InflateRect(side, params.Spacing() / 4);
    return rect;
}

} // namespace

int CLocStem::FindMarks(const CLocStaveParams& params)
{
    markBits = 0;
    const CPageRecognizer* recognizer = page != nullptr ? page->GetRecognizer() : nullptr;
    if (recognizer == nullptr || params.m_pStaff == nullptr)
        return 0;
    CRect group = stemRect;
    if (!headsRect.IsRectEmpty())
        group.UnionRect(group, headsRect);
    const CPoint start = params.GetTopLineStart();
    TMarkUnits units;
    units.u = params.LineThickness();
    units.v = hasFilledHeads != 0 ? params.m_headA.mean : params.m_headB.mean;
    units.yTop = start.y + static_cast<int>(params.m_slope * ((group.left + group.right) / 2 - start.x));
    units.yBottom = units.yTop + params.m_staffHeight;
    TRect16 box{};
    SetRect16(box, group.left, group.top, group.right, group.bottom);
    const int capacity = std::max(page->GetPageWidth(), page->GetPageHeight());
    const TWorkSpan buffer4{params.GetWorkBuffer(kStaveWorkBufferProfile), capacity};
    const TWorkSpan buffer5{params.GetWorkBuffer(kStaveWorkBufferSecondProfile), capacity};
    TMarkBoxes boxes{};
    // 0 a rising stem, 1 a hanging one, 2 a stemless chord.
    const int stemKind = stemless != 0 ? 2 : (direction == 0 ? 0 : 1);
    markBits = recognizer->FindNoteGroupMarks(box, stemRect, stemKind, units, params, buffer4, buffer5, boxes);
    for (std::size_t bit = 0; bit < boxes.size(); ++bit) {
        if ((markBits & (1u << bit)) != 0)
            markRects[bit] = CRect(boxes[bit].left, boxes[bit].top, boxes[bit].right, boxes[bit].bottom);
    }
    return markBits != 0 ? 1 : 0;
}

int CLocStem::FindAccidentals(const CLocStaveParams& params, int value)
{
    if (page == nullptr || params.m_pStaff == nullptr)
        return 0;
    const int used = std::clamp(noteCount, 0, kStemNotes);
    std::array<TRect16, kStemNotes> boxes{};
    std::array<std::int16_t, kStemNotes> codes{};
    std::array<TLocNote*, kStemNotes> asked{};
    // Where each search would start without the closing bracket it skipped
    // (0 where it skipped none).
    std::array<int, kStemNotes> bracketEnds{};
    int count = 0;
    for (int k = 0; k < used; ++k) {
        TLocNote* note = orderedNotes[std::size_t(k)];
        if (note == nullptr)
            continue;
        CRect head = note->headRect;
        // A head right of the stem is searched from the stem's left edge.
        if (head.left >= stemRect.left)
            head.left = stemRect.left;
        // An accidental in brackets is searched from its closing bracket.
        if (page->GetRlePage() != nullptr) {
            const int bracketLeft = ClosingBracketLeft(*page->GetRlePage(), head, params.Spacing());
            if (bracketLeft != head.left)
                bracketEnds[std::size_t(count)] = head.left;
            head.left = bracketLeft;
        }
        SetRect16(boxes[std::size_t(count)], head.left, head.top, head.right, head.bottom);
        codes[std::size_t(count)] = static_cast<std::int16_t>(note->position);
        asked[std::size_t(count++)] = note;
    }
    const int capacity = std::max(page->GetPageWidth(), page->GetPageHeight());
    TNoteAccidentalContext context;
    context.page = page->GetRecognizer();
    context.sample = &params.m_pStaff->FirstSample();
    context.profile = {params.GetWorkBuffer(kStaveWorkBufferSecondProfile), capacity};
    if (count == 0 || context.page == nullptr)
        return 0;
    // The search from the heads, as it runs where no bracket stands; a note
    // whose search from its closing bracket finds nothing keeps its answer.
    std::array<TRect16, kStemNotes> plainBoxes = boxes;
    std::array<std::int16_t, kStemNotes> plainCodes = codes;
    bool skipped = false;
    for (int k = 0; k < count; ++k) {
        if (bracketEnds[std::size_t(k)] != 0) {
            plainBoxes[std::size_t(k)].left = static_cast<std::int16_t>(bracketEnds[std::size_t(k)]);
            skipped = true;
        }
    }
    bool any = FindAccidentalsBeforeNotes(context, boxes.data(), codes.data(), count);
    if (skipped && FindAccidentalsBeforeNotes(context, plainBoxes.data(), plainCodes.data(), count)) {
        for (int k = 0; k < count; ++k) {
            if (bracketEnds[std::size_t(k)] != 0 && codes[std::size_t(k)] == kAccidentalNone
                && plainCodes[std::size_t(k)] != kAccidentalNone) {
                boxes[std::size_t(k)] = plainBoxes[std::size_t(k)];
                codes[std::size_t(k)] = plainCodes[std::size_t(k)];
                bracketEnds[std::size_t(k)] = 0;
                any = true;
            }
        }
    }
    if (!any)
        return 0;
    int found = 0;
    for (int k = 0; k < count; ++k) {
        if (codes[std::size_t(k)] == kAccidentalNone)
            continue;
        const TRect16& box = boxes[std::size_t(k)];
        // The closing bracket is the accidental's ink too: left to the
        // leftovers, its curve reads as a rest.
        const CRect rect(box.left, box.top, std::max(static_cast<int>(box.right), bracketEnds[std::size_t(k)]),
                         box.bottom);
        // The search reaches left over whatever stands before the note: a
        // time signature's digit (the 4's upright and crossbar) or the curl
        // of the clef round a treble staff's second line may fit a sharp's
        // or a natural's profile. An accidental mostly inside a found time
        // signature or clef is that sign's ink.
        if (page->IsMostlyInsideClefOrTimeSign(rect))
            continue;
        asked[std::size_t(k)]->SetAccidental(codes[std::size_t(k)], rect, value);
        bounds.left = std::min(bounds.left, rect.left);
        bounds.top = std::min(bounds.top, rect.top);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
        ++found;
    }
    return found;
}

void CLocStem::UpdateDotCount()
{
    const int used = std::clamp(noteCount, 0, kStemNotes);
    std::array<int, 4> counts{};
    for (int i = 0; i < used; ++i)
        ++counts[std::size_t(std::clamp(notes[std::size_t(i)].dotCount, 0, 3))];
    int best = 0;
    for (int k = 1; k < 4; ++k) {
        if (counts[std::size_t(k)] > counts[std::size_t(best)])
            best = k;
    }
    dotCount = best;
    if (best <= 0)
        return;
    int right = headsRect.right;
    for (int i = 0; i < used; ++i) {
        if (notes[std::size_t(i)].dotCount == best)
            right = std::max(right, static_cast<int>(notes[std::size_t(i)].dotsRect.right));
    }
    dotsRight = right;
    bounds.right = std::max(static_cast<int>(bounds.right), right);
}

int CLocStem::DropOverlappedAccidentals(const CLocStem& other, const CLocStaveParams& params)
{
    const int h = params.m_staffHeight;
    bool dropped = false;
    for (int i = 0; i < std::clamp(noteCount, 0, kStemNotes); ++i) {
        TLocNote& note = notes[std::size_t(i)];
        if (note.accidentalKind == -1)
            continue;
        for (int j = 0; j < std::clamp(other.noteCount, 0, kStemNotes); ++j) {
            const TLocNote& theirs = other.notes[std::size_t(j)];
            if (theirs.accidentalKind == -1)
                continue;
            CRect shared;
            if (shared.IntersectRect(note.accidentalRect, theirs.accidentalRect) && 8 * shared.Width() >= h
                && 4 * shared.Height() >= h) {
                note.ClearAccidental();
                dropped = true;
                break;
            }
        }
    }
    if (dropped)
        UpdateBounds(true);
    return dropped ? 1 : 0;
}

int CLocStem::DropKeyAccidentals(const TLocMgrKeySignItem& key, int& conflict)
{
    const int used = std::clamp(noteCount, 0, kStemNotes);
    bool dropped = false;
    for (int i = 0; i < used; ++i) {
        TLocNote& note = notes[std::size_t(i)];
        if (note.accidentalKind == -1)
            continue;
        CRect shared;
        if (!shared.IntersectRect(note.accidentalRect, key.rect))
            continue;
        const int gap = note.headRect.left - note.accidentalRect.right;
        const bool cancelling = key.naturalCount > 0 && key.count + key.naturalCount > 2 && used == 1;
        if (gap < note.accidentalRect.Width() && !cancelling) {
            conflict = 1;
            return 1;
        }
        note.ClearAccidental();
        dropped = true;
    }
    return dropped ? 1 : 0;
}

int CLocStem::ReduceDotsUnder(const CRect& rect)
{
    if (dotCount == 0)
        return 0;
    bool changed = false;
    for (int i = 0; i < std::clamp(noteCount, 0, kStemNotes); ++i) {
        TLocNote& note = notes[std::size_t(i)];
        CRect shared;
        if (note.dotCount <= 0 || !shared.IntersectRect(note.dotsRect, rect))
            continue;
        const int width = note.dotsRect.Width();
        if (note.dotCount == 1 || 4 * shared.Width() > 3 * width + 2) {
            note.SetDots(0, CRect());
            changed = true;
            continue;
        }
        // What the rectangle leaves of the dots: the side it does not cover.
        CRect rest = note.dotsRect;
        if (shared.left > rest.left)
            rest.right = shared.left;
        else
            rest.left = shared.right;
        const int w = rest.Width();
        const int h = rest.Height();
        const int estimate = ((h / 4 + w) / std::max(1, (h + 1) / 2) + 2) / 3;
        if (w > 0 && estimate < note.dotCount) {
            note.SetDots(estimate, rest);
            changed = true;
        }
    }
    if (changed)
        UpdateDotCount();
    return changed ? 1 : 0;
}

void CLocStem::MaskInto(CLocPageMask& mask, bool accidentalsOnly, const CLocStaveParams& params) const
{
    if (!accidentalsOnly) {
        mask.PaintRect(GrownStem(stemRect, params));
        if (flagCount > 0)
            mask.PaintRect(flagRect);
    }
    for (int i = 0; i < std::clamp(noteCount, 0, kStemNotes); ++i) {
        const TLocNote& note = notes[std::size_t(i)];
        if (!accidentalsOnly)
            mask.PaintRect(GrownHead(note.headRect, params));
        const bool erase = accidentalsOnly ? note.accidentalKind != -1 && note.accidentalValue != 0
                                           : note.accidentalKind != -1;
        if (erase)
            mask.PaintRect(note.accidentalRect);
    }
}

void CLocStem::RestoreOutsideStaff(CLocPageMask& mask, const ImageRecord* snapshot, const CLocStaveParams& params,
                                   int pageWidth, int pageHeight) const
{
    const auto restore = [&](const CRect& rect) {
        const TStaffCrossSection lines = LinesAt(params, (rect.left + rect.right) / 2);
        if (lines.lineCount <= 0)
            return;
        const CRect parts[2] = {CRect(rect.left, rect.top, rect.right, std::min<int>(rect.bottom, lines.TopLine())),
                                CRect(rect.left, std::max<int>(rect.top, lines.BottomLine() + 1), rect.right,
                                      rect.bottom)};
        for (CRect part : parts) {
            part.left = std::max<int>(part.left, 0);
            part.top = std::max<int>(part.top, 0);
            part.right = std::min(static_cast<int>(part.right), pageWidth);
            part.bottom = std::min(static_cast<int>(part.bottom), pageHeight);
            if (part.right > part.left && part.bottom > part.top)
                mask.RestoreRect(part, snapshot);
        }
    };
    restore(GrownStem(stemRect, params));
    for (int i = 0; i < std::clamp(noteCount, 0, kStemNotes); ++i)
        restore(GrownHead(notes[std::size_t(i)].headRect, params));
}

} // namespace ov
