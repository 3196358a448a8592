// ScoreContext: the left mouse button and the pointer's moves over the
// page: the highlight that follows the pointer, the stem bit, dragging
// handles, drawing the velocity and tempo controllers, and the click of
// each editing mode. Rubber bands are ScoreContextRubberBand.cpp.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ObjectIds.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/PaggingLogging.h"
#include "Score/PageLayout/Texts/TextEditor.h"
#include "Score/Pagging/Insert/NoteEntryGuide.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/SelectionRect.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// Transactions of the page view's drags and clicks.
constexpr UINT kMouseShapeEditStep = 44090; // "Edit object's shape and position"
constexpr UINT kMouseChangeVoiceStep = 44095;
constexpr UINT kMouseChangeVelocityStep = 44130;
constexpr UINT kMouseEditTempoStep = 63503;
// The mode bits a box's chunk is asked about for a click, and for the
// hidden-symbol toggle.
constexpr DWORD kMouseToolModes = kExclusiveModeMask;
constexpr DWORD kMouseHiddenToolModes = 0x31BF58;
// A position code without its staff-selector bits.
constexpr int kMouseCodeMask = static_cast<int>(0xD0FFFFFF);
// A hit area whose handle may move into the neighbouring staves.
constexpr int kMouseHitAreaNeighbours = 0x1;

// Decides in ChangeVoiceOf whether the measure is normalised after the voice change; a chunk of
// another kind changes its voice and leaves the rest of the measure as it was.
bool MouseIsStemOrRest(const CChunk& chunk)
{
    return chunk.GetKind() == MakeKind("stem") || chunk.GetKind() == MakeKind("rest");
}

} // namespace

// Either of the two Control bits counts, so one held is enough.
bool ScoreContext::IsControlHeld(UINT flags)
{
    return (flags & (kKeyControl | kKeyControlAlternate)) != 0;
}

// A score without a MIDI model counts as not playing, which leaves the editing modes open.
bool ScoreContext::IsScorePlaying() const
{
    const IMidiModel* midi = m_pScore->GetMidi();
    return midi != nullptr && midi->IsPlaying();
}

// Keeps the device point and its layout conversion together, because hit tests need both: rows and
// heights are looked up in device units, measures in layout units.
ScoreContext::PointerRecord ScoreContext::MakePointerRecord(CPoint devicePoint) const
{
    return { devicePoint.x, devicePoint.y, ToLayout(devicePoint.x), ToLayout(devicePoint.y), 0 };
}

// Scales an offset within the measure to the range from 0 to kMeasureEnd over its content width.
// With content starting at 20 and 200 wide, offset 120 gives (120 - 20) / 200, half of
// kMeasureEnd. The result is not clamped: an offset left of the content gives a negative value and
// one past it exceeds kMeasureEnd, so callers check the range themselves.
int ScoreContext::MeasurePositionAt(const CMeasure& measure, int offset)
{
    const int width = measure.GetContentWidth();
    // Guards the division; the 0 returned here also falls outside the range in which
    // PressTempoController places a mark.
    if (width <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(offset - measure.GetContentLeft()) / width
                            * CMeasureChunk::kMeasureEnd);
}

// The draw context must be pointed at the current row before it converts, since the height is
// measured against that row. Callers make sure m_pStaffRow is set.
int ScoreContext::RowPositionAt(int deviceY, bool allowNeighbours, int preferredPosition)
{
    m_drawContext.SetStaffRow(m_pStaffRow);
    return m_drawContext.YToPosition(deviceY, allowNeighbours, preferredPosition);
}

// ---- press ----

