// ScoreContext: the page, row and drawing box under the mouse, their
// highlight, and the note-entry guide that follows the mouse.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Insert/NoteEntryGuide.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

// The mode bits a box's chunk is asked about.
constexpr DWORD kScoreContextBoxToolModes = 0x31BF58;
// The guide stands this far (layout units) left of a current box.
constexpr int kScoreContextGuideBoxOffset = 4;

// Gives the snap flag that every drawing and erasing of the guide passes on. It must come out the
// same for a Hide as for the Show it undoes, so both take it from m_pGuideRow. A null row or a row
// without a staff counts as not tablature.
bool ScoreContextSnapsToLines(const CENFStaff* row)
{
    return row != nullptr && row->GetStaff() != nullptr && row->GetStaff()->IsTablature();
}

} // namespace

// Returns whether a page lies under the point; a miss leaves the current page as it was.
bool ScoreContext::SelectPageAt(CPoint layoutPoint)
{
    RefreshIfStale();
    // The drawing context registers the score's pages in the score's order.
    const int index = m_drawContext.FindPage(layoutPoint);
    if (index < 0)
        return false;
    if (index != m_pageIndex) {
        m_pageIndex = index;
        // Changing the index alone would leave the page, line and row of the old page in place.
        // Marking the context stale makes the refresh look them up again for the new index.
        Invalidate();
        RefreshIfStale();
    }
    return true;
}

// The result says whether the current row changed, not whether anything was hit. A point that
// finds no row keeps the previous one, and the box search still runs on it.
bool ScoreContext::TrackPoint(CPoint layoutPoint, bool nearest, int filter)
{
    RefreshIfStale();
    if (m_pView->ArePageImagesShown() || m_pPage == nullptr)
        return false;
    CPaletteManager& palette = GetPaletteManager();
    // The page lookups take x in layout units and y in device units.
    const CPoint lookup(layoutPoint.x, ToDevice(layoutPoint.y));
    // Kept from before the lookup, so that the comparison further down can tell a change of row
    // from a new hit on the same one.
    CENFStaff* const previousRow = m_pStaffRow;
    // When this call ends a temporary nudge, the row lookup is skipped and the current row stays.
    if (!palette.EndTemporaryNudge()) {
        CENFStaff* row = nullptr;
        CENFSystem* line = nullptr;
        const bool found = nearest ? m_pPage->FindNearestStaff(lookup, m_drawContext, row, line)
                                   : m_pPage->FindStaffAt(lookup, m_drawContext, row, line);
        if (found) {
            m_pSystemLine = line;
            m_pStaffRow = row;
            m_systemIndex = m_pPage->GetSystemIndex(line);
            m_rowIndex = line->GetRowIndex(row);
        }
    }
    const bool rowChanged = m_pStaffRow != previousRow;
    // The current box is held as a mere index, which doesn't carry over to the boxes of another
    // row.
    if (rowChanged)
        DropCurrentBox();
    if (m_pStaffRow == nullptr)
        return rowChanged;

    // YToStep measures against the row set here, so this must come first. It takes the y already
    // converted to device units.
    m_drawContext.SetStaffRow(m_pStaffRow);
    const int step = m_drawContext.YToStep(lookup.y, false, CScoreDrawContext::kRowSelf);
    if (!IsControllerEdited()) {
        CChunkBox* box = m_pStaffRow->FindBoxAt(layoutPoint.x, step, palette.GetModeFlags() & kScoreContextBoxToolModes,
                                                palette.GetCheckedTool(), filter);
        if (box != nullptr) {
            // The old highlight has to go while m_currentBox still refers to it; the index is
            // replaced last. If the same box is hit again, it is just drawn highlighted once more.
            CChunkBox* current = GetCurrentBox();
            if (current != nullptr && current != box)
                DrawBoxState(current, false, true);
            DrawBoxState(box, true, true);
            m_currentBox = box->GetIndex();
            return rowChanged;
        }
    }
    // In insert mode the cluster tool needs a box to attach to, and MoveInsertionGuide shows no
    // guide for it without one. So the last box stays current when the pointer leaves it; with
    // other tools it is dropped.
    const bool keepForCluster =
        (palette.GetModeFlags() & kModeInsert) != 0 && palette.IsToolActive(kToolCluster);
    if (!keepForCluster)
        DropCurrentBox();
    return rowChanged;
}

