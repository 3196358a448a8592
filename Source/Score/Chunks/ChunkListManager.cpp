/*
 * Filters score objects into a working list of chunk pointers, narrows that list to one staff or
 * one event, and puts it in order. The base class does the work through three virtual hooks: Takes
 * accepts a kind, EventOf finds the vertical event that places a chunk, and StepOf supplies the
 * last sort key. A chunk for which EventOf answers null is dropped by KeepStaff, moved to the
 * front by Sort and skipped by the bottom and top queries. Collect has to run first, because
 * everything else works on what m_chunks already holds.
 */
#include "Score/Chunks/ChunkListManager.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <climits>

namespace ov {

namespace {

// The lowest bottom (highest top) of the event's voices: the largest
// integer (0) without one.
int ChunkListEventBottom(const CVerticalEventChunk& event)
{
    int lowest = INT_MAX;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        // A slot that is empty or holds something other than a duration chunk fails the cast and
        // leaves the result unchanged.
        if (const auto* voice = dynamic_cast<const CDurationChunk*>(event.GetVoiceChunk(slot)))
            lowest = std::min(lowest, voice->GetBottom());
    }
    return lowest;
}

int ChunkListEventTop(const CVerticalEventChunk& event)
{
    int highest = 0;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        if (const auto* voice = dynamic_cast<const CDurationChunk*>(event.GetVoiceChunk(slot)))
            highest = std::max(highest, voice->GetTop());
    }
    return highest;
}

} // namespace

int CChunkListManager::Collect(const CScoreObjectList& source)
{
    int added = 0;
    for (CScoreObject* object : source) {
        // The cast yields null for null entries and for objects that are not chunks, so Takes sees
        // real chunks only. Nothing is cleared or compared beforehand: a second call adds to the
        // first, and a chunk met twice is listed twice.
        auto* chunk = dynamic_cast<CChunk*>(object);
        if (chunk != nullptr && Takes(chunk->GetKind())) {
            m_chunks.push_back(chunk);
            ++added;
        }
    }
    return added;
}

int CChunkListManager::KeepStaff(const CStaff* staff)
{
    // The null test on the measure comes before GetStaff, so unplaced chunks go whatever staff is
    // asked for, even a null one.
    m_chunks.erase(std::remove_if(m_chunks.begin(), m_chunks.end(),
                                  [this, staff](const CChunk* chunk) {
                                      const CVerticalEventChunk* event = EventOf(*chunk);
                                      const CMeasure* measure = event != nullptr ? event->GetMeasure() : nullptr;
                                      return measure == nullptr || measure->GetStaff() != staff;
                                  }),
                   m_chunks.end());
    return GetCount();
}

void CChunkListManager::Sort()
{
    struct Keyed {
        SSortKey key;
        CChunk* chunk;
    };
    // Each key is worked out once here, which keeps the casts and the walk from event to system
    // out of the comparisons.
    std::vector<Keyed> keyed;
    keyed.reserve(m_chunks.size());
    for (CChunk* chunk : m_chunks)
        keyed.push_back({ KeyOf(*chunk), chunk });
    // The first differing field decides: (0, 500, 3), (0, 200, 9), (1, 0, 0) become (0, 200, 9),
    // (0, 500, 3), (1, 0, 0).
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& left, const Keyed& right) {
        if (left.key.system != right.key.system)
            return left.key.system < right.key.system;
        if (left.key.position != right.key.position)
            return left.key.position < right.key.position;
        return left.key.step < right.key.step;
    });
    for (std::size_t index = 0; index < keyed.size(); ++index)
        m_chunks[index] = keyed[index].chunk;
}

int CChunkListManager::StepOf(const CChunk& /*chunk*/) const
{
    return 0;
}

CChunkListManager::SSortKey CChunkListManager::KeyOf(const CChunk& chunk) const
{
    const CVerticalEventChunk* event = EventOf(chunk);
    const CMeasure* measure = event != nullptr ? event->GetMeasure() : nullptr;
    const CSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    // Chunks without an event share -1, -1 and so precede those in systems numbered from 0. An
    // event that has no system also gets -1 for it but keeps its own position.
    if (event == nullptr)
        return { -1, -1, StepOf(chunk) };
    return { system != nullptr ? system->GetIndex() : -1, event->GetPosition(), StepOf(chunk) };
}

