// CMidiControllersView: life, the shown part and track, the chooser in the
// corner cell, the layout that fills the pane, the document's hints and the
// track commands.

#include "MIDI/Views/Controllers/MidiControllersView.h"

#include "MIDI/MidiDocument.h"
#include "MIDI/MidiHints.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/Controllers/GrCtControllerCmb.h"
#include "MIDI/Views/PianoRoll/MidiFrame.h"
#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "UI/Frames/ChildFrame.h"

#include <QtWidgets/QComboBox>

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// At 0.25 pixels per tick, RecalcLayout makes a part of 1920 ticks 480 pixels wide.
constexpr double kLaneHorzZoom = 0.25;
constexpr double kLaneVertZoom = 1.0;
// Fitting the 128 units into a low pane needs zooms under 1 (64 pixels below the ruler ask for
// 0.5), so the bound lies far below that.
constexpr double kLaneMinVertZoom = 0.01;
constexpr COLORREF kLaneBackground = 0xFFFFFF;
constexpr int kLaneChooserRows = 18;
constexpr UINT kLaneNextPage = 32808;
constexpr UINT kLanePreviousPage = 32807;

} // namespace

IMPLEMENT_DYNCREATE(CMidiControllersView, CMidiViewBase)

CMidiControllersView::CMidiControllersView()
{
    m_nLeftMargin = kHeaderWidth;
    m_dHorzZoom = kLaneHorzZoom;
    m_dVertZoom = kLaneVertZoom;
    m_dMinVertZoom = kLaneMinVertZoom;
    m_gridBackground = kLaneBackground;
}

CMidiControllersView::~CMidiControllersView() = default;

// Linear and upside down: 20 bpm is row 127, 300 bpm is row 0. The product is taken before the
// integer division, which truncates toward zero: 120 gives -12700 / 280 = -45, so row 82. Nothing
// is clamped: 320 gives row -9, above the lane.
int CMidiControllersView::TempoRow(int bpm)
{
    return (kMinBpm - bpm) * kHighestValue / (kMaxBpm - kMinBpm) + kHighestValue;
}

// One row covers about 2.2 bpm, so a tempo does not always survive the trip through its row: 120
// goes to row 82, and row 82 comes back as 45 x 280 / 127 = 99, plus 20 = 119.
int CMidiControllersView::RowTempo(int row)
{
    return (kHighestValue - row) * (kMaxBpm - kMinBpm) / kHighestValue + kMinBpm;
}

CMidiMeasure* CMidiControllersView::GetRowMeasure(CMidiSystem& system, int /*row*/) const
{
    return m_pTrack != nullptr ? system.GetTrackMeasure(*m_pTrack) : nullptr;
}

// DrawContents passes -1 for a measure without a system and gets the lane's default through this
// same test.
int CMidiControllersView::GetCarriedValue(int system) const
{
    if (system < 0 || system >= static_cast<int>(m_carried.size()))
        return m_nLane == kLaneTempo ? kDefaultTempo : kDefaultValue;
    return m_carried[static_cast<std::size_t>(system)];
}

// Sized by the highest system index plus one, so that a system's index can be used directly as the
// subscript. Without a part the vector is empty and GetCarriedValue answers with the default. The
// default depends on the lane, so m_nLane has to be set before this runs.
void CMidiControllersView::ResetCarriedValues()
{
    int systems = 0;
    for (const CMidiSystem* system = m_pPart != nullptr ? m_pPart->GetFirstSystem() : nullptr; system != nullptr;
         system = system->GetNext())
        systems = std::max(systems, system->GetIndex() + 1);
    m_carried.assign(static_cast<std::size_t>(systems), m_nLane == kLaneTempo ? kDefaultTempo : kDefaultValue);
}

void CMidiControllersView::SetPart(CMidiPart* part)
{
    // Cleared before the base switches the part, so that the old part's track is not still shown
    // while the base works on the new one.
    m_pTrack = nullptr;
    CMidiViewBase::SetPart(part);
    CMidiTrack* first = nullptr;
    if (part != nullptr && part->GetTrackCount() > 0) {
        if (!part->GetModel().IsFirstTrackApart())
            first = part->GetTrack(0);
        else if (part->GetTrackCount() >= 2)
            first = part->GetTrack(1);
    }
    // Also called with null, for no part, an empty part, or a model that keeps track 0 apart when
    // the part has no second track: the title and the other pane still have to follow.
    SetTrack(first);
}