// The box is redrawn without its highlight before the index is reset, since GetCurrentBox would no
// longer find it afterwards.
void ScoreContext::DropCurrentBox()
{
    if (CChunkBox* box = GetCurrentBox())
        DrawBoxState(box, false, true);
    m_currentBox = -1;
}

// Makes a box current without drawing it. The way up from box to row, line, page and part is
// followed first, and the context's pointers and indices are then set together so that they agree.
// Null just clears the index.
void ScoreContext::SetCurrentBox(CChunkBox* box)
{
    RefreshIfStale();
    if (box == nullptr) {
        m_currentBox = -1;
        return;
    }
    m_currentBox = box->GetIndex();
    CENFStaff* row = box->GetRow();
    if (row == nullptr)
        return;
    CENFSystem* line = row->GetLine();
    CENFPage* page = line != nullptr ? line->GetPage() : nullptr;
    if (page == nullptr)
        return;
    m_pStaffRow = row;
    m_pSystemLine = line;
    m_pPage = page;
    m_pPart = page->GetPart();
    m_partIndex = m_pScore->GetPartIndex(m_pPart);
    m_rowIndex = line->GetRowIndex(row);
    m_systemIndex = page->GetSystemIndex(line);
    m_pageIndex = m_pScore->GetPageIndex(page);
}

// Draws straight to the screen, outside a paint. The exclusive-or guide must be taken off first
// and put back last, or the box would be painted over it and a later erase would leave traces.
void ScoreContext::DrawBoxState(CChunkBox* box, bool highlighted, bool restrictToRow)
{
    if (box == nullptr || box->GetRow() == nullptr)
        return;
    CDC* painter = m_pView->AcquirePainter();
    if (painter == nullptr)
        return;
    HideInsertionGuide(painter);
    CENFStaff* row = box->GetRow();
    BeginDrawing(painter, false);
    // The row's own state is asked for when the caller restricts to the row and the active-staff
    // setting is on. In all other cases the box is drawn as on an active row.
    const bool againstCurrentRow =
        restrictToRow && CDrawSettings(GetAppPropertiesOwner()).Bool(kSettingShowActiveStaff, false);
    const UINT state = againstCurrentRow ? row->GetDrawState(this) : CScoreDrawContext::kStateActiveRow;
    // Saves the origin, because the next calls move it to the box's staff; PopOrigin below must
    // match it.
    m_drawContext.PushOrigin();
    m_drawContext.SetStaffRow(row);
    m_drawContext.SetOriginToStaff();
    if (highlighted) {
        box->SetHighlight();
    } else {
        box->ClearHighlight();
        // Painting over the highlight in the background colour several
        // times wipes out its anti-aliased edge.
        for (int pass = 0; pass < 10; ++pass)
            box->Draw(m_drawContext, state | CScoreDrawContext::kStateBackground, nullptr, 0);
    }
    // Draws the box in its final state: highlighted if the flag was set above, or in normal
    // colours over the place just wiped.
    box->Draw(m_drawContext, state, nullptr, 0);
    m_drawContext.PopOrigin();
    m_drawContext.EndPaint();
    ShowInsertionGuide(painter);
    m_pView->ReleasePainter(painter);
}

// Changes the mark at once but leaves the drawing to the next paint, by invalidating the measure's
// rectangle.
void ScoreContext::DrawMeasureState(CMeasure* measure, bool highlighted)
{
    RefreshIfStale();
    if (measure == nullptr)
        return;
    if (highlighted)
        measure->MarkWhole();
    else
        measure->UnmarkWhole();
    // The measure's staff background lies under its symbols: the view
    // repaints the measure rather than painting over them.
    const CENFStaff* row = m_pStaffRow;
    // The measure may lie on another staff than the current row, so its row is looked up on the
    // current line. If that gives none, the whole view is invalidated.
    if (m_pSystemLine != nullptr && measure->GetStaff() != nullptr)
        row = m_pSystemLine->FindRow(measure->GetStaff());
    if (row == nullptr) {
        m_pView->InvalidateContext(nullptr);
        return;
    }
    m_drawContext.SetStaffRow(row);
    const int top = m_drawContext.StepToY(row->GetTopStep() | CScoreDrawContext::kRowSelf);
    const int bottom = m_drawContext.StepToY(row->GetBottomStep() | CScoreDrawContext::kRowSelf);
    const int left = row->GetLeftX() + measure->GetDrawnX();
    // The right and bottom edges of a rectangle are exclusive, so one is added to take in the last
    // pixel column and row.
    const CRect area(ToDevice(left), top, ToDevice(left + measure->GetWidth()) + 1, bottom + 1);
    m_pView->InvalidateContext(&area);
}

