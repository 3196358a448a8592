// CENFStaff: the row's extent from the registered rows, and the drawing of
// its measures, boxes, lyrics, barlines and handles.

#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/PageViewState.h"
#include "Score/PageLayout/Pages/RecordPool.h"

namespace ov {

namespace {

// Application setting: "Print colors".
constexpr UINT kEnfStaffPrintColours = 1539;
// Page-view state bits of the tools.
constexpr UINT kEnfStaffShapeEditingState = 0x1000;
constexpr UINT kEnfStaffShowHiddenState = 0x2000;

// The layout units of a device length at the scale.
int EnfStaffToLayout(double device, double scale)
{
    // At scale 200 a device length of 150 gives 75. The fraction is cut off, and a scale of zero
    // or less gives 0 instead of a division by zero.
    return scale > 0.0 ? static_cast<int>(device * 100.0 / scale) : 0;
}

} // namespace

// Without a view, in a preview and while rendering, the colour setting alone decides between the
// active state and black. In the editing view the row's activity and the tool bits are combined
// into one state.
UINT CENFStaff::GetDrawState(const IPageViewState* view) const
{
    if (view == nullptr || view->IsPreview() || view->IsRendering())
        return CDrawSettings(GetAppPropertiesOwner()).Bool(kEnfStaffPrintColours, false)
            ? CScoreDrawContext::kStateActiveRow
            : CScoreDrawContext::kStateBlack;
    UINT state = view->IsStaffRowActive(this) ? CScoreDrawContext::kStateActiveRow : 0;
    const DWORD tools = view->GetToolBits();
    if ((tools & IPageViewState::kToolShapeEditing) != 0)
        state |= kEnfStaffShapeEditingState;
    if ((tools & IPageViewState::kToolShowHidden) != 0)
        state |= kEnfStaffShowHiddenState;
    return state;
}

// Works out the row's extent from the registered rows without drawing, so positions can be known
// before Draw has run. The context keeps this row selected.
void CENFStaff::UpdateGeometry(CScoreDrawContext& dc)
{
    dc.SetStaffRow(this);
    const CScoreDrawContext::StaffRow* row = dc.GetSelectedRow();
    // If the context has no such row registered or did not take the selection, the former geometry
    // stays.
    if (row == nullptr || dc.GetStaffRow() != this)
        return;
    long long right = row->x;
    for (const CMeasure* measure : m_measures)
        right += measure != nullptr ? measure->GetWidth() : 0;
    const double scale = dc.GetScale();
    // Two steps make one line spacing: steps 8 and 0 with spacing 10 and a top at 100 put the
    // bottom at 140 in device units, which is then scaled.
    SetGeometry(row->x, EnfStaffToLayout(row->topY, scale), static_cast<int>(right),
                EnfStaffToLayout((row->topStep - row->bottomStep) / 2 * row->spacing + row->topY, scale));
}

// Draws the staff and ledger lines and, for the row whose shapes are being edited, the links
// between hit areas. It also refreshes the row's extent and builds missing boxes, so DrawBoxes and
// the other box methods find their lists filled after it.
void CENFStaff::Draw(CScoreDrawContext& dc, IPageViewState* view, const std::vector<CENFColumnRecord>& columns)
{
    dc.PushOrigin();
    dc.SetStaffRow(this);
    // Boxes are kept between draws. Hidden items are taken in or left out at building time, so a
    // change of that tool bit shows only after the boxes have been cleared.
    if (!m_boxesBuilt) {
        BuildBoxes(columns, false,
                   view != nullptr && (view->GetToolBits() & IPageViewState::kToolShowHidden) != 0);
        CScoreDrawContext::OssiaRanges ranges;
        ranges.reserve(m_ossiaRanges.size());
        for (const OssiaRange& range : m_ossiaRanges)
            ranges.emplace_back(range.from, range.to);
        dc.SetOssiaRanges(ranges);
    }
    const CScoreDrawContext::StaffRow* row = dc.GetSelectedRow();
    const double scale = dc.GetScale();
    if (row != nullptr) {
        m_topY = EnfStaffToLayout(row->topY, scale);
        m_bottomY = EnfStaffToLayout((row->topStep - row->bottomStep) / 2 * row->spacing + row->topY, scale);
    }
    // Both edges start at the origin, and the right one grows with the widths in the first pass
    // below.
    m_leftX = m_rightX = dc.GetOriginX();
    const bool ossia = IsOssia() && row != nullptr;
    if (ossia)
        dc.ClipToOssiaRanges(row->ossiaRanges);

    const UINT state = GetDrawState(view);
    // Only the current row of an editing view qualifies, so previews and rendered output carry no
    // links.
    const bool editingShapes = view != nullptr && !view->IsPreview() && !view->IsRendering()
        && (view->GetToolBits() & IPageViewState::kToolShapeEditing) != 0 && view->GetCurrentRow() == this;
    if (editingShapes) {
        // Hit areas are registered on first need; DrawHandles draws whatever this has put in the
        // list.
        if (!m_hitAreasBuilt)
            RegisterHitAreas();
        for (const int index : m_hitAreas) {
            const CChunkHitArea* hitArea = m_pHitAreaPool->FindRecord(index);
            if (hitArea != nullptr && hitArea->GetPartner() != nullptr)
                dc.DrawHitAreaLink(*hitArea);
        }
    }

    dc.BeginDraw(state, -1, 0);
    dc.PushOrigin();
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        measure->DrawStaff(dc, state, false);
        dc.MoveOrigin(measure->GetWidth());
        m_rightX += measure->GetWidth();
    }
    dc.PopOrigin();
    // The second pass starts again from the left edge, which is why the origin was saved around
    // the first. Ledger lines thus follow the staff lines of the whole row.
    dc.PushOrigin();
    for (const CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        measure->DrawLedgerLines(dc);
        dc.MoveOrigin(measure->GetWidth());
    }
    dc.PopOrigin();
    // Matches the push at the top of the method and gives the caller its origin back.
    dc.PopOrigin();
    dc.EndDraw(1);
    // The clip would otherwise stay in force for whatever is drawn next.
    if (ossia)
        dc.ResetClip();
}

