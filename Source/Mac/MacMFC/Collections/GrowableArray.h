#pragma once

// The storage of the framework's growable arrays (CPtrArray, CStringArray,
// CArray): one block of elements with a size, a capacity and a growth step,
// in this order after the object's table pointer. The array owns its
// elements, never what pointer elements point at.
//
// Elements from the size up to the capacity are raw memory; elements below
// the size are constructed. New elements are zero-filled and then
// value-initialised (null pointers, empty strings, zeroed records).
//
// An index outside 0..size-1 or a negative size or count raises a standard
// exception (CollectionErrors.h) instead of touching memory outside the
// block.

#include "Mac/MacMFC/Collections/CollectionErrors.h"
#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/WinTypes.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace ov::detail {

template <class TYPE, class ARG_TYPE>
class GrowableArray : public CObject {
    static_assert(alignof(TYPE) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned array elements");

public:
    GrowableArray() = default;
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;
    ~GrowableArray() override { SetSize(0); }

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    int GetUpperBound() const { return m_nSize - 1; }

    // Sizes the array to newSize elements; a growBy of 0 or more becomes the
    // growth step (0: an eighth of the size, at least 4, at most 1024).
    void SetSize(int newSize, int growBy = -1);
    void RemoveAll() { SetSize(0); }

    const TYPE& GetAt(int index) const { return m_pData[CheckIndex(index)]; }
    void SetAt(int index, ARG_TYPE newElement) { m_pData[CheckIndex(index)] = newElement; }
    TYPE& ElementAt(int index) { return m_pData[CheckIndex(index)]; }
    const TYPE& operator[](int index) const { return GetAt(index); }
    TYPE& operator[](int index) { return ElementAt(index); }

    // The block itself; valid until the next sizing.
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Stores the element, first sizing the array to index + 1 when the index
    // is not below the size. The element may be one of the array's own.
    void SetAtGrow(int index, ARG_TYPE newElement);
    // Stores the element behind the last one; returns its index.
    int Add(ARG_TYPE newElement)
    {
        const int index = m_nSize;
        SetAtGrow(index, newElement);
        return index;
    }
    // Stores count copies of the element from the index on, moving the
    // elements from the index up by count; an index at or beyond the size
    // sizes the array to index + count.
    void InsertAt(int index, ARG_TYPE newElement, int count = 1);
    // Removes count elements from the index on, moving the later ones down.
    void RemoveAt(int index, int count = 1);

protected:
    int CheckIndex(int index) const
    {
        if (index < 0 || index >= m_nSize)
            ThrowIndexError("array", index, m_nSize);
        return index;
    }

    TYPE* m_pData = nullptr; // null while empty and never sized
    int m_nSize = 0;         // elements in use
    int m_nMaxSize = 0;      // elements allocated
    int m_nGrowBy = 0;       // growth step, 0 meaning automatic

private:
    static TYPE* Allocate(int count)
    {
        return static_cast<TYPE*>(::operator new(sizeof(TYPE) * static_cast<std::size_t>(count)));
    }
    static void Construct(TYPE* first, int count)
    {
        std::memset(static_cast<void*>(first), 0, sizeof(TYPE) * static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            ::new (static_cast<void*>(first + i)) TYPE();
    }
    static void Destroy(TYPE* first, int count) { std::destroy(first, first + count); }
};

template <class TYPE, class ARG_TYPE>
void GrowableArray<TYPE, ARG_TYPE>::SetSize(int newSize, int growBy)
{
    if (newSize < 0)
        ThrowCountError("array", newSize);
    if (growBy >= 0)
        m_nGrowBy = growBy;

    if (newSize == 0) {
        Destroy(m_pData, m_nSize);
        ::operator delete(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (m_pData == nullptr) {
        m_pData = Allocate(newSize);
        Construct(m_pData, newSize);
        m_nSize = m_nMaxSize = newSize;
        return;
    }
    if (newSize <= m_nMaxSize) {
        if (newSize > m_nSize)
            Construct(m_pData + m_nSize, newSize - m_nSize);
        else
            Destroy(m_pData + newSize, m_nSize - newSize);
        m_nSize = newSize;
        return;
    }

    const long long step = m_nGrowBy != 0 ? m_nGrowBy : std::clamp(m_nSize / 8, 4, 1024);
    const int newMax = static_cast<int>(std::min<long long>(std::max<long long>(newSize, m_nMaxSize + step), INT_MAX));
    TYPE* newData = Allocate(newMax);
    try {
        std::uninitialized_move(m_pData, m_pData + m_nSize, newData);
    } catch (...) {
        ::operator delete(newData);
        throw;
    }
    Destroy(m_pData, m_nSize);
    ::operator delete(m_pData);
    m_pData = newData;
    Construct(m_pData + m_nSize, newSize - m_nSize);
    m_nSize = newSize;
    m_nMaxSize = newMax;
}

template <class TYPE, class ARG_TYPE>
void GrowableArray<TYPE, ARG_TYPE>::SetAtGrow(int index, ARG_TYPE newElement)
{
    if (index < 0)
        ThrowIndexError("array", index, m_nSize);
    if (index >= m_nSize) {
        if (index == INT_MAX)
            ThrowCountError("array", static_cast<long long>(index) + 1);
        TYPE element(newElement); // may refer into the block that the sizing frees
        SetSize(index + 1);
        m_pData[index] = std::move(element);
        return;
    }
    m_pData[index] = newElement;
}

template <class TYPE, class ARG_TYPE>
void GrowableArray<TYPE, ARG_TYPE>::InsertAt(int index, ARG_TYPE newElement, int count)
{
    if (index < 0)
        ThrowIndexError("array", index, m_nSize);
    if (count < 0)
        ThrowCountError("array", count);
    const long long end = static_cast<long long>(std::max(index, m_nSize)) + count;
    if (end > INT_MAX)
        ThrowCountError("array", end);

    if (count == 0 && index < m_nSize)
        return;
    const TYPE element(newElement); // may refer into the block that the sizing frees
    if (index < m_nSize) {
        const int oldSize = m_nSize;
        SetSize(oldSize + count);
        std::move_backward(m_pData + index, m_pData + oldSize, m_pData + oldSize + count);
    } else {
        SetSize(index + count);
    }
    std::fill(m_pData + index, m_pData + index + count, element);
}

template <class TYPE, class ARG_TYPE>
void GrowableArray<TYPE, ARG_TYPE>::RemoveAt(int index, int count)
{
    if (count < 0)
        ThrowCountError("array", count);
    if (index < 0 || static_cast<long long>(index) + count > m_nSize)
        ThrowIndexError("array", static_cast<long long>(index) + (count > 0 ? count - 1 : 0), m_nSize);
    std::move(m_pData + index + count, m_pData + m_nSize, m_pData + index);
    Destroy(m_pData + m_nSize - count, count);
    m_nSize -= count;
}

} // namespace ov::detail
