// CMeasure: clearing a measure for the repeat sign or a multi-measure rest,
// and the clean-up passes that delete whole groups of chunks or move the
// events to the times of a model measure.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ov {

namespace {

constexpr UINT kRepeatLastMeasureStep = 44086;

} // namespace

void CMeasure::MakeRepeatLastMeasure(COperationRecorder& recorder)
{
    recorder.Begin(kRepeatLastMeasureStep);
    Clear(recorder, false);
    SetVisible(recorder, true);
    SetRepeatLast(recorder, true);
    recorder.End();
}

void CMeasure::ClearMultiRest(COperationRecorder& recorder)
{
    if (m_pSystem != nullptr && m_pSystem->GetMultiRest() != 0)
        m_pSystem->SetMultiRest(recorder, 0);
}

void CMeasure::DetachAllChunks(CScoreObjectList* removed, bool resetVisibility)
{
    const std::vector<CScoreObject*> chunks(m_chunks.begin(), m_chunks.end());
    for (CScoreObject* object : chunks) {
        if (!IsListedChunk(object))
            continue;
        // The list keeps the address only: the chunk is destroyed.
        if (removed != nullptr)
            removed->push_back(object);
        auto* chunk = dynamic_cast<CMeasureChunk*>(object);
        if (chunk == nullptr || !chunk->DetachFromMeasure(*this, true, nullptr))
            RemoveChunk(*static_cast<CChunk*>(object), true, nullptr);
    }
    SetRepeatLast(false);
    if (resetVisibility)
        SetVisible(false);
}

void CMeasure::DeleteChunksExcept(COperationRecorder& recorder, const std::vector<DWORD>& kinds)
{
    const std::vector<CScoreObject*> chunks(m_chunks.begin(), m_chunks.end());
    for (CScoreObject* object : chunks) {
        if (IsListedChunk(object) && std::find(kinds.begin(), kinds.end(), object->GetKind()) == kinds.end())
            static_cast<CChunk*>(object)->Delete(recorder);
    }
    if (IsRepeatLast())
        SetRepeatLast(recorder, false);
}

void CMeasure::DeleteVerticalEvents(COperationRecorder& recorder)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (CVerticalEventChunk* event : events) {
        if (IsListedChunk(event))
            event->Delete(recorder);
    }
}

void CMeasure::DeleteEmptyChunks(COperationRecorder& recorder)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (CVerticalEventChunk* event : events)
        event->DeleteEmptyVoices(recorder);
    const std::vector<CScoreObject*> chunks(m_chunks.begin(), m_chunks.end());
    for (CScoreObject* object : chunks) {
        auto* chunk = static_cast<CChunk*>(object);
        if (IsListedChunk(object) && !chunk->HasContent())
            chunk->Delete(recorder);
    }
}

void CMeasure::DeleteEmptyEvents(COperationRecorder& recorder)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (CVerticalEventChunk* event : events) {
        if (IsListedChunk(event) && !event->HasVoice())
            event->Delete(recorder);
    }
}

void CMeasure::DeleteVoice(COperationRecorder& recorder, int voice)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (CVerticalEventChunk* event : events) {
        CChunk* chunk = event->GetVoiceChunk(voice);
        if (chunk == nullptr)
            continue;
        chunk->Delete(recorder);
        // A voice's deletion may take its emptied event along.
        if (IsListedChunk(event) && !event->HasVoice())
            event->Delete(recorder);
    }
}

void CMeasure::PlaceEventsByTime(COperationRecorder& recorder, const CMeasure& model)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    std::vector<CVerticalEventChunk*> modelEvents;
    model.CollectVerticalEvents(modelEvents);
    // An event at a time the model has an event at takes that one's place:
    // interpolated, a first column would go onto the barline, out of the
    // spans whose markers bracket it.
    const auto targetOf = [&](int time) {
        for (const CVerticalEventChunk* modelEvent : modelEvents) {
            if (modelEvent->GetTimeOffset() == time)
                return modelEvent->GetPosition();
        }
        return model.TimeToPosition(static_cast<DWORD>(time));
    };
    // Every target first: each move re-sorts the list and may retime it.
    std::vector<std::pair<CVerticalEventChunk*, int>> moves;
    for (CVerticalEventChunk* event : events) {
        // A grace column without a time of its own stays where it is.
        if (event->GetTimeOffset() >= 0)
            moves.emplace_back(event, targetOf(event->GetTimeOffset()));
    }
    for (const auto& [event, position] : moves) {
        if (event->GetPosition() != position)
            event->MoveToPosition(recorder, position);
    }
}

bool CMeasure::IsListedChunk(const CScoreObject* chunk) const
{
    return std::find(m_chunks.begin(), m_chunks.end(), chunk) != m_chunks.end();
}

std::vector<CMeasureChunk*> CMeasure::GetSavedChunks() const
{
    std::vector<CMeasureChunk*> chunks;
    for (CScoreObject* object : m_chunks) {
        CMeasureChunk* chunk = object->AsMeasureChunk();
        if (chunk != nullptr && chunk->IsSaved())
            chunks.push_back(chunk);
    }
    return chunks;
}

} // namespace ov
