/*
 * Rebuilds a slur's pieces, stems and x layout from its two markers, and computes the curve that
 * the pieces share. RebuildChunks runs the three stages in order, and the stem stage may move the
 * end marker that the layout then reads.
 */
#include "Score/Spans/Arcs/SlurChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/SpanVoiceWalk.h"

#include <algorithm>

namespace ov {

int CSlurChunkData::GetStartOffset(int lineSpacing)
{
    // Spacing 12 gives 108 / 16 = 6, so -6.
    return -(9 * lineSpacing / 16);
}

int CSlurChunkData::GetEndOffset(int lineSpacing)
{
    // Each division truncates, so their order matters: spacing 12 gives 13, then 39 / 4 = 9, where
    // a single division would give 10.
    return (9 * lineSpacing / 8) * 3 / 4;
}

void CSlurChunkData::RebuildChunks()
{
    CLongChunkEnd* start = GetStartMarker();
    CLongChunkEnd* end = GetEndMarker();
    if (start != nullptr && end != nullptr)
        RebuildPieces(start->GetMeasure(), end->GetMeasure());
    else
        RebuildPieces(nullptr, nullptr);
    RebuildStems();
    UpdateGeometry();
}

void CSlurChunkData::RebuildStems()
{
    // Leaving the old stems first keeps a stem from being listed twice. AddSlur then leads back to
    // AddStem in the order of the walk.
    RemoveFromAllStems();
    CLongChunkEnd* start = GetStartMarker();
    CLongChunkEnd* end = GetEndMarker();
    if (start == nullptr)
        return;
    ForEachVoiceChunkBetween(*start, end, GetVoice(), [this](CChunk& chunk) {
        if (auto* stem = AsStem(&chunk))
            stem->AddSlur(*this);
    });
    if (m_stems.empty() || end == nullptr)
        return;
    // The end marker closes right after the last stem when that stem stands
    // in the end marker's measure; elsewhere the position would mean a
    // place the slur never reaches.
    const CVerticalEventChunk* event = m_stems.back()->GetVerticalEvent();
    // A last event at 0x4000 puts the marker at 0x4001.
    if (event != nullptr && event->GetMeasure() == end->GetMeasure() && end->GetPosition() != event->GetPosition() + 1)
        end->SetPosition(nullptr, event->GetPosition() + 1);
}

void CSlurChunkData::UpdateGeometry()
{
    const CLongChunkEnd* start = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    if (GetPieces().empty() || start == nullptr || end == nullptr)
        return;
    LayPiecesEndToEnd(start->GetX(), end->GetX());
}

ArcCurve CSlurChunkData::GetPieceCurve(const CLongChunk& piece, int boxLeft, int boxRight, int lineSpacing,
                                       bool drawing) const
{
    ArcCurve curve;
    // Widening the box by the lengths before and after it gives each piece the ends of the whole
    // slur.
    curve[0] = SArcPoint{ boxLeft - piece.GetLengthBefore(), GetPoint(0).y };
    curve[3] = SArcPoint{ boxRight + piece.GetLengthAfter(), GetPoint(3).y };
    if (drawing) {
        // The first and last boxes carry the offsets already; the others
        // add them so that every piece describes the same curve.
        if (!piece.IsFirstPiece())
            curve[0].x -= GetStartOffset(lineSpacing);
        if (!piece.IsLastPiece())
            curve[3].x += GetEndOffset(lineSpacing);
    }
    // Control points are relative to their ends: x runs inwards, y adds to the end's height.
    curve[1] = SArcPoint{ curve[0].x + GetPoint(1).x, GetPoint(0).y + GetPoint(1).y };
    curve[2] = SArcPoint{ curve[3].x - GetPoint(2).x, GetPoint(3).y + GetPoint(2).y };
    if (drawing) {
        // Ends at 100 and 300 with control x 600 give 700 and -300, so both controls meet at 200.
        if (curve[2].x < curve[1].x) {
            const int middle = (curve[1].x + curve[2].x) / 2;
            curve[1].x = middle;
            curve[2].x = middle;
        }
        // P3 is raised to P0 before it serves as the upper limit, so reversed ends collapse onto
        // P0.
        curve[1].x = std::max(curve[1].x, curve[0].x);
        curve[2].x = std::max(curve[2].x, curve[0].x);
        curve[3].x = std::max(curve[3].x, curve[0].x);
        curve[1].x = std::min(curve[1].x, curve[3].x);
        curve[2].x = std::min(curve[2].x, curve[3].x);
    }
    return curve;
}

} // namespace ov
