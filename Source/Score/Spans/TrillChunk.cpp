/*
 * Represents a trill within one measure: it computes the box and the wavy line there and passes
 * selection, voice and deletion on to the shared CTrillChunkData. RegisterBoxes stores the
 * rectangle from GetBoxRect in the box pool, and Draw turns such a box into line coordinates
 * through GetLine. The tool methods decide whether a palette command applies to the trill and
 * change its accidental. Without trill data the methods fall back to neutral answers such as
 * false, -1 or 0.
 */
#include "Score/Spans/TrillChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/TrillChunkData.h"

namespace ov {

namespace {

// Tool-state bits of the page view.
constexpr DWORD kTrillToolInsert = 0x10;
constexpr DWORD kTrillToolDelete = 0x40;
// Any one of these bits is enough for MatchesTool, whatever the command.
constexpr DWORD kTrillToolShapes = 0x100 | 0x400 | 0x100000;
constexpr DWORD kTrillToolSelectSpans = 0x10000;
constexpr DWORD kTrillSelectedFlag = 1;
// One step above and below the line.
constexpr int kTrillBoxMargin = 256;
// How far above the line the sign reaches on the first piece: "tr" alone,
// and with an ornament accidental over it.
constexpr int kTrillSignReach = 3 * 256;
constexpr int kTrillSignAccidentalReach = 6 * 256;

bool TrillIsAccidentalCommand(UINT command)
{
    return command == CTrillChunk::kSharpCommand || command == CTrillChunk::kFlatCommand
        || command == CTrillChunk::kNaturalCommand;
}

} // namespace

CTrillChunk::CTrillChunk(DWORD id, CTrillChunkData* trill) : CLongChunk(MakeKind("tri~"), id, trill) {}

// The cast relies on the constructor, which takes nothing but a CTrillChunkData as span data.
CTrillChunkData* CTrillChunk::GetTrill() const
{
    return static_cast<CTrillChunkData*>(GetSpanData());
}

CRect CTrillChunk::GetBoxRect(int x, int lineSpacing) const
{
    const CTrillChunkData* trill = GetTrill();
    const int left = x + GetStartX();
    int right = x + GetEndX();
    if (trill == nullptr)
        return CRect(left, 0, right, 0);
    // The end handle sits beyond the end marker, so the last piece's box must reach further: 18
    // more for a line spacing of 16.
    if (IsLastPiece())
        right += trill->GetEndHandleOffset(lineSpacing);
    const int height = trill->GetBasePitch();
    int reach = kTrillBoxMargin;
    if (IsFirstPiece())
        reach = trill->GetAccidental() != 0 ? kTrillSignAccidentalReach : kTrillSignReach;
    // Heights grow upward, so the rectangle's top holds the lower value. A first piece without an
    // accidental runs from height - 256 to height + 768, a later piece to height + 256.
    return CRect(left, height - kTrillBoxMargin, right, height + reach);
}

// Gives the whole trill's extent as seen from this piece, with the box as the clip range. A box
// from 100 to 300 with 150 before it and 200 after it gives a virtual start of -50 and a virtual
// end of 500.
CTrillChunk::SLine CTrillChunk::GetLine(const CRect& box, int lineSpacing) const
{
    SLine line;
    const CTrillChunkData* trill = GetTrill();
    line.clipLeft = box.left;
    line.clipRight = box.right;
    line.virtualStart = box.left - GetLengthBefore();
    line.virtualEnd = box.right + GetLengthAfter();
    line.withSign = IsFirstPiece();
    if (trill == nullptr)
        return line;
    // The last piece's box already contains the handle offset. Adding it for the others makes the
    // pieces agree on where the line ends.
    if (!IsLastPiece())
        line.virtualEnd += trill->GetEndHandleOffset(lineSpacing);
    line.height = trill->GetBasePitch();
    line.accidental = trill->GetAccidental();
    return line;
}

bool CTrillChunk::ApplyAccidentalTool(COperationRecorder& recorder, DWORD toolFlags, UINT command)
{
    CTrillChunkData* trill = GetTrill();
    if (trill == nullptr)
        return false;
    // Insert is tested first and wins when both bits are set. A command that is none of the three
    // accidentals still counts as applied here and clears the accidental.
    if ((toolFlags & kTrillToolInsert) != 0) {
        int accidental = 0;
        if (command == kSharpCommand)
            accidental = CTrillChunkData::kSharp;
        else if (command == kFlatCommand)
            accidental = CTrillChunkData::kFlat;
        else if (command == kNaturalCommand)
            accidental = CTrillChunkData::kNatural;
        trill->SetTrillAccidental(recorder, accidental);
        return true;
    }
    if ((toolFlags & kTrillToolDelete) != 0 && command >= kSharpCommand && command <= kNaturalCommand) {
        trill->SetTrillAccidental(recorder, 0);
        return true;
    }
    return false;
}

bool CTrillChunk::IsSelected() const
{
    return GetTrill() != nullptr && GetTrill()->IsSelected();
}

void CTrillChunk::Select()
{
    if (GetTrill() != nullptr)
        GetTrill()->Select();
}

void CTrillChunk::Deselect()
{
    if (GetTrill() != nullptr)
        GetTrill()->Deselect();
}

int CTrillChunk::GetVoice() const
{
    return GetTrill() != nullptr ? GetTrill()->GetVoice() : -1;
}

bool CTrillChunk::Delete(COperationRecorder& recorder)
{
    return GetTrill() != nullptr && GetTrill()->Delete(recorder, 0);
}

UINT CTrillChunk::GetCommandId() const
{
    return CTrillChunkData::kTrillCommand;
}

bool CTrillChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    // Bit 0 of the mode accepts the trill before tool or command is looked at.
    if ((mode & 1) != 0)
        return true;
    if ((toolFlags & kTrillToolInsert) != 0 && TrillIsAccidentalCommand(command))
        return true;
    if ((toolFlags & kTrillToolDelete) != 0
        && (command == 0 || TrillIsAccidentalCommand(command) || command == CTrillChunkData::kTrillCommand))
        return true;
    if ((toolFlags & kTrillToolShapes) != 0)
        return true;
    // With command 0, flags 0x10 alone do not match, while 0x10010 do.
    return (toolFlags & kTrillToolInsert) != 0 && (toolFlags & kTrillToolSelectSpans) != 0 && command == 0;
}

int CTrillChunk::GetHandleY() const
{
    return GetTrill() != nullptr ? GetTrill()->GetBasePitch() : 0;
}

void CTrillChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    if (GetTrill() == nullptr)
        return;
    // The width argument serves as the line spacing here, which GetBoxRect needs for the handle
    // offset on the last piece.
    const CRect rect = GetBoxRect(xOffset, width);
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, rect.left, rect.top, rect.right, rect.bottom, xOffset + GetStartX());
    // The row keeps the pool index, through which the record can be found again.
    rowBoxes.push_back(index);
}

void CTrillChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr || GetTrill() == nullptr)
        return;
    // Selection belongs to the trill, so its pieces take the selected look together.
    if (IsSelected())
        stateFlags |= kTrillSelectedFlag;
    const SLine line = GetLine(box->GetRect(), box->GetLineSpacing());
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    dc.DrawTrill(line.withSign, line.virtualStart, line.clipLeft, line.clipRight, line.virtualEnd, line.height,
                 line.accidental);
    dc.EndDraw(1);
}

} // namespace ov
