/*
 * Draws and edits one row of a drum map as lines between drum names and staff positions. The
 * layout step builds two lists of fields with fixed rectangles, and painting, hit testing and
 * dragging work from them; the working row runs parallel to the position list, so both must change
 * together. A press copies the field it hits as the source, moves pick a target of the other kind,
 * and the release links the two and notifies the parent. The map itself is only read. Init comes
 * before use, since it supplies the map, the names and the layout.
 */
#include "Dialogs/Templates/DrumStatic.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/Parts/InstrumentNames.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace ov {

namespace {

// The staff picture: the middle of the staff, the rails and bars.
constexpr int kCentreY = 200;
constexpr int kStep = 15;
// One staff line and the space next to it, so two positions of kStep.
constexpr int kLineStep = 30;
constexpr int kBarHeight = 6;
constexpr int kLedgerCount = 7;
// Keys 35 to 59 fill the right column, one beside each of the 25 positions; this key starts the
// left column, which holds the other 22.
constexpr int kFirstLeftKey = 60;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRailFill = 0xDDDDDD;
constexpr COLORREF kRailOutline = 0xAAAAAA;

// The preview instrument all grids share and the number of grids.
std::unique_ptr<CMidiInstrument>& SharedInstrument()
{
    // Handed out by reference, so that the first grid can fill the pointer and the last one can
    // empty it.
    static std::unique_ptr<CMidiInstrument> instrument;
    return instrument;
}
// Changed without a lock by the constructor and destructor, so grids have to be made and deleted
// on one thread.
int g_nGrids = 0;

class CPlaybackDrumPreview : public IDrumPreview {
public:
    void Play(int key, CMidiInstrument& instrument) override
    {
        CMidiPlayback::GetInstance().PlayPreviewNote(key, 0, &instrument, true);
    }
    void Stop() override
    {
        // GetExisting can give none, and then there is no note to stop.
        if (CMidiPlayback* playback = CMidiPlayback::GetExisting())
            playback->StopPreviewNote();
    }
};

// Not owned: an installed preview must stay alive until another one or null takes its place.
IDrumPreview* g_pPreview = nullptr;

IDrumPreview& Preview()
{
    static CPlaybackDrumPreview playback;
    return g_pPreview != nullptr ? *g_pPreview : playback;
}

bool HasAnchor(const CPoint& point)
{
    // Only the pair (-1, -1) means no anchor; a point with just one coordinate at -1 still counts.
    return point.x != -1 || point.y != -1;
}

// The pair of valid anchors of the two fields nearest horizontally (the
// first on a tie); false when either has none.
bool NearestAnchors(const CDrumField& a, const CDrumField& b, CPoint& from, CPoint& to)
{
    // Names carry one anchor and positions two. A name at x 102 and a position with anchors at 168
    // and 291 give distances of 66 and 189, so the line runs to 168.
    bool found = false;
    int best = 0;
    for (const CPoint& first : a.anchors) {
        for (const CPoint& second : b.anchors) {
            if (!HasAnchor(first) || !HasAnchor(second))
                continue;
            const int distance = std::abs(first.x - second.x);
            if (!found || distance < best) {
                found = true;
                best = distance;
                from = first;
                to = second;
            }
        }
    }
    return found;
}

void FillOutlined(CDC& dc, int left, int top, int right, int bottom, COLORREF fill, COLORREF outline)
{
    // A staff of one line gives an inner rail of height 0, which is left out here.
    if (bottom <= top)
        return;
    CPen pen(PS_SOLID, 1, outline);
    CBrush brush(fill);
    CPen* oldPen = dc.SelectPen(&pen);
    CBrush* oldBrush = dc.SelectBrush(&brush);
    dc.Rectangle(left, top, right, bottom);
    // The old tools go back before the local pen and brush are destroyed, so the context is not
    // left with a deleted tool selected.
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

} // namespace

CDrumStatic::CDrumStatic()
{
    if (g_nGrids++ == 0) {
        SharedInstrument() = std::make_unique<CMidiInstrument>();
        SharedInstrument()->SetPercussion(true);
        SharedInstrument()->SetProgram(0);
        SharedInstrument()->SetTransposition(0);
    }
}

CDrumStatic::~CDrumStatic()
{
    // The filter's handler captures this grid and must not outlive it. If the filter is already
    // gone, the QPointer is null and the delete does nothing.
    delete m_focusFilter;
    DeleteTools();
    if (--g_nGrids == 0)
        SharedInstrument().reset();
}

CMidiInstrument* CDrumStatic::GetPreviewInstrument()
{
    return SharedInstrument().get();
}

void CDrumStatic::SetPreview(IDrumPreview* preview)
{
    g_pPreview = preview;
}

BOOL CDrumStatic::Init(CDrumMap* map, int lines)
{
    // The map and the line count have to be set before BuildLayout, which takes the working row
    // from them.
    m_pMap = map;
    m_nLines = lines;
    for (int key = kFirstKey; key <= kLastKey; ++key)
        m_drumNames[static_cast<std::size_t>(key - kFirstKey)] = GetDrumName(key, kNameSet);
    m_staffArea = CRect(162, 12, 297, 388);
    m_background = kWhite;
    m_linkColour = kBlack;
    m_textColour = kBlack;
    m_highlight = 0xFF0000;
    m_bDragging = false;
    m_bHasTarget = false;
    m_nSoundingKey = 0;
    BuildLayout();
    return TRUE;
}

void CDrumStatic::BuildLayout()
{
    // The lists are rebuilt from nothing, so pointers from HitTest or NameOf do not survive this
    // call. Without a map the working row stays as it was.
    m_keyIndex.clear();
    m_names.clear();
    m_positions.clear();
    if (m_pMap != nullptr)
        m_row = m_pMap->GetRow(m_nLines);
    // Two lines are drawn as three without the middle one.
    const int g = m_nLines == 2 ? 3 : m_nLines;
    // Rows run upwards: key 35 has its anchor at y 379, beside position 0 at y 380, and each
    // further key sits 15 higher.
    for (int n = 0; n < kRowSize; ++n) {
        CDrumField field;
        field.rect = CRect(358, 373 - kStep * n, 458, 386 - kStep * n);
        field.key = kFirstKey + n;
        field.index = n;
        field.kind = CDrumField::kName;
        field.anchors[0] = CPoint(358, 379 - kStep * n);
        m_keyIndex[field.key] = n;
        m_names.push_back(field);
    }
    for (int i = 0; i < kRowSize; ++i) {
        CDrumField field;
        // Positions on the staff itself reach further left than those on ledger lines. Five lines
        // give 8 to 16, five lines and four spaces; one line gives 12 alone, whose middle is 380 -
        // 15 * 12 = 200, the staff's centre.
        const bool inside = i >= 13 - g && i <= 11 + g;
        field.rect = CRect(inside ? 168 : 208, 373 - kStep * i, 291, 387 - kStep * i);
        field.key = m_row[static_cast<std::size_t>(i)];
        field.index = i;
        field.kind = CDrumField::kPosition;
        field.anchors[0] = CPoint(field.rect.left, 380 - kStep * i);
        field.anchors[1] = CPoint(291, 380 - kStep * i);
        m_positions.push_back(field);
    }
    for (int key = kFirstLeftKey; key <= kLastKey; ++key) {
        const int m = key - kFirstLeftKey;
        CDrumField field;
        field.rect = CRect(2, 351 - kStep * m, 102, 364 - kStep * m);
        field.key = key;
        // Continues the count of the right column, so that the index is also the place in m_names:
        // key 60 gets 25 and key 81 gets 46.
        field.index = kRowSize + m;
        field.kind = CDrumField::kName;
        field.anchors[0] = CPoint(102, 357 - kStep * m);
        m_keyIndex[key] = field.index;
        m_names.push_back(field);
    }
    Invalidate();
}

const CDrumField* CDrumStatic::HitTest(CPoint point) const
{
    for (const std::vector<CDrumField>* list : { &m_names, &m_positions }) {
        for (auto field = list->rbegin(); field != list->rend(); ++field) {
            const CRect& rect = field->rect;
            // The right and bottom edges are outside. Names are 13 high at a step of 15, so 2
            // pixels between neighbours belong to neither.
            if (rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom)
                return &*field;
        }
    }
    return nullptr;
}

const CDrumField* CDrumStatic::NameOf(int key) const
{
    // Key 0 and keys outside 35 to 81 have no entry, so such a position gets no link line.
    const auto found = m_keyIndex.find(key);
    if (found == m_keyIndex.end() || found->second < 0 || found->second >= static_cast<int>(m_names.size()))
        return nullptr;
    return &m_names[static_cast<std::size_t>(found->second)];
}

void CDrumStatic::DrawStaff(CDC& dc) const
{
    const int g = m_nLines == 2 ? 3 : m_nLines;
    // An even number of lines has none at the centre, so all shift by half a line step: four lines
    // lie 15 and 45 away from y 200, while five lie 0, 30 and 60 away.
    const int d = g % 2 == 0 ? kStep : 0;
    FillOutlined(dc, 193, 153, 205, 247, kWhite, kBlack);
    // The distance from the centre to the outermost staff line: 2 * 30 - 15 = 45 for four lines,
    // 60 for five.
    const int h = (g / 2) * kLineStep - d;
    const int outer = 180 + d;
    FillOutlined(dc, 168, kCentreY - h, 181, kCentreY + h, kRailFill, kRailOutline);
    FillOutlined(dc, 279, kCentreY - outer, 292, kCentreY + outer, kRailFill, kRailOutline);
    FillOutlined(dc, 208, kCentreY - outer, 221, kCentreY - h, kRailFill, kRailOutline);
    FillOutlined(dc, 208, kCentreY + h, 221, kCentreY + outer, kRailFill, kRailOutline);
    // The first v pairs are staff lines and start at x 168; the pairs beyond them are ledger lines
    // and start at 208. For two lines the loop begins at 1, which leaves out the middle line of
    // the three.
    const int v = (g + 1) / 2;
    const int k0 = m_nLines == 2 ? 1 : 0;
    for (int k = k0; k < kLedgerCount; ++k) {
        const int left = k < v ? 168 : 208;
        const int offset = kLineStep * k + d;
        for (const int y : { kCentreY - offset, kCentreY + offset })
            dc.FillSolidRect(left, y - kBarHeight / 2, 292 - left, kBarHeight, kBlack);
    }
}

void CDrumStatic::DrawName(CDC& dc, const CDrumField& field, COLORREF colour)
{
    const int index = field.key - kFirstKey;
    if (index < 0 || index >= kNameCount)
        return;
    CRect rect = field.rect;
    // The anchor lies on the side facing the staff. In the right column 358 is left of the middle
    // 408, so the text is aligned left; in the left column 102 is right of 52, so it is aligned
    // right.
    const bool rightColumn = field.anchors[0].x < (rect.left + rect.right) / 2;
    dc.SetTextColor(colour);
    dc.DrawTextString(m_drumNames[static_cast<std::size_t>(index)], &rect,
                      DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | (rightColumn ? DT_LEFT : DT_RIGHT));
}

void CDrumStatic::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CDC& dc = *pDC;
    // The tools are made at the first paint and kept until DeleteTools clears the flag, after
    // which the next paint makes them anew.
    if (!m_bToolsMade) {
        m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        m_linkPen.CreatePen(PS_SOLID, 1, m_linkColour);
        m_highlightPen.CreatePen(PS_SOLID, 1, m_highlight);
        m_bToolsMade = true;
    }
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        client = CRect(0, 0, kWidth, kHeight);
    dc.FillSolidRect(&client, m_background);
    DrawStaff(dc);