bool ScoreContext::LeftButtonDown(CPoint devicePoint, UINT flags)
{
    RefreshIfStale();
    // While a text is being edited the editor sees the press first and no editing mode does. When
    // it declines the press, the text is committed, and the press still counts as handled.
    if (m_pTextEditor) {
        if (!m_pTextEditor->OnMouseDown(devicePoint, (flags & kKeyShift) == 0))
            CommitText(true);
        return true;
    }
    const bool preview = m_pView->IsPreviewShown();
    // In Nudge mode Control makes the drag move the handle in every row; it
    // picks up no tool there.
    const bool nudging = (GetPaletteManager().GetModeFlags() & kModeNudge) != 0;
    const bool toggleKey = IsControlHeld(flags) && (flags & kKeyShift) == 0 && !preview && !nudging;
    const PointerRecord pointer = MakePointerRecord(devicePoint);
    const CPoint layoutPoint(pointer.layoutX, pointer.layoutY);
    m_pView->ShowPointerPosition(layoutPoint);
    SelectPageAt(layoutPoint);
    TrackPoint(layoutPoint, false, toggleKey ? 1 : 0);
    // Tested only now because selecting the page and tracking the point can change the current
    // row. Without a row the press is swallowed before any mouse mode or transaction is started.
    if (m_pStaffRow == nullptr)
        return true;
    // Modes that start no drag leave the mouse idle, so the following moves go to TrackPointer.
    m_mouseMode = kMouseIdle;
    m_pInsertionGuide->SkipNextHide();

    const DWORD modes = GetPaletteManager().GetModeFlags();
    // The hand and zoom tools take precedence over controller drawing, so the page can still be
    // moved or zoomed while a controller is being edited.
    const bool handOrZoom = (modes & (kModeHandTool | kModeZoom)) != 0;
    if (m_velocityEditing && !handOrZoom) {
        // The press point becomes the start of the first segment that DrawVelocityController
        // draws.
        SetLastPoint(devicePoint, layoutPoint);
        m_mouseMode = kMouseVelocity;
        // Stays open through the whole drag, so that all its moves form one transaction;
        // LeftButtonUp ends it.
        if (m_pRecorder != nullptr)
            m_pRecorder->Begin(kMouseChangeVelocityStep);
        return true;
    }
    if (m_tempoEditing && !handOrZoom) {
        // The tempo controller answers only in the first row of the system; a press in another row
        // is swallowed without starting a drag.
        if (m_pSystemLine != nullptr && m_pStaffRow == m_pSystemLine->GetFirstRow())
            PressTempoController(pointer);
        return true;
    }
    if (toggleKey)
        PickUpTool(layoutPoint);
    else
        ClickInMode(pointer, flags);
    return true;
}

// Starts a tempo drag and, when the press lies in the overlay band inside a measure, places a
// first mark there at once. The transaction opened here stays open for the moves until
// LeftButtonUp. m_pSystemLine is used unchecked, since the caller has already compared its first
// row.
void ScoreContext::PressTempoController(const PointerRecord& pointer)
{
    const CPoint layoutPoint(pointer.layoutX, pointer.layoutY);
    SetLastPoint(CPoint(pointer.deviceX, pointer.deviceY), layoutPoint);
    m_mouseMode = kMouseTempo;
    if (m_pRecorder == nullptr)
        return;
    // Without the mask, selector bits would lift the code out of the overlay band tested below. A
    // code of 0x25000123, for instance, becomes 0x00000123.
    const int code = RowPositionAt(pointer.deviceY, false, CScoreDrawContext::kRowSelf << 8) & kMouseCodeMask;
    m_pRecorder->Begin(kMouseEditTempoStep);
    int offset = 0;
    // Outside the overlay band no measure is looked up and no mark is made, though the drag still
    // begins.
    CMeasure* measure = code >= CENFStaff::kOverlayBandBottom && code <= CENFStaff::kOverlayBandTop
        ? m_pStaffRow->FindMeasureAt(pointer.layoutX, false, offset)
        : nullptr;
    if (measure != nullptr) {
        const int position = MeasurePositionAt(*measure, offset);
        // Both ends of the measure are excluded, and with them the 0 that a measure without
        // content width yields.
        if (position >= 1 && position < CMeasureChunk::kMeasureEnd) {
            measure->SetVisible(true);
            // The shared counter supplies the id when there is one; otherwise the recorder does.
            const DWORD id = m_pIdCounter != nullptr ? NextObjectId(*m_pIdCounter) : m_pRecorder->NewId();
            if (CTempoRubatoChunk* mark = CreateRubato(*m_pRecorder, *measure, position, id,
                                                       CTempoRubatoChunk::RubatoFromHeight(code)))
                mark->SetHidden(*m_pRecorder, true);
        }
    }
    // The tempo is propagated before the rows are reset, so that rows built afterwards start from
    // the new values.
    m_pPart->GetSystemManager()->PropagateTempo();
    m_pSystemLine->ResetStaffRows();
    for (int index = 0; index < m_pPage->GetSystemCount(); ++index)
        m_pPage->GetSystem(index)->ResetStaffRows();
    m_pView->RepaintAllViews();
    RefreshIfChanged();
}

