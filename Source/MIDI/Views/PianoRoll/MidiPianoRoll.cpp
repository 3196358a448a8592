// CMidiPianoRoll: life, the shown part and track with the zoom to the
// track's pitch range, the rows, the title and the document's hints.

#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/MidiHints.h"
#include "MIDI/MidiRecordTargets.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiPitchRange.h"
#include "MIDI/Views/PianoRoll/MidiFrame.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Score/Staves/Staff.h"
#include "UI/Frames/ChildFrame.h"

#include <algorithm>

namespace ov {

namespace {

constexpr double kHorzZoom = 0.25;
constexpr double kVertZoom = 0.1;
constexpr double kMinVertZoom = 0.02;
// Tenths of the piano-roll window's height the piano roll takes.
constexpr int kSplitterShare = 6;

} // namespace

IMPLEMENT_DYNCREATE(CMidiPianoRoll, CMidiViewBase)

CMidiPianoRoll::CMidiPianoRoll()
{
    // The keyboard takes the left margin, so the grid starts to its right.
    m_nLeftMargin = kKeyboardWidth;
    m_dHorzZoom = kHorzZoom;
    m_dVertZoom = kVertZoom;
    m_dMinVertZoom = kMinVertZoom;
}

CMidiPianoRoll::~CMidiPianoRoll()
{
    // The document may outlive the view: it must not record into it.
    if (CMidiRecordTargets* targets = GetRecordTargets())
        targets->Forget(this);
    DeleteLane();
}

void CMidiPianoRoll::DeleteLane()
{
    m_lane.clear();
}

// The roll shows a single track, so the row plays no part; without a track there is no measure.
CMidiMeasure* CMidiPianoRoll::GetRowMeasure(CMidiSystem& system, int /*row*/) const
{
    return m_pTrack != nullptr ? system.GetTrackMeasure(*m_pTrack) : nullptr;
}

CString CMidiPianoRoll::GetToolTipText(const CMidiRect& rect) const
{
    const CMidiTrackEvent* event = rect.GetEvent();
    return event != nullptr ? event->GetText() : CString();
}

// The highest pitch lies at the top: a model y of three times kPitchUnits gives kPitchCount - 4.
// The result is not clamped to the pitch range.
int CMidiPianoRoll::PitchAtY(int y) const
{
    return kPitchCount - 1 - ClientToModel(CPoint(0, y)).y / kPitchUnits;
}

CMidiInstrument* CMidiPianoRoll::GetCurrentInstrument() const
{
    if (m_pTrack == nullptr)
        return nullptr;
    // On a staff the instrument depends on the voice chosen for inserting; a track without a staff
    // gives its own.
    if (CStaff* staff = m_pTrack->GetStaff())
        return staff->GetVoiceInstrument(GetInsertVoice());
    return m_pTrack->GetInstrumentAt(0);
}

void CMidiPianoRoll::SetPart(CMidiPart* part)
{
    // Clearing the track first makes SetTrack run in full even if the same track is chosen again.
    // Without a track to show, SetTrack finds null equal to null and returns.
    m_pTrack = nullptr;
    CMidiViewBase::SetPart(part);
    CMidiTrack* first = nullptr;
    if (part != nullptr) {
        // When the model keeps its first track apart, the roll starts with the second one.
        const int index = part->GetModel().IsFirstTrackApart() ? 1 : 0;
        if (index < part->GetTrackCount())
            first = part->GetTrack(index);
    }
    SetTrack(first);
}

void CMidiPianoRoll::SetTrack(CMidiTrack* track)
{
    if (track == m_pTrack)
        return;
    // No track is set while the part changes, so OnUpdate and GetRowMeasure do nothing with a
    // track of the old part.
    m_pTrack = nullptr;
    // The base method is called by name, since this class's own SetPart would choose the part's
    // first track and come back here.
    if (track != nullptr && track->GetPart() != GetPart())
        CMidiViewBase::SetPart(track->GetPart());
    m_pTrack = track;
    UpdateTitle();
    // The other pane follows the track; if the frame is already syncing, the call returns at once.
    if (CMidiFrame* frame = CMidiFrame::FrameOf(this))
        frame->SyncPanes(this);
    if (track == nullptr)
        return;
    int lowest = 0;
    int highest = 0;
    int rows = kEmptyTrackRows;
    // The two extra rows beyond the difference leave half a row free above and below: pitches 60
    // to 71 take 13 rows for 12 pitches.
    if (TrackPitchRange(*track, lowest, highest))
        rows = std::min(kPitchCount, highest - lowest + 2);
    else
        highest = kEmptyTrackTopPitch;
    // The rectangles and the layout come first, because the zoom is worked out from the grid area.
    RebuildRects();
    RecalcLayout();
    const CRect grid = GetGridArea();
    ZoomAt(m_dHorzZoom, grid.Height() / (static_cast<double>(rows) * kPitchUnits), grid.CenterPoint());
    // Puts the upper edge half a row above the highest pitch. It uses m_dVertZoom as ZoomAt left
    // it, not the value asked for, so a limited zoom still scrolls to the right place.
    const int top = MidiTruncate((kPitchCount - 1 - highest - 0.5) * kPitchUnits * m_dVertZoom);
    ScrollToPosition(CPoint(GetScrollPosition().cx, top));
    Repaint();
}

void CMidiPianoRoll::UpdateTitle()
{
    CChildFrame::SetFrameTitleSuffix(this, m_pTrack != nullptr ? m_pTrack->GetCaption(false) : CString());
}

int CMidiPianoRoll::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMidiViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The ruler's font follows its height.
    SetRulerHeight(GetRulerHeight());
    return 0;
}

