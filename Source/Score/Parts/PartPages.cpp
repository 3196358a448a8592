// CPart: its laid-out pages, the lines on them and the edits that arrange
// columns by lines.

#include "Score/Parts/Part.h"

#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// A column wide enough to fill a line of its own on any page.
constexpr int kPartPagesLineFillingWidth = 429496729;

} // namespace

void CPart::LayoutPass(bool longView, int changedColumn)
{
    if (m_pManager != nullptr)
        m_pManager->LayoutPages(m_pages, m_pageTemplates, longView, changedColumn);
}

// Limits the new layout to what follows from the changed column. A column that is not in this grid
// has no index to start from, so the whole layout is redone.
void CPart::RelayoutFrom(const CSystem& changed)
{
    if (m_pScore == nullptr || m_pManager == nullptr)
        return;
    const int column = m_pManager->GetSystemIndex(&changed);
    if (column == CSystemManager::kNotFound)
        Relayout();
    else
        m_pScore->RelayoutFrom(*this, column);
}

CENFPage* CPart::GetNextPage(const CENFPage* page) const
{
    // The page must be the very object that the list holds at its index. This turns away a page of
    // another part, whose index alone could match.
    if (page == nullptr || m_pages.Get(page->GetPageIndex()) != page)
        return nullptr;
    return m_pages.Get(page->GetPageIndex() + 1);
}

CENFPage* CPart::GetPreviousPage(const CENFPage* page) const
{
    if (page == nullptr || m_pages.Get(page->GetPageIndex()) != page)
        return nullptr;
    return m_pages.Get(page->GetPageIndex() - 1);
}

void CPart::AppendPagesTo(std::vector<CENFPage*>& pages) const
{
    for (int index = 0; index < m_pages.GetCount(); ++index)
        pages.push_back(m_pages.Get(index));
}

CENFSystem* CPart::FindLineByMeasureNumber(int number) const
{
    for (int index = 0; index < m_pages.GetCount(); ++index) {
        if (CENFSystem* line = m_pages.Get(index)->FindSystemOfMeasureNumber(number))
            return line;
    }
    return nullptr;
}

// Lines are made of columns, so the measure is first traced to its column and the pages are
// searched for that. A null measure, or one without a column, has no line.
CENFSystem* CPart::FindLineOfMeasure(const CMeasure* measure) const
{
    const CSystem* column = measure != nullptr ? measure->GetSystem() : nullptr;
    if (column == nullptr)
        return nullptr;
    for (int index = 0; index < m_pages.GetCount(); ++index) {
        if (CENFSystem* line = m_pages.Get(index)->FindSystemOfMeasure(column))
            return line;
    }
    return nullptr;
}

// Answers from the current layout, so after widths change the result is out of date until the
// pages are laid out again.
CENFSystem* CPart::FindLineOfColumn(int columnIndex) const
{
    for (int index = 0; index < m_pages.GetCount(); ++index) {
        if (CENFSystem* line = m_pages.Get(index)->FindSystemOfColumn(columnIndex))
            return line;
    }
    return nullptr;
}

void CPart::CollectMeasuresInRect(const CRect& band, CScoreDrawContext& dc, std::vector<CMeasure*>& measures) const
{
    for (int index = 0; index < m_pages.GetCount(); ++index)
        m_pages.Get(index)->CollectMeasuresInRect(band, dc, measures);
}

// Gives each line from first to last count columns by resizing them to equal shares of the line's
// width. The range is clipped to the grid, and a count below 1 is taken as 1.
void CPart::SetSystemsPerLine(COperationRecorder& recorder, int first, int last, int count)
{
    if (m_pManager == nullptr)
        return;
    const int perLine = std::max(count, 1);
    last = std::min(last, m_pManager->GetSystemCount() - 1);
    const bool longView = m_pScore != nullptr && m_pScore->IsLongView();
    // Each pass relies on the layout left by the one before it: the line found for this column
    // must already reflect the breaks caused by the previous widths.
    for (int column = std::max(first, 0); column <= last; column += perLine) {
        const CENFSystem* line = FindLineOfColumn(column);
        if (line == nullptr)
            break;
        // Integer division rounds down, so the shares together do not exceed the line: 1000 over 3
        // columns gives 333 each, 999 in all.
        const int width = line->GetContentWidth() / perLine;
        // The resizing starts at the line's own first column, which lies before the current one
        // when the range begins in the middle of a line.
        const int start = line->GetFirstColumn()->GetCachedIndex();
        for (int offset = 0; offset < perLine; ++offset) {
            // The last line may have fewer columns left than perLine, so an index past the end has
            // to be tolerated here.
            if (CSystem* system = m_pManager->GetSystem(start + offset))
                system->Resize(recorder, width);
        }
        // The next line depends on this one's columns only: the lines from
        // this one's page on are broken again, and the spans are placed
        // once, when every line has its columns.
        if (m_pScore != nullptr)
            m_pManager->LayoutPages(m_pages, m_pageTemplates, longView, start, false);
    }
    Relayout();
}

// Appends whole lines of columns, each copied from the column that is last at that moment. An
// empty grid has no column to copy from and is left unchanged.
void CPart::AddSystems(COperationRecorder& recorder, int lines, int perLine)
{
    if (m_pManager == nullptr || m_pManager->GetSystemCount() == 0)
        return;
    const int count = std::max(perLine, 1);
    // A new column at the end with the values of the last one.
    const auto append = [this, &recorder](int width) {
        // Fetched before the insertion, because afterwards the last column would be the new one
        // itself.
        CSystem* model = m_pManager->GetLastSystem();
        CSystem* added = m_pManager->AddSystem(recorder, m_pManager->GetSystemCount(), false);
        if (added == nullptr)
            return added;
        model->CopyInto(*added, recorder, true, false);
        // Set after the copy, so that the requested width replaces whatever width came with the
        // model's values.
        added->Resize(recorder, width);
        return added;
    };
    for (int line = 0; line < lines; ++line) {
        // The line's usable width is found by measuring: one oversized column takes a line of its
        // own, and the layout then shows how wide it really is. A displayed width of 8000 with 4
        // columns gives 2000 each.
        CSystem* filling = append(kPartPagesLineFillingWidth);
        if (filling == nullptr)
            return;
        // Needed before GetDisplayedWidth, which would otherwise not reflect the new column's
        // place on its line.
        Relayout();
        const int width = filling->GetDisplayedWidth() / count;
        filling->Resize(recorder, width);
        // Starts at 1 because the measured column, now shrunk to its share, serves as the first of
        // the line.
        for (int column = 1; column < count; ++column)
            append(width);
    }
    Relayout();
}

} // namespace ov