// The mode bits are tested one after another rather than as alternatives, so a click can run
// several steps when several bits are set. The order matters: earlier steps can change the current
// box that later ones use, and it is therefore fetched again instead of being kept.
void ScoreContext::ClickInMode(const PointerRecord& pointer, UINT flags)
{
    CPaletteManager& palette = GetPaletteManager();
    const DWORD modes = palette.GetModeFlags();
    const bool playing = IsScorePlaying();
    const bool preview = m_pView->IsPreviewShown();
    const CPoint devicePoint(pointer.deviceX, pointer.deviceY);
    const CPoint layoutPoint(pointer.layoutX, pointer.layoutY);
    if ((modes & kModeInsert) != 0 && !playing)
        InsertSymbol(pointer, true);
    if ((modes & kModeDelete) != 0 && !playing)
        DeleteAtPoint(layoutPoint);
    if ((modes & kModeNudge) != 0 && !playing)
        PressHandle(devicePoint, layoutPoint, flags);
    // Read only after the insert, delete and nudge steps, because PressHandle drops the current
    // box.
    CChunkBox* box = GetCurrentBox();
    CChunk* chunk = box != nullptr ? box->GetChunk() : nullptr;
    if ((modes & kModeVoiceColour) != 0 && !preview && chunk != nullptr
        && box->MatchesTool(modes & kMouseToolModes, palette.GetCheckedTool(), 0))
        ChangeVoiceOf(*chunk);
    if ((modes & kModeSelect) != 0 && !preview) {
        m_mouseMode = kMouseSelecting;
        // Without Control the old selection object is discarded before a new band starts; with it
        // the object survives this block.
        if (m_pSelection && (flags & kKeyControl) == 0) {
            m_pPart->ClearMarks();
            m_pSelection.reset();
        }
        m_pPart->ClearMarks();
        DropPendingSelection();
        SelectFromRubberBand(true, false);
        StartRubberBand(devicePoint);
    }
    if ((modes & (kModePaste | kModePasteReplace)) != 0 && !playing) {
        // Plain paste wins when both paste bits are set: replace is true only if kModePaste is
        // clear.
        const bool replace = (modes & kModePaste) == 0;
        box = GetCurrentBox();
        if (box != nullptr && box->GetChunk() != nullptr)
            PasteAtBox(box->GetChunk(), replace);
        else
            PasteAtPoint(layoutPoint, replace);
    }
    if ((modes & kModeZoom) != 0) {
        m_mouseMode = kMouseZoomIn;
        StartRubberBand(devicePoint);
    } else {
        m_pPart->RefreshMarks();
    }
    // With hidden symbols on, properties that were shown end the click here, so the hidden state
    // is not toggled as well.
    if ((modes & kModeProperties) != 0 && (modes & kModeHiddenSymbols) != 0 && ShowProperties(pointer))
        return;
    box = GetCurrentBox();
    if ((modes & kModeInsert) != 0 && (modes & kModeHiddenSymbols) != 0 && !preview && box != nullptr
        && box->GetChunk() != nullptr && box->MatchesTool(modes & kMouseHiddenToolModes, palette.GetCheckedTool(), 0))
        ToggleHidden(*box->GetChunk());
    // The opposite test of the hidden-symbols bit keeps ShowProperties from being called twice for
    // one click.
    if ((modes & kModeProperties) != 0 && (modes & kModeHiddenSymbols) == 0)
        ShowProperties(pointer);
}

