/*
 * Exports the found dynamics marks to the score and gives the letter shape checks their pixel
 * statistics. A check cuts its rectangle with ClipToPage first, then passes it or a part of it to
 * the two profile methods. Both of these take their count buffer from ColumnBuffer, so the counts
 * of one profile must be read before the next is requested.
 */
#include "Recognition/locators/marks/DynamicSymbol.h"

#include "Recognition/page/RlePage.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/ShortRect.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>

namespace ov {

void CDynamicSymbol::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    if (m_exportType != 0)
        builder.AddDynamics(cursor, GetAt(i)->rect, m_exportType);
}

CRect CDynamicSymbol::ClipToPage(const CRect& rect) const
{
    const CRlePage* page = GetPage() != nullptr ? GetPage()->GetRlePage() : nullptr;
    // The zero rectangle fails the size gates of the shape checks, so they stop before they touch
    // the page.
    if (page == nullptr)
        return CRect(0, 0, 0, 0);
    CRect clipped(std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                  std::min<LONG>(rect.right, page->GetWidth()), std::min<LONG>(rect.bottom, page->GetHeight()));
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return CRect(0, 0, 0, 0);
    return clipped;
}

namespace {

CShortRect DynamicsShortRect(const CRect& rect)
{
    // Each edge must fit 16 bits, so the rectangle has to be cut to the page beforehand.
    CShortRect shortRect;
    shortRect.left = static_cast<std::int16_t>(rect.left);
    shortRect.top = static_cast<std::int16_t>(rect.top);
    shortRect.right = static_cast<std::int16_t>(rect.right);
    shortRect.bottom = static_cast<std::int16_t>(rect.bottom);
    return shortRect;
}

} // namespace

bool CDynamicSymbol::ColumnProfileOf(const CRect& rect, SProfile& profile) const
{
    std::int16_t* buffer = ColumnBuffer(rect.Width());
    if (buffer == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    GetPage()->GetRlePage()->ColumnProfile(DynamicsShortRect(rect), profile.minimum, profile.maximum, profile.mean,
                                           buffer);
    profile.counts = buffer;
    return true;
}

bool CDynamicSymbol::RowProfileOf(const CRect& rect, SProfile& profile) const
{
    // counts[i] belongs to row rect.top + i, so here the buffer is sized by the height.
    std::int16_t* buffer = ColumnBuffer(rect.Height());
    if (buffer == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    GetPage()->GetRlePage()->RowProfile(DynamicsShortRect(rect), profile.minimum, profile.maximum, profile.mean,
                                        buffer);
    profile.counts = buffer;
    return true;
}

} // namespace ov
