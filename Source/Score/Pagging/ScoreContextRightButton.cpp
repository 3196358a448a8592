// ScoreContext: the right mouse button: a secondary insert, zooming out,
// the rubber band over measures, and the text-style dialog of the open
// in-place editor.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/PaggingLogging.h"
#include "Score/PageLayout/Texts/TextEditor.h"
#include "Score/Pagging/Insert/NoteEntryGuide.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Pagging/Texts/RunTextStylesDialog.h"
#include "Score/Parts/Part.h"

namespace ov {

namespace {

// The right button's zoom out: 1/sqrt(2), two presses halve the scale.
constexpr double kRightButtonZoomOut = 0.7071067811865475;

} // namespace

void ScoreContext::RightButtonDown(CPoint devicePoint, UINT flags)
{
    if (m_pTextEditor)
        return;
    RefreshIfStale();
    m_rightPressDepth = m_pRecorder != nullptr ? m_pRecorder->GetDepth() : -1;
    const PointerRecord pointer = MakePointerRecord(devicePoint);
    const CPoint layoutPoint(pointer.layoutX, pointer.layoutY);
    m_pView->ShowPointerPosition(layoutPoint);
    SelectPageAt(layoutPoint);
    TrackPoint(layoutPoint, false, 0);
    if (m_pStaffRow == nullptr || IsControllerEdited())
        return;
    m_mouseMode = kMouseIdle;
    m_pInsertionGuide->SkipNextHide();

    const DWORD modes = GetPaletteManager().GetModeFlags();
    if ((modes & kModeInsert) != 0 && !IsScorePlaying())
        InsertSymbol(pointer, false);
    if ((modes & kModeZoom) != 0)
        m_mouseMode = kMouseZoomOut;
    if ((modes & kModeSelect) == 0 || m_pView->IsPreviewShown())
        return;
    m_mouseMode = kMouseRubberBand;
    if ((flags & kKeyControl) == 0) {
        m_pPart->ClearMarks();
        m_pSelection.reset();
    }
    m_pPart->ClearMarks();
    StartRubberBand(devicePoint);
    DropPendingSelection();
    SelectFromRubberBand(false, true);
    m_pView->RepaintAllViews();
    m_pView->StartContextTimer(IScoreContextView::kTimerRepaint, IScoreContextView::kRepaintMilliseconds);
}

void ScoreContext::RightButtonUp(CPoint devicePoint)
{
    RefreshIfStale();
    if (m_pTextEditor) {
        if (!m_pTextEditor->OnMouseDown(devicePoint, true)) {
            CommitText(true);
            return;
        }
        if (m_pRecorder == nullptr)
            return;
        const int currentBox = m_currentBox;
        const int style = m_pTextEditor->GetText().GetStyle();
        // Parked, the editor is drawn without its caret and takes no keys
        // while the dialog runs.
        m_pParkedEditor = std::move(m_pTextEditor);
        const int chosen = RunTextStylesDialog(*m_pScore, *m_pRecorder, style, IsLyricKind(m_textKind), *m_pDialogs);
        m_pTextEditor = std::move(m_pParkedEditor);
        if (chosen >= 0) {
            m_pTextEditor->GetText().SetStyle(chosen);
            m_pTextEditor->SetModified(true);
            m_pTextEditor->ClampCaret();
            m_currentBox = currentBox;
        }
        m_pView->InvalidateContext(nullptr);
        return;
    }
    if (m_mouseMode == kMouseZoomOut)
        m_pView->ZoomContextAbout(devicePoint, kRightButtonZoomOut);
    if ((m_mouseMode == kMouseSelecting || m_mouseMode == kMouseRubberBand) && m_pPart != nullptr) {
        SelectFromRubberBand(false, true);
        if (m_pSelection) {
            m_pSelection->SetState(CScoreSelection::kStateRubberBand);
            m_pSelection->MarkSelected();
        }
        RefreshIfStale();
        DeleteRubberBand();
        m_pInsertionGuide->SkipNextHide();
        m_pPart->RefreshMarks();
    }
    m_pView->StopContextTimer(IScoreContextView::kTimerRubberBand);
    m_pView->StopContextTimer(IScoreContextView::kTimerRepaint);
    m_pView->RepaintAllViews();
    m_mouseMode = kMouseIdle;
    m_pInsertionGuide->SkipNextHide();
    // Only what the press opened is closed: a left-button drag may hold its
    // own transaction open meanwhile. The press closes what it opens, so one
    // still open is a fault of whoever left it, closed so that the next edit
    // is not folded into it.
    while (m_pRecorder != nullptr && m_rightPressDepth >= 0 && m_pRecorder->GetDepth() > m_rightPressDepth) {
        qCCritical(lcPagging) << "a transaction the right-button press opened was still open; closing it";
        m_pRecorder->End();
    }
    m_rightPressDepth = -1;
}

} // namespace ov
