// ScoreContext: construction, refresh against the score's layout, zoom and
// the status the view shows.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Texts/TextEditor.h"
#include "Score/Pagging/Insert/NoteEntryGuide.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"

#include <algorithm>

namespace ov {

// The score is dereferenced in the initialisers, so it must not be null. The guide takes the
// address of m_drawContext, which the class therefore declares before it.
ScoreContext::ScoreContext(CScore* score, COperationRecorder* recorder, IScoreContextView* view)
    : m_pScore(score),
      m_pRecorder(recorder),
      m_pView(view),
      m_drawContext(&score->GetTextStyles()),
      m_pIdCounter(score->GetIdCounter()),
      m_pSelection(std::make_unique<CScoreSelection>()),
      m_pInsertionGuide(std::make_unique<CNoteEntryGuide>(&m_drawContext)),
      m_pDialogs(&GetScoreDialogs())
{
    m_pInsertionGuide->SetVisible(false);
    m_pInsertionGuide->Reset();
}

// Defaulted here because the unique_ptr members hold types the header only forward-declares;
// destroying them needs the full definitions included above.
ScoreContext::~ScoreContext() = default;

CChunkBox* ScoreContext::GetCurrentBox() const
{
    return m_currentBox >= 0 ? m_pScore->GetBoxPool().FindRecord(m_currentBox) : nullptr;
}

bool ScoreContext::IsStale() const
{
    return m_layoutRevision != m_pScore->GetLayoutGeneration();
}

// Both failure returns come before any member is written, so the context stays stale and the next
// operation tries again. The empty check also keeps the clamp below valid, since its upper bound
// would otherwise be -1.
bool ScoreContext::Refresh()
{
    const std::vector<CENFPage*>& pages = m_pScore->GetPages();
    if (pages.empty())
        return false;
    // An index past the end lands on the last page: 7 with three pages gives 2.
    const int pageIndex = std::clamp(m_pageIndex, 0, static_cast<int>(pages.size()) - 1);
    CENFPage* page = pages[static_cast<std::size_t>(pageIndex)];
    if (page->GetSystemCount() == 0)
        return false;

    m_pageIndex = pageIndex;
    m_pPage = page;
    m_pPart = page->GetPart();
    m_partIndex = m_pScore->GetPartIndex(m_pPart);
    m_systemIndex = std::clamp(m_systemIndex, 0, page->GetSystemCount() - 1);
    m_pSystemLine = page->GetSystem(m_systemIndex);
    const int rowCount = m_pSystemLine->GetRowCount();
    // A line without rows gives -1 and no row; a later refresh that finds rows clamps the -1 back
    // to 0.
    m_rowIndex = rowCount > 0 ? std::clamp(m_rowIndex, 0, rowCount - 1) : -1;
    m_pStaffRow = m_rowIndex >= 0 ? m_pSystemLine->GetRow(m_rowIndex) : nullptr;

    m_drawContext.ResetLayout(m_pScore->GetViewMode());
    m_pScore->RegisterPages(m_drawContext);
    // Rows of a new layout are picked by x before the page is drawn again
    // (a second click may come before the repaint).
    for (CENFPage* each : pages)
        each->UpdateGeometry(m_drawContext);
    // Set before the selection and box work below, so a RefreshIfStale reached from there finds
    // the context current and does not start over.
    m_layoutRevision = m_pScore->GetLayoutGeneration();

    // The selection's boxes and objects may have gone with the old layout
    // (an edit, an undo): the marks say what is selected now.
    if (m_selectionRevision != m_layoutRevision) {
        // Invalidate clears m_layoutRevision but not m_selectionRevision. After a zoom at
        // generation 5 both are 5 again here, so the selection and a pending one survive; only a
        // new generation drops or rebuilds them.
        m_pPendingSelection.reset();
        if (m_pSelection && !m_pSelection->IsEmpty())
            RebuildSelectionFromMarks();
        m_selectionRevision = m_layoutRevision;
    }

    // The new layout repaints the view, taking the guide's figure with it;
    // its row is gone.
    if (m_pInsertionGuide->IsVisible()) {
        m_pInsertionGuide->SetVisible(false);
        m_pInsertionGuide->SkipNextHide();
    }
    m_pGuideRow = nullptr;

    // A box of the previous layout keeps its index; a record released
    // since then has no row and needs no redrawing.
    CChunkBox* box = GetCurrentBox();
    if (box != nullptr && box->GetRow() != nullptr)
        DrawBoxState(box, false, true);
    // Cleared only after the redraw, because GetCurrentBox looks the box up through this index.
    m_currentBox = -1;
    return true;
}

void ScoreContext::RefreshIfStale()
{
    if (IsStale())
        Refresh();
}

void ScoreContext::RefreshIfChanged()
{
    // Runs before the stale check so that a generation changed by the relayout is picked up at
    // once. There is no part until a first refresh succeeds.
    if (m_pPart != nullptr)
        m_pPart->Relayout();
    RefreshIfStale();
}

void ScoreContext::SetZoom(double scale)
{
    m_drawContext.SetScale(scale);
    // Changing the scale leaves the score's generation alone, so the context must be marked stale
    // by hand for the page geometry to be computed again.
    Invalidate();
    ResetPageBitmaps();
}

void ScoreContext::ResetPageBitmaps()
{
    // Old bitmaps go even when page images are not shown; they are prepared again only while the
    // view shows them.
    EmptyPageBitmaps();
    if (m_pView->ArePageImagesShown())
        m_pScore->PreparePageImageCaches(m_pageBitmaps);
}

void ScoreContext::EmptyPageBitmaps()
{
    m_pageBitmaps.clear();
}

void ScoreContext::SetIndexes(int pageIndex, int systemIndex, int rowIndex)
{
    m_pageIndex = pageIndex;
    m_systemIndex = systemIndex;
    m_rowIndex = rowIndex;
    Invalidate();
}

void ScoreContext::SetControllerEditing(bool velocity, bool tempo)
{
    m_velocityEditing = velocity;
    m_tempoEditing = tempo;
}

void ScoreContext::SetLastPoint(CPoint device, CPoint layout)
{
    m_lastDevicePoint = device;
    m_lastLayoutPoint = layout;
}

void ScoreContext::SetDialogs(IScoreDialogs* dialogs)
{
    m_pDialogs = dialogs != nullptr ? dialogs : &GetScoreDialogs();
}

// Truncates towards zero, so a round trip can lose a unit: at scale 150, device 100 gives layout
// 66, which ToDevice turns into 99. The scale must not be zero.
int ScoreContext::ToLayout(int device) const
{
    return static_cast<int>(static_cast<double>(device) * 100.0 / m_drawContext.GetScale());
}

int ScoreContext::ToDevice(int layout) const
{
    return static_cast<int>(static_cast<double>(layout) * m_drawContext.GetScale() / 100.0);
}

// ---- status ----

CSize ScoreContext::GetPageSize()
{
    RefreshIfStale();
    return m_pPage != nullptr ? m_pPage->GetPageSize() : CSize(0, 0);
}

int ScoreContext::GetPageNumber()
{
    RefreshIfStale();
    return m_pPage != nullptr ? m_pageIndex + 1 : 0;
}

CString ScoreContext::GetPageLabel()
{
    RefreshIfStale();
    if (m_pPage == nullptr)
        return CString("?");
    CString label;
    // Uses the page's own index, while GetPageNumber counts by m_pageIndex in the score's page
    // list, so the two need not agree.
    label.Format("%d", m_pPage->GetPageIndex() + 1);
    return label;
}

bool ScoreContext::GetPageImage(CString& path, int& pageInFile)
{
    RefreshIfStale();
    return m_pPage != nullptr && m_pPage->GetPageImage(path, pageInFile);
}

int ScoreContext::GetPartIndex()
{
    RefreshIfStale();
    // Stays 0 until a first refresh succeeds.
    return m_partIndex;
}

int ScoreContext::GetPartCount() const
{
    return m_pScore->GetPartCount();
}

int ScoreContext::GetPartPageCount()
{
    RefreshIfStale();
    return m_pPart != nullptr ? m_pPart->GetPageCount() : 0;
}

CPoint ScoreContext::GetPageTopLeft(bool withOrigin)
{
    RefreshIfStale();
    if (m_pPage == nullptr)
        return CPoint(0, 0);
    CPoint topLeft = m_drawContext.GetPageOriginDevice(m_drawContext.FindPageIndex(m_pPage));
    if (!withOrigin) {
        // Subtracting the first page's origin removes the leading gap: origins (20, 520) and (20,
        // 20) give (0, 500).
        const CPoint first = m_drawContext.GetPageOriginDevice(0);
        topLeft.x -= first.x;
        topLeft.y -= first.y;
    }
    return topLeft;
}

CSize ScoreContext::GetTotalExtent()
{
    RefreshIfStale();
    return CSize(ToDevice(m_drawContext.GetExtentX()), ToDevice(m_drawContext.GetExtentY()));
}

} // namespace ov