    CFont* oldFont = dc.SelectFont(&m_font);
    dc.SetBkMode(TRANSPARENT);
    // Fields that take part in the drag are left out of the normal pass and painted in the
    // highlight colour further down.
    const auto isDragged = [this](const CDrumField& field) {
        return m_bDragging && (field.Is(m_source) || (m_bHasTarget && field.Is(m_target)));
    };
    for (auto field = m_names.rbegin(); field != m_names.rend(); ++field) {
        if (!isDragged(*field))
            DrawName(dc, *field, m_textColour);
    }
    CPen* oldPen = dc.SelectPen(&m_linkPen);
    for (auto position = m_positions.rbegin(); position != m_positions.rend(); ++position) {
        const CDrumField* name = position->key != 0 ? NameOf(position->key) : nullptr;
        // A link is hidden only when both its ends take part in the drag, as the highlight line
        // then takes its place. A dragged position's link to another drum stays visible until the
        // drop.
        if (name == nullptr || (isDragged(*position) && isDragged(*name)))
            continue;
        const CPoint& from = name->anchors[0];
        const CPoint& first = position->anchors[0];
        const CPoint& second = position->anchors[1];
        // Joins the side nearer to the name: from x 358 the distance to 291 is 67 and to 168 it is
        // 190, so the right anchor wins.
        const CPoint& to = std::abs(second.x - from.x) < std::abs(first.x - from.x) ? second : first;
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
    }
    if (m_bDragging) {
        for (const CDrumField* field : { &m_source, m_bHasTarget ? &m_target : nullptr }) {
            if (field == nullptr)
                continue;
            if (field->kind == CDrumField::kName)
                DrawName(dc, *field, m_highlight);
            else
                dc.FillSolidRect(&field->rect, m_highlight);
        }
        CPoint from;
        CPoint to;
        if (m_bHasTarget && NearestAnchors(m_source, m_target, from, to)) {
            dc.SelectPen(&m_highlightPen);
            dc.MoveTo(from.x, from.y);
            dc.LineTo(to.x, to.y);
        }
    }
    // Puts back the pen from before the link pen, which also takes out the highlight pen if that
    // was selected last.
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

void CDrumStatic::PrepareWidget()
{
    CStatic::PrepareWidget();
    InstallMessageFilter({ QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseMove });
    QWidget* widget = GetSafeHwnd();
    // The QPointer turns null when the filter is destroyed, so a later widget gets a filter of its
    // own, while a repeated call with a live one stops here.
    if (widget == nullptr || m_focusFilter != nullptr)
        return;
    widget->setFocusPolicy(Qt::ClickFocus);
    m_focusFilter = new LambdaEventFilter(widget);
    m_focusFilter->AddHandler(QEvent::FocusOut, [this](QObject*, QEvent*) {
        OnKillFocus(nullptr);
        return false;
    });
    widget->installEventFilter(m_focusFilter);
}

void CDrumStatic::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Capture keeps moves and the release coming when the pointer leaves the grid, and having the
    // focus is what lets its loss end the drag.
    SetCapture(this);
    SetFocus();
    if ((nFlags & MK_SHIFT) != 0)
        Audition(point);
    // A drag still open at a new press never got its release, so it ends without a link.
    if (m_bDragging)
        CancelDrag();
    m_bHasTarget = false;
    if (const CDrumField* hit = HitTest(point)) {
        // A copy, since a pointer into the lists would not survive a new layout.
        m_source = *hit;
        m_bDragging = true;
        Invalidate();
    }
}

