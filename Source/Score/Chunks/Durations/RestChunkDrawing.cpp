// CRestChunk: drawing boxes, the position handle and the drawing.

#include "Score/Chunks/Durations/RestChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

constexpr int kRestStepCode = 0x100;
// A vertical code of the own staff: the step shifted by 8 with the selector.
constexpr int kRestOwnStaffCode = 0x8000000;
// Steps the tablature box reaches beyond the lines on the voice's side.
constexpr int kRestTabReach = 5;

// Builds a vertical code from a plain step: step 4 becomes 0x8000400.
int RestStepCode(int step)
{
    return kRestOwnStaffCode | (step << 8);
}

// Numerator over 4 of the line spacing the dots start right of the box.
int RestDotGapQuarters(int code)
{
    // With a line spacing of 16 the dots of a half rest start 12 to the right of the box, those of
    // a quarter 8, those of code 7 at its edge and those of codes 8 and 9 at 4.
    if (code <= 3)
        return 3;
    if (code <= 6)
        return 2;
    return code == 7 ? 0 : 1;
}

} // namespace

// A rest without a measure or a staff counts as not on tablature. RegisterBoxes relies on this
// when it uses the measure without a null test after a yes.
bool CRestChunk::IsOnTablature() const
{
    const CMeasure* measure = GetMeasure();
    const CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
    return staff != nullptr && staff->IsTablature();
}

void CRestChunk::RegisterBoxes(CChunkBoxPool& pool, CChunkBox* eventBox, int lineSpacing, int xOffset,
                               std::vector<int>& rowBoxes)
{
    const int x = xOffset + GetX();
    // Fills one pooled box, lists its index for the row and widens the event's box around it. The
    // returned pointer is for setting flags at once, before another box is taken from the pool.
    const auto take = [&](int x1, int y1, int x2, int y2) {
        const int index = pool.Take();
        CChunkBox& box = pool.GetRecord(index);
        box.Set(this, x1, y1, x2, y2, x);
        rowBoxes.push_back(index);
        if (eventBox != nullptr)
            eventBox->Include(box.GetRect());
        return &box;
    };
    if (IsOnTablature()) {
        const CMeasure* measure = GetMeasure();
        const int bottom = measure->GetParam(CMeasure::kBottomLine);
        const int top = bottom + 2 * (measure->GetParam(CMeasure::kLineCount) - 1);
        const int half = lineSpacing * 9 / 16;
        if (GetVoice() == 0)
            take(x - half, RestStepCode(bottom), x + half, RestStepCode(top + kRestTabReach));
        else
            take(x - half, RestStepCode(bottom - kRestTabReach), x + half, RestStepCode(top));
        return;
    }
    const int head = lineSpacing * 9 / 8;
    // Column offset and width count quarters of a head, and multiplying before dividing keeps the
    // fraction. With a spacing of 16 a head is 18 wide, an offset of 2 moves the box by 9 and a
    // half rest of width 8 covers 36.
    int left = x + head * GetColumnOffset() / 4;
    const CVerticalEventChunk* event = GetVerticalEvent();
    // A whole rest alone in its column hangs one head width further left.
    if (GetDurationCode() == kDurationWhole && event != nullptr && event->CountVoices(false) == 1)
        left -= head;
    const int right = left + head * GetWidth() / 4;
    take(left, GetBottom(), right, GetTop());
    // The sign of the fermata chooses its side, negative above and positive below. Its box is four
    // steps high and starts two steps away from the rest's own box.
    if (GetFermata() < 0)
        take(left, GetTop() + 2 * kRestStepCode, right, GetTop() + 6 * kRestStepCode)->AddFlags(CChunkBox::kMarksAbove);
    else if (GetFermata() > 0)
        take(left, GetBottom() - 6 * kRestStepCode, right, GetBottom() - 2 * kRestStepCode)
            ->AddFlags(CChunkBox::kMarksBelow);
}

void CRestChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    if (box == nullptr || IsOnTablature())
        return;
    const int index = pool.Take();
    // The shift brings the staff position to the scale of GetTop and GetBottom.
    pool.GetRecord(index).Set(box->GetRect().CenterPoint().x, m_position << 8, kHitAreaKind, this,
                              kHandlePosition);
    rowHitAreas.push_back(index);
}

void CRestChunk::MoveTo(CChunkHitArea* hitArea, int /*x*/, int y, COperationRecorder& recorder)
{
    if (hitArea != nullptr && hitArea->GetKind() == kHandlePosition)
        SetStaffPositionRecorded(recorder, y >> 8);
}

void CRestChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    // Boxes are told apart by index. Without this test the whole rest would be painted once more
    // for its fermata box.
    const CChunkBox* main = GetHitArea();
    if (main == nullptr || box == nullptr || box->GetIndex() != main->GetIndex())
        return;
    if (IsSelected())
        stateFlags |= CScoreDrawContext::kStateSelected;
    if (IsHidden())
        stateFlags |= CScoreDrawContext::kStateHidden;
    const CRect& rect = box->GetRect();
    const int code = GetDurationCode();
    if (IsOnTablature()) {
        // A tablature rest shows only on screen and in the active row, drawn in the hidden state.
        // The return comes before BeginDraw, so that each BeginDraw here has its EndDraw.
        if (dc.IsPrinting() || (stateFlags & CScoreDrawContext::kStateActiveRow) == 0)
            return;
        dc.BeginDraw(stateFlags | CScoreDrawContext::kStateHidden, GetVoice(), 0);
        dc.DrawTabRest(rect.left, code, GetDots(), GetVoice() == 0);
        dc.EndDraw(1);
        return;
    }
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    dc.DrawRestAt(rect.left, code, m_position);
    if (GetDots() > 0) {
        // The dots stand one step above the position, or three for codes 7 to 9: from 0x88004 that
        // is 0x88005 or 0x88007.
        const int dotStep = m_position + (code >= 7 ? 3 : 1);
        dc.DrawDotsAt(rect.right + box->GetLineSpacing() * RestDotGapQuarters(code) / 4, GetDots(), 1, &dotStep);
    }
    if (GetFermata() != 0) {
        const auto fermata = static_cast<BYTE>(GetFermata());
        // Shifting right by 8 turns the extents back into step codes. A quarter rest at 0x88004
        // has its top at 0x88007 and its bottom at 0x88002, so 0x88009 and 0x87FFE are passed.
        dc.DrawArticulations(rect.CenterPoint().x, (GetTop() >> 8) + 2, (GetBottom() >> 8) - 4, nullptr, fermata);
    }
    dc.EndDraw(1);
}

} // namespace ov