// Starts the drag of the handle near the pointer. It relies on the current row, which
// LeftButtonDown has checked. The current box is dropped even when no handle is found.
void ScoreContext::PressHandle(CPoint devicePoint, CPoint layoutPoint, UINT flags)
{
    CChunkHitArea* hitArea = m_pStaffRow->FindHitAreaNear(devicePoint);
    DropCurrentBox();
    if (hitArea == nullptr)
        return;
    const CHitAreaKey key = hitArea->GetKey();
    // The key is remembered instead of the hit area, because the rows are rebuilt during the drag.
    // DragHandle unpacks the three values in this same order: chunk id, sub-kind, kind.
    m_dragAnchor = { static_cast<int>(key.chunkId), key.subKind, key.kind };
    SetLastPoint(devicePoint, layoutPoint);
    // Control at the moment of the press decides for the whole drag whether one handle moves or
    // its counterparts in every row.
    m_mouseMode = IsControlHeld(flags) ? kMouseNudging : kMouseDragging;
    hitArea->BeginShapeDrag();
    if (m_pRecorder != nullptr)
        m_pRecorder->Begin(kMouseShapeEditStep);
    m_pView->RepaintAllViews();
}

void ScoreContext::ChangeVoiceOf(CChunk& chunk)
{
    if (m_pRecorder == nullptr)
        return;
    m_pRecorder->Begin(kMouseChangeVoiceStep);
    // m_voice counts from one and the chunk's voice from zero, so voice 3 is stored as 2.
    chunk.SetVoice(*m_pRecorder, m_voice - 1);
    auto* measureChunk = dynamic_cast<CMeasureChunk*>(&chunk);
    CMeasure* measure = measureChunk != nullptr ? measureChunk->GetMeasure() : nullptr;
    // A chunk that belongs to no measure itself falls back on the measure of the current box's
    // chunk; if that has none either, normalising is skipped.
    if (measure == nullptr) {
        const CChunkBox* box = GetCurrentBox();
        const auto* event = box != nullptr ? dynamic_cast<CMeasureChunk*>(box->GetChunk()) : nullptr;
        measure = event != nullptr ? event->GetMeasure() : nullptr;
    }
    // Done inside the same transaction, so the voice change and its normalising belong together.
    if (MouseIsStemOrRest(chunk) && measure != nullptr)
        measure->NormalizeVoices(*m_pRecorder, false, true);
    m_pRecorder->End();
    // Clefs and key signatures are relinked in every staff, not just the one clicked, before the
    // view is refreshed.
    CSystemManager* grid = m_pPart->GetSystemManager();
    for (int index = 0; index < grid->GetStaffCount(); ++index) {
        CStaff* staff = grid->GetStaff(index);
        staff->RelinkClefs();
        staff->RelinkKeySignatures();
    }
    RefreshIfChanged();
}

// ---- moves ----

bool ScoreContext::MouseMove(CPoint devicePoint, UINT flags)
{
    RefreshIfStale();
    // The text editor takes every move while it is open; the move counts as handled only with the
    // left button down.
    if (m_pTextEditor) {
        m_pTextEditor->OnMouseMove(devicePoint, flags);
        return (flags & kKeyLeftButton) != 0;
    }
    const PointerRecord pointer = MakePointerRecord(devicePoint);
    const CPoint layoutPoint(pointer.layoutX, pointer.layoutY);
    m_pView->ShowPointerPosition(layoutPoint);
    MoveInsertionGuide(devicePoint);
    // The mode set by the press decides what a move means, so a tool changed during a drag does
    // not redirect it.
    switch (m_mouseMode) {
    case kMouseIdle:
        return TrackPointer(devicePoint, layoutPoint, flags);
    case kMouseDragging:
    case kMouseNudging:
        // Playback suspends the drag without leaving its mode; moves made after it stops are
        // applied again.
        return !IsScorePlaying() && DragHandle(devicePoint, layoutPoint);
    case kMouseVelocity:
        return DrawVelocityController(devicePoint, layoutPoint);
    case kMouseTempo:
        return DrawTempoController(devicePoint, layoutPoint);
    case kMouseSelecting:
    case kMouseRubberBand:
    case kMouseSpanNotes:
    case kMouseZoomIn:
        FollowRubberBand(devicePoint, layoutPoint, IsControlHeld(flags) && !m_pView->IsPreviewShown() ? 1 : 0);
        return true;
    default:
        // Remaining modes draw nothing but keep the last point current.
        SetLastPoint(devicePoint, layoutPoint);
        return false;
    }
}

