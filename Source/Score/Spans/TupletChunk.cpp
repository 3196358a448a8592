/*
 * Lays out, hit-tests, drags and draws one measure's share of a tuplet bracket. Heights, style,
 * selection and voice are fetched from the tuplet, and a null tuplet gives a neutral answer.
 * RegisterBoxes stores the rectangle from GetBoxRect, and RegisterHitAreas and Draw work from the
 * box they are given, so the boxes have to exist first. The reach past the end marker ties the
 * steps together: it widens the last piece's box, is stored in the end handle as an offset, and is
 * taken off again by MoveTo before the marker moves.
 */
#include "Score/Spans/TupletChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

// Tool-state bits of the page view.
constexpr DWORD kTupletToolDelete = 0x40;
constexpr DWORD kTupletToolShapes = 0x100 | 0x400 | 0x100000;
constexpr DWORD kTupletToolSelect = 0x10;
constexpr DWORD kTupletToolSelectSpans = 0x10000;
// Drawing state flags.
constexpr DWORD kTupletSelectedFlag = 1;
constexpr DWORD kTupletShowTablatureFlag = 8;
constexpr DWORD kTupletHiddenFlag = 0x10;
// Two steps above and below the bracket.
constexpr int kTupletBoxMargin = 512;

bool TupletIsLevelStyle(int style)
{
    return style == CTupletChunkData::kStyleFlat || style == CTupletChunkData::kStyleNone;
}

// How far the bracket reaches past its end marker: the end offset, which
// carries it over the last member's head, but no nearer than half a line
// spacing to the note that follows in the measure. Spaced tightly, the full
// offset would run the bracket on to that note's stem and draw it as one of
// the tuplet's.
int TupletEndReach(const CTupletChunkData& tuplet, int lineSpacing)
{
    const int offset = tuplet.GetEndHandleOffset(lineSpacing);
    const CLongChunkEnd* marker = tuplet.GetEndMarker();
    const CMeasure* measure = marker != nullptr ? marker->GetMeasure() : nullptr;
    const CVerticalEventChunk* next = measure != nullptr ? measure->FindNextVerticalEvent(marker) : nullptr;
    // At line spacing 16 on a normal staff the offset is 27. A next event 20 units after the
    // marker gives 20 - 8 = 12, one 40 units after gives 32 and is cut to 27, and one 6 units
    // after gives -2 and becomes 0. A missing marker leaves next null, so marker is not read here.
    if (next == nullptr || next->GetX() <= marker->GetX())
        return offset;
    return std::clamp(next->GetX() - lineSpacing / 2 - marker->GetX(), 0, offset);
}

} // namespace

CTupletChunk::CTupletChunk(DWORD id, CTupletChunkData* tuplet) : CLongChunk(MakeKind("tup~"), id, tuplet) {}

CTupletChunkData* CTupletChunk::GetTuplet() const
{
    // The unchecked cast holds because the constructor accepts nothing but a CTupletChunkData.
    return static_cast<CTupletChunkData*>(GetSpanData());
}

CRect CTupletChunk::GetBoxRect(int x, int lineSpacing) const
{
    const CTupletChunkData* tuplet = GetTuplet();
    const int left = x + GetStartX();
    int right = x + GetEndX();
    if (tuplet == nullptr)
        return CRect(left, 0, right, 0);
    if (IsLastPiece())
        right += TupletEndReach(*tuplet, lineSpacing);
    // The end may lie above or below the start, hence min and max: heights 0x8801000 and 0x8800E00
    // give a box from 0x8800C00 to 0x8801200.
    const int start = tuplet->GetBracketHeight(0);
    const int end = tuplet->GetUsedEndHeight();
    return CRect(left, std::min(start, end) - kTupletBoxMargin, right, std::max(start, end) + kTupletBoxMargin);
}

CTupletChunk::SBracket CTupletChunk::GetBracket(const CRect& box, int lineSpacing) const
{
    SBracket bracket;
    const CTupletChunkData* tuplet = GetTuplet();
    bracket.clipLeft = box.left;
    bracket.clipRight = box.right;
    bracket.virtualStart = box.left - GetLengthBefore();
    bracket.virtualEnd = box.right + GetLengthAfter();
    if (tuplet == nullptr)
        return bracket;
    // The last piece's box already contains the reach; the others add it here so that the pieces
    // agree on one bracket end. A first piece boxed 100 to 300 with 150 after it and a reach of 27
    // gets 477, the right edge of a last piece boxed 300 to 477.
    if (!IsLastPiece())
        bracket.virtualEnd += TupletEndReach(*tuplet, lineSpacing);
    bracket.startHeight = tuplet->GetBracketHeight(0);
    bracket.endHeight = tuplet->GetUsedEndHeight();
    bracket.text = tuplet->GetText();
    bracket.style = tuplet->GetStyle();
    bracket.tablature = tuplet->GetStaff() != nullptr && tuplet->GetStaff()->IsTablature();
    bracket.textInside = tuplet->IsTextInside();
    return bracket;
}

bool CTupletChunk::IsSelected() const
{
    return GetTuplet() != nullptr && GetTuplet()->IsSelected();
}

void CTupletChunk::Select()
{
    if (GetTuplet() != nullptr)
        GetTuplet()->Select();
}

void CTupletChunk::Deselect()
{
    if (GetTuplet() != nullptr)
        GetTuplet()->Deselect();
}

int CTupletChunk::GetVoice() const
{
    return GetTuplet() != nullptr ? GetTuplet()->GetVoice() : -1;
}

