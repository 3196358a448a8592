/*
 * Answers searches around a rest or chord by passing them to the page's recogniser and converting
 * rectangles to and from the forms it takes. Each search fetches the recogniser anew and reports
 * nothing found when there is none. The dot count rests on the virtual object search and dot
 * check, so overriding those changes what it counts. The fermata and object searches are handed
 * the same two staff buffers, so neither should count on contents the other left there.
 */
#include "Recognition/locators/rests/RestMarkSearch.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/Box.h"
#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/marks/MarkFlags.h"
#include "Recognition/locators/WorkSpan.h"

#include <algorithm>
#include <cstdint>

namespace ov {

namespace {

// The staff's profile buffers as spans as long as the page's larger side.
TWorkSpan StaffBuffer(const CLocPage& page, const CLocStaveParams& params, int n)
{
    // The length comes from the page and not from the buffer, so the buffer must hold at least
    // that many entries.
    return {params.GetWorkBuffer(n), std::max(page.GetPageWidth(), page.GetPageHeight())};
}

TRect16 ToRect16(const CRect& rect)
{
    // The casts neither clamp nor check: coordinates must already fit 16 bits.
    return {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
            static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
}

CRect FromRect16(const TRect16& rect)
{
    return CRect(rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

int CRestMarkSearch::FindFermata(const CRect& box, int space, int topLine, int bottomLine,
                                 const CLocStaveParams& params, CRect& above, CRect& below) const
{
    const CPageRecognizer* recognizer = m_pPage != nullptr ? m_pPage->GetRecognizer() : nullptr;
    if (recognizer == nullptr)
        return 0;
    TMarkUnits units;
    units.u = space;
    units.v = box.Width();
    units.yTop = topLine;
    units.yBottom = bottomLine;
    // Both start as zero, so a side the search does not write comes back as an empty rectangle.
    TRect16 a{};
    TRect16 b{};
    const int found = recognizer->FindFermatas(ToRect16(box), units, StaffBuffer(*m_pPage, params, 4),
                                               StaffBuffer(*m_pPage, params, 5), a, b);
    above = FromRect16(a);
    below = FromRect16(b);
    // The recogniser's flags are mapped one by one, so their values may differ from the rest
    // flags; a fermata on both sides gives 4 + 8 = 12.
    return ((found & kMarkFermataAbove) != 0 ? kRestFermataAbove : 0)
        | ((found & kMarkFermataBelow) != 0 ? kRestFermataBelow : 0);
}

int CRestMarkSearch::FindObjectInWindow(const TRect16& window, int minimum, int maximum,
                                        const CLocStaveParams& params, TRect16& box) const
{
    const CPageRecognizer* recognizer = m_pPage != nullptr ? m_pPage->GetRecognizer() : nullptr;
    if (recognizer == nullptr)
        return 0;
    // The two buffers go in the opposite order to the fermata search.
    return recognizer->FindDot(window, StaffBuffer(*m_pPage, params, 5), StaffBuffer(*m_pPage, params, 4), minimum,
                               maximum, 0, box);
}

bool CRestMarkSearch::IsDotAt(const TRect16& box, int side) const
{
    const CPageRecognizer* recognizer = m_pPage != nullptr ? m_pPage->GetRecognizer() : nullptr;
    return recognizer != nullptr
        && recognizer->IsDotByNetwork(box.left, box.top, box.right - box.left, box.bottom - box.top, side);
}

CRect CRestMarkSearch::FindDotInBox(const CRect& box, const CLocStaveParams& params) const
{
    const CPageRecognizer* recognizer = m_pPage != nullptr ? m_pPage->GetRecognizer() : nullptr;
    if (recognizer == nullptr)
        return CRect();
    CBox found;
    recognizer->SearchDot(found, CBox{box.left, box.top, box.Width(), box.Height()}, nullptr, 0, params);
    return CRect(found.x, found.y, found.x + found.width, found.y + found.height);
}

int CRestMarkSearch::CountDots(int right, int top, int bottom, int space, const CLocStaveParams& params,
                               CRect& dots) const
{
    dots.SetRectEmpty();
    if (m_pPage == nullptr)
        return 0;
    const int width = m_pPage->GetPageWidth();
    const int height = m_pPage->GetPageHeight();
    // The casts round down: a space of 16 gives sizes 3 to 11, a span of 19 and a gap of 4, so
    // with the right edge at 100 the first window covers columns 104 to 118.
    const int minimum = static_cast<int>(0.2 * space);
    const int maximum = static_cast<int>(0.7 * space);
    const int span = static_cast<int>(1.2 * space);
    const int windowTop = std::max(0, top - static_cast<int>(0.3 * space));
    const int windowBottom = std::min(height, bottom);
    int left = right + static_cast<int>(0.3 * space);
    int end = right + span;
    int count = 0;
    while (count < kMaxRestDots) {
        const int l = std::max(0, left);
        const int r = std::min(width, end);
        // A window cut to nothing by the page's edge ends the count.
        if (l >= r || windowTop >= windowBottom)
            break;
        const TRect16 window{static_cast<std::int16_t>(l), static_cast<std::int16_t>(windowTop),
                             static_cast<std::int16_t>(r), static_cast<std::int16_t>(windowBottom)};
        TRect16 box{};
        int next = 0;
        try {
            next = FindObjectInWindow(window, minimum, maximum, params, box);
            // The first object refused as a dot ends the count too; it is not skipped to look for
            // dots beyond it.
            if (next == 0 || !IsDotAt(box, params.m_staffHeight))
                break;
        } catch (const CLocExc&) {
            // The dots found so far stand.
            break;
        }
        const CRect found = FromRect16(box);
        if (count == 0)
            dots = found;
        else
            dots.UnionRect(dots, found);
        ++count;
        // The next window starts without the gap: going on from column 112 with a span of 19, it
        // ends before 131.
        left = next;
        end = next + span;
    }
    return count;
}

} // namespace ov
