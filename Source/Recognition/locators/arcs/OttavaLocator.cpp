/*
 * Turns the ink between staves into octave lines in stages that hand their results on through
 * members. FindAll picks a staff, SearchBand copies one band into a bit mask, FillComponent
 * empties the mask into m_candidates, ChainDashes links those into m_chains, and ReadOctaveMarks
 * turns chains with a readable mark into m_lines. Mask, candidates and chains last for one band,
 * while m_lines collects over the page until Finish settles conflicts. The stages take spacing and
 * line thickness from m_staff, so SetStaff has to succeed before a band is searched.
 */
#include "Recognition/locators/arcs/OttavaLocator.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/ShortRect.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/ocr/TextOcr.h"
#include "Score/Progress.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>

namespace ov {

COttavaLocator::COttavaLocator(const CRlePage* page, CLocPage* store)
    : m_pStore(store)
    , m_pPage(page)
{
}

// FindAll appends to m_lines without emptying it, so a second pass with the same object needs this
// call first.
void COttavaLocator::Clear()
{
    m_candidates.clear();
    m_chains.clear();
    m_lines.clear();
}

bool COttavaLocator::StaffAt(int staff, SStaff& view) const
{
    // A null store, an index out of range and a stave without a staff record all end in false,
    // with the view left untouched.
    const CLocStave* stave = m_pStore != nullptr && staff >= 0 && staff < CLocPage::kMaxStaves
                                 ? m_pStore->PeekStave(staff)
                                 : nullptr;
    if (stave == nullptr || stave->m_params.m_pStaff == nullptr)
        return false;
    const CLocStaveParams& params = stave->m_params;
    const TStaveRecord& record = *params.m_pStaff;
    view.record = &record;
    view.slope = params.m_slope;
    view.height = params.m_staffHeight;
    view.space = record.spacing;
    view.ink = record.lineInk;
    view.left = record.left;
    view.right = record.right;
    view.top = record.FirstSample().TopLine();
    // Split parts of a staff do not share their band with the staff above.
    view.separated = record.splitFlags != 0;
    return true;
}

bool COttavaLocator::SetStaff(int staff)
{
    // The index moves even when StaffAt fails, and m_staff then still describes the preceding
    // staff, so the result must be checked before a band is searched.
    m_staffIndex = staff;
    return StaffAt(staff, m_staff);
}

void COttavaLocator::FindAll(int staffCount, IProgress* progress)
{
    m_staffCount = staffCount;
    if (progress != nullptr)
        progress->PushRange(std::max(1, staffCount));
    const int pageHeight = m_pPage != nullptr ? m_pPage->GetHeight() : 0;
    for (int a = 0; a < staffCount && m_pPage != nullptr; ++a) {
        if (SetStaff(a)) {
            const SStaff& s = m_staff;
            const int middle = (s.left + s.right) / 2;
            SStaff other;
            // The upper band starts two staff heights above the staff, or at the bottom of the
            // staff above when there is one and this staff is not a split part. With a level staff
            // at row 500 and height 40 it covers rows 420 to 499; with a staff above at row 300 it
            // starts at 340 instead.
            int top = std::max(0, s.TopAt(s.left) - 2 * s.height);
            if (a > 0 && !s.separated && StaffAt(a - 1, other))
                top = other.TopAt(s.left) + other.height;
            const int bandBottom = s.TopAt(middle);
            if (bandBottom - top > 0)
                SearchBand(CRect(s.left, top, s.right + 1, bandBottom));
            const int below = s.TopAt(middle) + s.height;
            // The lower band mirrors the upper one, but here the next staff's split flag decides.
            // A gap between two unsplit staves is therefore searched twice, once for each staff,
            // which is why Finish has to resolve duplicates.
            int bottom = std::min(pageHeight, s.TopAt(s.left) + 3 * s.height);
            if (a + 1 < staffCount && StaffAt(a + 1, other) && !other.separated)
                bottom = other.TopAt(s.left);
            if (bottom - below > 0)
                SearchBand(CRect(s.left, below, s.right + 1, bottom));
        }
        if (progress != nullptr) {
            // A staff that could not be read still counts as a step. Cancelling leaves by break,
            // not return, so that the progress range is popped and Finish still runs.
            progress->Step(1);
            if (progress->IsCancelled())
                break;
        }
    }
    if (progress != nullptr)
        progress->PopRange();
    Finish();
}

bool COttavaLocator::Bit(int x, int y) const
{
    // Coordinates are relative to the band and are not range-checked here. The leftmost pixel is
    // the top bit of its byte: x = 10 is byte 1, mask 0x20.
    return (m_mask[std::size_t(y) * std::size_t(m_rowBytes) + std::size_t(x / 8)] & (0x80 >> (x % 8))) != 0;
}

void COttavaLocator::ClearBit(int x, int y)
{
    m_mask[std::size_t(y) * std::size_t(m_rowBytes) + std::size_t(x / 8)] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
}

void COttavaLocator::SearchBand(const CRect& band)
{
    CRect clipped = band;
    m_pPage->ClipRect(clipped);
    const int width = clipped.Width();
    const int height = clipped.Height();
    if (width <= 0 || height <= 0)
        return;
    m_band = clipped;
    // Rows start on whole bytes, so a width of 17 takes 3 bytes.
    m_rowBytes = (width + 7) / 8;
    m_mask.assign(std::size_t(m_rowBytes) * std::size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        int x = clipped.left;
        while (x < clipped.right) {
            int end = 0;
            const int kind = m_pPage->GetRowRun(x, end, clipped.top + y);
            // A run that does not advance would keep the loop on the same column for good.
            if (end <= x)
                break;
            if (kind == kRleInkRun) {
                // A run can reach past the band on both sides; its ends are cut to the band before
                // they become mask columns.
                for (int c = std::max<int>(x, clipped.left); c < std::min<int>(end, clipped.right); ++c)
                    m_mask[std::size_t(y) * std::size_t(m_rowBytes) + std::size_t((c - clipped.left) / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> ((c - clipped.left) % 8));
            }
            x = end;
        }
    }
    // FillComponent clears what it visits, so this scan meets a component once, at its topmost
    // row.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (Bit(x, y))
                FillComponent(x, y);
        }
    }
    ChainDashes();
    ReadOctaveMarks();
    // Left in place, these chains would be read again and extended with dashes from the next band.
    m_chains.clear();
    m_candidates.clear();
    m_mask.clear();
}