void CMidiPianoRoll::OnInitialUpdate()
{
    CMidiViewBase::OnInitialUpdate();
    CMidiFrame* frame = CMidiFrame::FrameOf(this);
    // Outside a CMidiFrame there is no splitter to set and no lower pane to show the scroll bar.
    if (frame == nullptr)
        return;
    CMidiSplitter& splitter = frame->GetSplitter();
    CRect client;
    splitter.GetClientRect(&client);
    // A client 500 high puts the splitter at 300.
    splitter.SetSplitterPos(client.Height() * kSplitterShare / 10);
    // The pane below scrolls in step and shows the bar.
    ShowScrollBarPolicy(SB_HORZ, false);
}

BOOL CMidiPianoRoll::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    constexpr UINT kHorizontalWheel = 0x8000;
    constexpr int kHorizontalWheelLines = 20;
    if ((nFlags & kHorizontalWheel) == 0)
        return CMidiViewBase::OnMouseWheel(nFlags, zDelta, pt);
    // The base class scrolls by m_sizeLine, so it is widened twentyfold for a horizontal wheel
    // step only and put back afterwards.
    const CSize line = m_sizeLine;
    m_sizeLine.cx *= kHorizontalWheelLines;
    const BOOL result = CMidiViewBase::OnMouseWheel(nFlags, zDelta, pt);
    m_sizeLine = line;
    return result;
}

void CMidiPianoRoll::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (m_pTrack == nullptr)
        return;
    // The view moves to another track while the removed one still exists, then lets the base class
    // handle the hint. If no track is left it drops the lane and the track, so later hints are
    // ignored. The removal of a different track changes nothing here.
    if (lHint == IMidiDocument::kHintTrackRemoving) {
        const auto* removed = dynamic_cast<CMidiTrackRemoveHint*>(pHint);
        if (removed == nullptr || &removed->GetTrack() != m_pTrack)
            return;
        CMidiTrack* next = TrackAfterRemoval(*m_pTrack);
        if (next == nullptr) {
            DeleteLane();
            m_pTrack = nullptr;
            return;
        }
        SetTrack(next);
    } else if (lHint == IMidiDocument::kHintTrackRemoved || lHint == IMidiDocument::kHintTrackInserted) {
        // The shown track stays, but its caption may depend on its place among the tracks, so only
        // the title is renewed.
        UpdateTitle();
        return;
    }
    CMidiViewBase::OnUpdate(pSender, lHint, pHint);
}

void CMidiPianoRoll::SelectInRect(const CRect& rect)
{
    if (m_pTrack == nullptr)
        return;
    // The old marks go before the check for empty rows, so a selection drag over an empty roll
    // still clears the selection.
    if (CMidi* model = GetMidi())
        model->UnmarkAll(true);
    if (m_rows.empty() || m_rows.front().empty())
        return;
    CMidiViewBase::SelectInRect(rect);
}

} // namespace ov
