/*
 * Draws the part of a pedal line that lies in one measure and registers its box and drag handles.
 * The line's layout hands each piece the steps of its measure, while kind, vertical position,
 * height and selection are read from the line on every call, so no copy can go stale.
 * RegisterBoxes sets the rectangle from which Draw and RegisterHitAreas later work back to the
 * measure. The steps are borrowed pointers, so a step that goes away must first be taken out with
 * ForgetStep.
 */
#include "Score/Spans/Pedals/LongPedalChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"

#include <algorithm>

namespace ov {

namespace {

constexpr DWORD kPedalLineDeleteMode = 0x40;
constexpr DWORD kPedalLineInsertMode = 0x10;
constexpr DWORD kPedalLineSelectMode = 0x100;
constexpr DWORD kPedalLineHideToggle = 0x10010;
constexpr int kPedalLineHitTest = 1;
constexpr DWORD kPedalLineSelectedFlag = 1;

} // namespace

CLongPedalChunk::CLongPedalChunk(DWORD id, CLongPedalChunkData& line) : CLongChunk(MakeKind("ped~"), id, &line) {}

CLongPedalChunkData* CLongPedalChunk::GetLine() const
{
    // The cast holds because the constructor accepts nothing but a pedal line as span data.
    return static_cast<CLongPedalChunkData*>(GetSpanData());
}

void CLongPedalChunk::ForgetStep(const CLongPedalStepChunk& step)
{
    // Only the pointer is removed; the step lives on, and a step not held here changes nothing.
    m_steps.erase(std::remove(m_steps.begin(), m_steps.end(), &step), m_steps.end());
}

CLongPedalChunk::SDrawing CLongPedalChunk::GetDrawing(int x0, int x1) const
{
    // These are the ends of the whole line seen from this piece: with x0 = 20 and a length of 100
    // before it, startX is -80. A slanted bracket needs them to keep one slope across all its
    // pieces.
    SDrawing drawing{ x0 - GetLengthBefore(), x1 + GetLengthAfter(), 0, 0, {} };
    const CLongPedalChunkData* line = GetLine();
    if (line == nullptr)
        return drawing;
    drawing.lineY = line->GetBasePitch();
    drawing.hookY = line->GetBasePitch() + line->GetHeight();
    if (line->GetLineKind() == CLongPedalChunkData::kBracket)
        return drawing;
    // x0 is the piece's start: the measure's left edge lies start x before.
    for (const CLongPedalStepChunk* step : m_steps) {
        // The outer steps are the line's ends and get no notch. A middle step at x 150 in a piece
        // starting at 30 gives a notch at 120.
        if (!line->IsFirstStep(*step) && !line->IsLastStep(*step))
            drawing.notches.push_back(step->GetX() - GetStartX());
    }
    return drawing;
}

void CLongPedalChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    const CLongPedalChunkData* line = GetLine();
    if (box == nullptr || line == nullptr)
        return;
    // Selection belongs to the line, so its pieces light up together.
    if (line->IsSelected())
        stateFlags |= kPedalLineSelectedFlag;
    const SDrawing drawing = GetDrawing(box->GetRect().left, box->GetRect().right);
    dc.BeginDraw(stateFlags, -1, 0);
    if (line->GetLineKind() == CLongPedalChunkData::kBracket)
        dc.DrawPedalLineSlanted(drawing.startX, box->GetRect().left, box->GetRect().right, drawing.endX,
                                drawing.lineY, drawing.hookY);
    else
        dc.DrawPedalLine(drawing.startX, box->GetRect().left, box->GetRect().right, drawing.endX, drawing.lineY,
                         drawing.hookY, drawing.notches);
    dc.EndDraw(1);
}

void CLongPedalChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    const CLongPedalChunkData* line = GetLine();
    if (line == nullptr)
        return;
    // With xOffset 200 and a start x of 30, the box begins at 230.
    const int left = xOffset + GetStartX();
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, left, line->GetBasePitch(), xOffset + GetEndX() + GetEndHandleOffset(width),
                              line->GetBasePitch() + line->GetHeight(), left);
    rowBoxes.push_back(index);
}

void CLongPedalChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    const CLongPedalChunkData* line = GetLine();
    if (box == nullptr || line == nullptr)
        return;
    // Undoes the start x added in RegisterBoxes, because step positions count from the measure's
    // left edge: 230 - 30 gives 200 again.
    const int measureLeft = box->GetRect().left - GetStartX();
    const auto add = [&](CLongPedalStepChunk* step, int y, int subKind, int code) {
        const int index = pool.Take();
        CChunkHitArea& hitArea = pool.GetRecord(index);
        hitArea.Set(measureLeft + step->GetX(), y, subKind, step, code);
        hitArea.SetFlags(CChunkHitArea::kRowCoordinates);
        rowHitAreas.push_back(index);
    };
    for (CLongPedalStepChunk* step : m_steps) {
        // An outer step gets two handles, one for the vertical position and one for the height; a
        // middle step gets one at half height. With position 100 and height 40 they lie at 100 and
        // 140, or at 120.
        if (line->IsFirstStep(*step) || line->IsLastStep(*step)) {
            add(step, line->GetBasePitch(), CLongPedalStepChunk::kEndSubKind, CLongPedalStepChunk::kHandleBase);
            add(step, line->GetBasePitch() + line->GetHeight(), CLongPedalStepChunk::kEndSubKind,
                CLongPedalStepChunk::kHandleHeight);
        } else {
            add(step, line->GetBasePitch() + line->GetHeight() / 2, CLongPedalStepChunk::kMiddleSubKind,
                CLongPedalStepChunk::kHandleMove);
        }
    }
}

bool CLongPedalChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    const CLongPedalChunkData* line = GetLine();
    // Comes first, so a hit test matches whatever the tool and command are.
    if ((mode & kPedalLineHitTest) != 0)
        return true;
    if ((toolFlags & kPedalLineDeleteMode) != 0
        && (command == CLongPedalChunkData::kNotchedCommandId || command == CLongPedalChunkData::kBracketCommandId))
        return true;
    // This value contains the insert bit 0x10. The whole mask is therefore compared, and ahead of
    // the insert test, which would otherwise see this mode as inserting.
    if ((toolFlags & kPedalLineHideToggle) == kPedalLineHideToggle)
        return command == 0;
    if ((toolFlags & kPedalLineInsertMode) != 0 && command == CLongPedalChunkData::kNotchedCommandId
        && line != nullptr && line->GetLineKind() == CLongPedalChunkData::kNotched)
        return true;
    return (toolFlags & kPedalLineSelectMode) != 0;
}

UINT CLongPedalChunk::GetCommandId() const
{
    const CLongPedalChunkData* line = GetLine();
    // A piece without a line answers with the notched command.
    return line != nullptr && line->GetLineKind() == CLongPedalChunkData::kBracket
        ? CLongPedalChunkData::kBracketCommandId
        : CLongPedalChunkData::kNotchedCommandId;
}

} // namespace ov