namespace ottava_locator {

// A run of set bits of one mask row, first to last column.
struct SSpan {
    int y;
    int first;
    int last;
};

} // namespace ottava_locator

// The component is filled by row spans: each span taken from the queue
// looks for set bits in the rows above and below it, one column further
// each way (8-connected), and queues the spans it clears there. The queue
// holds spans, not pixels, so a solid band costs a row's worth of it.
void COttavaLocator::FillComponent(int x, int y)
{
    using ottava_locator::SSpan;
    const int width = m_band.Width();
    const int height = m_band.Height();
    // Expects a set bit at (from, row) and widens it to the full run. The bits are cleared before
    // the span is queued, so no span can be queued twice and the fill must end.
    const auto clearSpan = [&](int row, int from) {
        int first = from;
        while (first > 0 && Bit(first - 1, row))
            --first;
        int last = from;
        while (last + 1 < width && Bit(last + 1, row))
            ++last;
        for (int c = first; c <= last; ++c)
            ClearBit(c, row);
        return SSpan{row, first, last};
    };
    std::deque<SSpan> queue;
    queue.push_back(clearSpan(y, x));
    int left = x;
    int right = x + 1;
    int top = y;
    int bottom = y + 1;
    while (!queue.empty()) {
        const SSpan span = queue.front();
        queue.pop_front();
        left = std::min(left, span.first);
        right = std::max(right, span.last + 1);
        top = std::min(top, span.y);
        bottom = std::max(bottom, span.y + 1);
        for (int row : {span.y - 1, span.y + 1}) {
            if (row < 0 || row >= height)
                continue;
            // Diagonal contact counts: a span over columns 4 to 6 looks at columns 3 to 7 of the
            // neighbouring row.
            for (int c = std::max(0, span.first - 1); c <= std::min(width - 1, span.last + 1); ++c) {
                if (Bit(c, row))
                    queue.push_back(clearSpan(row, c));
            }
        }
    }
    // Only flat components are kept: with a staff space of 16, a height of 8 passes and 9 does
    // not. One that touches the first or last row may be cut off by the band, so its height says
    // nothing and it is dropped as well.
    if (bottom - top >= m_staff.space / 2 + 1 || top == 0 || bottom == height)
        return;
    const CRect box(m_band.left + left, m_band.top + top, m_band.left + right, m_band.top + bottom);
    // Inserting in order of the left edge gives ChainDashes its dashes from left to right, which
    // its gap test depends on.
    const auto at = std::upper_bound(m_candidates.begin(), m_candidates.end(), box,
                                     [](const CRect& a, const CRect& b) { return a.left < b.left; });
    m_candidates.insert(at, box);
}

