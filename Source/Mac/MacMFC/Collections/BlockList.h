#pragma once

// The doubly linked list of the framework's pointer lists (CPtrList,
// CObList): head, tail, count, free list, blocks and block size, in this
// order after the object's table pointer. Nodes come from blocks of
// block-size nodes (CPlex), first node in memory first, and are recycled
// through the free list; the blocks go back only when the list becomes
// empty (RemoveAll) or is destroyed. The list never owns what its pointers
// point at.
//
// A POSITION is the node's address. It stays valid until its node is
// removed; removing another node, even while iterating, does not disturb it:
//
//   for (POSITION pos = list.GetHeadPosition(); pos;) {
//       POSITION current = pos;
//       if (Unwanted(list.GetNext(pos)))
//           list.RemoveAt(current);
//   }
//
// A null position, the position of a removed node, or reading the head or
// tail of an empty list raises std::out_of_range (CollectionErrors.h)
// instead of touching memory outside the list. A position kept across the
// list becoming empty points into freed memory and cannot be recognised.

#include "Mac/MacMFC/Collections/CollectionErrors.h"
#include "Mac/MacMFC/Collections/Plex.h"
#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/WinTypes.h"

#include <new>
#include <type_traits>

namespace ov::detail {

template <class TYPE>
class BlockList : public CObject {
    static_assert(std::is_pointer_v<TYPE>, "the framework's lists hold pointers");

protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev; // the node itself while it is on the free list
        TYPE data;
    };

public:
    // A block size of 0 or less gives 10.
    explicit BlockList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    BlockList(const BlockList&) = delete;
    BlockList& operator=(const BlockList&) = delete;
    ~BlockList() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead()
    {
        CheckNotEmpty();
        return m_pNodeHead->data;
    }
    TYPE GetHead() const
    {
        CheckNotEmpty();
        return m_pNodeHead->data;
    }
    TYPE& GetTail()
    {
        CheckNotEmpty();
        return m_pNodeTail->data;
    }
    TYPE GetTail() const
    {
        CheckNotEmpty();
        return m_pNodeTail->data;
    }

    POSITION AddHead(TYPE newElement) { return InsertNode(nullptr, m_pNodeHead, newElement); }
    POSITION AddTail(TYPE newElement) { return InsertNode(m_pNodeTail, nullptr, newElement); }
    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, TYPE newElement);
    POSITION InsertAfter(POSITION position, TYPE newElement);

    // Unlink the node and return its element; a list that becomes empty
    // frees its blocks.
    TYPE RemoveHead();
    TYPE RemoveTail();
    void RemoveAt(POSITION position);
    // Count 0, head, tail and free list null, every block freed.
    void RemoveAll();

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }
    // The element at the position; the position moves to the next
    // (previous) node, null after the last (first).
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, NodeAt(rPosition)->pNext); }
    TYPE GetNext(POSITION& rPosition) const { return Step(rPosition, NodeAt(rPosition)->pNext); }
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, NodeAt(rPosition)->pPrev); }
    TYPE GetPrev(POSITION& rPosition) const { return Step(rPosition, NodeAt(rPosition)->pPrev); }
    TYPE& GetAt(POSITION position) { return NodeAt(position)->data; }
    TYPE GetAt(POSITION position) const { return NodeAt(position)->data; }
    void SetAt(POSITION position, TYPE newElement) { NodeAt(position)->data = newElement; }

    // The first node after startAfter (from the head when null) whose
    // element equals the value; null when there is none.
    POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const;
    // The node at the zero-based index; null outside 0..count-1.
    POSITION FindIndex(int nIndex) const;

protected:
    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    CNode* m_pNodeFree = nullptr;
    CPlex* m_pBlocks = nullptr;
    int m_nBlockSize;

