// ScoreContext: the clipboard commands of the page view: Copy, Cut, Erase
// and the paste and replace clicks. The music goes through the
// application's score clipboard; a picture of the selection goes to the
// system clipboard.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/ScoreClipboard.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Texts/TextEditor.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

constexpr UINT kClipboardDeleteSelection = 44043;

} // namespace

// Completes the selection with the chunks of its hit areas, marks it, and copies from the marked
// score. The clipboard therefore works from the marks and not from m_pSelection, and those marks
// stay set for the caller, as Cut needs. Without a selection nothing is copied.
void ScoreContext::CopySelection(bool picture)
{
    if (!m_pSelection)
        return;
    CScoreSelection fromBoxes;
    for (const int box : m_pSelection->GetHitAreas())
        fromBoxes.AddHitArea(box);
    // The boxes are resolved in a separate selection and merged afterwards, so the hit areas are
    // not changed while they are being read.
    fromBoxes.CollectChunks(m_pScore->GetBoxPool(), GetPaletteManager());
    m_pSelection->AddFrom(fromBoxes);
    m_pSelection->MarkSelected();
    CScoreClipboard* clipboard = GetAppScoreClipboard();
    // Music is copied only when exactly one part is marked. With marks in two parts the score
    // clipboard is left alone, though the picture is still rendered if asked for.
    if (clipboard != nullptr && CScoreClipboard::CountMarkedParts(*m_pScore) == 1) {
        for (int index = 0; index < m_pScore->GetPartCount(); ++index) {
            const CPart* part = m_pScore->GetPart(index);
            if (part->IsIncluded()) {
                clipboard->Copy(*part, true, true);
                break;
            }
        }
    }
    if (picture)
        RenderToClipboard(m_pSelection->GetRect());
}

void ScoreContext::Copy()
{
    RefreshIfStale();
    if (m_pTextEditor) {
        m_pTextEditor->Copy();
        return;
    }
    // The copy reads the selection and its marks, so it has to come before they are cleared.
    CopySelection(true);
    ClearSelection(true);
    m_pView->InvalidateContext(nullptr);
}

// Deletes whatever is marked in the score, as one recorded step; m_pSelection is not consulted.
// Without a recorder nothing is deleted.
void ScoreContext::DeleteMarkedContent()
{
    if (m_pRecorder == nullptr)
        return;
    m_pRecorder->Begin(kClipboardDeleteSelection);
    m_pScore->DeleteMarked(*m_pRecorder);
    m_pRecorder->End();
}

void ScoreContext::Cut()
{
    RefreshIfStale();
    if (m_pTextEditor) {
        m_pTextEditor->Cut();
        m_pView->InvalidateContext(nullptr);
        return;
    }
    // The order matters: copying sets the marks that the deletion then goes by.
    CopySelection(false);
    DeleteMarkedContent();
    DropPendingSelection();
    // Its chunks may be gone: the rubber band and the marks say what stays.
    m_pSelection.reset();
    SelectFromRubberBand(true, true);
    m_pScore->Relayout(nullptr);
    RefreshIfStale();
    m_pView->InvalidateContext(nullptr);
}

// Unlike Cut, this leaves the clipboard alone and does not look at the text editor; it relies on
// marks set earlier.
void ScoreContext::DeleteSelection()
{
    RefreshIfStale();
    DeleteMarkedContent();
    DropPendingSelection();
    // Its chunks may be gone; the marks are cleared below.
    m_pSelection.reset();
    ClearSelection(true);
    // Boxes of deleted objects must not be drawn: the pages are laid out
    // before the next paint.
    m_pScore->Relayout(nullptr);
    RefreshIfStale();
    m_pView->InvalidateContext(nullptr);
}

// The kind of the chunk decides where the paste goes: a barline gives a place between systems, a
// "vert" chunk a position inside its measure. Other kinds do nothing.
void ScoreContext::PasteAtBox(CChunk* chunk, bool replace)
{
    RefreshIfStale();
    CScoreClipboard* clipboard = GetAppScoreClipboard();
    if (chunk == nullptr || clipboard == nullptr || m_pRecorder == nullptr || m_pPart == nullptr
        || m_pView->IsPreviewShown())
        return;
    const BYTE replaceFlag = replace ? 1 : 0;
    // The kind test is what justifies the unchecked static_cast, here and in the next branch.
    if (chunk->GetKind() == MakeKind("brln")) {
        const auto* barline = static_cast<const CBarlineChunk*>(chunk);
        int index = -1;
        // The index is that of the system to the right of the barline. Between systems 2 and 3 it
        // is 3; at a closing barline with only system 7 on its left it is 7 + 1 = 8. With neither
        // neighbour it stays -1 and nothing is pasted.
        if (barline->GetRightSystem() != nullptr)
            index = barline->GetRightSystem()->GetIndex();
        else if (barline->GetLeftSystem() != nullptr)
            index = barline->GetLeftSystem()->GetIndex() + 1;
        if (index < 0)
            return;
        clipboard->PasteAtBarline(*m_pPart->GetSystemManager(), index, *m_pRecorder, replaceFlag);
    } else if (chunk->GetKind() == MakeKind("vert")) {
        const auto* event = static_cast<const CMeasureChunk*>(chunk);
        // Tested before Begin, so that leaving here does not keep a step open.
        if (event->GetMeasure() == nullptr)
            return;
        m_pRecorder->Begin(CScoreClipboard::kPasteName);
        clipboard->PasteAtPosition(*event->GetMeasure(), event->GetPosition(), *m_pRecorder, replaceFlag);
        // Done before End, so the cleanup belongs to the same step as the paste.
        m_pPart->GetSystemManager()->DeleteEmptyContent(*m_pRecorder);
        m_pRecorder->End();
    } else {
        return;
    }
    FinishPaste();
}

// Pastes at a free point of the current staff row, taking the position from the measure under it
// instead of from a chunk.
void ScoreContext::PasteAtPoint(CPoint layoutPoint, bool replace)
{
    RefreshIfStale();
    CScoreClipboard* clipboard = GetAppScoreClipboard();
    if (clipboard == nullptr || m_pRecorder == nullptr || m_pStaffRow == nullptr || m_pView->IsPreviewShown())
        return;
    int offset = 0;
    CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutPoint.x, false, offset);
    if (measure == nullptr)
        return;
    m_pRecorder->Begin(CScoreClipboard::kPasteName);
    clipboard->PasteAtPosition(*measure, MeasurePositionAt(*measure, offset), *m_pRecorder, replace ? 1 : 0);
    m_pRecorder->End();
    FinishPaste();
}

// Runs after the recorded paste is complete: the part is laid out anew before the context
// refreshes itself from it.
void ScoreContext::FinishPaste()
{
    m_pView->InvalidateContext(nullptr);
    m_pPart->Relayout();
    RefreshIfStale();
}

} // namespace ov