// Follows an idle pointer: updates page, row and highlight, then the stem direction for the next
// note. Returns true only when the page or the row changed, not when the stem bit alone did.
bool ScoreContext::TrackPointer(CPoint devicePoint, CPoint layoutPoint, UINT flags)
{
    SetLastPoint(devicePoint, layoutPoint);
    const int pageBefore = m_pageIndex;
    const CENFStaff* rowBefore = m_pStaffRow;
    SelectPageAt(layoutPoint);
    TrackPoint(layoutPoint, false, IsControlHeld(flags) && !m_pView->IsPreviewShown() ? 1 : 0);
    CPaletteManager& palette = GetPaletteManager();
    const DWORD modes = palette.GetModeFlags();
    if ((modes & (kModeHandTool | kModeZoom)) == 0 && m_pStaffRow != nullptr) {
        m_drawContext.SetStaffRow(m_pStaffRow);
        const int step = m_drawContext.YToStep(devicePoint.y, false, CScoreDrawContext::kRowSelf) & 0xFFFF;
        // A step equal to the middle line already counts as down. Reverse mode flips the result,
        // so the same step then gives up.
        bool down = step >= CENFStaff::kMiddleLineStep;
        if ((modes & kModeReverseStem) != 0)
            down = !down;
        // The palette and cursor are touched only when the direction really changes, not on every
        // move.
        if (down != ((modes & kModeStemDown) != 0)) {
            palette.SetModeFlags(kModeStemDown, down ? kModeStemDown : 0);
            palette.UpdateCursorForCheckedTool(IsControllerEdited(), false, false);
        }
    }
    return pageBefore != m_pageIndex || rowBefore != m_pStaffRow;
}

// Moves the pressed handle to the pointer, looking it up anew by its key at each move. Returns
// false, changing nothing, when the row, the recorder or the handle is missing.
bool ScoreContext::DragHandle(CPoint devicePoint, CPoint layoutPoint)
{
    if (m_pStaffRow == nullptr || m_pRecorder == nullptr)
        return false;
    const CHitAreaKey key{ static_cast<DWORD>(m_dragAnchor[0]), m_dragAnchor[1], m_dragAnchor[2] };
    CChunkHitArea* hitArea = m_pStaffRow->FindHitArea(key);
    if (hitArea == nullptr)
        return false;
    // The handle's present height is passed as the preferred position, and neighbouring staves are
    // considered only if its flags allow it.
    const int code =
        RowPositionAt(devicePoint.y, (hitArea->GetFlags() & kMouseHitAreaNeighbours) != 0, hitArea->GetY());
    const bool showHidden = (GetPaletteManager().GetModeFlags() & kModeHiddenSymbols) != 0;
    CSystemManager* grid = m_pPart->GetSystemManager();
    if (m_mouseMode == kMouseDragging) {
        hitArea->Drag(layoutPoint.x, code, *m_pRecorder);
        // Spans are updated before the rows are rebuilt, so that the rebuilt rows show their new
        // shape.
        for (int index = 0; index < grid->GetStaffCount(); ++index)
            grid->GetStaff(index)->UpdateSpans();
        m_pSystemLine->RebuildStaffRows(false, showHidden);
        // The handle may have gone with the chunk that had it.
        if (m_pStaffRow->FindHitArea(key) == nullptr)
            LeftButtonUp(devicePoint);
        return true;
    }
    // Copied before the rebuild below, which can destroy the hit area they come from; the position
    // code was worked out earlier for the same reason.
    const int subKind = hitArea->GetSubKind();
    const int kind = hitArea->GetKind();
    const std::vector<CENFSystem*> lines = GetPartLines();
    for (CENFSystem* line : lines)
        line->RebuildStaffRows(false, showHidden);
    // All rows receive the same x and position code, and a row without a handle of this kind is
    // passed over. The areas are registered again first, because the rows have just been rebuilt.
    for (CENFSystem* line : lines) {
        for (int index = 0; index < line->GetRowCount(); ++index) {
            CENFStaff* row = line->GetRow(index);
            row->RegisterHitAreas();
            if (CChunkHitArea* same = row->FindHitAreaByKind(subKind, kind))
                same->Drag(layoutPoint.x, code, *m_pRecorder);
        }
    }
    for (int index = 0; index < grid->GetStaffCount(); ++index)
        grid->GetStaff(index)->UpdateSpans();
    for (CENFSystem* line : lines)
        line->ResetStaffRows();
    // The line under the pointer is rebuilt at once, after the general reset, since the next move
    // searches its row for the handle.
    m_pSystemLine->RebuildStaffRows(false, showHidden);
    return true;
}

