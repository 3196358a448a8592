#pragma once

// CRecordPool: a pool of page-view records (drawing boxes, hit areas,
// markers, staff positions) that chunks and the page view keep by index.
// The score owns its pools; they only grow, so an index stays valid for the
// score's life, while a record's address may change when the pool grows.
//
// A new pool holds 1000 free records, the free list holding 0 to 999 in
// ascending order; taking pops the last free index (the first record taken
// is 999). An empty free list first grows the pool by 1000 records, pushing
// the new indices in ascending order (the next record taken is the highest
// new one). A released record is reset and its index pushed back.
//
// TRecord provides Reset() (back to a new record) and ForgetChunk() (stop
// referring to its chunk). GUI thread.

#include "Score/ChunkRecordPool.h"

#include <vector>

namespace ov {

class CChunk;

// The part of a pooled record the score model uses: the chunk the record
// belongs to. The page view's records hold more.
struct CChunkPoolRecord {
    CChunk* pChunk = nullptr;

    void Reset() { *this = CChunkPoolRecord(); }
    void ForgetChunk() { pChunk = nullptr; }
};

template <class TRecord>
class CRecordPool final : public IChunkRecordPool {
public:
    static constexpr int kGrowth = 1000;

    CRecordPool() { Grow(); }

    CRecordPool(const CRecordPool&) = delete;
    CRecordPool& operator=(const CRecordPool&) = delete;

    // The index of a free record, now taken.
    int Take()
    {
        if (m_free.empty())
            Grow();
        const int index = m_free.back();
        m_free.pop_back();
        m_taken[static_cast<std::size_t>(index)] = true;
        return index;
    }

    // A record that is not taken (never taken, released already, or no
    // record of the pool) is left alone, so it never enters the free list
    // twice.
    void ReleaseRecord(int index) override
    {
        if (!IsTaken(index))
            return;
        m_records[static_cast<std::size_t>(index)].Reset();
        m_taken[static_cast<std::size_t>(index)] = false;
        m_free.push_back(index);
    }

    void ForgetChunk(int index) override
    {
        if (IsValidIndex(index))
            m_records[static_cast<std::size_t>(index)].ForgetChunk();
    }

    // The record at a valid index (0 to capacity - 1).
    TRecord& GetRecord(int index) { return m_records[static_cast<std::size_t>(index)]; }
    const TRecord& GetRecord(int index) const { return m_records[static_cast<std::size_t>(index)]; }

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