void CENFStaff::DrawBoxes(CScoreDrawContext& dc, IPageViewState* view, const CRect* clip)
{
    dc.SetStaffRow(this);
    const UINT state = GetDrawState(view);
    dc.PushOrigin();
    // Box coordinates count from the row's left edge, so the origin is moved to the staff for the
    // loop and restored after it.
    dc.SetOriginToStaff();
    for (const int index : m_chunkBoxes) {
        CChunkBox* box = m_pBoxPool->FindRecord(index);
        if (box != nullptr && dc.IsBoxInUpdateRange(box, clip))
            box->Draw(dc, state, nullptr, 0);
    }
    dc.PopOrigin();
}

// The events are handed their neighbours in list order. A neighbour is null at either end of the
// row, and also where the record at that place is gone.
void CENFStaff::DrawVerticalEvents(CScoreDrawContext& dc)
{
    dc.SetStaffRow(this);
    dc.PushOrigin();
    dc.SetOriginToStaff();
    for (std::size_t index = 0; index < m_eventBoxes.size(); ++index) {
        const CChunkBox* box = m_pBoxPool->FindRecord(m_eventBoxes[index]);
        if (box == nullptr)
            continue;
        const CChunkBox* previous = index > 0 ? m_pBoxPool->FindRecord(m_eventBoxes[index - 1]) : nullptr;
        const CChunkBox* next =
            index + 1 < m_eventBoxes.size() ? m_pBoxPool->FindRecord(m_eventBoxes[index + 1]) : nullptr;
        box->DrawVerticalEvent(dc, previous, next);
    }
    dc.PopOrigin();
}

void CENFStaff::DrawBarlineBoxes(CScoreDrawContext& dc, const CRect* clip)
{
    dc.SetStaffRow(this);
    // The clip serves only to choose the state here: with one the barlines get the active state,
    // without one black. No barline is skipped for lying outside it.
    const UINT state = clip != nullptr ? CScoreDrawContext::kStateActiveRow : CScoreDrawContext::kStateBlack;
    dc.PushOrigin();
    dc.SetOriginToStaff();
    for (const int index : m_barlineBoxes) {
        if (CChunkBox* box = m_pBoxPool->FindRecord(index))
            box->Draw(dc, state, nullptr, 0);
    }
    dc.PopOrigin();
}

// Draws nothing for a row whose hit areas have not been registered, since its list is then empty.
void CENFStaff::DrawHandles(CScoreDrawContext& dc)
{
    dc.SetStaffRow(this);
    dc.PushOrigin();
    dc.SetOriginToStaff();
    for (const int index : m_hitAreas) {
        if (CChunkHitArea* hitArea = m_pHitAreaPool->FindRecord(index))
            dc.DrawHandle(*hitArea);
    }
    dc.PopOrigin();
}

} // namespace ov
