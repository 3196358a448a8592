// CSystemManager: breaking the part's columns into system lines and pages.

#include "Score/Systems/SystemManager.h"

#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFPageList.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <climits>

namespace ov {

namespace {

int LayoutClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Whether the open line closes before the next column (none: the part
// ends). Outside the long view a column whose barline starts a new page
// closes the line before it.
bool LayoutLineCloses(const CENFSystem& line, const CSystem* next, long long usable, bool longView)
{
    if (next == nullptr)
        return true;
    const long long needed = static_cast<long long>(line.GetLeftIndent()) + line.GetRightIndent()
        + line.GetNaturalWidth() + next->GetTotalWidth();
    if (needed > usable && !next->KeepsLineWithPrevious())
        return true;
    return !longView && next->StartsNewPage();
}

} // namespace

int CSystemManager::LayoutKeptPages(const CENFPageList& pages, int changedColumn) const
{
    // The page holding the column's line is the last one whose first line
    // starts at or before the column; pages whose first column is no longer
    // in the grid leave nothing to keep.
    int kept = 0;
    for (int index = 0; index < pages.GetCount(); ++index) {
        const CENFPage* page = pages.Get(index);
        const CENFSystem* line = page->GetSystemCount() > 0 ? page->GetSystem(0) : nullptr;
        const int first = line != nullptr ? GetSystemIndex(line->GetFirstColumn()) : kNotFound;
        if (first == kNotFound)
            return 0;
        if (first > changedColumn)
            break;
        kept = index;
    }
    return kept;
}

void CSystemManager::LayoutPages(CENFPageList& pages, CPageTemplateList& formats, bool longView, int changedColumn,
                                 bool placeSpans)
{
    CScore* score = m_pPart != nullptr ? m_pPart->GetScore() : nullptr;
    const int keptPages = score != nullptr && !longView && changedColumn > 0 ? LayoutKeptPages(pages, changedColumn) : 0;
    const int firstColumn = keptPages > 0 ? GetSystemIndex(pages.Get(keptPages)->GetSystem(0)->GetFirstColumn()) : 0;
    pages.Truncate(keptPages);
    if (score == nullptr)
        return;
    formats.ResetCounter();
    for (int index = 0; index < keptPages; ++index)
        formats.GetNextTemplate();
    CPageTemplate format = formats.GetNextTemplate();
    if (longView) {
        long long total = static_cast<long long>(format.leftMargin) + format.rightMargin;
        for (const CSystem* system : m_systems)
            total += system->GetWidth();
        if (const CSystem* first = GetFirstSystem())
            total += static_cast<long long>(first->GetParamValue(CSystem::kLeftIndent))
                + first->GetParamValue(CSystem::kRightIndent);
        format.width = LayoutClampToInt(total);
    }
    CENFPage* page = pages.Append(std::make_unique<CENFPage>(format, keptPages, m_pPart));
    if (keptPages == 0) {
        page->SetBands(m_pPart->GetParam(CPart::kFirstHeader) != 0 ? CENFPage::kTitleBand : 0,
                       m_pPart->GetParam(CPart::kSecondHeader) != 0 ? CENFPage::kComposerBand : 0);
    }
    long long usable = page->GetUsableWidth();

    std::unique_ptr<CENFSystem> line;
    const int count = GetSystemCount();
    for (int column = firstColumn; column < count; ++column) {
        if (line == nullptr)
            line = std::make_unique<CENFSystem>(score->GetStaffPositionPool());
        line->AddColumn(m_systems[static_cast<std::size_t>(column)]);
        const CSystem* next = GetSystem(column + 1);
        if (!LayoutLineCloses(*line, next, usable, longView) || page->AddSystem(line))
            continue;
        // Refused: a new page, on which the line may take more columns.
        page = pages.Append(
            std::make_unique<CENFPage>(formats.GetNextTemplate(), page->GetPageIndex() + 1, m_pPart));
        usable = page->GetUsableWidth();
        if (LayoutLineCloses(*line, next, usable, false))
            page->AddSystem(line);
    }
    if (longView)
        pages.GetLast()->FitHeightToContent();

    for (CStaff* staff : m_staves) {
        if (staff != nullptr && placeSpans)
            staff->UpdateSpans(firstColumn);
    }
    // The last kept line too: what it shows at its end may follow the
    // column after it.
    if (const CENFPage* lastKept = pages.Get(keptPages - 1); lastKept != nullptr && lastKept->GetSystemCount() > 0)
        lastKept->GetSystem(lastKept->GetSystemCount() - 1)->UpdateInsets();
    for (int index = keptPages; index < pages.GetCount(); ++index) {
        const CENFPage* laidOut = pages.Get(index);
        for (int lineIndex = 0; lineIndex < laidOut->GetSystemCount(); ++lineIndex)
            laidOut->GetSystem(lineIndex)->UpdateInsets();
    }
    score->AdvanceLayoutGeneration();
    score->RebuildPageList();
}

} // namespace ov
