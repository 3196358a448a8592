// CDurationChunk: the voice a chunk is given and the tuplet markers that
// follow its column.

#include "Score/Chunks/DurationChunk.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Operations/DurationChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TupletChunkData.h"

#include <memory>

namespace ov {

// A refused slot change leaves permanent voices and tuplets as they were, since both are handled
// only after it succeeds.
void CDurationChunk::SetVoice(COperationRecorder& recorder, int voice)
{
    CVerticalEventChunk* event = GetVerticalEvent();
    if (event == nullptr || voice < 0 || voice >= CVerticalEventChunk::kVoiceCount)
        return;
    // Both values must match before the call can stop. A chunk in slot 1 with permanent voice -1
    // that is asked for voice 1 skips the slot change below but still reaches SyncPermanentVoices.
    if (GetVoice() == voice && m_permanentVoice == voice)
        return;
    if (GetVoice() != voice
        && !RecordOrApply(
            &recorder, [&] { return std::make_unique<COpDurationChunkVoice>(*this, voice); },
            [&] { return SetDurationChunkVoice(*this, voice); }))
        return;
    event->SyncPermanentVoices(recorder, voice);
    if (IsBeamed())
        NotImplementedWarn("the beam taking the voice of its chunk", __FILE__, __LINE__);
    // The loop runs over a copy, so a change to m_tuplets during a tuplet's own voice change
    // cannot invalidate it.
    const std::vector<CTupletChunkData*> tuplets = m_tuplets;
    for (CTupletChunkData* tuplet : tuplets) {
        if (!tuplet->GetMembers().empty() && tuplet->GetMembers().front() == this && tuplet->GetVoice() != voice)
            tuplet->SetVoice(recorder, voice);
    }
}

void CDurationChunk::MoveSpanStarts(COperationRecorder& recorder, int position, bool anyMeasure, bool force)
{
    CVerticalEventChunk* event = GetVerticalEvent();
    CMeasure* measure = GetMeasure();
    if (event == nullptr || measure == nullptr)
        return;
    const std::vector<CTupletChunkData*> tuplets = m_tuplets;
    for (CTupletChunkData* tuplet : tuplets) {
        const std::vector<CDurationChunk*>& members = tuplet->GetMembers();
        CLongChunkEnd* start = tuplet->GetStartMarker();
        // Events are compared, not chunks, so a first member in another voice of the same column
        // also qualifies.
        if (members.empty() || members.front()->GetVerticalEvent() != event || start == nullptr)
            continue;
        const bool inMeasure = start->GetMeasure() == measure;
        if (!anyMeasure && !inMeasure)
            continue;
        // With force, a marker at 100 stays for position 120 but moves back for position 80.
        // Without force, a tuplet of two or more members follows the position in both directions.
        if (inMeasure && position >= start->GetPosition() && (force || members.size() < 2))
            continue;
        // A marker from another measure gets here only with anyMeasure, and then moves whatever
        // its old position was.
        start->MoveToMeasure(recorder, *measure, position);
    }
}

void CDurationChunk::MoveSpanEnds(COperationRecorder& recorder, int position, bool anyMeasure, bool force)
{
    CVerticalEventChunk* event = GetVerticalEvent();
    CMeasure* measure = GetMeasure();
    if (event == nullptr || measure == nullptr)
        return;
    const std::vector<CTupletChunkData*> tuplets = m_tuplets;
    for (CTupletChunkData* tuplet : tuplets) {
        const std::vector<CDurationChunk*>& members = tuplet->GetMembers();
        CLongChunkEnd* end = tuplet->GetEndMarker();
        if (members.empty() || members.back()->GetVerticalEvent() != event || end == nullptr)
            continue;
        const bool inMeasure = end->GetMeasure() == measure;
        if (!anyMeasure && !inMeasure)
            continue;
        // This mirrors the start markers: with force, an end at 100 stays for position 80 and
        // moves out for 120. The member count plays no part here.
        if (inMeasure && position <= end->GetPosition() && force)
            continue;
        end->MoveToMeasure(recorder, *measure, position);
    }
}

} // namespace ov