// Takes away the whole tuplet, not just this measure's share. The pieces go with their tuplet, so
// do not use this one after a successful call.
bool CTupletChunk::Delete(COperationRecorder& recorder)
{
    return GetTuplet() != nullptr && GetTuplet()->Delete(recorder, 0);
}

UINT CTupletChunk::GetCommandId() const
{
    static constexpr struct {
        int first;
        int second;
        UINT command;
    } kTupletCommands[] = { { 3, 2, kTripletCommand },     { 2, 3, kDupletCommand },    { 4, 3, kQuadrupletCommand },
                            { 5, 4, kQuintupletCommand }, { 6, 4, kSextupletCommand }, { 7, 4, kSeptupletCommand } };
    const CTupletChunkData* tuplet = GetTuplet();
    if (tuplet == nullptr)
        return kCustomCommand;
    // Both numbers have to match: 3:2 gives the triplet command, while 3:4 falls through to the
    // custom one. The bracket text plays no part.
    for (const auto& entry : kTupletCommands) {
        if (entry.first == tuplet->GetFirstNumber() && entry.second == tuplet->GetSecondNumber())
            return entry.command;
    }
    return kCustomCommand;
}

bool CTupletChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & 1) != 0)
        return true;
    // The septuplet command 16561 lies outside the run 16498 to 16503, so it needs its own test.
    const bool tupletCommand =
        command == 0 || (command >= kDupletCommand && command <= kCustomCommand) || command == kSeptupletCommand;
    if ((toolFlags & kTupletToolDelete) != 0 && tupletCommand)
        return true;
    if ((toolFlags & kTupletToolShapes) != 0)
        return true;
    // Both bits are needed, and an active command rules the piece out: 0x10010 matches with
    // command 0 but not with 16499.
    return (toolFlags & kTupletToolSelect) != 0 && (toolFlags & kTupletToolSelectSpans) != 0 && command == 0;
}

int CTupletChunk::GetHandleY() const
{
    return GetTuplet() != nullptr ? GetTuplet()->GetBracketHeight(0) : 0;
}

void CTupletChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    if (GetTuplet() == nullptr)
        return;
    const CRect rect = GetBoxRect(xOffset, width);
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, rect.left, rect.top, rect.right, rect.bottom, xOffset + GetStartX());
    rowBoxes.push_back(index);
}

void CTupletChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    CTupletChunkData* tuplet = GetTuplet();
    if (box == nullptr || tuplet == nullptr)
        return;
    const auto addHandle = [&](int x, int y, int handle, int offset) {
        const int index = pool.Take();
        CChunkHitArea& hitArea = pool.GetRecord(index);
        hitArea.Set(x, y, kPointHandle, this, handle);
        hitArea.SetHandleOffset(offset);
        hitArea.SetFlags(CChunkHitArea::kRowCoordinates);
        rowHitAreas.push_back(index);
    };
    // A tuplet inside one measure has a single piece that is both first and last, so it gets both
    // handles; a middle piece gets none.
    if (IsFirstPiece())
        addHandle(box->GetRect().left, tuplet->GetBracketHeight(0), kHandleStart, 0);
    if (IsLastPiece())
        addHandle(box->GetRect().right, tuplet->GetUsedEndHeight(), kHandleEnd,
                  TupletEndReach(*tuplet, box->GetLineSpacing()));
}

void CTupletChunk::MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder)
{
    CTupletChunkData* tuplet = GetTuplet();
    if (hitArea == nullptr || tuplet == nullptr)
        return;
    const int handle = hitArea->GetKind();
    // A level bracket shows the start height at both ends, so either handle records both heights;
    // recording the end alone would not move the bracket.
    const bool level = TupletIsLevelStyle(tuplet->GetStyle());
    if (handle == kHandleStart || level)
        tuplet->RecordBracketHeight(recorder, 0, y);
    if (handle == kHandleEnd || level)
        tuplet->RecordBracketHeight(recorder, 1, y);
    // A marker drag rebuilds the pieces, which may destroy this one: it
    // comes last and works on the tuplet alone.
    CLongChunkEnd* marker = nullptr;
    if (handle == kHandleStart)
        marker = tuplet->GetStartMarker();
    else if (handle == kHandleEnd)
        marker = tuplet->GetEndMarker();
    // An end handle at 327 with offset 27 that is dragged to 350 asks for the marker at 323;
    // without the subtraction the marker would jump right by the reach. With no row on the hit
    // area the drag changes heights alone.
    if (marker != nullptr && hitArea->GetRow() != nullptr)
        marker->DragMarker(x - hitArea->GetHandleOffset(), *hitArea->GetRow(), recorder);
}

void CTupletChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr || GetTuplet() == nullptr)
        return;
    const SBracket bracket = GetBracket(box->GetRect(), box->GetLineSpacing());
    if (bracket.tablature) {
        if (dc.IsPrinting() || (stateFlags & kTupletShowTablatureFlag) == 0)
            return;
        stateFlags |= kTupletHiddenFlag;
    }
    if (IsSelected())
        stateFlags |= kTupletSelectedFlag;
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    dc.DrawTupletBracket(bracket.virtualStart, bracket.startHeight, bracket.clipLeft, bracket.clipRight,
                         bracket.virtualEnd, bracket.endHeight, bracket.text, bracket.style, bracket.tablature,
                         bracket.textInside);
    dc.EndDraw(1);
}

} // namespace ov
