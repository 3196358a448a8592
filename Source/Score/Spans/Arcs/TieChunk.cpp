/*
 * Gives each measure's piece of a tie its box and, when drawn, the part of the curve that falls in
 * that box. The tie itself works out rectangle and curve, so the piece passes itself along as the
 * argument and adds only its identity and the page offset. Without a tie a piece registers no box,
 * draws nothing, answers voice -1 and refuses deletion.
 */
#include "Score/Spans/Arcs/TieChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/Arcs/TieChunkData.h"

namespace ov {

CTieChunk::CTieChunk(DWORD id, CTieChunkData* tie) : CArcChunk(MakeKind("tie~"), id, tie) {}

CTieChunkData* CTieChunk::GetTie() const
{
    return static_cast<CTieChunkData*>(GetSpanData());
}

int CTieChunk::GetVoice() const
{
    return GetTie() != nullptr ? GetTie()->GetVoice() : -1;
}

bool CTieChunk::Delete(COperationRecorder& recorder)
{
    return GetTie() != nullptr && GetTie()->Delete(recorder, 0);
}

void CTieChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int /*width*/, std::vector<int>& rowBoxes)
{
    if (GetTie() == nullptr)
        return;
    const CRect rect = GetTie()->GetBoxRect(*this, xOffset);
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, rect.left, rect.top, rect.right, rect.bottom, xOffset + GetStartX());
    rowBoxes.push_back(index);
}

void CTieChunk::RegisterHitAreas(CChunkHitAreaPool& /*pool*/, std::vector<int>& /*rowHitAreas*/, CChunkBox* /*box*/)
{
}

void CTieChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    const CTieChunkData* tie = GetTie();
    ArcCurve curve;
    // GetRowCurve fills the curve only when it answers true, so this test has to precede the
    // copying of the points.
    if (box == nullptr || tie == nullptr || !tie->GetRowCurve(*this, *box, curve))
        return;
    CScoreDrawContext::CurvePoint points[CArcChunkData::kPointCount];
    for (std::size_t index = 0; index < curve.size(); ++index)
        points[index] = { curve[index].x, curve[index].y };
    dc.BeginDraw(stateFlags, tie->GetVoice(), 0);
    // Boxes from 100 to 300 and from 300 to 500 in one row get the same curve, and the edges
    // passed here limit each piece to its own part.
    dc.DrawSlurCurve(points, box->GetRect().left, box->GetRect().right);
    dc.EndDraw(1);
}

} // namespace ov
