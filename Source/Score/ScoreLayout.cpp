// CScore: the layout, the pages and the passes that run on every part.

#include "Score/Score.h"

#include "Mac/MacMFC/Controls/ListCtrl.h"
#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

// Runs the layout and the other passes that go over the parts in order. Relayout lays out one
// part, or all of them for null, and then advances the layout generation, as RelayoutFrom and
// RebuildPageList also do. Text measuring needs a device context and therefore stands apart from
// the layout, with RelayoutWithContext joining the two. The page list is a flat run of all parts'
// pages, while image caches are kept in a vector parallel to the parts.
void CScore::Relayout(CPart* part)
{
    const bool longView = IsLongView();
    if (part != nullptr) {
        part->LayoutPass(longView);
    } else {
        for (CPart* each : m_parts)
            each->LayoutPass(longView);
    }
    AdvanceLayoutGeneration();
}

// Lays out a single part, handing on the column where the change began.
void CScore::RelayoutFrom(CPart& part, int changedColumn)
{
    part.LayoutPass(IsLongView(), changedColumn);
    AdvanceLayoutGeneration();
}

void CScore::SetViewMode(int mode)
{
    m_viewMode = mode;
    Relayout(nullptr);
}

// The context is given this score's style table, and measuring has to happen between BeginPaint
// and EndPaint. Each part must have its system manager by now.
void CScore::MeasureTexts(CDC& dc)
{
    CScoreDrawContext context(&m_textStyles);
    context.BeginPaint(&dc, false, false);
    for (CPart* part : m_parts)
        part->GetSystemManager()->MeasureTexts(context);
    context.EndPaint();
}

// The texts are measured first so that the layout passes work with current sizes.
void CScore::RelayoutWithContext(CDC& dc)
{
    MeasureTexts(dc);
    Relayout(nullptr);
    Relayout(nullptr);
}

// The list only borrows the pages from the parts, so it has to be rebuilt when a part gains or
// loses pages.
void CScore::RebuildPageList()
{
    m_pages.clear();
    for (const CPart* part : m_parts)
        part->AppendPagesTo(m_pages);
    AdvanceLayoutGeneration();
}

int CScore::GetPageIndex(const CENFPage* page) const
{
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    // The index counts through all parts: with 3 pages in the first part and 2 in the second, the
    // last page has index 4. Null and pages not in the list give -1.
    return page != nullptr && found != m_pages.end() ? static_cast<int>(found - m_pages.begin()) : -1;
}

void CScore::RefreshPages()
{
    for (CENFPage* page : m_pages)
        page->RebuildStaffRows(false);
}

void CScore::UpdateAllTiming()
{
    for (CPart* part : m_parts)
        part->GetSystemManager()->UpdateTiming();
}

void CScore::LinkKeySignatures()
{
    for (CPart* part : m_parts)
        part->GetSystemManager()->FixUpAfterLoad();
}

void CScore::RenumberAllBars()
{
    for (CPart* part : m_parts)
        part->GetSystemManager()->RenumberBars();
}

void CScore::UpdateMidiSystemLocks()
{
    for (CPart* part : m_parts)
        part->GetSystemManager()->SyncMidiLock();
}

// Progress advances one step for each part, and the parts themselves get no progress object.
// Passing false for the relayout lets a caller combine several changes before one layout.
void CScore::ApplyPageTemplates(COperationRecorder& recorder, const CPageTemplateList& templates, bool relayout,
                                IProgress* progress, bool keepJustification)
{
    if (progress != nullptr)
        progress->PushRange(GetPartCount());
    for (CPart* part : m_parts) {
        part->ApplyPageTemplates(recorder, templates, keepJustification, nullptr);
        if (progress != nullptr)
            progress->Step(1);
    }
    if (progress != nullptr)
        progress->PopRange();
    if (relayout)
        Relayout(nullptr);
}

void CScore::RegisterPages(CScoreDrawContext& dc)
{
    for (CPart* part : m_parts)
        part->PreparePages(dc);
    // The average is taken once all parts have been prepared, so that it can cover the whole
    // score.
    dc.ComputeAverageSpacing();
}

void CScore::PreparePages(CScoreDrawContext& dc)
{
    RegisterPages(dc);
}

void CScore::DrawPages(CScoreDrawContext& dc, IPageViewState* view, const CRect* clip)
{
    for (CPart* part : m_parts)
        part->DrawPages(dc, view, clip);
}

void CScore::DrawPageImages(CScoreDrawContext& dc, const CRect& clip, std::vector<PageBitmapCache>& caches)
{
    caches.resize(m_parts.size());
    for (std::size_t index = 0; index < m_parts.size(); ++index) {
        CPart* part = m_parts[index];
        // A cache is prepared again only when its number of images differs from the part's.
        // PreparePageImageCaches is the way to refill all of them regardless.
        if (caches[index].size() != part->GetPageImages().size())
            part->PreparePageImageCache(caches[index]);
        part->DrawPageImages(dc, clip, caches[index]);
    }
}

void CScore::FillPageImageList(CListCtrl& list)
{
    list.DeleteAllItems();
    for (const CPart* part : m_parts)
        part->FillPageImageList(list, part->GetPageCount());
}

void CScore::PreparePageImageCaches(std::vector<PageBitmapCache>& caches) const
{
    // Clearing first discards the old caches; resizing alone would keep those already there.
    caches.clear();
    caches.resize(m_parts.size());
    for (std::size_t index = 0; index < m_parts.size(); ++index)
        m_parts[index]->PreparePageImageCache(caches[index]);
}

bool CScore::AllPageImagesLoaded() const
{
    // A score without parts counts as fully loaded, whereas HasPageImages answers false for it.
    return std::all_of(m_parts.begin(), m_parts.end(), [](const CPart* part) { return part->AllPageImagesLoaded(); });
}

bool CScore::HasPageImages() const
{
    return std::any_of(m_parts.begin(), m_parts.end(), [](const CPart* part) { return part->HasPageImages(); });
}

void CScore::AssociateImage(int part, int firstPage, int lastPage, const CString& file, int firstImagePage,
                            const CString& scoreFilePath)
{
    // A part number outside the list is ignored; the page range is passed on to the part as given.
    if (part < 0 || part >= GetPartCount())
        return;
    m_parts[static_cast<std::size_t>(part)]->AssociatePageImages(firstPage, lastPage, file, firstImagePage,
                                                                scoreFilePath);
}

} // namespace ov