void COttavaLocator::ChainDashes()
{
    const int space = m_staff.space;
    for (const CRect& c : m_candidates) {
        const int w = c.Width();
        const int h = c.Height();
        // A dash runs along its line, at least twice as long as it is
        // thick: the dots and short strokes of a word's letters (the i and
        // l of a syllable under a staff, after a g read as the mark) chain
        // as alike and as close.
        if (w <= 1 || h <= 1 || w * h <= 4 || w < 2 * h)
            continue;
        bool joined = false;
        // The candidate is compared with the last dash of a chain, and the first chain that fits
        // takes it.
        for (std::vector<CRect>& chain : m_chains) {
            const CRect& d = chain.back();
            const int dw = d.Width();
            const int dh = d.Height();
            const int gap = c.left - d.right;
            // Height and width may differ by about a factor of two either way: after a dash 10
            // wide, widths 5 to 21 fit. The gap must be positive, under two staff spaces and under
            // three times the new dash's width. With a space of 16 and a width of 10, a gap of 29
            // joins and 30 starts a new chain.
            if (h + 2 < 2 * dh + 4 && dh + 2 < 2 * h + 4 && w + 2 < 2 * dw + 4 && dw + 2 < 2 * w + 4
                && std::abs(d.top - c.top) < dh && gap > 0 && gap < 2 * space && gap < 3 * w) {
                chain.push_back(c);
                joined = true;
                break;
            }
        }
        if (!joined)
            m_chains.push_back({c});
    }
    // A lone dash is no line, and FindHookSide relies on chains of two or more.
    m_chains.erase(std::remove_if(m_chains.begin(), m_chains.end(),
                                  [](const std::vector<CRect>& chain) { return chain.size() < 2; }),
                   m_chains.end());
}

void COttavaLocator::ReadOctaveMarks()
{
    const int t = m_staff.ink;
    const CPageRecognizer* recognizer = m_pStore != nullptr ? m_pStore->GetRecognizer() : nullptr;
    const int choice = recognizer != nullptr ? recognizer->GetOptions().textEngine : kOwnTextEngine;
    for (const std::vector<CRect>& chain : m_chains) {
        const CRect& first = chain.front();
        // The mark is looked for around the first dash, reaching furthest to its left. With line
        // ink of 3 the box extends 18 pixels left and 9 in the other directions.
        CRect search(first.left - 6 * t, first.top - 3 * t, first.right + 3 * t, first.bottom + 3 * t);
        m_pPage->ClipRect(search);
        // A new engine for each chain keeps one chain's symbols out of the next chain's results.
        const std::unique_ptr<CTextOcr> engine =
            CTextOcr::CreateEngine(m_pStore != nullptr ? m_pStore->m_pNetworks : nullptr, nullptr, choice);
        if (engine == nullptr || search.IsRectEmpty())
            continue;
        engine->RecognizeRegion(m_pictures, search);
        // A mark and a few dashes may make no text line for the region's
        // layout: the rectangle is read once more as one short item.
        if (engine->GetSymbolResults().empty())
            engine->RecognizeShortText(m_pictures, search);
        for (const TOcrSymbol& symbol : engine->GetSymbolResults()) {
            if (symbol.Recognized.IsEmpty())
                continue;
            const char mark = symbol.Recognized[0];
            // A g is accepted because the engine may read an 8 as one. The loop ends after the
            // first non-empty symbol whatever it holds, so a chain yields at most one line.
            if (mark == '8' || mark == 'g') {
                TOttavaLine line;
                line.dashes = chain;
                line.rect = CRect(symbol.rect.left, symbol.rect.top, chain.back().right - m_staff.space,
                                  symbol.rect.bottom);
                line.staff = m_staffIndex;
                line.side = FindHookSide(chain);
                m_lines.push_back(line);
            }
            break;
        }
    }
}