void CDrumStatic::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        const CDrumField* hit = HitTest(point);
        // Only a field of the other kind can be the target. Moving off it, or onto a field of the
        // source's kind, clears the target, so a release there links nothing.
        if (hit != nullptr && hit->kind != m_source.kind) {
            if (!m_bHasTarget || !hit->Is(m_target)) {
                m_target = *hit;
                m_bHasTarget = true;
                Invalidate();
            }
        } else if (m_bHasTarget) {
            m_bHasTarget = false;
            Invalidate();
        }
    }
    if ((nFlags & MK_LBUTTON) != 0 && (nFlags & MK_SHIFT) != 0)
        Audition(point);
}

void CDrumStatic::OnLButtonUp(UINT, CPoint)
{
    Drop();
    if (m_bSounding)
        StopAudition();
    if (GetCapture() == this)
        ReleaseCapture();
}

void CDrumStatic::Drop()
{
    if (m_bDragging && m_bHasTarget) {
        // The drag may have started at either end.
        const CDrumField& name = m_source.kind == CDrumField::kName ? m_source : m_target;
        const CDrumField& position = m_source.kind == CDrumField::kPosition ? m_source : m_target;
        const int key = name.key;
        // The drum's old place is cleared before the new one is stored, or the loop would wipe the
        // new link as well. With key 38 on position 4 and a drop on 12, position 4 becomes 0 and
        // 12 becomes 38; a drum that was on 12 loses its link.
        for (std::size_t index = 0; index < m_row.size(); ++index) {
            if (m_row[index] == key) {
                m_row[index] = 0;
                m_positions[index].key = 0;
            }
        }
        const auto index = static_cast<std::size_t>(position.index);
        if (index < m_row.size()) {
            m_row[index] = static_cast<BYTE>(key);
            m_positions[index].key = key;
        }
        // The drag ends before the parent hears of it, because SendMessage runs the parent's
        // handler before it returns, and that handler may ask for the row or the drag state.
        m_bDragging = false;
        m_bHasTarget = false;
        NotifyParent();
    }
    m_bDragging = false;
    m_bHasTarget = false;
    Invalidate();
}

