#pragma once

// CRecordPool: a pool of page-view records (drawing boxes, hit areas,
// velocity and tempo markers, staff positions) that chunks and the page view
// keep by index. The score owns its five pools; they only grow, so an index
// stays valid for the score's life, while a record's address changes when
// the pool grows: nobody keeps a record's address across a Take.
//
// A new pool holds 1000 free records, the free stack holding 0 to 999 in
// ascending order; taking pops the last free index (the first record taken
// is 999) and initialises the record with the pool and its index. An empty
// free stack first grows the pool by 1000 records, pushing the new indices
// in ascending order (the next record taken is the highest new one).
// Releasing lets the record detach itself (from its chunk and staff row),
// clears it and pushes its index back.
//
// TRecord is default-constructible and copyable and provides
// Init(pool, index) and Detach(); the pool is its friend. GUI thread.

#include "Score/PageLayout/Pages/RecordPoolTypes.h"

#include <vector>

namespace ov {

template <class TRecord>
class CRecordPool final {
public:
    static constexpr int kGrowth = 1000;

    CRecordPool() { Grow(); }

    CRecordPool(const CRecordPool&) = delete;
    CRecordPool& operator=(const CRecordPool&) = delete;

    // The index of a free record, now taken and initialised.
    int Take()
    {
        if (m_free.empty())
            Grow();
        const int index = m_free.back();
        m_free.pop_back();
        m_taken[static_cast<std::size_t>(index)] = true;
        m_records[static_cast<std::size_t>(index)].Init(this, index);
        return index;
    }

    // A record that is not taken (never taken, released already, or no
    // record of the pool) is left alone, so it never enters the free stack
    // twice.
    void Release(int index)
    {
        if (!IsTaken(index))
            return;
        // Marked free first: whoever the record detaches from may ask to
        // release it again.
        m_taken[static_cast<std::size_t>(index)] = false;
        m_records[static_cast<std::size_t>(index)].Detach();
        m_records[static_cast<std::size_t>(index)] = TRecord();
        m_free.push_back(index);
    }

    // The record at a valid index (0 to capacity - 1).
    TRecord& GetRecord(int index) { return m_records[static_cast<std::size_t>(index)]; }
    const TRecord& GetRecord(int index) const { return m_records[static_cast<std::size_t>(index)]; }
    // The taken record at the index, or none.
    TRecord* FindRecord(int index) { return IsTaken(index) ? &GetRecord(index) : nullptr; }

    bool IsValidIndex(int index) const { return index >= 0 && index < GetCapacity(); }
    bool IsTaken(int index) const { return IsValidIndex(index) && m_taken[static_cast<std::size_t>(index)]; }
    int GetCapacity() const { return static_cast<int>(m_records.size()); }
    int GetFreeCount() const { return static_cast<int>(m_free.size()); }

private:
    void Grow()
    {
        const int first = GetCapacity();
        m_records.resize(m_records.size() + kGrowth);
        m_taken.resize(m_records.size(), false);
        for (int index = first; index < first + kGrowth; ++index)
            m_free.push_back(index);
    }

    std::vector<TRecord> m_records;
    std::vector<bool> m_taken;
    std::vector<int> m_free;
};

} // namespace ov
