// CMidiViewBase: life, the shown part, the current time, the drag ghost,
// the tool tip and the frame title.

#include "MIDI/Views/MidiViewBase.h"

#include "MIDI/MidiDocument.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/PianoRoll/MidiFrame.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "UI/Frames/ChildFrame.h"

#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace ov {

namespace {

constexpr int kRulerHeight = 20;
constexpr int kRowHeaderWidth = 50;
constexpr int kFramePenWidth = 2;
// A COLORREF holds blue, green and red from the high byte down, so 0x0000FF below is pure red.
constexpr COLORREF kPlayCursorColour = 0x80A000;
constexpr COLORREF kBeatColour = 0xE08080;
constexpr COLORREF kBarColour = 0x0000A0;
constexpr COLORREF kCurrentTimeColour = 0x0000FF;
// Status-bar pane widths (pixels): three texts, the page-view buttons
// hidden, the zoom button.
constexpr int kTextPaneWidth = 100;
constexpr int kLastTextPane = 3;
constexpr int kZoomPane = 9;
constexpr int kZoomPaneWidth = 30;

} // namespace

IMPLEMENT_DYNCREATE(CMidiViewBase, CMidiScrView)

CMidiViewBase::CMidiViewBase()
{
    // The scroll view's fixed margins hold the ruler and the row headers, so the grid starts at
    // pixel 50 across and 20 down.
    m_nTopMargin = kRulerHeight;
    m_nLeftMargin = kRowHeaderWidth;
    m_rowFont.CreateStockObject(DEFAULT_GUI_FONT);
    m_rulerFont.CreateStockObject(DEFAULT_GUI_FONT);
    m_playPen.CreatePen(PS_SOLID, 1, kPlayCursorColour);
    m_beatPen.CreatePen(PS_SOLID, 1, kBeatColour);
    m_barPen.CreatePen(PS_SOLID, 1, kBarColour);
    m_framePen.CreatePen(PS_SOLID, kFramePenWidth, 0);
    m_currentPen.CreatePen(PS_SOLID, 1, kCurrentTimeColour);
}

CMidiViewBase::~CMidiViewBase()
{
    DeleteRects();
}

int CMidiViewBase::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMidiScrView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Every MIDI view gives the bar the same widths, so a second pane of a
    // split frame leaves it as the first made it.
    if (CStatusBarMac* bar = GetStatusBar()) {
        // Pane 0 keeps its width. Panes 1 to 3 get 100 pixels, pane 9 gets 30, and panes 4 to 8
        // get zero, which hides them.
        for (int pane = 1; pane < kStatusPanes; ++pane)
            bar->SetPaneWidth(pane, pane <= kLastTextPane ? kTextPaneWidth : pane == kZoomPane ? kZoomPaneWidth : 0);
    }
    return 0;
}

// The cast gives null when the parent is not a CFrameWnd, so callers must check the result.
CStatusBarMac* CMidiViewBase::GetStatusBar() const
{
    auto* frame = dynamic_cast<CFrameWnd*>(GetParentFrame());
    return frame != nullptr ? frame->GetStatusBar(kStatusPanes) : nullptr;
}

void CMidiViewBase::ShowTimeAt(CPoint point)
{
    if (m_pPart == nullptr)
        return;
    // A point over the row headers can map to a negative tick, which is shown as time 0.
    if (CStatusBarMac* bar = GetStatusBar())
        bar->SetPaneText(kTimePane, m_pPart->FormatTick(std::max<LONG>(0, ClientToModel(point).x)), TRUE);
}

// The hot pointers refer to rectangles owned through m_rows, so they are cleared together with it;
// otherwise they would dangle.
void CMidiViewBase::DeleteRects()
{
    m_pHotRect = nullptr;
    m_pPrevHotRect = nullptr;
    m_rows.clear();
}

// The part is stored first because UpdateTitle reads it. The measure rectangles are not rebuilt
// here.
void CMidiViewBase::SetPart(CMidiPart* part)
{
    m_pPart = part;
    UpdateTitle();
    if (CMidiFrame* frame = CMidiFrame::FrameOf(this))
        frame->SyncPanes(this);
}

void CMidiViewBase::SetTimeMode(int mode)
{
    // An unchanged mode stops here, so the frame is asked to synchronise only after a real change.
    if (mode == GetTimeMode())
        return;
    CMidiScrView::SetTimeMode(mode);
    if (CMidiFrame* frame = CMidiFrame::FrameOf(this))
        frame->SyncTimeMode(this);
}

void CMidiViewBase::SyncFrameHorizontal()
{
    if (CMidiFrame* frame = CMidiFrame::FrameOf(this))
        frame->SyncHorizontal(this);
}

// The base has no text for a rectangle, and ShowToolTip takes an empty text as a request to hide
// the tip.
CString CMidiViewBase::GetToolTipText(const CMidiRect& /*rect*/) const
{
    return CString();
}

void CMidiViewBase::UpdateTitle()
{
    CChildFrame::SetFrameTitleSuffix(this, m_pPart != nullptr ? m_pPart->GetCaption(false) : CString());
}

// The tick is snapped before it is stored, with 0 as the alternative. This view goes along as the
// sender of the hint, and a model without a document still gets the new time.
void CMidiViewBase::SetCurrentTime(LONG tick)
{
    CMidi* model = GetMidi();
    if (model == nullptr)
        return;
    model->SetStartTick(SnapTime(tick, 0));
    if (IMidiDocument* document = model->GetDocument())
        document->UpdateMidiViews(this, kHintCurrentTime, nullptr);
}

void CMidiViewBase::SetDragGhost(const CRect& ghost, CPoint step)
{
    // The ghost is converted to client pixels at once, with the zoom and scroll position of this
    // moment.
    SetDragGhostPixels(ModelToClientRect(ghost), GetGridArea());
    // Must follow the call above, which resets the step to zero.
    m_ghostStep = step;
}

// Only records the ghost and raises the pending flag; nothing is drawn here. A second call before
// the next painting replaces the first ghost.
void CMidiViewBase::SetDragGhostPixels(const CRect& ghost, const CRect& clip)
{
    m_ghost = ghost;
    m_ghostClip = clip;
    m_ghostStep = CPoint(0, 0);
    m_bGhostPending = 1;
}

void CMidiViewBase::ShowToolTip(const CString& text)
{
    // Without a window there is nothing to map the point from, so the tip is hidden just as for an
    // empty text.
    QWidget* widget = GetSafeHwnd();
    if (text.IsEmpty() || widget == nullptr) {
        QToolTip::hideText();
        return;
    }
    const CPoint point = GetLastMousePoint();
    // Qt expects screen coordinates, while the last mouse point is relative to the widget.
    QToolTip::showText(widget->mapToGlobal(QPoint(point.x, point.y)), text.ToQString(), widget);
}

} // namespace ov
