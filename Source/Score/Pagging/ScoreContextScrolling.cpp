// ScoreContext: making a box's row current and scrolling the box into the
// view.

#include "Score/Pagging/ScoreContext.h"

#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Score.h"

namespace ov {

// Brings a box into the view in two stages: the row holding the box becomes the context's current
// row, then the view scrolls if the box or that row's line lies outside it. The first stage must
// succeed, because the second works on the current line and row. Both public methods refresh a
// stale context first. They differ in the visible rectangle, which is read from the view here and
// passed in by the caller of ScrollToPlayedBox.
void ScoreContext::ScrollToBox(CChunkBox* box, bool samePart, bool lineTop)
{
    RefreshIfStale();
    if (!MoveToBoxRow(box, samePart))
        return;
    CRect visible = m_pView->GetContextClientRect();
    const CPoint scroll = m_pView->GetContextScrollPosition();
    // Shifts the client rectangle into document coordinates, which the row tops use: a client
    // height of 0 to 800 scrolled by 1200 becomes 1200 to 2000.
    visible.OffsetRect(scroll.x, scroll.y);
    ScrollBoxIntoView(box, visible, lineTop);
}

void ScoreContext::ScrollToPlayedBox(CChunkBox* box, bool samePart, const CRect& visible, bool lineTop)
{
    RefreshIfStale();
    if (!MoveToBoxRow(box, samePart))
        return;
    ScrollBoxIntoView(box, visible, lineTop);
}

// Climbs from box to row, line and page, and fails before the indexes change if a link is missing,
// the page is not in the score or samePart rules out its part.
bool ScoreContext::MoveToBoxRow(const CChunkBox* box, bool samePart)
{
    const CENFStaff* row = box != nullptr ? box->GetRow() : nullptr;
    const CENFSystem* line = row != nullptr ? row->GetLine() : nullptr;
    const CENFPage* page = line != nullptr ? line->GetPage() : nullptr;
    if (page == nullptr || (samePart && page->GetPart() != m_pPart))
        return false;
    const int pageIndex = m_pScore->GetPageIndex(page);
    if (pageIndex < 0)
        return false;
    SetIndexes(pageIndex, page->GetSystemIndex(line), line->GetRowIndex(row));
    return Refresh();
}

void ScoreContext::ScrollBoxIntoView(const CChunkBox* box, const CRect& visible, bool lineTop)
{
    if (box == nullptr || m_pSystemLine == nullptr || m_pSystemLine->GetRowCount() == 0)
        return;
    // Row tops in device units, from the drawing context's rows.
    const auto rowTopOf = [this](const CENFStaff* row) {
        // Selecting the row changes the shared drawing context, which is left on the last row
        // asked for.
        m_drawContext.SetStaffRow(row);
        const CScoreDrawContext::StaffRow* record = m_drawContext.GetSelectedRow();
        return record != nullptr ? record->topY : 0;
    };
    const CENFStaff* first = m_pSystemLine->GetFirstRow();
    const CENFStaff* last = m_pSystemLine->GetLastRow();
    const int top = rowTopOf(first);
    const int bottom = rowTopOf(last) + m_drawContext.GetStaffRowHeight(last);
    const int height = bottom - top;
    const bool fits = height <= visible.Height();
    // A line too tall for the view is aligned by the current row, unless lineTop asks for its
    // first row.
    const CENFStaff* reference = fits || lineTop || m_pStaffRow == nullptr ? first : m_pStaffRow;
    const int referenceTop = rowTopOf(reference);

    CPoint target = visible.TopLeft();
    // Box rectangles are relative to their row's left edge.
    const CENFStaff* boxRow = box->GetRow() != nullptr ? box->GetRow() : reference;
    // Leaves a tenth of the view's width before the box: in a view 1000 wide, a box at 1500 gives
    // a target of 1400.
    const int boxX = ToDevice(boxRow->GetLeftX() + box->GetRect().left) - visible.Width() / 10;
    if (!(boxX > visible.left && boxX < visible.right))
        target.x = boxX;
    // A line that fits gets a sixth of the spare height above it: a 300 high line in a 900 high
    // view starts 100 below the top.
    if (referenceTop < visible.top || bottom > visible.bottom)
        target.y = fits ? referenceTop - (visible.Height() - height) / 6 : referenceTop;
    if (target == visible.TopLeft())
        return;
    m_pView->ScrollContextTo(target, IScoreContextView::kScrollToTopLeft, true);
}

} // namespace ov