void ScoreContext::HideInsertionGuide(CDC* painter)
{
    // The figure is drawn in exclusive-or: drawing it again erases it.
    if (m_pInsertionGuide->IsVisible() && m_pGuideRow != nullptr) {
        m_pInsertionGuide->Hide(painter, m_pGuideRow->GetLeftX(), m_pGuideRow, ScoreContextSnapsToLines(m_pGuideRow));
        // The figure is already gone, so the Hide inside ShowInsertionGuide must do nothing; in
        // exclusive-or it would draw the figure again.
        m_pInsertionGuide->SkipNextHide();
    }
}

void ScoreContext::ShowInsertionGuide(CDC* painter)
{
    if (!m_pInsertionGuide->IsVisible() || m_pGuideRow == nullptr)
        return;
    // Every show follows one hide, which the erasing before it (or the
    // guide's reset) made skip.
    const bool snap = ScoreContextSnapsToLines(m_pGuideRow);
    m_pInsertionGuide->Hide(painter, m_pGuideRow->GetLeftX(), m_pGuideRow, snap);
    m_pInsertionGuide->Show(painter, m_pGuideRow->GetLeftX(), m_pGuideRow, snap);
}

// Draws the guide without a Hide before it. The surface must not hold the figure yet, or this
// second drawing would erase it.
void ScoreContext::RepaintInsertionGuide(CDC* dc)
{
    if (m_pInsertionGuide->IsVisible() && m_pGuideRow != nullptr)
        m_pInsertionGuide->Show(dc, m_pGuideRow->GetLeftX(), m_pGuideRow, ScoreContextSnapsToLines(m_pGuideRow));
}

void ScoreContext::MoveInsertionGuide(CPoint devicePoint)
{
    RefreshIfStale();
    CPaletteManager& palette = GetPaletteManager();
    // Zero means that no tool from kToolNoteBreve to kToolCluster is checked, and then no guide is
    // shown.
    const UINT tool = palette.FindCheckedTool(kToolNoteBreve, kToolCluster);
    const bool guided = (palette.GetModeFlags() & kModeInsert) != 0 && tool != 0 && palette.IsToolActive(tool)
                        && !IsControllerEdited();
    CDC* painter = m_pView->AcquirePainter();
    if (painter == nullptr)
        return;
    // Every call starts from a hidden guide, so a call that stops early
    // leaves it hidden.
    HideInsertionGuide(painter);
    m_pInsertionGuide->SetVisible(false);
    CENFStaff* row = m_pStaffRow;
    CPoint device = devicePoint;
    CPoint layout(ToLayout(devicePoint.x), ToLayout(devicePoint.y));
    bool show = guided && row != nullptr && devicePoint.x >= 0 && devicePoint.y >= 0;
    if (show) {
        const CChunkBox* box = GetCurrentBox();
        if (box != nullptr && box->GetChunk() != nullptr) {
            // The guide lines up with the current box instead of the pointer: a box at 300 in a
            // row starting at 1000 gives 1296. The device x is derived again to match, while y
            // keeps following the pointer.
            layout.x = box->GetRect().left + row->GetLeftX() - kScoreContextGuideBoxOffset;
            device.x = ToDevice(layout.x);
        } else if (tool == kToolCluster) {
            show = false;
        }
        // Tested after the shift to the box, so the limits apply to where the guide would really
        // stand.
        if (layout.x < row->GetLeftX() || layout.x > row->GetRightX())
            show = false;
    }
    if (show) {
        m_pInsertionGuide->SetVisible(true);
        m_pInsertionGuide->SetNewPosition(device, layout);
        // Remembered apart from m_pStaffRow, which may move on before the next erase. The figure
        // has to be erased against the row it was drawn on, and ShowInsertionGuide already needs
        // it here.
        m_pGuideRow = row;
        ShowInsertionGuide(painter);
        // Follows the drawing, which still has to work with the position just set.
        m_pInsertionGuide->AdvancePosition();
    }
    m_pView->ReleasePainter(painter);
}

} // namespace ov
