// CPart: registering and drawing its laid-out pages and the page images
// behind them.

#include "Score/Parts/Part.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFPage.h"

#include <QtGui/QPixmap>

#include <cmath>

namespace ov {

namespace {

constexpr double kPartDrawingUnitsPerInch = 9144.0;

// Whether the registered page's device rectangle meets the clip; every page
// meets no clip.
bool PartDrawingPageMeets(const CScoreDrawContext& dc, int pageIndex, const CRect* clip)
{
    // A negative index means that the context does not know the page, so there is no rectangle to
    // compare and the page is skipped even without a clip.
    if (pageIndex < 0)
        return false;
    if (clip == nullptr)
        return true;
    const CRect page = dc.GetPageRectDevice(pageIndex);
    // The comparisons are strict, so rectangles that merely share an edge do not meet: a page
    // ending at 100 is skipped for a clip starting at 100.
    return page.left < clip->right && clip->left < page.right && page.top < clip->bottom && clip->top < page.bottom;
}

} // namespace

// Has to run before the pages are drawn with this context, since both drawing methods find their
// pages through its page index.
void CPart::PreparePages(CScoreDrawContext& dc)
{
    for (int index = 0; index < m_pages.GetCount(); ++index)
        m_pages.Get(index)->RegisterRows(dc);
}

void CPart::FinishPages(COperationRecorder& /*recorder*/)
{
    NotImplementedWarn("CPart::FinishPages", __FILE__, __LINE__);
}

void CPart::DrawPages(CScoreDrawContext& dc, IPageViewState* view, const CRect* clip)
{
    for (int index = 0; index < m_pages.GetCount(); ++index) {
        CENFPage* page = m_pages.Get(index);
        if (PartDrawingPageMeets(dc, dc.FindPageIndex(page), clip))
            page->Draw(dc, view, clip);
    }
}

void CPart::DrawPageImages(CScoreDrawContext& dc, const CRect& clip, PageBitmapCache& cache)
{
    // Images and cache slots are matched to pages by index, so pages beyond the shorter of the two
    // lists get no image.
    const int entries = static_cast<int>(std::min(m_pageImages.size(), cache.size()));
    for (int index = 0; index < m_pages.GetCount() && index < entries; ++index) {
        CENFPage* page = m_pages.Get(index);
        if (!PartDrawingPageMeets(dc, dc.FindPageIndex(page), &clip))
            continue;
        // Held by reference, so that a bitmap made below stays in the cache for later draws. A
        // filled slot is reused at the resolution it was made with.
        std::unique_ptr<CBitmap>& slot = cache[static_cast<std::size_t>(index)];
        CString message;
        if (slot == nullptr) {
            const CSize size = page->GetPageSize();
            // The resolution follows the context's scale: a scale of 1.0 gives 9144 / 100 = 91.44,
            // rounded to 91.
            const int dpi = static_cast<int>(std::lround(dc.GetScale() * kPartDrawingUnitsPerInch / 100.0));
            const QImage image = MakePageImageBitmap(index, size.cx, size.cy, 100, dpi, message);
            // A null image leaves the slot empty, so the next draw tries again. DrawImage then
            // receives a null bitmap together with the message.
            if (!image.isNull()) {
                slot = std::make_unique<CBitmap>();
                slot->AttachPixmap(QPixmap::fromImage(image));
            }
        }
        page->DrawImage(dc, slot.get(), clip, message);
    }
}

void CPart::PreparePageImageCache(PageBitmapCache& cache) const
{
    // Clearing first destroys the old bitmaps. Resizing alone would keep those in the surviving
    // slots, and they would be drawn again instead of being rebuilt.
    cache.clear();
    cache.resize(m_pageImages.size());
}

} // namespace ov
