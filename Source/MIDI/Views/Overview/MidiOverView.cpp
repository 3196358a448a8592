// CMidiOverView: life, the rows, the shown part, the document's hints, the
// creation steps, the wheel, the cursor and the band selection.

#include "MIDI/Views/Overview/MidiOverView.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "UI/TaskWindow.h"

#include <algorithm>

namespace ov {

namespace {

constexpr double kOverviewZoom = 0.25;
constexpr COLORREF kOverviewGrid = 0xFFFFFF;
constexpr int kOverviewMaxRowFont = 100;
constexpr UINT kOverviewHorizontalWheel = 0x8000;
constexpr int kOverviewWheelLines = 20;
constexpr UINT kOverviewClientArea = 1;

} // namespace

IMPLEMENT_DYNCREATE(CMidiOverView, CMidiViewBase)

CMidiOverView::CMidiOverView()
{
    m_dHorzZoom = kOverviewZoom;
    m_dVertZoom = kOverviewZoom;
    m_gridBackground = kOverviewGrid;
    m_nMaxRowFont = kOverviewMaxRowFont;
}

CMidiOverView::~CMidiOverView() = default;

// Rows are numbered by track index, so a hidden track 0 still counts. Loops over the shown rows
// run from GetFirstRow up to this count: with four tracks and track 0 hidden, rows 1 to 3.
int CMidiOverView::GetRowCount() const
{
    return m_pPart != nullptr ? m_pPart->GetTrackCount() : 0;
}

CMidiMeasure* CMidiOverView::GetRowMeasure(CMidiSystem& system, int row) const
{
    if (m_pPart == nullptr || row < 0 || row >= m_pPart->GetTrackCount())
        return nullptr;
    return system.GetTrackMeasure(*m_pPart->GetTrack(row));
}

CString CMidiOverView::GetToolTipText(const CMidiRect& rect) const
{
    const CMidiTrackEvent* event = rect.GetEvent();
    return event != nullptr ? event->GetText() : CString();
}

// A row outside the computed ranges gets the default range. Its zero units per semitone put every
// pitch on the row's bottom line in GetPitchY.
CMidiOverView::TRowPitchRange CMidiOverView::RangeOfRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rowRanges.size()))
        return TRowPitchRange();
    return m_rowRanges[static_cast<std::size_t>(row)];
}

// Measured upwards from the bottom of the row's first rectangle. With a bottom of 512, a lowest
// pitch of 48 and 8 units per semitone, pitch 60 lies at 512 - 12 * 8 = 416 in model units, which
// is then converted to client pixels. A row without rectangles gives 0.
int CMidiOverView::GetPitchY(int row, int pitch) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[static_cast<std::size_t>(row)].empty())
        return 0;
    const LONG bottom = m_rows[static_cast<std::size_t>(row)].front()->bottom;
    const TRowPitchRange range = RangeOfRow(row);
    return ModelToClient(0, bottom - static_cast<LONG>((pitch - range.lowest) * range.unitsPerSemitone)).y;
}

// A second marked track ends the search with null, so commands built on this never have to choose
// between several. A mark on a hidden track 0 is not seen. Without a part the row count is 0 and
// the loop body, which uses the part, is not entered.
CMidiTrack* CMidiOverView::GetMarkedTrack() const
{
    CMidiTrack* marked = nullptr;
    for (int row = GetFirstRow(); row < GetRowCount(); ++row) {
        CMidiTrack* track = m_pPart->GetTrack(row);
        if (!track->IsMarked())
            continue;
        if (marked != nullptr)
            return nullptr;
        marked = track;
    }
    return marked;
}

void CMidiOverView::SetPart(CMidiPart* part)
{
    CMidiViewBase::SetPart(part);
    const CMidi* model = GetMidi();
    // The flag is only ever switched on here, so a user's choice to show track 0 survives a change
    // of part. The extra refresh runs only when the flag changes, because the set of rows changes
    // with it.
    if (model != nullptr && !model->IsFirstTrackApart() && m_bShowTrack0 == 0) {
        m_bShowTrack0 = 1;
        OnUpdate(this, 0, nullptr);
    }
}

void CMidiOverView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (m_pPart != nullptr)
        CMidiViewBase::OnUpdate(pSender, lHint, pHint);
}

int CMidiOverView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMidiViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    CloseTaskWindow();
    if (CWinApp* app = AfxGetApp(); app != nullptr && (app->m_dwAppFlags & kAppFlagConvertOpenedMidi) != 0) {
        // The flag is cleared before the command is posted, so a view created later does not ask
        // for the conversion again. Posting lets the creation of this window finish first.
        app->m_dwAppFlags &= ~kAppFlagConvertOpenedMidi;
        PostMessage(WM_COMMAND, kConvertCommand, 0);
    }
    return 0;
}

BOOL CMidiOverView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if ((nFlags & kOverviewHorizontalWheel) == 0)
        return CMidiViewBase::OnMouseWheel(nFlags, zDelta, pt);
    // The base class takes its step from m_sizeLine, so the width is enlarged just for this call.
    // It has to be restored afterwards, or other scrolling would use the larger step and the next
    // wheel turn would multiply it again.
    const CSize line = m_sizeLine;
    m_sizeLine.cx *= kOverviewWheelLines;
    const BOOL result = CMidiViewBase::OnMouseWheel(nFlags, zDelta, pt);
    m_sizeLine = line;
    return result;
}

BOOL CMidiOverView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // TRUE reports the message as handled, which leaves the cursor of the running drag or resize
    // in place.
    if (m_bDragging != 0 || m_bResizing != 0)
        return TRUE;
    const BOOL result = CMidiViewBase::OnSetCursor(pWnd, nHitTest, message);
    // The top and bottom edges of a box move the note, as its body does.
    if (nHitTest == kOverviewClientArea && (m_nHotZone == kZoneTop || m_nHotZone == kZoneBottom)) {
        // This follows the base call so that the corrected cursor is the one that stays. The zone
        // itself is rewritten too, so later readers of m_nHotZone see a hit on the body.
        m_nHotZone = kZoneWhole;
        SetCursor(LoadCursorA(nullptr, static_cast<UINT_PTR>(GetZoneCursor(m_nHotZone))));
    }
    return result;
}

void CMidiOverView::SelectInRect(const CRect& rect)
{
    if (m_pPart == nullptr)
        return;
    // With the old marks gone, a new band replaces the selection instead of adding to it. The
    // marks of other parts go as well.
    if (CMidi* model = GetMidi())
        model->UnmarkAll(true);
    CMidiViewBase::SelectInRect(rect);
}

bool CMidiOverView::IsTracking() const
{
    return m_bDragging != 0 || CMidiViewBase::IsTracking();
}

// Serves as the paste position of the clipboard commands; a negative start tick counts as 0.
LONG CMidiOverView::CurrentTime() const
{
    const CMidi* model = GetMidi();
    return model != nullptr ? std::max<LONG>(0, model->GetStartTick()) : 0;
}

} // namespace ov
