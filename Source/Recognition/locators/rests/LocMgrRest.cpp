#include "Recognition/locators/rests/LocMgrRest.h"

#include "Mac/MacMFC/Point.h"
#include "Recognition/LocExc.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/TextFrame.h"
#include "Recognition/locators/rests/RestMarkSearch.h"
#include "Recognition/locators/marks/StemArticulations.h"
#include "Score/Chunks/Durations/RestChunk.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace ov {

namespace {

// More than this share (per mille) of the smaller area covered: the rest
// is the grace note's ink.
constexpr int kGraceInkOverlap = 499;

bool IsBlockCode(int code)
{
    return code == 112 || code == 113;
}

bool InFirstFamily(int code)
{
    return code == 197 || code == 198 || code == 114;
}

bool InSecondFamily(int code)
{
    return code == 199 || code == 200 || code == 115;
}

// Whether a row of the block runs on in ink from its side into an accepted
// stem of the staff standing at most a space beside it, from the block's
// other side (a staff line's row runs on past both sides). A whole or half
// rest stands free, while the short partial beam of a thirty-second beside a
// dotted sixteenth, left over when the beams were taken, is a solid block
// hanging from or lying on a staff line that leaves its stem.
bool BlockJoinsStem(const CRlePage& rle, const CLocStave& stave, const CRect& rect, int space)
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        int leftStart = rect.left;
        int leftEnd = 0;
        const bool leftInk = rle.GetRowRun(leftStart, leftEnd, y) == kRleInkRun && leftEnd <= rect.right + 1;
        int rightStart = rect.right - 1;
        int rightEnd = 0;
        const bool rightInk = rle.GetRowRun(rightStart, rightEnd, y) == kRleInkRun && rightStart >= rect.left - 1;
        if (!leftInk && !rightInk)
            continue;
        for (int m = 0; m < stave.GetStemCount(); ++m) {
            const CLocStem& stem = stave.GetStem(m);
            const CRect& column = stem.stemRect;
            if (stem.accepted == 0 || y < column.top || y >= column.bottom)
                continue;
            if (rightInk && column.left >= rect.right - 1 && column.left - rect.right <= space && rightEnd > column.left)
                return true;
            if (leftInk && column.right <= rect.left + 1 && rect.left - column.right <= space
                && leftStart < column.right - 1)
                return true;
        }
    }
    return false;
}

// More than this share (per mille) of the rest's area inside a note's
// accidental: the rest is that accidental's ink.
constexpr int kAccidentalInkOverlap = 500;

long long Area(const CRect& r)
{
    return r.IsRectEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height();
}

// The area the rectangles cover together, each pixel once: per column
// slab between their edges, the rows of their overlapping spans merged.
long long UnionArea(const std::vector<CRect>& rects)
{
    std::vector<int> edges;
    for (const CRect& r : rects) {
        edges.push_back(r.left);
        edges.push_back(r.right);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    long long area = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        std::vector<std::pair<int, int>> spans;
        for (const CRect& r : rects) {
            if (r.left <= edges[i] && edges[i + 1] <= r.right && r.top < r.bottom)
                spans.emplace_back(r.top, r.bottom);
        }
        std::sort(spans.begin(), spans.end());
        long long rows = 0;
        int end = 0;
        for (std::size_t k = 0; k < spans.size(); ++k) {
            const int from = k == 0 ? spans[k].first : std::max(spans[k].first, end);
            if (spans[k].second > from)
                rows += spans[k].second - from;
            end = k == 0 ? spans[k].second : std::max(end, spans[k].second);
        }
        area += rows * (edges[i + 1] - edges[i]);
    }
    return area;
}