void CMidiControllersView::SetTrack(CMidiTrack* track)
{
    m_pTrack = nullptr;
    // Calls the base's SetPart and not this class's own, which would choose the part's first track
    // and come back into SetTrack. A null track leaves the part as it is. The lane's rectangles
    // are not rebuilt by this function itself; OnNextTrack and OnPrevTrack do that through
    // OnUpdate.
    if (track != nullptr && track->GetPart() != GetPart())
        CMidiViewBase::SetPart(track->GetPart());
    m_pTrack = track;
    UpdateTitle();
    if (CMidiFrame* frame = CMidiFrame::FrameOf(this))
        frame->SyncPanes(this);
}

void CMidiControllersView::UpdateTitle()
{
    CChildFrame::SetFrameTitleSuffix(this, m_pTrack != nullptr ? m_pTrack->GetCaption(false) : CString());
}

CMidiPianoRoll* CMidiControllersView::GetPianoRollPane() const
{
    CMidiFrame* frame = CMidiFrame::FrameOf(this);
    return frame != nullptr ? dynamic_cast<CMidiPianoRoll*>(frame->GetOtherPane(this)) : nullptr;
}

// The base window must exist before the chooser can be its child. The initial selection is set
// before the signal is connected, so it does not run OnControllerChanged. If the chooser cannot be
// made, the pointer is reset and -1 makes the creation of the view fail.
int CMidiControllersView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMidiViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pChooser = std::make_unique<CGrCtControllerCmb>();
    if (!m_pChooser->Create(this, GetRowHeaderWidth(), kLaneChooserRows * GetRulerHeight())) {
        m_pChooser.reset();
        return -1;
    }
    m_pChooser->SetCurSel(m_nLane);
    // The combo box is also the connection's context object, so Qt drops the connection when the
    // box is destroyed. The lambda holds a plain pointer to the view.
    if (auto* combo = qobject_cast<QComboBox*>(m_pChooser->GetSafeHwnd())) {
        // Code sets the selection with the signals blocked: this is the
        // user's choice.
        QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), combo,
                         [this](int) { OnControllerChanged(); });
    }
    PlaceChooser();
    return 0;
}

// The height and width setters and OnUpdate also come here, possibly while there is no chooser
// window, hence both tests.
void CMidiControllersView::PlaceChooser()
{
    if (m_pChooser != nullptr && m_pChooser->GetSafeHwnd() != nullptr)
        m_pChooser->SetPlacement(GetRowHeaderWidth(), GetRulerHeight());
}

void CMidiControllersView::OnControllerChanged()
{
    if (m_pChooser == nullptr || m_pChooser->GetSafeHwnd() == nullptr)
        return;
    // GetCurSel is -1 when nothing is selected, which becomes the velocity lane. Otherwise the
    // index is the lane: entry 8 is controller 7.
    m_nLane = std::max(0, m_pChooser->GetCurSel());
    ResetCarriedValues();
    RebuildRects();
    Invalidate();
}

void CMidiControllersView::OnSize(UINT nType, int cx, int cy)
{
    CMidiViewBase::OnSize(nType, cx, cy);
    // The vertical zoom follows from the client height, so a new size needs a new layout.
    RecalcLayout();
}

void CMidiControllersView::RecalcLayout()
{
    const CMidi* model = GetMidi();
    if (model == nullptr)
        return;
    const LONG length = m_pPart != nullptr ? m_pPart->GetEndTick() : model->GetLength();
    m_nPartLength = length;
    CRect client;
    GetClientRect(&client);
    // Divides the height below the ruler by 128: a client 276 pixels high with a ruler of 20 gets
    // zoom 2. This must come before SetScrollSizes, whose height is computed from m_dVertZoom.
    SetVertZoom(static_cast<double>(client.Height() - GetRulerHeight()) / kLaneUnits);
    SetScrollSizes(CSize(MidiTruncate(static_cast<double>(length) * m_dHorzZoom),
                         MidiTruncate(m_dVertZoom * kLaneUnits)),
                   CSize(static_cast<int>(std::ceil(m_dHorzZoom)), 1));
}

void CMidiControllersView::SetRulerHeight(int pixels)
{
    const int before = GetRulerHeight();
    CMidiViewBase::SetRulerHeight(pixels);
    // Compares the height now in force with the earlier one, not with the argument, so the chooser
    // moves just when the base really changed it.
    if (GetRulerHeight() != before)
        PlaceChooser();
}

void CMidiControllersView::SetRowHeaderWidth(int pixels)
{
    const int before = GetRowHeaderWidth();
    CMidiViewBase::SetRowHeaderWidth(pixels);
    if (GetRowHeaderWidth() != before)
        PlaceChooser();
}

