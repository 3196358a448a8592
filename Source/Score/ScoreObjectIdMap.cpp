/*
 * Keeps the entries sorted by id, each id once, and answers lookups from them. An empty m_places
 * means there is no table, and find then halves the sorted vector. The table holds positions in
 * m_entries, so code that moves entries must rebuild it, as Assign does, or clear it, as
 * operator[] does.
 */
#include "Score/ScoreObjectIdMap.h"

#include <algorithm>
#include <stdexcept>

namespace ov {

namespace {

bool IdBefore(const CScoreObjectIdMap::value_type& left, const CScoreObjectIdMap::value_type& right)
{
    return left.first < right.first;
}

} // namespace

CScoreObjectIdMap::CScoreObjectIdMap(std::initializer_list<value_type> entries)
{
    for (const value_type& entry : entries) {
        const auto place = std::lower_bound(m_entries.begin(), m_entries.end(), entry, IdBefore);
        if (place == m_entries.end() || place->first != entry.first)
            m_entries.insert(place, entry);
    }
}

void CScoreObjectIdMap::Assign(std::vector<value_type> entries)
{
    m_entries.clear();
    m_places.clear();
    if (entries.empty())
        return;
    const auto [lowest, highest] = std::minmax_element(entries.begin(), entries.end(), IdBefore);
    const DWORD first = lowest->first;
    // Widened before the 1 is added, so that with a 64-bit size_t even ids 0 and 0xFFFFFFFF
    // together do not wrap to 0.
    const std::size_t range = static_cast<std::size_t>(highest->first - first) + 1;
    // At most this many table places per entry: a file's ids leave gaps
    // where unsaved objects held ids, but a range far wider than the
    // entries would waste the table.
    constexpr std::size_t kPlacesPerEntry = 4;
    // With 100 entries a range of 403 gives 403 / 4 = 100 and takes the table; 404 gives 101 and
    // goes to the sort.
    if (range / kPlacesPerEntry <= entries.size()) {
        // The table puts the ids in order without a sort; of equal ids the
        // later overwrites the earlier.
        m_places.assign(range, kNoEntry);
        // The places first hold indexes into the argument, and the next loop turns them into
        // indexes into m_entries. Ids 7, 5, 7 give places 1, none, 2, then entries 5 and the later
        // 7, with places 0, none, 1.
        for (std::size_t index = 0; index < entries.size(); ++index)
            m_places[entries[index].first - first] = static_cast<std::uint32_t>(index);
        m_entries.reserve(entries.size());
        for (std::uint32_t& place : m_places) {
            if (place == kNoEntry)
                continue;
            m_entries.push_back(entries[place]);
            place = static_cast<std::uint32_t>(m_entries.size() - 1);
        }
        return;
    }
    std::stable_sort(entries.begin(), entries.end(), IdBefore);
    // The last of each run of equal ids stays.
    auto kept = entries.begin();
    // The write position never passes the read position, so the vector is compacted in place.
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        const auto next = entry + 1;
        if (next == entries.end() || next->first != entry->first)
            *kept++ = *entry;
    }
    entries.erase(kept, entries.end());
    m_entries = std::move(entries);
}

void CScoreObjectIdMap::clear()
{
    m_entries.clear();
    m_places.clear();
}

CScoreObject*& CScoreObjectIdMap::operator[](DWORD id)
{
    const value_type key(id, nullptr);
    auto place = std::lower_bound(m_entries.begin(), m_entries.end(), key, IdBefore);
    if (place == m_entries.end() || place->first != id) {
        // The insertion shifts the later entries, which would leave the table's places wrong. The
        // reference returned holds only until the entries next move.
        m_places.clear();
        place = m_entries.insert(place, key);
    }
    return place->second;
}

CScoreObject* CScoreObjectIdMap::at(DWORD id) const
{
    const auto found = find(id);
    if (found == end())
        throw std::out_of_range("no object of the load has the id");
    return found->second;
}

CScoreObjectIdMap::const_iterator CScoreObjectIdMap::find(DWORD id) const
{
    if (!m_places.empty()) {
        const DWORD first = m_entries.front().first;
        // The lower bound is tested first because the unsigned subtraction would wrap for a
        // smaller id.
        if (id < first || id - first >= m_places.size() || m_places[id - first] == kNoEntry)
            return m_entries.end();
        return m_entries.begin() + m_places[id - first];
    }
    const auto place = std::lower_bound(m_entries.begin(), m_entries.end(), value_type(id, nullptr), IdBefore);
    return place != m_entries.end() && place->first == id ? place : m_entries.end();
}

} // namespace ov
