// CMeasure: walks over its vertical events and their voices.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

// A verse beyond the stored lyrics counts as missing, just like one stored as empty.
bool HasSyllable(const CVerticalEventChunk& event, int verse)
{
    const std::vector<CLyricSyllable>& lyrics = event.GetLyrics();
    return verse >= 0 && static_cast<std::size_t>(verse) < lyrics.size()
        && !lyrics[static_cast<std::size_t>(verse)].empty;
}

// The first event matching the test after the chunk (from the start without
// one) walking forward, or before it walking backward; none when the chunk
// is not listed.
template <class TIterator, class TTest>
CVerticalEventChunk* WalkEvents(TIterator begin, TIterator end, const CScoreObject* from, TTest test)
{
    // The search begins behind the given chunk, so that chunk itself is not returned. It need not
    // be a vertical event, as the comparison is by address. A chunk that is not listed ends the
    // search rather than restarting it from the beginning.
    if (from != nullptr) {
        begin = std::find(begin, end, from);
        if (begin == end)
            return nullptr;
        ++begin;
    }
    for (; begin != end; ++begin) {
        CVerticalEventChunk* event = AsVerticalEvent(*begin);
        if (event != nullptr && test(*event))
            return event;
    }
    return nullptr;
}

} // namespace

// Passing null and then each result in turn visits the events in list order, grace notes included,
// until null comes back.
CVerticalEventChunk* CMeasure::FindNextVerticalEvent(const CChunk* after) const
{
    return WalkEvents(m_chunks.begin(), m_chunks.end(), after, [](const CVerticalEventChunk&) { return true; });
}

// Skips grace events, which FindNextVerticalEvent would return.
CVerticalEventChunk* CMeasure::FindNextMainEvent(const CChunk* after) const
{
    return WalkEvents(m_chunks.begin(), m_chunks.end(), after,
                      [](const CVerticalEventChunk& event) { return !event.IsGrace(); });
}

// Reverse iterators turn the same walk around: null starts at the last chunk, and a given chunk
// yields the nearest main event before it.
CVerticalEventChunk* CMeasure::FindPreviousMainEvent(const CChunk* before) const
{
    return WalkEvents(m_chunks.rbegin(), m_chunks.rend(), before,
                      [](const CVerticalEventChunk& event) { return !event.IsGrace(); });
}

// Finds the next event with something in the given voice. The entry serves merely to locate its
// event, so the voice asked for may differ from the entry's own. Null starts at the beginning of
// the measure.
CChunk* CMeasure::FindNextInVoice(const CChunk* entry, int voice) const
{
    if (voice < 0 || voice >= CVerticalEventChunk::kVoiceCount)
        return nullptr;
    const CScoreObject* from = entry != nullptr ? entry->GetOwner() : nullptr;
    // An entry without an owner has to stop here: its null owner would otherwise be taken by
    // WalkEvents as a request to start from the first chunk.
    if (entry != nullptr && from == nullptr)
        return nullptr;
    const CVerticalEventChunk* event = WalkEvents(m_chunks.begin(), m_chunks.end(), from,
                                                  [voice](const CVerticalEventChunk& candidate) {
                                                      return candidate.GetVoiceChunk(voice) != nullptr;
                                                  });
    return event != nullptr ? event->GetVoiceChunk(voice) : nullptr;
}

// The mirror of FindNextInVoice: a null entry gives the last one of that voice in the measure.
CChunk* CMeasure::FindPreviousInVoice(const CChunk* entry, int voice) const
{
    if (voice < 0 || voice >= CVerticalEventChunk::kVoiceCount)
        return nullptr;
    const CScoreObject* from = entry != nullptr ? entry->GetOwner() : nullptr;
    // As in FindNextInVoice, a null owner would be mistaken for no starting point, and the search
    // would begin at the end of the measure.
    if (entry != nullptr && from == nullptr)
        return nullptr;
    const CVerticalEventChunk* event = WalkEvents(m_chunks.rbegin(), m_chunks.rend(), from,
                                                  [voice](const CVerticalEventChunk& candidate) {
                                                      return candidate.GetVoiceChunk(voice) != nullptr;
                                                  });
    return event != nullptr ? event->GetVoiceChunk(voice) : nullptr;
}

// Grace events are counted too.
int CMeasure::CountVerticalEvents() const
{
    return static_cast<int>(std::count_if(m_chunks.begin(), m_chunks.end(),
                                          [](CScoreObject* object) { return AsVerticalEvent(object) != nullptr; }));
}

// Uses the same selection test as MergeEvents and SplitVoices, so the count covers the events
// those would consider.
int CMeasure::CountSelectedEvents() const
{
    return static_cast<int>(std::count_if(m_chunks.begin(), m_chunks.end(), [](CScoreObject* object) {
        const CVerticalEventChunk* event = AsVerticalEvent(object);
        return event != nullptr && event->IsSelectedWithin(0);
    }));
}

// Appends without clearing the vector first. Methods that delete or add events walk this copy,
// since m_chunks changes under them.
void CMeasure::CollectVerticalEvents(std::vector<CVerticalEventChunk*>& events) const
{
    for (CScoreObject* object : m_chunks) {
        if (CVerticalEventChunk* event = AsVerticalEvent(object))
            events.push_back(event);
    }
}

// A voice outside the slot range is reported as unused rather than passed on to GetVoiceChunk.
bool CMeasure::IsVoiceUsed(int voice) const
{
    if (voice < 0 || voice >= CVerticalEventChunk::kVoiceCount)
        return false;
    return std::any_of(m_chunks.begin(), m_chunks.end(), [voice](CScoreObject* object) {
        const CVerticalEventChunk* event = AsVerticalEvent(object);
        return event != nullptr && event->GetVoiceChunk(voice) != nullptr;
    });
}

// Counts slots, not entries: ten events that use slots 0 and 2 give 2.
int CMeasure::CountUsedVoices() const
{
    int used = 0;
    for (int voice = 0; voice < CVerticalEventChunk::kVoiceCount; ++voice)
        used += IsVoiceUsed(voice) ? 1 : 0;
    return used;
}

// Chunks that are not vertical events pass the test, so a measure without events gives true. Grace
// events have to carry the verse as well, and a single event without it makes the result false.
bool CMeasure::AllEventsHaveVerse(int verse) const
{
    return std::all_of(m_chunks.begin(), m_chunks.end(), [verse](CScoreObject* object) {
        const CVerticalEventChunk* event = AsVerticalEvent(object);
        return event == nullptr || HasSyllable(*event, verse);
    });
}

} // namespace ov