// The base finds the borders under the mouse; this then drops those that may not be dragged here.
// During a drag the hot borders are left alone, since clearing them would take away what is being
// dragged.
BOOL CMidiControllersView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    const BOOL result = CMidiViewBase::OnSetCursor(pWnd, nHitTest, message);
    if (IsTracking())
        return result;
    // Row border 0, the ruler's, stays; the border below the single row goes, as the row's height
    // follows the pane. -1 stands for none.
    if (m_nHotRowBorder > 0)
        m_nHotRowBorder = -1;
    // The other way round for measures: border 0 goes and the later ones stay.
    if (m_nHotMeasureBorder == 0)
        m_nHotMeasureBorder = -1;
    if (m_nHotRowBorder < 0 && m_nHotMeasureBorder < 0)
        SetCursor(LoadCursorA(nullptr, static_cast<UINT_PTR>(IDC_ARROW)));
    return result;
}

void CMidiControllersView::OnSnap(UINT nID)
{
    if (CMidiPianoRoll* above = GetPianoRollPane()) {
        above->OnSnap(nID);
        return;
    }
    CMidiViewBase::OnSnap(nID);
}

void CMidiControllersView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A view without a track ignores all hints until SetPart or SetTrack gives it one.
    if (m_pTrack == nullptr)
        return;
    switch (lHint) {
    case 1:
    case 2:
        CMidiViewBase::OnUpdate(pSender, lHint, pHint);
        return;
    case IMidiDocument::kHintTrackRemoving: {
        const auto* removed = dynamic_cast<CMidiTrackRemoveHint*>(pHint);
        if (removed == nullptr || &removed->GetTrack() != m_pTrack)
            return;
        // The successor is asked for while the track going away can still be used as the starting
        // point. Removal of another track has already returned above.
        CMidiTrack* next = TrackAfterRemoval(*m_pTrack);
        if (next == nullptr)
            m_pTrack = nullptr;
        else
            SetTrack(next);
        return;
    }
    case IMidiDocument::kHintTrackRemoved:
    case IMidiDocument::kHintTrackInserted:
        UpdateTitle();
        return;
    default:
        break;
    }
    // Hint 0, sent by the track commands, arrives here too. The lane is rebuilt before the base
    // handles the hint.
    PlaceChooser();
    if (m_pPart != nullptr) {
        ResetCarriedValues();
        RebuildRects();
        Invalidate();
    }
    CMidiViewBase::OnUpdate(pSender, lHint, pHint);
}

void CMidiControllersView::RegisterControllersViewCommands(ICommandActions& actions)
{
    const ActionTargetTest isView = [](CObject* pTarget) {
        return dynamic_cast<CMidiControllersView*>(pTarget) != nullptr;
    };
    // This static_cast is valid just for targets that isView accepts.
    auto view = [](CObject* pTarget) { return static_cast<CMidiControllersView*>(pTarget); };
    actions.RegisterCommand(
        kLaneNextPage, kActionTargetView, isView, [view](CObject* pTarget) { view(pTarget)->OnNextTrack(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateNextTrack(pCmdUI); });
    actions.RegisterCommand(
        kLanePreviousPage, kActionTargetView, isView, [view](CObject* pTarget) { view(pTarget)->OnPrevTrack(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdatePrevTrack(pCmdUI); });
}

void CMidiControllersView::OnNextTrack()
{
    const CMidi* model = GetMidi();
    if (m_pTrack == nullptr || model == nullptr)
        return;
    SetTrack(model->GetNextTrack(m_pTrack));
    // SetTrack changes the track and the title; hint 0 takes the default branch of OnUpdate, which
    // rebuilds and repaints the lane for it.
    OnUpdate(nullptr, 0, nullptr);
}

void CMidiControllersView::OnPrevTrack()
{
    const CMidi* model = GetMidi();
    if (m_pTrack == nullptr || model == nullptr)
        return;
    SetTrack(model->GetPrevTrack(m_pTrack));
    OnUpdate(nullptr, 0, nullptr);
}

// Disabling the command at the last track matters because OnNextTrack hands the result to SetTrack
// untested, and a null there would leave the view without a track.
void CMidiControllersView::OnUpdateNextTrack(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    pCmdUI->Enable(m_pTrack != nullptr && model != nullptr && model->GetNextTrack(m_pTrack) != nullptr);
}

void CMidiControllersView::OnUpdatePrevTrack(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    pCmdUI->Enable(m_pTrack != nullptr && model != nullptr && model->GetPrevTrack(m_pTrack) != nullptr);
}

} // namespace ov
