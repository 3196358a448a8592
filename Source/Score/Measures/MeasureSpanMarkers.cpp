// CMeasure: span markers that stand outside the notes of a measure (after a
// paste or a deletion) move next to the notes, or into the neighbouring
// measure, or their span goes.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/LongChunkEnd.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ov {

namespace {

bool SpanMarkersIsCollected(const CScoreObjectList* collected, const CScoreObject* chunk)
{
    return collected != nullptr && std::find(collected->begin(), collected->end(), chunk) != collected->end();
}

// The chunk as a span marker when the measure still lists it and it is not
// collected: a span deleted for an earlier marker took its other marker
// along, so a chunk no longer listed is not looked at.
CLongChunkEnd* SpanMarkersListed(const CScoreObjectList& chunks, CScoreObject* chunk,
                                 const CScoreObjectList* collected)
{
    if (std::find(chunks.begin(), chunks.end(), chunk) == chunks.end() || SpanMarkersIsCollected(collected, chunk))
        return nullptr;
    return dynamic_cast<CLongChunkEnd*>(chunk);
}

// A chunk that a marker moved into a neighbouring measure is placed beside:
// neither a clef nor a span marker nor a span piece.
bool SpanMarkersIsPlain(const CScoreObject* object)
{
    const auto* chunk = dynamic_cast<const CMeasureChunk*>(object);
    return chunk != nullptr && chunk->GetKind() != MakeKind("clef") && !chunk->IsSpanMarker() && !chunk->IsSpanChunk();
}

// Where one marker's measure stands against another's along the staff:
// < 0 before, 0 the same, > 0 after.
int SpanMarkersCompare(const CMeasure& measure, const CMeasure* other)
{
    if (other == &measure || other == nullptr)
        return 0;
    return other->GetIndexInRow() < measure.GetIndexInRow() ? -1 : 1;
}

// Whether a comes before b in the measure's list.
bool SpanMarkersIsBefore(const CScoreObjectList& chunks, const CScoreObject* a, const CScoreObject* b)
{
    for (const CScoreObject* chunk : chunks) {
        if (chunk == a)
            return true;
        if (chunk == b)
            return false;
    }
    return false;
}

void SpanMarkersDelete(CLongChunkData& span, COperationRecorder& recorder, CScoreObjectList* collected)
{
    if (collected != nullptr) {
        span.CollectChunks(*collected);
        collected->push_back(&span);
        for (CLongChunkEnd* marker : { span.GetStartMarker(), span.GetEndMarker() }) {
            if (marker != nullptr)
                collected->push_back(marker);
        }
    }
    span.Delete(recorder, 0);
}

} // namespace

void CMeasure::FixLeadingSpanMarkers(COperationRecorder& recorder, CScoreObjectList* collected)
{
    std::vector<CScoreObject*> leading;
    for (CScoreObject* chunk : m_chunks) {
        if (chunk->GetKind() == MakeKind("vert"))
            break;
        leading.push_back(chunk);
    }
    for (CScoreObject* chunk : leading) {
        if (CLongChunkEnd* marker = SpanMarkersListed(m_chunks, chunk, collected))
            FixSpanMarker(*marker, recorder, collected);
    }
}

void CMeasure::FixTrailingSpanMarkers(COperationRecorder& recorder, CScoreObjectList* collected)
{
    std::vector<CScoreObject*> trailing;
    for (auto chunk = m_chunks.rbegin(); chunk != m_chunks.rend(); ++chunk) {
        if ((*chunk)->GetKind() == MakeKind("vert"))
            break;
        trailing.push_back(*chunk);
    }
    for (CScoreObject* chunk : trailing) {
        if (CLongChunkEnd* marker = SpanMarkersListed(m_chunks, chunk, collected))
            FixSpanMarker(*marker, recorder, collected);
    }
}

void CMeasure::FixSpanMarker(CLongChunkEnd& marker, COperationRecorder& recorder, CScoreObjectList* collected)
{
    CLongChunkData* span = marker.GetSpanData();
    CLongChunkEnd* start = span != nullptr ? span->GetStartMarker() : nullptr;
    CLongChunkEnd* end = span != nullptr ? span->GetEndMarker() : nullptr;
    if (start == nullptr || end == nullptr)
        return;
    if (&marker == start) {
        const int endSide = SpanMarkersCompare(*this, end->GetMeasure());
        if (CVerticalEventChunk* event = FindNextVerticalEvent(&marker)) {
            if (endSide > 0 || (endSide == 0 && SpanMarkersIsBefore(m_chunks, event, end)))
                marker.SetPosition(&recorder, event->GetPosition() - 1);
            else if (endSide == 0)
                SpanMarkersDelete(*span, recorder, collected);
            return;
        }
        if (endSide == 0) {
            SpanMarkersDelete(*span, recorder, collected);
            return;
        }
        CMeasure* next = GetNext();
        if (next == nullptr)
            return;
        const auto plain = std::find_if(next->m_chunks.begin(), next->m_chunks.end(), SpanMarkersIsPlain);
        const int position =
            plain != next->m_chunks.end() ? static_cast<const CMeasureChunk*>(*plain)->GetPosition() - 1 : 0;
        marker.ChangeMeasure(recorder, *next);
        marker.SetPosition(&recorder, position);
        return;
    }
    if (&marker != end)
        return;
    const int startSide = SpanMarkersCompare(*this, start->GetMeasure());
    if (auto* event = dynamic_cast<CVerticalEventChunk*>(FindPreviousChunk(&marker, MakeKind("vert")))) {
        if (startSide < 0 || (startSide == 0 && SpanMarkersIsBefore(m_chunks, start, event)))
            marker.SetPosition(&recorder, event->GetPosition() + 1);
        else if (startSide == 0)
            SpanMarkersDelete(*span, recorder, collected);
        return;
    }
    if (startSide == 0) {
        SpanMarkersDelete(*span, recorder, collected);
        return;
    }
    CMeasure* previous = GetPrevious();
    if (previous == nullptr)
        return;
    const auto plain = std::find_if(previous->m_chunks.rbegin(), previous->m_chunks.rend(), SpanMarkersIsPlain);
    const int position = plain != previous->m_chunks.rend()
        ? static_cast<const CMeasureChunk*>(*plain)->GetPosition() + 1
        : static_cast<int>(CMeasureChunk::kMeasureEnd);
    marker.ChangeMeasure(recorder, *previous);
    marker.SetPosition(&recorder, position);
}

} // namespace ov