// Takes an empty chain or one of at least two dashes, since the second-last element is read below.
int COttavaLocator::FindHookSide(const std::vector<CRect>& chain)
{
    if (chain.empty())
        return 0;
    const int space = m_staff.space;
    const int r = chain.back().right;
    // The last box may include the hook and so be taller than the line. With three or more dashes
    // the one before it gives the line's own rows.
    const CRect& reference = chain.size() == 2 ? chain.back() : chain[chain.size() - 2];
    // Returns the largest column value in a box one staff space wide, centred on the chain's right
    // end. The buffers are members that only grow, so later chains reuse them. Coordinates are
    // narrowed to 16 bits and must fit.
    const auto tallest = [&](int top, int bottom, std::vector<std::int16_t>& buffer, int& height) {
        CRect probe(r - space / 2, top, r + space / 2, bottom);
        m_pPage->ClipRect(probe);
        height = probe.Height();
        if (probe.Width() <= 0 || height <= 0)
            return 0;
        const std::size_t needed = std::size_t(std::max(probe.Width(), space + 2));
        if (buffer.size() < needed)
            buffer.resize(needed);
        CShortRect rect{static_cast<std::int16_t>(probe.left), static_cast<std::int16_t>(probe.top),
                        static_cast<std::int16_t>(probe.right), static_cast<std::int16_t>(probe.bottom)};
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        m_pPage->ColumnProfile(rect, minimum, maximum, mean, buffer.data());
        return maximum;
    };
    int belowHeight = 0;
    int aboveHeight = 0;
    const int mb = tallest(reference.bottom, reference.bottom + 2 * space, m_probeBelow, belowHeight);
    const int ma = tallest(reference.top - 2 * space, reference.top, m_probeAbove, aboveHeight);
    // A hook must fill more than a third of its probe: with a space of 16 the probe has 32 rows
    // and 11 are needed. The clipped height is used, so the threshold shrinks at the page edge,
    // and an empty probe fails as 0 > 0. If both sides pass, the larger wins and a tie counts as
    // below.
    const bool below = mb > belowHeight / 3;
    const bool above = ma > aboveHeight / 3;
    if (below && above)
        return mb < ma ? -1 : 1;
    return below ? 1 : above ? -1 : 0;
}

void COttavaLocator::Finish()
{
    // Measured between the vertical middles, at the line's left end. A staff at row 500 with
    // height 40 has its middle at 520, so a line over rows 460 to 480 is 50 away.
    const auto distance = [&](const TOttavaLine& line, const SStaff& s) {
        const int top = s.TopAt(line.rect.left);
        return std::abs((2 * top + s.height) / 2 - (line.rect.top + line.rect.bottom) / 2);
    };
    for (TOttavaLine& line : m_lines) {
        SStaff s;
        if (line.side == 0 || !StaffAt(line.staff, s))
            continue;
        const int top = s.TopAt(line.rect.left);
        // A rising hook needs the line wholly below the staff, a hanging one wholly above it.
        // Lines without a hook side skip this test and stay.
        if ((line.side == -1 && line.rect.top < top + s.height) || (line.side == 1 && line.rect.bottom > top))
            line.staff = -1;
    }
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // The staff of line i is tested again on each turn, because the body may just have
        // discarded it.
        for (std::size_t j = i + 1; j < m_lines.size() && m_lines[i].staff >= 0; ++j) {
            TOttavaLine& e = m_lines[i];
            TOttavaLine& f = m_lines[j];
            SStaff se;
            SStaff sf;
            if (f.staff < 0 || e.staff == f.staff || !StaffAt(e.staff, se) || !StaffAt(f.staff, sf))
                continue;
            CRect shared;
            if (!shared.IntersectRect(e.rect, f.rect))
                continue;
            // On equal distance the later line stays. Discarded lines are only marked here;
            // erasing them inside the loops would shift the indices.
            if (distance(f, sf) <= distance(e, se))
                e.staff = -1;
            else
                f.staff = -1;
        }
    }
    m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(), [](const TOttavaLine& line) { return line.staff < 0; }),
                  m_lines.end());
}

void COttavaLocator::ExportAll(CScoreBuilder& builder, int cursor)
{
    for (const TOttavaLine& line : m_lines) {
        if (builder.SetCursorToStave(cursor, line.staff))
            builder.AddOttava(cursor, line.rect);
    }
}

bool COttavaLocator::Overlaps(const CRect& rect) const
{
    for (const TOttavaLine& line : m_lines) {
        const CRect& r = line.rect;
        // Edges are exclusive, so rectangles that merely touch do not overlap.
        if (rect.left < r.right && r.left < rect.right && rect.top < r.bottom && r.top < rect.bottom)
            return true;
    }
    return false;
}

} // namespace ov
