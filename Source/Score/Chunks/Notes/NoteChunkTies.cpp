#include "Score/Chunks/Notes/NoteChunk.h"

#include "Score/Chunks/Notes/NoteSpanLink.h"

#include <cstddef>
#include <set>

namespace ov {

CNoteChunk* CNoteChunk::GetTiedTo() const
{
    return m_pTieOut != nullptr ? m_pTieOut->GetEndNote() : nullptr;
}

CNoteChunk* CNoteChunk::GetTiedFrom() const
{
    return m_pTieIn != nullptr ? m_pTieIn->GetStartNote() : nullptr;
}

CNoteChunk* CNoteChunk::GetChainStart() const
{
    // Links never close a circle, but the walk stays finite whatever they
    // say, without keeping what it passed: Brent's cycle search. The answer
    // is the last head before the walk meets one it passed already (or
    // runs out), found from the circle's length and where it is entered.
    const auto back = [](const CNoteChunk* note) -> const CNoteChunk* { return note->GetTiedFrom(); };
    const CNoteChunk* tortoise = this;
    const CNoteChunk* previous = this;
    const CNoteChunk* hare = back(this);
    std::size_t power = 1;
    std::size_t length = 1;
    while (hare != tortoise) {
        if (hare == nullptr)
            return const_cast<CNoteChunk*>(previous);
        if (power == length) {
            tortoise = hare;
            power *= 2;
            length = 0;
        }
        previous = hare;
        hare = back(hare);
        ++length;
    }
    // A circle of the length: the head it is entered by is met again that
    // many steps later, and the head before that meeting is the answer.
    tortoise = this;
    hare = this;
    previous = this;
    for (std::size_t step = 0; step < length; ++step) {
        previous = hare;
        hare = back(hare);
    }
    while (hare != tortoise) {
        tortoise = back(tortoise);
        previous = hare;
        hare = back(hare);
    }
    return const_cast<CNoteChunk*>(previous);
}

bool CNoteChunk::ChainContains(const CNoteChunk& head, int direction) const
{
    if (&head == this)
        return true;
    std::set<const CNoteChunk*> visited{ this };
    if (direction <= 0) {
        for (CNoteChunk* from = GetTiedFrom(); from != nullptr && visited.insert(from).second;
             from = from->GetTiedFrom()) {
            if (from == &head)
                return true;
        }
    }
    if (direction >= 0) {
        for (CNoteChunk* to = GetTiedTo(); to != nullptr && visited.insert(to).second; to = to->GetTiedTo()) {
            if (to == &head)
                return true;
        }
    }
    return false;
}

bool CNoteChunk::WouldCloseCircle(const INoteSpan& tie, bool isEnd) const
{
    // As end: the chain before the tie's start must not hold this head nor
    // anything after it; as start the same from the tie's end onwards.
    const CNoteChunk* other = isEnd ? tie.GetStartNote() : tie.GetEndNote();
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    return ChainContains(*other, isEnd ? 1 : -1) || other->ChainContains(*this, isEnd ? -1 : 1);
}

bool CNoteChunk::SetTie(INoteSpan* tie, bool isEnd)
{
    if (tie != nullptr && WouldCloseCircle(*tie, isEnd))
        return false;
    LinkOf(isEnd ? kTieInSlot : kTieOutSlot) = tie;
    return true;
}

void CNoteChunk::SetGlissando(INoteSpan* glissando, bool isEnd)
{
    LinkOf(isEnd ? kGlissInSlot : kGlissOutSlot) = glissando;
}

void CNoteChunk::SetPendingTieId(bool isEnd, DWORD id)
{
    PrepareRead();
    m_pendingIds[1][isEnd ? kTieInSlot : kTieOutSlot] = id;
}

INoteSpan*& CNoteChunk::LinkOf(int slot)
{
    // A link made or cleared replaces the id the slot was read with.
    if (m_pendingIds.size() > 1 && m_pendingIds[1].size() > static_cast<std::size_t>(slot))
        m_pendingIds[1][static_cast<std::size_t>(slot)] = 0;
    switch (slot) {
    case kTieInSlot:
        return m_pTieIn;
    case kTieOutSlot:
        return m_pTieOut;
    case kGlissInSlot:
        return m_pGlissIn;
    default:
        return m_pGlissOut;
    }
}

DWORD CNoteChunk::StoredLinkId(int slot) const
{
    if (m_pendingIds.size() < 2 || m_pendingIds[1].size() <= static_cast<std::size_t>(slot))
        return 0;
    return m_pendingIds[1][static_cast<std::size_t>(slot)];
}

} // namespace ov
