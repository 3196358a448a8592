/*
 * Answers where a chunk stands in a list and which chunk of a kind comes before or after it. Each
 * query goes through IsIndexed, which builds the index on demand or sends the query to a plain
 * walk. The index keeps list iterators with a running count, so that a binary search among the
 * places of one kind finds the neighbour. The caller must pass the same list each time and call
 * Appended or Invalidate after changing it, as the stored iterators are otherwise out of date.
 */
#include "Score/Measures/MeasureChunkPlaces.h"

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

bool IsOfKind(const CScoreObject* chunk, DWORD kind)
{
    return kind == 0 || chunk->GetKind() == kind;
}

bool CountedBefore(const std::pair<std::size_t, CScoreObjectList::const_iterator>& place, std::size_t count)
{
    return place.first < count;
}

} // namespace

void CMeasureChunkPlaces::Invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    m_count = 0;
    m_places.clear();
    m_kinds.clear();
}

void CMeasureChunkPlaces::Index(TPlace place) const
{
    const std::size_t count = m_count++;
    // A chunk listed twice keeps its first place here; m_places then stays smaller than the list,
    // and IsIndexed sends such a list to the walk.
    m_places.emplace(*place, TCounted(count, place));
    m_kinds[(*place)->GetKind()].emplace_back(count, place);
}

// A stale index takes no notice, as the next query that needs it builds it from the whole list.
void CMeasureChunkPlaces::Appended(const CScoreObjectList& list)
{
    if (m_valid && !list.empty())
        Index(std::prev(list.end()));
}

bool CMeasureChunkPlaces::IsIndexed(const CScoreObjectList& list) const
{
    if (list.size() < kIndexedLength) {
        const_cast<CMeasureChunkPlaces*>(this)->Invalidate();
        return false;
    }
    if (!m_valid) {
        for (auto place = list.begin(); place != list.end(); ++place)
            Index(place);
        m_valid = true;
    }
    return m_places.size() == list.size();
}

CMeasureChunkPlaces::TPlace CMeasureChunkPlaces::Find(const CScoreObjectList& list, const CScoreObject* chunk) const
{
    if (!IsIndexed(list))
        return std::find(list.begin(), list.end(), chunk);
    const auto found = m_places.find(chunk);
    return found != m_places.end() ? found->second.second : list.end();
}

CMeasureChunkPlaces::TPlace CMeasureChunkPlaces::FindNext(const CScoreObjectList& list, const CScoreObject* after,
                                                          DWORD kind) const
{
    if (!IsIndexed(list)) {
        auto from = list.begin();
        if (after != nullptr) {
            from = std::find(list.begin(), list.end(), after);
            if (from == list.end())
                return list.end();
            ++from;
        }
        return std::find_if(from, list.end(), [kind](const CScoreObject* chunk) { return IsOfKind(chunk, kind); });
    }
    std::size_t from = 0;
    if (after != nullptr) {
        const auto found = m_places.find(after);
        if (found == m_places.end())
            return list.end();
        if (kind == 0)
            return std::next(found->second.second);
        from = found->second.first + 1;
    } else if (kind == 0) {
        return list.begin();
    }
    const auto ofKind = m_kinds.find(kind);
    if (ofKind == m_kinds.end())
        return list.end();
    // The counts of a kind are ascending. With 2, 5, 9 and after at count 5, from is 6 and the
    // search lands on 9.
    const auto next = std::lower_bound(ofKind->second.begin(), ofKind->second.end(), from, CountedBefore);
    return next != ofKind->second.end() ? next->second : list.end();
}

CMeasureChunkPlaces::TPlace CMeasureChunkPlaces::FindPrevious(const CScoreObjectList& list,
                                                              const CScoreObject* before, DWORD kind) const
{
    if (!IsIndexed(list)) {
        auto from = list.rbegin();
        if (before != nullptr) {
            from = std::find(list.rbegin(), list.rend(), before);
            if (from == list.rend())
                return list.end();
            ++from;
        }
        const auto found =
            std::find_if(from, list.rend(), [kind](const CScoreObject* chunk) { return IsOfKind(chunk, kind); });
        // The base of a reverse iterator stands one past the element found, so one step back gives
        // its forward iterator.
        return found != list.rend() ? std::prev(found.base()) : list.end();
    }
    std::size_t until = m_count;
    if (before != nullptr) {
        const auto found = m_places.find(before);
        if (found == m_places.end())
            return list.end();
        if (kind == 0)
            return found->second.second == list.begin() ? list.end() : std::prev(found->second.second);
        until = found->second.first;
    } else if (kind == 0) {
        return list.empty() ? list.end() : std::prev(list.end());
    }
    const auto ofKind = m_kinds.find(kind);
    if (ofKind == m_kinds.end())
        return list.end();
    // Finds the first count not below until, so the entry before it is the answer: with 2, 5, 9
    // and until 5 it lands on 5 and steps back to 2. Landing on the first entry means the kind has
    // none earlier.
    const auto next = std::lower_bound(ofKind->second.begin(), ofKind->second.end(), until, CountedBefore);
    return next != ofKind->second.begin() ? std::prev(next)->second : list.end();
}

// Kind 0 is matched literally here, not as any kind.
std::vector<const CScoreObject*> CMeasureChunkPlaces::OfKind(const CScoreObjectList& list, DWORD kind) const
{
    std::vector<const CScoreObject*> chunks;
    if (!IsIndexed(list)) {
        for (const CScoreObject* chunk : list) {
            if (chunk->GetKind() == kind)
                chunks.push_back(chunk);
        }
        return chunks;
    }
    const auto ofKind = m_kinds.find(kind);
    if (ofKind != m_kinds.end()) {
        for (const TCounted& place : ofKind->second)
            chunks.push_back(*place.second);
    }
    return chunks;
}

} // namespace ov
