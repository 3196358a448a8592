// CMidiViewBase: the first update, the document's update hints and the
// synchronised scrolling they carry.

#include "MIDI/Views/MidiViewBase.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/MidiHints.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/PlayHighlight.h"
#include "MIDI/Playback/PlayTimeHint.h"
#include "MIDI/Views/MidiViewCommands.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "MIDI/Views/SynchronizeHint.h"

namespace ov {

namespace {

// These become case labels in OnUpdate beside the IMidiDocument codes, so two equal values there
// would stop the switch from compiling.
constexpr LPARAM kHintRefresh = 0;
constexpr LPARAM kHintHighlight = CPlayHighlight::kHintCode;
constexpr LPARAM kHintPlayTime = CPlayTimeHint::kHintCode;
constexpr LPARAM kHintSynchronize = CSynchronizeHint::kHintKind;

} // namespace

// Part and time mode are settled before the base class runs, because OnUpdate returns at once
// while the view has no part.
void CMidiViewBase::OnInitialUpdate()
{
    if (CMidi* model = GetMidi()) {
        // The model keeps its snap as a command id, so it can go straight to the command handler.
        // With no part assigned yet, CMidiOverView's override stops before it would quantize
        // marked events.
        OnSnap(static_cast<UINT>(model->GetSnap()));
        if (m_pPart == nullptr && model->GetPartCount() > 0)
            SetPart(model->GetPart(0));
        if (model->GetScore() == nullptr)
            CMidiScrView::SetTimeMode(kTimeModeNotated);
    }
    CMidiScrView::OnInitialUpdate();
}

// Without a part every hint is ignored. The removal of the shown part is dealt with first: it
// either ends the update by closing the frame, or moves to a neighbouring part and falls into the
// switch as a plain refresh.
void CMidiViewBase::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* pHint)
{
    if (m_pPart == nullptr)
        return;
    CMidi* model = GetMidi();
    if (lHint == IMidiDocument::kHintPartRemoving) {
        const auto* removed = dynamic_cast<CMidiPartRemoveHint*>(pHint);
        if (removed == nullptr || &removed->GetPart() != m_pPart)
            return;
        // The following part is preferred, then the preceding one. With parts A, B and C, removing
        // B shows C and removing C shows B; with A alone nothing is left and the window closes.
        CMidiPart* next = model != nullptr ? model->GetNextPart(m_pPart) : nullptr;
        if (next == nullptr || next == m_pPart)
            next = model != nullptr ? model->GetPrevPart(m_pPart) : nullptr;
        if (next == nullptr) {
            // The rectangles go while the part is still set. WM_CLOSE is posted rather than sent,
            // so the frame is not destroyed in the middle of the document's walk over its views.
            DeleteRects();
            m_pPart = nullptr;
            if (CWnd* frame = GetParentFrame())
                frame->PostMessage(WM_CLOSE);
            return;
        }
        SetPart(next);
        lHint = kHintRefresh;
    }
    switch (lHint) {
    case kHintRefresh: {
        RecalcLayout();
        // RebuildRects replaces the rectangles, so the hot one cannot be kept by pointer. Its
        // event outlives the rebuild and leads to the new rectangle, which may be absent.
        CMidiTrackEvent* hot = m_pHotRect != nullptr ? m_pHotRect->GetEvent() : nullptr;
        RebuildRects();
        if (hot != nullptr) {
            m_pHotRect = hot->GetViewRect(this);
            if (m_pHotRect != nullptr)
                m_pHotRect->ChangeHighlight(true);
        }
        Repaint();
        break;
    }
    case kHintHighlight: {
        const auto* highlight = dynamic_cast<CPlayHighlight*>(pHint);
        CMidiTrackEvent* event = highlight != nullptr ? highlight->GetEvent() : nullptr;
        const CMidiTrack* track = event != nullptr ? event->GetTrack() : nullptr;
        // Playback highlights events of every part; those belonging to another part than the shown
        // one are dropped here.
        if (track == nullptr || track->GetPart() != m_pPart)
            return;
        // In notated mode the highlight goes to the rectangle of the chain's head, and the whole
        // chain's area is repainted below.
        if (GetTimeMode() == kTimeModeNotated)
            event = event->GetChainHead();
        if (CMidiRect* rect = event->GetViewRect(this)) {
            rect->ChangeHighlight(highlight->IsOn());
            RepaintRect(ModelToClientRect(rect->GetChainRect()));
        }
        break;
    }
    case kHintPlayTime:
        if (const auto* time = dynamic_cast<CPlayTimeHint*>(pHint))
            ShowPlayTime(time->GetPartPosition(m_pPart), time->IsForward(), time->IsScrub() ? 2 : 1);
        break;
    case IMidiDocument::kHintPartRemoved:
    case IMidiDocument::kHintPartInserted:
        UpdateTitle();
        break;
    case IMidiDocument::kHintTrackRemoving:
    case IMidiDocument::kHintTrackRemoved:
    case kHintSelection:
    case kHintCurrentTime:
        Repaint();
        break;
    // The hint carries a tick and not a pixel position, so views with different zooms arrive at
    // the same time. Only the horizontal position changes. ScrollToPosition is used instead of
    // OnHScroll, which would send the hint out again.
    case kHintSynchronize: {
        const auto* sync = dynamic_cast<CSynchronizeHint*>(pHint);
        if (sync == nullptr || sync->GetPosition() < 0 || model == nullptr ||
            sync->GetPartId() != model->GetPartIndex(*m_pPart))
            return;
        ScrollToPosition(CPoint(MidiToPixels(sync->GetPosition(), m_dHorzZoom), GetScrollPosition().cy));
        Repaint();
        SyncFrameHorizontal();
        break;
    }
    // A running or paused playback keeps its cursor.
    case IMidiDocument::kHintPositionReset:
        if (model != nullptr && !model->IsPlaying() && !model->IsPaused()) {
            m_nPlayCursor = -1;
            Repaint();
        }
        break;
    default:
        break;
    }
}

void CMidiViewBase::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CMidiScrView::OnHScroll(nSBCode, nPos, pScrollBar);
    CMidi* model = GetMidi();
    if (m_pPart != nullptr && model != nullptr && midi_view_commands::IsSynchronized()) {
        // The base class has already scrolled, so this is the new position. Dividing by the zoom
        // turns pixels into ticks: 240 pixels at a zoom of 0.25 is tick 960. Passing this view as
        // the sender keeps it from receiving its own hint.
        const auto tick = static_cast<int>(GetScrollPosition().cx / m_dHorzZoom);
        if (tick >= 0) {
            CSynchronizeHint hint(model->GetPartIndex(*m_pPart), tick);
            if (CDocument* document = GetDocument())
                document->UpdateAllViews(this, kHintSynchronize, &hint);
        }
    }
    Repaint();
    SyncFrameHorizontal();
}

// Picks the track to show once the given one is gone: the next, else the previous. It has to be
// called while the track is still in the model, as the neighbours are found from it. On null the
// frame is already closing and the rectangles are deleted.
CMidiTrack* CMidiViewBase::TrackAfterRemoval(const CMidiTrack& removed)
{
    const CMidi* model = GetMidi();
    CMidiTrack* next = model != nullptr ? model->GetNextTrack(&removed) : nullptr;
    if (next == nullptr)
        next = model != nullptr ? model->GetPrevTrack(&removed) : nullptr;
    if (next != nullptr)
        return next;
    DeleteRects();
    if (CWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
    return nullptr;
}

} // namespace ov
