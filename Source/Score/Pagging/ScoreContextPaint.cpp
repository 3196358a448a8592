// ScoreContext: painting the pages and their images, rendering a picture
// for the clipboard, the view's timers, and the row states the page
// drawing asks for.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/App/Clipboard.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Texts/TextEditor.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Score.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace ov {

namespace {

// Controller display modes (low nibble) and the shown controllers.
constexpr BYTE kScoreContextControllerDisplay = 0x0F;
// These two bits count only while the low nibble is not zero: a mode of 0x11 shows velocities and
// 0x31 shows both, but 0x10 shows neither.
constexpr BYTE kScoreContextVelocityShown = 0x10;
constexpr BYTE kScoreContextTempoShown = 0x20;

} // namespace

// Output meant for paper is monochrome unless the colour printing setting is on; on screen it is
// never forced to monochrome. Voice colours are on when either of the setting's two lowest bits is
// set, so 2 turns them on and 4 does not.
void ScoreContext::BeginDrawing(CDC* dc, bool printing)
{
    const CDrawSettings settings(GetAppPropertiesOwner());
    const bool monochrome = printing && !settings.Bool(kSettingPrintInColour, false);
    m_drawContext.BeginPaint(dc, monochrome, printing);
    m_drawContext.SetVoiceColours((settings.Dword(kSettingVoiceColours, 0) & 3) != 0);
}

void ScoreContext::Paint(CDC* dc, const CRect& clip)
{
    // A progress task may be changing the score on its worker thread.
    if (m_pView->IsDocumentBusy()) {
        // Remembered so that OnDocumentIdle can ask for the repaint once the document is free
        // again.
        m_repaintMissed = true;
        return;
    }
    RefreshIfStale();
    // The preview and clipboard pictures are drawn as if printed, so they follow the same colour
    // rule as paper.
    BeginDrawing(dc, dc->IsPrinting() || m_pView->IsPreviewShown() || m_rendering);
    m_pScore->DrawPages(m_drawContext, this, &clip);
    if (m_pTextEditor)
        m_pTextEditor->Draw(dc, true);
    if (m_pParkedEditor)
        m_pParkedEditor->Draw(dc, false);
    // The selection rectangle is an aid on screen and is kept out of prints and clipboard
    // pictures.
    if (m_pRubberBand && !m_rendering && !dc->IsPrinting())
        m_drawContext.DrawSelectionRect(m_pRubberBand->GetRect());
    m_drawContext.EndPaint();
    // The repainted area lost the guide's figure; drawn again there, the
    // figure is whole.
    if (!m_rendering && !dc->IsPrinting())
        RepaintInsertionGuide(dc);
}

void ScoreContext::PaintPageImages(CDC* dc, const CRect& clip)
{
    if (m_pView->IsDocumentBusy()) {
        m_repaintMissed = true;
        return;
    }
    RefreshIfStale();
    m_drawContext.BeginPaint(dc, false, false);
    m_pScore->DrawPageImages(m_drawContext, clip, m_pageBitmaps);
    m_drawContext.EndPaint();
}

// Draws the given area of the score into an image through the normal Paint and puts it on the
// clipboard. An empty area, a busy document or a failed clipboard call gives false.
bool ScoreContext::RenderToClipboard(const CRect& rect)
{
    // Nothing of a score a task is changing is read.
    if (m_pView->IsDocumentBusy() || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    RefreshIfStale();
    QImage image(rect.Width(), rect.Height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared to fully transparent first.
    image.fill(0);
    {
        CDC dc(nullptr, new QPainter(&image));
        // Moves the area's top left corner to the image's origin: with left 200 and top 300, the
        // score point (200, 300) lands on pixel (0, 0).
        dc.SetViewportOrg(-rect.left, -rect.top);
        // While this is set, Paint leaves out the rubber band and the insertion guide, and
        // IsStaffRowActive treats each row as active. It must be reset right after, or later
        // screen painting would follow the same rules.
        m_rendering = true;
        Paint(&dc, rect);
        m_rendering = false;
    }
    if (GetClipboardState() == nullptr)
        ClipboardCreateState();
    const QPixmap pixmap = QPixmap::fromImage(image);
    return ClipboardSetPixmap(GetClipboardState(), &pixmap) != FALSE;
}

// Ignores ids that are not one of the view's four timers. A caret tick reaches the last branch and
// repaints just the text editor's rectangle, if there is an editor.
void ScoreContext::OnTimer(UINT id)
{
    if (id != IScoreContextView::kTimerRubberBand && id != IScoreContextView::kTimerFretEntry
        && id != IScoreContextView::kTimerCaret && id != IScoreContextView::kTimerRepaint)
        return;
    // A progress task may be changing the score on its worker thread: the
    // timers keep running and act on a tick after it, the view repaints once.
    if (m_pView->IsDocumentBusy()) {
        m_repaintMissed = true;
        return;
    }
    if (id == IScoreContextView::kTimerRubberBand) {
        ScrollRubberBand();
        return;
    }
    if (id == IScoreContextView::kTimerFretEntry) {
        EndFretEntry();
        return;
    }
    if (id == IScoreContextView::kTimerRepaint) {
        // The repaint timer acts once per request, so it is stopped before the view is
        // invalidated.
        m_pView->StopContextTimer(IScoreContextView::kTimerRepaint);
        m_pView->InvalidateContext(nullptr);
    } else if (m_pTextEditor) {
        const CRect caretArea = m_pTextEditor->GetRect();
        m_pView->InvalidateContext(&caretArea);
    }
}

void ScoreContext::RequestRepaint()
{
    m_pView->StartContextTimer(IScoreContextView::kTimerRepaint, IScoreContextView::kRepaintMilliseconds);
}

void ScoreContext::OnDocumentIdle()
{
    // Clearing the flag first means that one idle call answers all the repaints missed during a
    // task.
    if (!m_repaintMissed)
        return;
    m_repaintMissed = false;
    m_pView->InvalidateContext(nullptr);
}

// ---- IPageViewState ----

bool ScoreContext::IsStaffRowActive(const CENFStaff* row) const
{
    if (m_pView->IsPreviewShown() || m_rendering)
        return true;
    if (IsControllerEdited())
        return false;
    CPaletteManager& palette = GetPaletteManager();
    if (palette.EndTemporaryNudge() && row != m_pStaffRow)
        return false;
    if (!CDrawSettings(GetAppPropertiesOwner()).Bool(kSettingShowActiveStaff, false))
        return true;
    if (m_systemEmphasis)
        return row != nullptr && row->GetLine() == m_pSystemLine;
    if ((palette.GetModeFlags() & (kModeHandTool | kModeZoom)) == 0 && !m_pView->IsPlaying() && row != m_pStaffRow)
        return false;
    return true;
}

bool ScoreContext::IsPreview() const
{
    return m_pView->IsPreviewShown();
}

DWORD ScoreContext::GetToolBits() const
{
    return GetPaletteManager().GetModeFlags();
}

bool ScoreContext::IsVelocityViewOn() const
{
    return (m_controllerMode & kScoreContextControllerDisplay) != 0 && (m_controllerMode & kScoreContextVelocityShown) != 0;
}

bool ScoreContext::IsTempoViewOn() const
{
    return (m_controllerMode & kScoreContextControllerDisplay) != 0 && (m_controllerMode & kScoreContextTempoShown) != 0;
}

void ScoreContext::RefreshLayout(int layoutGeneration)
{
    // The layout is worked out again only when the caller's generation differs from the one this
    // context last recorded.
    if (layoutGeneration != m_layoutRevision)
        Refresh();
}

} // namespace ov
