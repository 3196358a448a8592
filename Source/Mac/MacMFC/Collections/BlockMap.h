#pragma once

// The hash map of the framework's maps (CMapPtrToPtr, CMap): hash table,
// table size, count, free list, blocks and block size, in this order after
// the object's table pointer. The table is an array of bucket heads, made on
// first use; associations come from blocks of block-size associations
// (CPlex), first in memory first, and are recycled through the free list.
// The blocks go back only by RemoveAll or destruction. The map never owns
// what pointer keys or values point at.
//
// A POSITION is the address of an association; GetNextAssoc reads it and
// moves on, so the association just read may be removed before the next
// call. A null position raises std::out_of_range.
//
// Keys hash as HashKey(key) modulo the table size: a pointer by its address
// shifted right by 4 bits and cut to 32 bits, an integer by its value.

#include "Mac/MacMFC/Collections/CollectionErrors.h"
#include "Mac/MacMFC/Collections/Plex.h"
#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/WinTypes.h"

#include <cstdint>
#include <new>
#include <type_traits>

namespace ov {

template <class KEY>
UINT HashKey(KEY key)
{
    static_assert(std::is_pointer_v<KEY> || std::is_integral_v<KEY> || std::is_enum_v<KEY>,
                  "the framework's maps take pointer or integer keys");
    if constexpr (std::is_pointer_v<KEY>)
        return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key) >> 4);
    else
        return static_cast<UINT>(key);
}

namespace detail {

// Table size of a map until InitHashTable sets another.
constexpr UINT kDefaultHashTableSize = 17;

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class BlockMap : public CObject {
    static_assert(std::is_trivially_copyable_v<KEY> && std::is_trivially_copyable_v<VALUE>,
                  "the framework's maps hold plain keys and values");

protected:
    struct CAssoc {
        CAssoc* pNext; // next in its bucket, or on the free list
        KEY key;
        VALUE value;
    };

public:
    // A block size of 0 or less gives 10.
    explicit BlockMap(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    BlockMap(const BlockMap&) = delete;
    BlockMap& operator=(const BlockMap&) = delete;
    ~BlockMap() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    // TRUE and the key's value when the key is present.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
    // The value slot of the key, made with a zero value when absent.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    // FALSE when the key is absent.
    BOOL RemoveKey(ARG_KEY key);
    // Frees the table and every block; the table size stays.
    void RemoveAll();

    // Null for an empty map.
    POSITION GetStartPosition() const;
    // Reads the association at the position and moves the position to the
    // next one, null after the last.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    // Sets the table size (0 gives 17). An empty map frees its table and,
    // with bAllocNow, allocates a zeroed one at once; a map holding
    // associations moves them into a new table of the new size.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

protected:
    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = kDefaultHashTableSize;
    int m_nCount = 0;
    CAssoc* m_pFreeList = nullptr;
    CPlex* m_pBlocks = nullptr;
    int m_nBlockSize;

private:
    UINT BucketOf(ARG_KEY key) const { return HashKey<KEY>(key) % m_nHashTableSize; }
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nBucket) const;
    CAssoc* NewAssoc(ARG_KEY key);
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(ARG_KEY key, UINT& nBucket) const
{
    nBucket = BucketOf(key);
    if (m_pHashTable == nullptr)
        return nullptr;
    for (CAssoc* assoc = m_pHashTable[nBucket]; assoc; assoc = assoc->pNext) {
        if (assoc->key == key)
            return assoc;
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc(ARG_KEY key)
{
    if (m_pFreeList == nullptr) {
        CPlex* block = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CAssoc));
        auto* assocs = static_cast<CAssoc*>(block->data());
        for (int i = m_nBlockSize - 1; i >= 0; --i)
            m_pFreeList = ::new (static_cast<void*>(assocs + i)) CAssoc{m_pFreeList, KEY(), VALUE()};
    }
    CAssoc* assoc = m_pFreeList;
    m_pFreeList = assoc->pNext;
    ++m_nCount;
    assoc->key = key;
    assoc->value = VALUE();
    return assoc;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& rValue) const
{
    UINT nBucket;
    const CAssoc* assoc = GetAssocAt(key, nBucket);
    if (assoc == nullptr)
        return FALSE;
    rValue = assoc->value;
    return TRUE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT nBucket;
    if (CAssoc* assoc = GetAssocAt(key, nBucket))
        return assoc->value;
    if (m_pHashTable == nullptr)
        InitHashTable(m_nHashTableSize);
    CAssoc* assoc = NewAssoc(key);
    assoc->pNext = m_pHashTable[nBucket];
    m_pHashTable[nBucket] = assoc;
    return assoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == nullptr)
        return FALSE;
    for (CAssoc** link = &m_pHashTable[BucketOf(key)]; *link; link = &(*link)->pNext) {
        CAssoc* assoc = *link;
        if (assoc->key == key) {
            *link = assoc->pNext;
            assoc->pNext = m_pFreeList;
            m_pFreeList = assoc;
            --m_nCount;
            return TRUE;
        }
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    m_nCount = 0;
    m_pFreeList = nullptr;
    CPlex::FreeChain(m_pBlocks);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
POSITION BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetStartPosition() const
{
    if (m_nCount == 0)
        return nullptr;
    for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket) {
        if (m_pHashTable[nBucket])
            return reinterpret_cast<POSITION>(m_pHashTable[nBucket]);
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey,
                                                           VALUE& rValue) const
{
    const auto* assoc = reinterpret_cast<const CAssoc*>(rNextPosition);
    if (assoc == nullptr)
        ThrowPositionError("map", "null position");
    rKey = assoc->key;
    rValue = assoc->value;

    const CAssoc* next = assoc->pNext;
    for (UINT nBucket = BucketOf(assoc->key) + 1; next == nullptr && nBucket < m_nHashTableSize; ++nBucket)
        next = m_pHashTable[nBucket];
    rNextPosition = reinterpret_cast<POSITION>(const_cast<CAssoc*>(next));
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow)
{
    const UINT newSize = hashSize != 0 ? hashSize : kDefaultHashTableSize;
    CAssoc** newTable = (bAllocNow || m_nCount > 0) ? new CAssoc*[newSize]() : nullptr;
    if (m_nCount > 0) {
        // Rehash rather than drop the associations of the old table.
        for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket) {
            for (CAssoc* assoc = m_pHashTable[nBucket]; assoc;) {
                CAssoc* next = assoc->pNext;
                CAssoc*& head = newTable[HashKey<KEY>(assoc->key) % newSize];
                assoc->pNext = head;
                head = assoc;
                assoc = next;
            }
        }
    }
    delete[] m_pHashTable;
    m_pHashTable = newTable;
    m_nHashTableSize = newSize;
}

} // namespace detail
} // namespace ov