// Gathers the lines of all pages in page order. The pages keep ownership, so the list is meant for
// immediate use and not to be held across a relayout.
std::vector<CENFSystem*> ScoreContext::GetPartLines() const
{
    std::vector<CENFSystem*> lines;
    for (int page = 0; page < m_pPart->GetPageCount(); ++page) {
        const CENFPage* laidOut = m_pPart->GetPage(page);
        for (int index = 0; index < laidOut->GetSystemCount(); ++index)
            lines.push_back(laidOut->GetSystem(index));
    }
    return lines;
}

// Applies the velocities along the line from the last point to this one, so a fast move leaves no
// gap. The x values are relative to the row: with its left edge at 100, a move from 140 to 160
// covers 40 to 60.
bool ScoreContext::DrawVelocityController(CPoint devicePoint, CPoint layoutPoint)
{
    if (m_pStaffRow == nullptr || m_pRecorder == nullptr)
        return false;
    const int ownRow = CScoreDrawContext::kRowSelf << 8;
    const int oldX = m_lastLayoutPoint.x - m_pStaffRow->GetLeftX();
    const int newX = layoutPoint.x - m_pStaffRow->GetLeftX();
    const int oldCode = RowPositionAt(m_lastDevicePoint.y, false, ownRow);
    const int newCode = RowPositionAt(devicePoint.y, false, ownRow);
    const bool changed = m_pStaffRow->SetVelocitiesAlongLine(*m_pRecorder, oldX, oldCode, newX, newCode);
    // Moves the start on, so the next segment joins the end of this one.
    SetLastPoint(devicePoint, layoutPoint);
    return changed;
}

bool ScoreContext::DrawTempoController(CPoint devicePoint, CPoint layoutPoint)
{
    if (m_pStaffRow == nullptr)
        return false;
    const int oldX = m_lastLayoutPoint.x - m_pStaffRow->GetLeftX();
    // A pointer left of the row is held at its edge: with the edge at 100, x 90 gives 0 and not
    // -10.
    const int newX = std::max(0, layoutPoint.x - m_pStaffRow->GetLeftX());
    // A purely vertical move covers no stretch and draws nothing; the last point stays where it
    // was.
    if (newX == oldX)
        return false;
    const int newCode = RowPositionAt(devicePoint.y, false, CScoreDrawContext::kRowSelf << 8);
    const bool changed = DrawTempoPoints(oldX, newCode, newX);
    SetLastPoint(devicePoint, layoutPoint);
    return changed;
}

// ---- release ----