// --- Duration chunks and stems ---

bool CDurationChunkListManager::Takes(DWORD kind) const
{
    return kind == MakeKind("rest") || kind == MakeKind("stem") || kind == MakeKind("tstm");
}

const CVerticalEventChunk* CDurationChunkListManager::EventOf(const CChunk& chunk) const
{
    const auto* duration = dynamic_cast<const CDurationChunk*>(&chunk);
    return duration != nullptr ? duration->GetVerticalEvent() : nullptr;
}

bool CStemListManager::Takes(DWORD kind) const
{
    return kind == MakeKind("stem");
}

int CStemListManager::GetLowestBottom() const
{
    int lowest = INT_MAX;
    for (const CChunk* chunk : m_chunks) {
        // The extremes cover every duration voice of the stem's event, not just the collected stem
        // itself.
        if (const CVerticalEventChunk* event = EventOf(*chunk))
            lowest = std::min(lowest, ChunkListEventBottom(*event));
    }
    return lowest;
}

int CStemListManager::GetHighestTop() const
{
    int highest = 0;
    for (const CChunk* chunk : m_chunks) {
        if (const CVerticalEventChunk* event = EventOf(*chunk))
            highest = std::max(highest, ChunkListEventTop(*event));
    }
    return highest;
}

// --- Notes ---

bool CNoteChunkListManager::Takes(DWORD kind) const
{
    return kind == MakeKind("note");
}

const CVerticalEventChunk* CNoteChunkListManager::EventOf(const CChunk& chunk) const
{
    const auto* note = dynamic_cast<const CNoteBaseChunk*>(&chunk);
    return note != nullptr ? note->GetVerticalEvent() : nullptr;
}

int CNoteChunkListManager::StepOf(const CChunk& chunk) const
{
    // EventOf accepts any CNoteBaseChunk, but only a CNoteChunk has a step here; others sort as 0
    // within their position.
    const auto* note = dynamic_cast<const CNoteChunk*>(&chunk);
    return note != nullptr ? note->GetPosition() : 0;
}

int CNoteChunkListManager::KeepEvent(const CVerticalEventChunk* event)
{
    // Events are compared by address. With a null event, the notes that have no event are the ones
    // kept.
    m_chunks.erase(std::remove_if(m_chunks.begin(), m_chunks.end(),
                                  [this, event](const CChunk* chunk) { return EventOf(*chunk) != event; }),
                   m_chunks.end());
    return GetCount();
}

void CNoteChunkListManager::GetStepRange(int& lowest, int& highest) const
{
    lowest = INT_MAX;
    highest = 0;
    for (const CChunk* chunk : m_chunks) {
        lowest = std::min(lowest, StepOf(*chunk));
        highest = std::max(highest, StepOf(*chunk));
    }
}

// --- Vertical events ---

bool CVeListManager::Takes(DWORD kind) const
{
    return kind == MakeKind("vert");
}

const CVerticalEventChunk* CVeListManager::EventOf(const CChunk& chunk) const
{
    // A vertical event places itself, so the cast chunk is the answer.
    return dynamic_cast<const CVerticalEventChunk*>(&chunk);
}

int CVeListManager::GetLowestBottom() const
{
    int lowest = INT_MAX;
    for (const CChunk* chunk : m_chunks) {
        if (const CVerticalEventChunk* event = EventOf(*chunk))
            lowest = std::min(lowest, ChunkListEventBottom(*event));
    }
    return lowest;
}

int CVeListManager::GetHighestTop() const
{
    int highest = 0;
    for (const CChunk* chunk : m_chunks) {
        if (const CVerticalEventChunk* event = EventOf(*chunk))
            highest = std::max(highest, ChunkListEventTop(*event));
    }
    return highest;
}

} // namespace ov