void CDrumStatic::CancelDrag()
{
    m_bDragging = false;
    m_bHasTarget = false;
    Invalidate();
}

void CDrumStatic::OnRButtonDown(UINT, CPoint point)
{
    // During a drag the right button only gives the drag up; it must not unlink the position under
    // the pointer too.
    if (m_bDragging) {
        CancelDrag();
        return;
    }
    const CDrumField* hit = HitTest(point);
    if (hit == nullptr || hit->kind != CDrumField::kPosition)
        return;
    const auto index = static_cast<std::size_t>(hit->index);
    m_row[index] = 0;
    m_positions[index].key = 0;
    // Also sent when the position had no link before.
    NotifyParent();
    Invalidate();
}

void CDrumStatic::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Goes to the base class's press handler and not to this class's own, so the second press of a
    // double click starts neither a drag nor a sound.
    CStatic::OnLButtonDown(nFlags, point);
}

void CDrumStatic::OnKillFocus(CWnd* pNewWnd)
{
    // Ends what a release would end, but without linking the source and target.
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_bDragging)
        CancelDrag();
    StopAudition();
    CStatic::OnKillFocus(pNewWnd);
}

void CDrumStatic::OnDestroy()
{
    DeleteTools();
    CStatic::OnDestroy();
}

void CDrumStatic::DeleteTools()
{
    // Both OnDestroy and the destructor come here; the flag turns the second call into nothing.
    if (!m_bToolsMade)
        return;
    m_font.DeleteObject();
    m_linkPen.DeleteObject();
    m_highlightPen.DeleteObject();
    m_bToolsMade = false;
}

void CDrumStatic::Audition(CPoint point)
{
    // Runs for each move with Shift held, so a note starts only when the key changes. A new Play
    // takes over from the sounding note without a Stop, and a point outside the fields silences
    // it.
    const CDrumField* hit = HitTest(point);
    if (hit != nullptr) {
        // An unlinked position sounds key 0 too: what sounds is tracked
        // apart from its key.
        if (!m_bSounding || hit->key != m_nSoundingKey) {
            m_nSoundingKey = hit->key;
            m_bSounding = true;
            if (CMidiInstrument* instrument = GetPreviewInstrument())
                Preview().Play(m_nSoundingKey, *instrument);
        }
    } else if (m_bSounding) {
        StopAudition();
    }
}

void CDrumStatic::StopAudition()
{
    if (!m_bSounding)
        return;
    Preview().Stop();
    m_bSounding = false;
    m_nSoundingKey = 0;
}

void CDrumStatic::NotifyParent()
{
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return;
    // Laid out as a control's WM_COMMAND: the control id in the low word, the notification code in
    // the high word, the window in lParam.
    parent->SendMessage(WM_COMMAND, MAKELONG(static_cast<WORD>(GetDlgCtrlID()), kChangeNotification),
                        reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

} // namespace ov
