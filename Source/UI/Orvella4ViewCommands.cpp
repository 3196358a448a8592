// COrvella4View: the page navigation and tool commands.

#include "UI/Orvella4View.h"

#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Score/Pagging/PaletteCommands.h"
#include "Score/Pagging/PaletteManager.h"
#include "Score/Pagging/ScoreContext.h"

namespace ov {

void COrvella4View::OnCancelTool()
{
    OnPropertiesMode(GetPaletteManager(), true);
    RefreshPaletteState(false);
}

void COrvella4View::OnNextPage()
{
    // Tested again here because OVQtAction::RunCommand does not consult the enabled state.
    if (!HasNextPage())
        return;
    m_pContext->StepPageForward();
    ShowCurrentPage();
}

void COrvella4View::OnPreviousPage()
{
    if (m_pContext == nullptr)
        return;
    m_pContext->StepPageBack();
    ShowCurrentPage();
}

bool COrvella4View::HasNextPage()
{
    // The page index counts from 0: with 3 pages, index 2 is the last and gives false.
    return m_pContext != nullptr && m_pContext->GetPageIndex() < m_pContext->GetPartPageCount() - 1;
}

// Needs a non-null m_pContext, which both callers check, and runs after the step so that it reads
// the new page's corner.
void COrvella4View::ShowCurrentPage()
{
    // A null sender leaves no view out of the update, this one included.
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
    const CPoint topLeft = m_pContext->GetPageTopLeft(true);
    ScrollToPosition(topLeft);
    // The other view gets the same point, so both stay on one page.
    if (COrvella4View* other = GetOtherView())
        other->ScrollToPosition(topLeft);
    Invalidate(FALSE);
}

void COrvella4View::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasNextPage());
}

void COrvella4View::OnUpdatePreviousPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pContext != nullptr && m_pContext->GetPageIndex() > 0);
}

} // namespace ov
