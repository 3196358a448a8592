// CScore: the layout, the pages and the passes that run on every part.

#include "Score/Score.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Pagging/ScoreDrawContext.h"
#include "Score/Parts/Part.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kScoreLongViewMode = 3;

} // namespace

void CScore::Relayout(CPart* part)
{
    const bool longView = m_viewMode == kScoreLongViewMode;
    if (part != nullptr) {
        part->LayoutPass(longView);
    } else {
        for (CPart* each : m_parts)
            each->LayoutPass(longView);
    }
    AdvanceLayoutGeneration();
}

void CScore::SetViewMode(int mode)
{
    m_viewMode = mode;
    Relayout(nullptr);
}

void CScore::MeasureTexts(CDC& /*dc*/)
{
    NotImplementedWarn("CScore::MeasureTexts", __FILE__, __LINE__);
}

void CScore::RelayoutWithContext(CDC& dc)
{
    MeasureTexts(dc);
    Relayout(nullptr);
    Relayout(nullptr);
}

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
    return page != nullptr && found != m_pages.end() ? static_cast<int>(found - m_pages.begin()) : -1;
}

void CScore::RefreshPages()
{
    NotImplementedWarn("CScore::RefreshPages", __FILE__, __LINE__);
}

void CScore::UpdateAllTiming()
{
    NotImplementedWarn("CScore::UpdateAllTiming", __FILE__, __LINE__);
}

void CScore::LinkKeySignatures()
{
    NotImplementedWarn("CScore::LinkKeySignatures", __FILE__, __LINE__);
}

void CScore::RenumberAllBars()
{
    NotImplementedWarn("CScore::RenumberAllBars", __FILE__, __LINE__);
}

void CScore::UpdateMidiSystemLocks()
{
    NotImplementedWarn("CScore::UpdateMidiSystemLocks", __FILE__, __LINE__);
}

void CScore::ApplyPageTemplates(COperationRecorder& /*recorder*/,
                                const CPageTemplateList& /*templates*/,
                                bool /*relayout*/,
                                IProgress* /*progress*/)
{
    NotImplementedWarn("CScore::ApplyPageTemplates", __FILE__, __LINE__);
}

void CScore::RegisterPages(CScoreDrawContext& dc)
{
    for (CPart* part : m_parts)
        part->PreparePages(dc);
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
        if (caches[index].size() != part->GetPageImages().size())
            part->PreparePageImageCache(caches[index]);
        part->DrawPageImages(dc, clip, caches[index]);
    }
}

void CScore::FillPageImageList(CListCtrl& /*list*/)
{
    NotImplementedWarn("CScore::FillPageImageList", __FILE__, __LINE__);
}

bool CScore::AllPageImagesLoaded() const
{
    NotImplementedWarn("CScore::AllPageImagesLoaded", __FILE__, __LINE__);
    return true;
}

bool CScore::HasPageImages() const
{
    NotImplementedWarn("CScore::HasPageImages", __FILE__, __LINE__);
    return false;
}

} // namespace ov
