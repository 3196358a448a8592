// ScoreContext: moving between pages, system lines and parts, removing a
// part, and Go To.

#include "Score/Pagging/ScoreContext.h"

#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <climits>

namespace ov {

namespace {

// The kind last chosen in Go To, shared by every view as the dialog's own
// remembered choice is.
int& ScoreContextGoToKind()
{
    // One variable serves the whole program and lasts until it ends, starting at the part choice.
    // It is returned by reference, so GoTo both reads the last choice and stores the new one
    // through the same function.
    static int kind = SGoToRequest::kKindPart;
    return kind;
}

// A missing column counts as bar 1, so GoTo can fill in its measure range even when a page or line
// has nothing to offer.
int ScoreContextBarNumber(const CSystem* column)
{
    return column != nullptr ? column->GetBarNumber() : 1;
}

} // namespace

// Gives an index into the pages of the whole score, not of the part. The result is -1 for a null
// part or one without pages, and callers must test for that or clamp it before storing it in
// m_pageIndex.
int ScoreContext::FirstPageIndexOf(const CPart* part) const
{
    return part != nullptr && part->GetPageCount() > 0 ? m_pScore->GetPageIndex(part->GetPage(0)) : -1;
}

int ScoreContext::LastPageIndexOf(const CPart* part) const
{
    return part != nullptr && part->GetPageCount() > 0
               ? m_pScore->GetPageIndex(part->GetPage(part->GetPageCount() - 1))
               : -1;
}

// The shared last step of the moves: callers first set m_pageIndex and m_systemIndex, then this
// works out the page and line pointers again through Refresh and scrolls there. The line's first
// row is selected in the draw context because the scroll position is read from that row's record.
// An empty line or a failed refresh leaves the view unscrolled.
void ScoreContext::ShowSystemLine()
{
    Invalidate();
    if (!Refresh() || m_pSystemLine == nullptr)
        return;
    const CENFStaff* first = m_pSystemLine->GetFirstRow();
    if (first == nullptr)
        return;
    m_drawContext.SetStaffRow(first);
    const CScoreDrawContext::StaffRow* record = m_drawContext.GetSelectedRow();
    if (record == nullptr)
        return;
    m_pView->ScrollContextTo(CPoint(ToDevice(record->x), record->topY), IScoreContextView::kScrollToTopLeft, true);
}

// A page follows if the shown page is not the last of its part or if a later part exists. On the
// last page of the first of two parts the answer is still true, as the next page then belongs to
// the second part.
bool ScoreContext::CanGoNextPage()
{
    RefreshIfStale();
    if (m_pPage == nullptr || m_pPart == nullptr)
        return false;
    return m_partIndex < m_pScore->GetPartCount() - 1 || m_pPage != m_pPart->GetPage(m_pPart->GetPageCount() - 1);
}

bool ScoreContext::CanGoNextPart()
{
    RefreshIfStale();
    return m_pPage != nullptr && m_partIndex < m_pScore->GetPartCount() - 1;
}

// On the last line of a page there is still a next line when a next page exists, which is why the
// page test is part of this one.
bool ScoreContext::CanGoNextSystemLine()
{
    RefreshIfStale();
    if (m_pPage == nullptr)
        return false;
    return CanGoNextPage() || m_systemIndex < m_pPage->GetSystemCount() - 1;
}

bool ScoreContext::CanGoPreviousPage()
{
    RefreshIfStale();
    return m_pPage != nullptr && (m_partIndex > 0 || m_pageIndex > 0);
}

bool ScoreContext::CanGoPreviousPart()
{
    RefreshIfStale();
    return m_pPage != nullptr && m_partIndex > 0;
}

bool ScoreContext::CanGoPreviousSystemLine()
{
    RefreshIfStale();
    return m_pPage != nullptr && (CanGoPreviousPage() || m_systemIndex > 0);
}

bool ScoreContext::HasSeveralParts()
{
    RefreshIfStale();
    return m_pScore->GetPartCount() > 1;
}

// The index is raised without an upper check of its own, so the CanGoNextPage test has to come
// first.
void ScoreContext::NextPage()
{
    if (!CanGoNextPage())
        return;
    ++m_pageIndex;
    m_systemIndex = 0;
    ShowSystemLine();
}

void ScoreContext::PreviousPage()
{
    if (!CanGoPreviousPage())
        return;
    m_pageIndex = std::max(m_pageIndex - 1, 0);
    m_systemIndex = 0;
    ShowSystemLine();
}

void ScoreContext::NextSystemLine()
{
    if (!CanGoNextSystemLine())
        return;
    if (m_systemIndex >= m_pPage->GetSystemCount() - 1) {
        ++m_pageIndex;
        m_systemIndex = 0;
    } else {
        ++m_systemIndex;
    }
    ShowSystemLine();
}

void ScoreContext::PreviousSystemLine()
{
    if (!CanGoPreviousSystemLine())
        return;
    if (m_systemIndex <= 0) {
        // The previous page's last line: Refresh clamps the index to it.
        m_pageIndex = std::max(m_pageIndex - 1, 0);
        m_systemIndex = INT_MAX;
    } else {
        --m_systemIndex;
    }
    ShowSystemLine();
}

void ScoreContext::NextPart()
{
    if (!CanGoNextPart())
        return;
    const int page = FirstPageIndexOf(m_pScore->GetPart(m_partIndex + 1));
    // A part without pages cannot be shown, so the present place is kept.
    if (page < 0)
        return;
    m_pageIndex = page;
    m_systemIndex = 0;
    ShowSystemLine();
}

void ScoreContext::PreviousPart()
{
    if (!CanGoPreviousPart())
        return;
    const int page = LastPageIndexOf(m_pScore->GetPart(m_partIndex - 1));
    if (page < 0)
        return;
    m_pageIndex = page;
    m_systemIndex = 0;
    ShowSystemLine();
}

// Refuses to delete the only part, so at least one is left to show afterwards. The pointers into
// the deleted part are cleared before anything looks at the page again.
void ScoreContext::RemovePart()
{
    RefreshIfStale();
    if (m_pPart == nullptr || m_pRecorder == nullptr || m_pScore->GetPartCount() <= 1)
        return;
    // Worked out while m_partIndex still describes the old order. Removing the part at index 2
    // shows the one at index 1; removing the first shows the part that moves up to index 0.
    const int shown = std::max(m_partIndex - 1, 0);
    m_currentBox = -1;
    m_pScore->DeletePart(m_pPart, *m_pRecorder);
    // The deleted part's pages are gone with it: nothing may point there.
    m_pPart = nullptr;
    m_pPage = nullptr;
    m_pSystemLine = nullptr;
    m_pStaffRow = nullptr;
    m_pageIndex = std::max(FirstPageIndexOf(m_pScore->GetPart(shown)), 0);
    m_systemIndex = 0;
    m_rowIndex = 0;
    ShowSystemLine();
}

// Fills the dialog with the present place, and moves only if the user confirms. The numbers in the
// request count from 1 while the members count from 0, and GoToPlace takes the 1 off again.
void ScoreContext::GoTo()
{
    RefreshIfStale();
    if (m_pPage == nullptr || m_pSystemLine == nullptr || m_pPart == nullptr)
        return;
    SGoToRequest request;
    request.partNumber = m_partIndex + 1;
    request.pageNumber = m_pageIndex + 1;
    request.measureNumber = ScoreContextBarNumber(m_pSystemLine->GetFirstColumn());
    request.partCount = m_pScore->GetPartCount();
    request.pageCount = static_cast<int>(m_pScore->GetPages().size());
    const CENFPage* firstPage = m_pPart->GetPage(0);
    const CENFPage* lastPage = m_pPart->GetPage(m_pPart->GetPageCount() - 1);
    const CENFSystem* firstLine = firstPage != nullptr ? firstPage->GetSystem(0) : nullptr;
    const CENFSystem* lastLine = lastPage != nullptr ? lastPage->GetSystem(lastPage->GetSystemCount() - 1) : nullptr;
    // The measure range covers the current part alone, from the first column of its first line to
    // the last column of its last line. This matches GoToPlace, which searches measures only in
    // that part.
    request.firstMeasure = ScoreContextBarNumber(firstLine != nullptr ? firstLine->GetFirstColumn() : nullptr);
    request.lastMeasure = ScoreContextBarNumber(lastLine != nullptr ? lastLine->GetLastColumn() : nullptr);
    request.kind = ScoreContextGoToKind();
    request.newViewAllowed = true;
    if (!m_pDialogs->GoTo(m_pView->GetContextWindow(), request))
        return;
    // Stored only after the dialog is confirmed, so a cancelled Go To leaves the remembered kind
    // alone.
    ScoreContextGoToKind() = request.kind;

    ScoreContext* target = this;
    if (request.newView) {
        // If there is no other view to activate, the move happens in this one.
        if (ScoreContext* other = m_pView->ActivateOtherView())
            target = other;
    }
    target->GoToPlace(request);
}

void ScoreContext::GoToPlace(const SGoToRequest& request)
{
    RefreshIfStale();
    switch (request.kind) {
    case SGoToRequest::kKindPart: {
        // The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered
        // bounds. With 3 parts, part number 9 gives index 2 and part number 0 gives index 0.
        const int part = std::clamp(request.partNumber - 1, 0, std::max(m_pScore->GetPartCount() - 1, 0));
        const int page = FirstPageIndexOf(m_pScore->GetPart(part));
        if (page < 0)
            return;
        m_pageIndex = page;
        m_systemIndex = 0;
        break;
    }
    case SGoToRequest::kKindPage:
        m_pageIndex = std::max(request.pageNumber - 1, 0);
        m_systemIndex = 0;
        break;
    case SGoToRequest::kKindMeasure: {
        if (m_pPart == nullptr)
            return;
        bool found = false;
        // The first page of the part holding the measure number wins, and both the page and the
        // line index are taken from it. If none holds it, the view stays where it is.
        for (int index = 0; index < m_pPart->GetPageCount() && !found; ++index) {
            const CENFPage* page = m_pPart->GetPage(index);
            if (const CENFSystem* line = page->FindSystemOfMeasureNumber(request.measureNumber)) {
                m_pageIndex = m_pScore->GetPageIndex(page);
                m_systemIndex = page->GetSystemIndex(line);
                found = true;
            }
        }
        if (!found)
            return;
        break;
    }
    default:
        return;
    }
    ShowSystemLine();
}

// Unlike NextPage, this changes only the page index and leaves the scroll position and line index
// alone. Refreshing first makes the step start from an up-to-date index.
void ScoreContext::StepPageForward()
{
    RefreshIfStale();
    ++m_pageIndex;
    Invalidate();
}

void ScoreContext::StepPageBack()
{
    RefreshIfStale();
    m_pageIndex = std::max(m_pageIndex - 1, 0);
    Invalidate();
}

} // namespace ov