void ScoreContext::LeftButtonUp(CPoint)
{
    RefreshIfStale();
    // Playback and modes are read at the release, so playback started during the drag is taken
    // into account.
    const bool playing = IsScorePlaying();
    const DWORD modes = GetPaletteManager().GetModeFlags();
    const int mode = m_mouseMode;
    // Brings the selection up to the final band before it is used, whether to stay as a selection
    // or to create a span.
    if (mode == kMouseSelecting || mode == kMouseSpanNotes) {
        SelectFromRubberBand(true, false);
        if (m_pSelection)
            m_pSelection->SetState(CScoreSelection::kStateFinished);
    }
    if (mode == kMouseSelecting) {
        DeleteRubberBand();
        m_pPart->RefreshMarks();
    } else if (mode == kMouseSpanNotes) {
        if (!playing && (modes & kModeInsert) != 0)
            CreateSpanFromSelection();
        ClearSelection(true);
    } else if (mode == kMouseZoomIn) {
        // The rectangle must be read before the band is deleted.
        if (m_pRubberBand)
            m_pView->ZoomContextTo(m_pRubberBand->GetRect());
        DeleteRubberBand();
    } else if ((mode == kMouseDragging || mode == kMouseNudging) && !playing && m_pRecorder != nullptr
               && m_pRecorder->GetDepth() > 0) {
        // Runs before the transaction ends, so that the column and voice corrections belong to the
        // drag.
        FinishHandleDrag();
        m_pRecorder->End();
    } else if (mode == kMouseVelocity && m_pRecorder != nullptr) {
        m_pRecorder->End();
    } else if (mode == kMouseTempo) {
        if (m_pRecorder != nullptr)
            m_pRecorder->End();
        // A relayout follows the row reset here, once the tempo transaction has been closed.
        if (m_pPage != nullptr) {
            for (int index = 0; index < m_pPage->GetSystemCount(); ++index)
                m_pPage->GetSystem(index)->ResetStaffRows();
        }
        m_pPart->Relayout();
    }
    m_pView->StopContextTimer(IScoreContextView::kTimerRubberBand);
    // DragHandle calls this method itself when the handle vanishes. The real release that comes
    // later then finds the mouse idle and finishes nothing twice.
    m_mouseMode = kMouseIdle;
    m_pInsertionGuide->SkipNextHide();
    // Only the release's own transaction may be open here; another one is a
    // fault of whoever left it open, closed so that the next edit is not
    // folded into it.
    while (m_pRecorder != nullptr && m_pRecorder->GetDepth() > 0) {
        qCCritical(lcPagging) << "a transaction was still open after the mouse release; closing it";
        m_pRecorder->End();
    }
}

// Lays the part out again and then corrects columns and voices. The caller must supply an open
// transaction, since the recorder is used without a test.
void ScoreContext::FinishHandleDrag()
{
    m_pPart->Relayout();
    RefreshIfStale();
    // Checked after the refresh, because the relayout may leave no current line.
    if (m_pSystemLine != nullptr)
        m_pSystemLine->FixColumnWidths(*m_pRecorder);
    CSystemManager* grid = m_pPart->GetSystemManager();
    // A measure's normalising runs on through the staff's later measures.
    for (int index = 0; index < grid->GetStaffCount(); ++index) {
        // Starting at the first system is enough to reach the whole staff; a part without systems
        // gives null and is skipped.
        if (CMeasure* first = grid->GetSystemCount() > 0 ? grid->GetSystem(0)->GetMeasure(index) : nullptr)
            first->NormalizeVoices(*m_pRecorder, false, false);
    }
}

void ScoreContext::MouseLeave()
{
    RefreshIfStale();
    // The box is redrawn before the move below, which can replace the current box.
    if (CChunkBox* box = GetCurrentBox())
        DrawBoxState(box, false, true);
    // A point outside the page goes through the ordinary move handling, with no keys or buttons
    // reported, so that tracking lets go of the old position.
    MouseMove(CPoint(-1, -1), 0);
}

void ScoreContext::NudgeSelection(int steps, int amount)
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr)
        return;
    if (amount != 0)
        NotImplementedWarn("ScoreContext::NudgeSelection: moving the selection sideways", __FILE__, __LINE__);
    // The whole selection moves in one transaction, and the layout is redone only after it has
    // ended.
    m_pRecorder->Begin(kMouseShapeEditStep);
    m_pPart->MoveSelected(*m_pRecorder, steps);
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

} // namespace ov
