// CDurationChunk: the voice a chunk is given (with its beam, its tuplets and
// the chunks tied to it) and the tuplet markers that follow its column.

#include "Score/Chunks/Durations/DurationChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TupletChunkData.h"

#include <memory>

namespace ov {

// Gives the chunk a voice and carries it on to its column, its beam, the tuplets it starts and the
// chunks tied to it. A missing event, a voice out of range or a change already under way leaves
// everything as it is.
void CDurationChunk::SetVoice(COperationRecorder& recorder, int voice)
{
    CVerticalEventChunk* event = GetVerticalEvent();
    if (event == nullptr || voice < 0 || voice >= CVerticalEventChunk::kVoiceCount || m_voiceChanging)
        return;
    // Both voices must match to stop here. If only the permanent one differs, the operation below
    // is skipped but the rest still runs.
    if (GetVoice() == voice && m_permanentVoice == voice)
        return;
    // A failed change returns before the guard is set, so the chunk stays open to later attempts.
    if (GetVoice() != voice
        && !RecordOrApply(
            &recorder, [&] { return std::make_unique<COpDurationChunkVoice>(*this, voice); },
            [&] { return SetDurationChunkVoice(*this, voice); }))
        return;
    // A beam or a tie that leads back to this chunk ends there.
    m_voiceChanging = true;
    event->SyncPermanentVoices(recorder, voice);
    if (m_pBeam != nullptr)
        m_pBeam->SetVoiceOfStems(recorder, voice);
    // A copy is walked, since changing a tuplet's voice may alter the member list.
    const std::vector<CTupletChunkData*> tuplets = m_tuplets;
    for (CTupletChunkData* tuplet : tuplets) {
        // Only the first member passes the voice on, so a later member can change without taking
        // the tuplet along.
        if (!tuplet->GetMembers().empty() && tuplet->GetMembers().front() == this && tuplet->GetVoice() != voice)
            tuplet->SetVoice(recorder, voice);
    }
    for (int index = 0; index < 2; ++index) {
        if (CDurationChunk* tied = GetTiedChunk(index))
            tied->SetVoice(recorder, voice);
    }
    // A return added between setting and clearing this guard would make the chunk refuse further
    // voice changes.
    m_voiceChanging = false;
}

CDurationChunk* CDurationChunk::GetTiedChunk(int /*index*/) const
{
    // No chunk is tied at this level, so the loop in SetVoice skips both indices.
    return nullptr;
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
        // The column is compared, not the chunk, so another chunk in the first member's column can
        // move the start as well.
        if (members.empty() || members.front()->GetVerticalEvent() != event || start == nullptr)
            continue;
        const bool inMeasure = start->GetMeasure() == measure;
        if (!anyMeasure && !inMeasure)
            continue;
        // Left behind, the start would take in every column that later
        // moves between it and its first member, so it stays only when
        // asked to.
        if (inMeasure && position >= start->GetPosition() && force)
            continue;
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
        // The mirror of the start: with force, an end at 20 stays for position 15 and moves out
        // for 25, so the span can grow but not shrink.
        if (inMeasure && position <= end->GetPosition() && force)
            continue;
        end->MoveToMeasure(recorder, *measure, position);
    }
}

} // namespace ov
