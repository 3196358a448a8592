// CMidiPianoRoll: painting the keyboard and the program-change lane (the
// base paints the grid, the note bars and the marked ranges of row 0).

#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kKeyPenWidth = 2;
constexpr COLORREF kBlack = 0x000000;
constexpr int kOctave = 12;
constexpr int kNameInset = 3;
constexpr int kNameRightInset = 5;
constexpr int kNameBottomInset = 2;

void HorizontalLine(CDC& dc, int left, int right, int y)
{
    dc.MoveTo(left, y);
    dc.LineTo(right, y);
}

} // namespace

bool CMidiPianoRoll::IsBlackKey(int pitch)
{
    int key = pitch % kOctave;
    // From F on the keys alternate the other way round.
    if (key > 4)
        ++key;
    // Odd means black: pitch 61 gives 1, black; pitch 65 gives 5, raised to 6, white; pitch 66
    // gives 6, raised to 7, black. A negative pitch would give a meaningless answer, so callers
    // check the range first.
    return key % 2 != 0;
}

void CMidiPianoRoll::DrawContents(CDC& dc)
{
    CMidiViewBase::DrawContents(dc);
    const CSize total = GetTotalPixels();
    // The lane hangs from the ruler's middle, right of the keyboard.
    dc.SelectClipRgn(nullptr);
    // The clip rectangle is given in logical coordinates, so the origin must be zero while it is
    // set. The clip then stays put when the origin moves to the lane, and keeps scrolled markers
    // off the keyboard.
    dc.SetViewportOrg(0, 0);
    dc.IntersectClipRect(m_nLeftMargin, 0, total.cx + m_nLeftMargin + 1, m_nTopMargin + total.cy + 1);
    dc.SetViewportOrg(m_nLeftMargin - GetScrollPosition().cx, m_nTopMargin / 2);
    DrawProgramChanges(dc);
}

void CMidiPianoRoll::DrawProgramChanges(CDC& dc)
{
    const CRect visible = GetVisibleGrid();
    const double vertical = LaneZoom();
    // Leaving the loop at the first measure beyond the right edge relies on m_lane being in time
    // order.
    for (const auto& rect : m_lane) {
        if (MidiTruncate(rect->left * m_dHorzZoom) > visible.right)
            break;
        if (MidiTruncate(rect->right * m_dHorzZoom) < visible.left)
            continue;
        rect->Draw(dc, m_dHorzZoom, vertical, m_symbolFonts);
    }
}

void CMidiPianoRoll::DrawRowHeaders(CDC& dc)
{
    const double rowPixels = kPitchUnits * m_dVertZoom;
    // Both edges come from the same formula, so a row's bottom equals the next row's top and
    // rounding does not add up over 128 rows.
    for (int row = 0; row < GetRowCount(); ++row)
        DrawRowHeader(dc, MidiTruncate(row * rowPixels), MidiTruncate((row + 1) * rowPixels), row);
}

void CMidiPianoRoll::DrawRowHeader(CDC& dc, int top, int bottom, int row)
{
    const int pitch = kPitchCount - 1 - row;
    const int width = m_nLeftMargin;
    CRect key(0, top, width, bottom);
    CPen pen;
    pen.CreatePen(PS_SOLID, kKeyPenWidth, kBlack);
    CPen* previous = dc.SelectPen(&pen);
    if (IsBlackKey(pitch)) {
        key.right = width * 3 / 4;
        // The border of the two white keys around it.
        HorizontalLine(dc, 0, width - 1, (top + bottom) / 2);
        dc.FillSolidRect(&key, kBlack);
    } else {
        // The range tests at pitches 0 and 127 must come first. IsBlackKey would call both -1 and
        // 128 black, and the keyboard's outer edges would get no line.
        if (pitch == 0 || !IsBlackKey(pitch - 1))
            HorizontalLine(dc, 0, width - 1, bottom);
        if (pitch == kPitchCount - 1 || !IsBlackKey(pitch + 1))
            HorizontalLine(dc, 0, width - 1, top);
    }
    // The old pen goes back before the local one is destroyed, and it also draws the right edge
    // below.
    dc.SelectPen(previous);
    dc.MoveTo(width - 1, top);
    dc.LineTo(width - 1, bottom);
    if (pitch % kOctave != 0)
        return;
    // Only C keys get here. They are white, so the box starts from the full key width: 100 pixels
    // leave the name 3 to 92.
    CRect name(key);
    name.DeflateRect(kNameInset, kNameInset);
    name.right -= kNameRightInset;
    name.bottom -= kNameBottomInset;
    dc.SetBkMode(TRANSPARENT);
    dc.DrawTextString(CMidiNote::GetPitchName(pitch), &name, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

} // namespace ov