// Whether the rest's box is ink of the accidentals before a chord of the
// staff: mostly inside the accidentals a whole-note chord's notes claimed
// (two stacked flats may share one box), standing against the left side
// of a claimed accidental (a quarter of a space between them at most)
// within the rows the chord's accidentals span, where a chord stacks its
// further accidentals in columns, or standing across the middle row of a
// head without an accidental, half a space before it at most and no wider
// than a space. A whole note's accidentals, found after the stem passes,
// stay among the leftover objects; a stemmed chord's are cut out of the
// stems they cross once its heads are found, but those its notes did not
// claim stay too (a natural staggered a column left of the others, a
// sharp the accidental search missed). The rest network shown a sharp, a
// flat or a natural's upright there may call it a quarter or an eighth
// rest. A rest before the note stands clear of the note and its
// accidentals.
bool IsChordAccidentalInk(const CLocStave& stave, const CRect& rect, int space)
{
    const long long area = Area(rect);
    const int reach = std::max(1, space / 4);
    const int middle = (rect.top + rect.bottom) / 2;
    const auto claims = [&](const CLocStem& stem) {
        const int used = std::clamp(static_cast<int>(stem.noteCount), 0, kStemNotes);
        int top = 0;
        int bottom = 0;
        bool any = false;
        for (int k = 0; k < used; ++k) {
            const TLocNote& note = stem.GetNote(k);
            if (note.found != 0 && !note.headRect.IsRectEmpty()) {
                // Half a space or less before a head that claimed no
                // accidental, across the head's middle row, no wider than
                // a space, stands its accidental the search did not read.
                const int headGap = note.headRect.left - rect.right;
                const int headMiddle = (note.headRect.top + note.headRect.bottom) / 2;
                if (note.accidentalKind == -1 && 0 <= headGap && headGap <= space / 2 && rect.Width() <= space
                    && rect.top <= headMiddle && headMiddle <= rect.bottom)
                    return true;
            }
            if (note.accidentalKind == -1 || note.accidentalRect.IsRectEmpty())
                continue;
            top = any ? std::min(top, static_cast<int>(note.accidentalRect.top)) : note.accidentalRect.top;
            bottom = any ? std::max(bottom, static_cast<int>(note.accidentalRect.bottom)) : note.accidentalRect.bottom;
            any = true;
        }
        std::vector<CRect> shared;
        for (int k = 0; any && k < used; ++k) {
            const TLocNote& note = stem.GetNote(k);
            if (note.accidentalKind == -1 || note.accidentalRect.IsRectEmpty())
                continue;
            CRect common;
            if (common.IntersectRect(note.accidentalRect, rect))
                shared.push_back(common);
            const int gap = note.accidentalRect.left - rect.right;
            if (std::abs(gap) <= reach && top <= middle && middle <= bottom)
                return true;
        }
        // A stemmed note's accidental box may hold what the search took
        // for its sign (a rest before the note): inside it counts before
        // a whole note only.
        return stem.stemless != 0 && area > 0 && UnionArea(shared) * 1000 > kAccidentalInkOverlap * area;
    };
    for (int m = 0; m < stave.GetStemCount(); ++m) {
        if (claims(stave.GetStem(m)))
            return true;
    }
    return std::any_of(stave.m_extraStems.begin(), stave.m_extraStems.end(), claims);
}

CRect Union(const CRect& a, const CRect& b)
{
    CRect joined;
    joined.UnionRect(a, b);
    return joined;
}

} // namespace

int CLocMgrRest::StaffSpace(int n) const
{
    if (GetPage() == nullptr || n < 0 || n >= CLocPage::kMaxStaves)
        return 0;
    const CLocStave* stave = GetPage()->PeekStave(n);
    return stave != nullptr ? stave->m_params.Spacing() : 0;
}

const TLocMgrRestItem& CLocMgrRest::GetRest(int n) const
{
    return static_cast<const TLocMgrRestItem&>(*GetAt(n));
}

void CLocMgrRest::AddRest(int staff, const CRect& rect, int value, int classCode)
{
    // No rest stands left of its staff's start, nor in its first space,
    // where the clef begins: what a search finds there is the curl of the
    // system's bracket or brace reaching the staff, or crossing the
    // system's barline just under it.
    const CLocStave* stave = GetPage() != nullptr && staff >= 0 && staff < CLocPage::kMaxStaves ? GetPage()->PeekStave(staff) : nullptr;
    if (stave != nullptr && stave->m_params.m_pStaff != nullptr
        && (static_cast<long long>(rect.left) + rect.right) / 2
               < static_cast<long long>(stave->m_params.m_pStaff->left) + stave->m_params.Spacing())
        return;
    // Nor over a grace note found on the staff: its stem, flag and slash
    // (an acciaccatura's) stay on the page, a zigzag as tall as a quarter
    // rest.
    if (GetPage() != nullptr) {
        const CLocMgrGraceNotes& graces = GetPage()->m_graceNotes;
        for (int i = 0; i < graces.GetCount(); ++i) {
            const TLocMgrData& grace = *graces.GetAt(i);
            if (grace.staff == staff && RectOverlapPerMilleOfSmaller(grace.rect, rect) > kGraceInkOverlap)
                return;
        }
    }
    // Nor among the signs at the staff's start: the clef, key and time
    // signature stand before everything else of the staff, and what a
    // search finds there is a piece of them (the curve of a scan's
    // thickened clef reaching out of the clef's box).
    if (stave != nullptr && GetPage() != nullptr
        && (static_cast<long long>(rect.left) + rect.right) / 2 < GetPage()->StaffStartSignsEnd(staff))
        return;
    const int s = StaffSpace(staff);
    // Nor on a repeat's dots: a scan's blur swells the two dots and the
    // staff line between them into a flag's zigzag.
    if (GetPage() != nullptr && GetPage()->StandsOnRepeatDots(staff, rect, s))
        return;
    // Nor in boxed text: the frame's side beside the upright of a 4 or the
    // stroke of an A makes a flag's zigzag.
    const CRlePage* rle = GetPage() != nullptr ? GetPage()->GetRlePage() : nullptr;
    if (stave != nullptr && rle != nullptr
        && IsInsideTextFrame(*rle, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, s,
                             stave->m_params.OneLineThickness()))
        return;
    // Nor beside an accidental in brackets: the bracket's thin curve
    // passes for a quarter rest's.
    if (stave != nullptr && stave->IsAccidentalBracket(rect))
        return;
    const int half = (s + 1) / 2;
    const CBox box = RectToBox(rect);
    for (int i = 0; i < GetCount(); ++i) {
        auto& item = static_cast<TLocMgrRestItem&>(*GetAt(i));
        const CBox held = RectToBox(item.rect);
        if (IsBlockCode(classCode) && (item.value == 2 || item.value == 3)) {
            if (held.VerticalGap(box) == 0 && held.HorizontalGap(box) <= s) {
                if (held.width <= half)
                    item.rect = Union(item.rect, rect);
                return;
            }
        }
        const bool sameFamily = (InFirstFamily(item.classCode) && InFirstFamily(classCode))
            || (InSecondFamily(item.classCode) && InSecondFamily(classCode));
        if (sameFamily && held.HorizontalGap(box) == 0 && held.VerticalGap(box) <= half) {
            item.rect = Union(item.rect, rect);
            return;
        }
        CRect common;
        if (value == item.value && common.IntersectRect(item.rect, rect))
            return;
    }
    Append(std::make_unique<TLocMgrRestItem>(staff, rect, value, classCode));
}

