#pragma once

// CScoreObjectIdMap: the objects of one load, paste or part copy by the id
// they were stored with, which CScoreObject::ResolveReferences looks up to
// turn the ids read from the records into links.
//
// A long score links some two hundred thousand objects, with half a million
// lookups: the map is a vector sorted by id, filled at once (Assign), where
// a tree took an allocation per object and a scattered walk per lookup. The
// ids of a saved file leave few gaps, so a map filled at once also keeps,
// when its ids are dense enough, the place of every id in a table indexed
// by the id, which orders the entries without a sort and finds an entry
// without a search; other maps search by halving. Entering one id (operator[]) moves the entries
// after it and serves small maps.

#include "Mac/MacMFC/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace ov {

class CScoreObject;

class CScoreObjectIdMap {
public:
    using value_type = std::pair<DWORD, CScoreObject*>;
    using const_iterator = std::vector<value_type>::const_iterator;

    CScoreObjectIdMap() = default;
    // Of two entries with one id the first is kept.
    CScoreObjectIdMap(std::initializer_list<value_type> entries);

    // Replaces the entries; of two with one id the later in the vector wins.
    void Assign(std::vector<value_type> entries);
    void clear();

    // The object under the id; an id without an entry is entered with none.
    CScoreObject*& operator[](DWORD id);
    // The object under the id; throws std::out_of_range for an id without
    // an entry.
    CScoreObject* at(DWORD id) const;
    // The entry of the id, or end().
    const_iterator find(DWORD id) const;
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }

private:
    // Marks an id of the table's range without an entry.
    static constexpr std::uint32_t kNoEntry = UINT32_MAX;

    // Ascending ids, each once.
    std::vector<value_type> m_entries;
    // When filled, the index in m_entries of every id from the first id on
    // (kNoEntry for the gaps).
    std::vector<std::uint32_t> m_places;
};

} // namespace ov