private:
    static POSITION ToPosition(CNode* node) { return reinterpret_cast<POSITION>(node); }

    void CheckNotEmpty() const
    {
        if (m_nCount == 0)
            ThrowPositionError("list", "the list is empty");
    }

    CNode* NodeAt(POSITION position) const
    {
        auto* node = reinterpret_cast<CNode*>(position);
        if (node == nullptr)
            ThrowPositionError("list", "null position");
        if (node->pPrev == node)
            ThrowPositionError("list", "position of a removed element");
        return node;
    }
    static TYPE& Step(POSITION& rPosition, CNode* following)
    {
        CNode* node = reinterpret_cast<CNode*>(rPosition);
        rPosition = ToPosition(following);
        return node->data;
    }

    POSITION InsertNode(CNode* prev, CNode* next, TYPE newElement);
    void FreeNode(CNode* node);
};

template <class TYPE>
POSITION BlockList<TYPE>::InsertNode(CNode* prev, CNode* next, TYPE newElement)
{
    if (m_pNodeFree == nullptr) {
        CPlex* block = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CNode));
        auto* nodes = static_cast<CNode*>(block->data());
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            CNode* node = ::new (static_cast<void*>(nodes + i)) CNode{m_pNodeFree, nullptr, nullptr};
            node->pPrev = node;
            m_pNodeFree = node;
        }
    }
    CNode* node = m_pNodeFree;
    m_pNodeFree = node->pNext;
    node->pPrev = prev;
    node->pNext = next;
    node->data = newElement;
    ++m_nCount;

    if (prev)
        prev->pNext = node;
    else
        m_pNodeHead = node;
    if (next)
        next->pPrev = node;
    else
        m_pNodeTail = node;
    return ToPosition(node);
}

template <class TYPE>
POSITION BlockList<TYPE>::InsertBefore(POSITION position, TYPE newElement)
{
    if (position == nullptr)
        return AddHead(newElement);
    CNode* node = NodeAt(position);
    return InsertNode(node->pPrev, node, newElement);
}

template <class TYPE>
POSITION BlockList<TYPE>::InsertAfter(POSITION position, TYPE newElement)
{
    if (position == nullptr)
        return AddTail(newElement);
    CNode* node = NodeAt(position);
    return InsertNode(node, node->pNext, newElement);
}

template <class TYPE>
void BlockList<TYPE>::FreeNode(CNode* node)
{
    if (node->pPrev)
        node->pPrev->pNext = node->pNext;
    else
        m_pNodeHead = node->pNext;
    if (node->pNext)
        node->pNext->pPrev = node->pPrev;
    else
        m_pNodeTail = node->pPrev;

    node->data = nullptr;
    node->pPrev = node;
    node->pNext = m_pNodeFree;
    m_pNodeFree = node;
    if (--m_nCount == 0)
        RemoveAll();
}

template <class TYPE>
TYPE BlockList<TYPE>::RemoveHead()
{
    CheckNotEmpty();
    CNode* node = m_pNodeHead;
    TYPE element = node->data;
    FreeNode(node);
    return element;
}

template <class TYPE>
TYPE BlockList<TYPE>::RemoveTail()
{
    CheckNotEmpty();
    CNode* node = m_pNodeTail;
    TYPE element = node->data;
    FreeNode(node);
    return element;
}

template <class TYPE>
void BlockList<TYPE>::RemoveAt(POSITION position)
{
    FreeNode(NodeAt(position));
}

template <class TYPE>
void BlockList<TYPE>::RemoveAll()
{
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    CPlex::FreeChain(m_pBlocks);
}

template <class TYPE>
POSITION BlockList<TYPE>::Find(TYPE searchValue, POSITION startAfter) const
{
    CNode* node = startAfter ? NodeAt(startAfter)->pNext : m_pNodeHead;
    for (; node; node = node->pNext) {
        if (node->data == searchValue)
            return ToPosition(node);
    }
    return nullptr;
}

template <class TYPE>
POSITION BlockList<TYPE>::FindIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* node = m_pNodeHead;
    while (nIndex-- > 0)
        node = node->pNext;
    return ToPosition(node);
}

} // namespace ov::detail