bool CLocMgrRest::MarkContains(const CPoint& a, const CPoint& b) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CRect grown = GetRest(i).mark;
        if (grown.IsRectEmpty())
            continue;
        grown.InflateRect(grown.Width() / 2, grown.Height() / 2);
        if (grown.PtInRect(a) && grown.PtInRect(b))
            return true;
    }
    return false;
}

void CLocMgrRest::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    auto& item = static_cast<TLocMgrRestItem&>(*GetAt(i));
    CLocPage* page = GetPage();
    const CRect rect = item.rect;
    int fermata = 0;
    int dots = 0;
    if (page != nullptr) {
        const CLocStave* stave = page->PeekStave(item.staff);
        if ((item.value == 2 || item.value == 3) && stave != nullptr && page->GetRlePage() != nullptr
            && BlockJoinsStem(*page->GetRlePage(), *stave, rect, stave->m_params.Spacing()))
            return;
        if (stave != nullptr && IsChordAccidentalInk(*stave, rect, stave->m_params.Spacing()))
            return;
        try {
            if (stave != nullptr && stave->m_params.m_pStaff != nullptr) {
                const CLocStaveParams& params = stave->m_params;
                const int s = params.Spacing();
                TStaveSample section;
                // The centre column in 32 bits: a page may be wider than
                // 16-bit sums allow.
                section.x = static_cast<int>((static_cast<long long>(rect.left) + rect.right) / 2);
                StaffLinesAt(*params.m_pStaff, section);
                const CRestMarkSearch& search = page->GetRestMarkSearch();
                CRect above;
                CRect below;
                fermata = search.FindFermata(rect, s, section.TopLine(), section.BottomLine(), params, above, below);
                if (fermata == kRestFermataAbove)
                    item.mark = above;
                else if (fermata == kRestFermataBelow)
                    item.mark = below;
                CRect found;
                dots = search.CountDots(rect.right, rect.top, rect.bottom, s, params, found);
                // A rest closing a measure before a repeat stands a little
                // left of the repeat's dots: the last dot counted is one of
                // them.
                if (dots > 0 && page->IsRepeatBarlineDot(item.staff, found, s))
                    --dots;
                else if (dots == 0) {
                    CRect box(rect.right, rect.top, rect.right + 3 * s / 2, rect.bottom);
                    box.left = std::max(box.left, 0);
                    box.top = std::max(box.top, 0);
                    box.right = std::min(box.right, page->GetPageWidth());
                    box.bottom = std::min(box.bottom, page->GetPageHeight());
                    const CRect dot = box.IsRectEmpty() ? CRect() : search.FindDotInBox(box, params);
                    if (!dot.IsRectEmpty() && !page->IsRepeatBarlineDot(item.staff, dot, s))
                        dots = 1;
                }
            }
        } catch (const CLocExc&) {
            // The rest goes out with what the searches found until then.
        }
    }
    CRestChunk* rest = builder.AddRest(cursor, rect.left, item.value, dots, rect);
    if (rest != nullptr && (fermata & (kRestFermataAbove | kRestFermataBelow)) != 0)
        rest->SetFermataRecorded(builder.GetRecorder(),
                                 fermata == kRestFermataAbove ? kChunkFermataAbove : kChunkFermataBelow);
}

} // namespace ov
