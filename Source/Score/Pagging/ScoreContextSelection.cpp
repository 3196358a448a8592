// ScoreContext: building the selection (from columns, from the marks, from
// a rubber band), clearing it and drawing it. The objects' selected marks
// are the durable record; the selection's lists follow them and are built
// anew whenever the score was laid out since they were made.

#include "Score/Pagging/ScoreContext.h"

#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Pagging/Insert/NoteEntryGuide.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"

namespace ov {

// Builds each new selection in a pending object and adopts it here as the current one, stamped
// with the score's layout generation. Adoption turns an empty selection into null, so code that
// has just adopted must test m_pSelection before using it. The pending pointer is null afterwards,
// so work on the new selection has to come before adoption or go through m_pSelection. Marks on
// the part's objects are kept in step separately, by clearing them first and marking the new
// contents.
void ScoreContext::AdoptPendingSelection()
{
    if (m_pPendingSelection && m_pPendingSelection->IsEmpty())
        m_pPendingSelection.reset();
    m_pSelection = std::move(m_pPendingSelection);
    m_selectionRevision = m_pScore->GetLayoutGeneration();
}

void ScoreContext::RebuildSelectionFromMarks()
{
    // The rectangle is not part of the marks, so it is saved before adoption replaces the old
    // selection and put back afterwards.
    const CRect rect = m_pSelection ? m_pSelection->GetRect() : CRect(0, 0, 0, 0);
    m_pPendingSelection = std::make_unique<CScoreSelection>();
    if (m_pPart != nullptr)
        m_pPart->SelectMarked(*m_pPendingSelection);
    AdoptPendingSelection();
    if (m_pSelection)
        m_pSelection->SetRect(rect);
}

// The returned pointer stays owned by the context and is null when nothing was selected. It must
// not be kept beyond the next change of selection.
CScoreSelection* ScoreContext::SelectSystems(int first, int last, int staffIndex)
{
    RefreshIfStale();
    if (m_pPart == nullptr)
        return nullptr;
    if (m_pSelection)
        m_pSelection->ClearHitAreas();
    m_pPendingSelection = std::make_unique<CScoreSelection>();
    m_pPart->SelectSystems(*m_pPendingSelection, first, last, staffIndex);
    AdoptPendingSelection();
    return m_pSelection.get();
}

void ScoreContext::SelectStaffMeasures(int first, int last)
{
    RefreshIfStale();
    if (m_pPart == nullptr || m_pStaffRow == nullptr || m_pStaffRow->GetStaff() == nullptr)
        return;
    // Read before the reset below, which destroys the selection holding it.
    const CRect rect = m_pSelection ? m_pSelection->GetRect() : CRect(0, 0, 0, 0);
    m_pPart->ClearMarks();
    m_pSelection.reset();
    // Runs after the marks and the old selection are gone and before new ones are made, so the
    // refresh sees the cleared state.
    m_pScore->RefreshMarks();
    m_pPendingSelection = std::make_unique<CScoreSelection>();
    m_pPart->SelectStaffSystems(*m_pPendingSelection, first, last, m_pStaffRow->GetStaff()->GetIndex());
    AdoptPendingSelection();
    if (m_pSelection) {
        // Writes the new contents back to the marks; otherwise RebuildSelectionFromMarks would not
        // find them again.
        m_pSelection->MarkSelected();
        m_pSelection->SetRect(rect);
    }
}

void ScoreContext::SelectFromRubberBand(bool boxes, bool measures)
{
    RefreshIfStale();
    if (m_pPart == nullptr)
        return;
    m_pPart->ClearMarks();
    if (m_pSelection)
        m_pSelection->ClearHitAreas();
    // A drag's pending selection was drawn highlighted; the marks show what
    // stays selected.
    if (m_pPendingSelection)
        DrawSelectionState(*m_pPendingSelection, false);
    m_pPendingSelection = std::make_unique<CScoreSelection>();
    m_pPendingSelection->SetRect(m_pRubberBand.get());
    if (boxes)
        m_pPart->AddBoxesInRubberBand(*m_pPendingSelection, m_drawContext, GetPaletteManager(), 0);
    if (measures)
        m_pPart->AddMeasuresInRubberBand(*m_pPendingSelection, m_drawContext);
    m_pPendingSelection->CollectChunks(m_pScore->GetBoxPool(), GetPaletteManager());
    // Whoever wanted a new selection deleted the old one first; one still
    // here is added to.
    if (m_pSelection)
        m_pPendingSelection->AddFrom(*m_pSelection);
    // Comes after AddFrom so that the marks cover the old and new contents together, and before
    // adoption, which empties the pending pointer.
    m_pPendingSelection->MarkSelected();
    AdoptPendingSelection();
}

void ScoreContext::ResyncSelection()
{
    RefreshIfStale();
    RebuildSelectionFromMarks();
}

void ScoreContext::SetSelectionToPage()
{
    RefreshIfStale();
    // Changes the rectangle of an existing selection only; its contents stay as they are.
    if (m_pSelection && m_pPage != nullptr)
        m_pSelection->SetRect(m_drawContext.GetPageRectDevice(m_drawContext.FindPageIndex(m_pPage)));
}

// The caller owns the copy, which is independent of later adoptions; null means there was no
// selection.
std::unique_ptr<CScoreSelection> ScoreContext::CloneSelection() const
{
    return m_pSelection ? std::make_unique<CScoreSelection>(*m_pSelection) : nullptr;
}

// Without redraw the selection and its marks survive, and just the rubber band and the mouse mode
// are reset.
void ScoreContext::ClearSelection(bool redraw)
{
    if (redraw) {
        RefreshIfStale();
        // The highlight is taken off while the pending selection still exists to say what was
        // drawn.
        if (m_pPendingSelection)
            DrawSelectionState(*m_pPendingSelection, false);
        m_pPendingSelection.reset();
        if (m_pPart != nullptr)
            m_pPart->ClearMarks();
        m_pSelection.reset();
        if (m_pPart != nullptr)
            m_pPart->RefreshMarks();
    }
    DeleteRubberBand();
    m_mouseMode = kMouseIdle;
    m_pInsertionGuide->SkipNextHide();
}

void ScoreContext::DropPendingSelection()
{
    // Nothing is redrawn here, unlike in ClearSelection, so a highlight already drawn is not taken
    // off by this call.
    m_pPendingSelection.reset();
}

void ScoreContext::DrawSelectionState(const CScoreSelection& selection, bool highlighted)
{
    selection.ShowSelected(*this, highlighted);
}

} // namespace ov
